/*
 * One application-wide event filter catches dialogs as they are shown and moves those without a
 * parent over the main window. The filter is a child of that window, so it is destroyed along with
 * it.
 */
#include "app/dialog_placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace {

class OwnerlessDialogPlacement : public QObject {
public:
    explicit OwnerlessDialogPlacement(QWidget* main) : QObject(main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A dialog moved by its own code stays where it put itself.
        if (dialog == nullptr || !dialog->isWindow() || dialog->parentWidget() != nullptr ||
            dialog->testAttribute(Qt::WA_Moved) || !main_->isVisible() || main_->isMinimized()) {
            return false;
        }
        // The frame is included, so the title bar counts in the centring.
        QRect place(QPoint(), dialog->frameGeometry().size());
        place.moveCenter(main_->frameGeometry().center());
        if (const QScreen* screen = main_->screen()) {
            const QRect area = screen->availableGeometry();
            // With an area from 0 to 1919 and a dialog 800 wide, left stays within 0 to 1120. For
            // a dialog wider than the area, std::max keeps the bounds in the order std::clamp
            // requires, and the left edge wins.
            place.moveLeft(std::clamp(place.left(), area.left(),
                                      std::max(area.left(), area.right() + 1 - place.width())));
            place.moveTop(std::clamp(place.top(), area.top(),
                                     std::max(area.top(), area.bottom() + 1 - place.height())));
        }
        // Qt's own placing, which follows this event, leaves a moved dialog where it is.
        dialog->move(place.topLeft());
        return false;
    }

private:
    QWidget* main_;
};

}  // namespace

void CentreOwnerlessDialogsOver(QWidget* main) {
    QApplication::instance()->installEventFilter(new OwnerlessDialogPlacement(main));
}
