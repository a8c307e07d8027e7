/*
 * Turns the document area's activation signals into one activate or deactivate call per real
 * change, with active_ remembering the last state.
 */
#include "common/child_activation.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "common/guarded_connect.h"

ChildActivation::ChildActivation(QWidget* window, std::function<void()> activate,
                                 std::function<void()> deactivate)
    : QObject(window),
      window_(window),
      activate_(std::move(activate)),
      deactivate_(std::move(deactivate)) {}

void ChildActivation::connectToDocumentArea() {
    auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
    // A repeated call for the same frame stops here, so the signal is not connected twice.
    if (sub == nullptr || sub == frame_ || sub->mdiArea() == nullptr) {
        return;
    }
    frame_ = sub;
    ConnectGuarded(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                   [this](QMdiSubWindow* active) { onSubWindowActivated(active); });
    // The area may have activated this window before the connection existed, so that state is
    // caught up here.
    if (sub->mdiArea()->activeSubWindow() == sub) {
        onSubWindowActivated(sub);
    }
}

void ChildActivation::onSubWindowActivated(QMdiSubWindow* active) {
    if (active == nullptr) {
        return;
    }
    if (active == frame_) {
        if (!active_) {
            active_ = true;
            // Runs from the event loop, and checks active_ again because the window may have lost
            // its place meanwhile.
            QTimer::singleShot(0, this, [this] {
                if (active_) {
                    RunGuarded(GuardedCommandName(window_, this), activate_);
                }
            });
        }
    } else if (active_) {
        active_ = false;
        deactivate_();
    }
}
