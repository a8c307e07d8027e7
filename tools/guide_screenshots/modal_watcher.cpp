#include "tools/guide_screenshots/modal_watcher.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <cstdio>

#include "tools/guide_screenshots/window_shots.h"

namespace {

constexpr int kTickMs = 150;
// How long an unexpected modal window may stay before it is closed.
constexpr int kUnexpectedTicks = 30;

bool Matches(const QWidget* window, const QString& match) {
    return QString::fromLatin1(window->metaObject()->className()).contains(match) ||
           window->windowTitle().contains(match);
}

void CloseAsEscape(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
}

}  // namespace

ModalWatcher::ModalWatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(kTickMs);
}

void ModalWatcher::Expect(const QString& match, const QString& file,
                          std::function<void(QWidget*)> finish) {
    expected_.push_back({match, file, std::move(finish)});
}

QStringList ModalWatcher::Pending() const {
    QStringList pending;
    for (const Expectation& expectation : expected_) {
        pending.append(expectation.match);
    }
    return pending;
}

void ModalWatcher::Tick() {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || window == handled_) {
        return;
    }
    if (!expected_.empty() && Matches(window, expected_.front().match)) {
        const Expectation expectation = expected_.front();
        expected_.pop_front();
        handled_ = window;
        Handle(window, expectation);
        return;
    }
    if (window != unexpected_) {
        unexpected_ = window;
        unexpectedTicks_ = 0;
        std::fprintf(stderr, "modal window: %s \"%s\"\n", window->metaObject()->className(),
                     window->windowTitle().toUtf8().constData());
        return;
    }
    if (++unexpectedTicks_ == kUnexpectedTicks) {
        std::fprintf(stderr, "closing an unexpected window: %s \"%s\"\n",
                     window->metaObject()->className(), window->windowTitle().toUtf8().constData());
        CloseAsEscape(window);
    }
}

void ModalWatcher::Handle(QWidget* window, const Expectation& expectation) {
    QPointer<QWidget> guarded(window);
    // Its layout and first paint come once its own event loop has run a little.
    QTimer::singleShot(700, [guarded, expectation] {
        if (guarded.isNull()) {
            return;
        }
        if (!expectation.file.isEmpty()) {
            SavePicture(guarded, expectation.file);
        }
        if (expectation.finish) {
            expectation.finish(guarded);
        } else {
            CloseAsEscape(guarded);
        }
    });
}
