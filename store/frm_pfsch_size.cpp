#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "common/document_window_size.h"
#include "common/list_column_layout.h"
#include "store/frm_pfsch.h"

// The size a document window opens at and is remembered at, per kind of document, apart from
// the sizes of the journals' windows.

namespace {

QString SizeKey(int kind) {
    return QStringLiteral("DocEditor") + QString::number(kind);
}

}  // namespace

void frmPFSch::SizeToColumns() {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QScreen* shownOn =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn != nullptr ? shownOn->availableGeometry() : QRect();
    QSize opening;
    if (const std::optional<QSize> remembered = RememberedWindowSize(SizeKey(kind()), dpi)) {
        opening = *remembered;
    } else {
        // Everything but the list keeps the size the layout gives it; the list grows to show
        // its columns and rows whole.
        layout()->activate();
        const int frame = 2 * list_->frameWidth();
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int rows = list_->header()->sizeHint().height();
        for (int row = 0; row < list_->topLevelItemCount(); ++row) {
            rows += list_->sizeHintForRow(row);
        }
        opening = QSize(width() - list_->width() + ListColumnsValueWidth(list_, ColumnLayout()) +
                         frame + scrollBar,
                     height() - list_->height() + rows + frame + scrollBar)
                   .expandedTo(size());
    }
    if (available.isValid()) {
        // The window's frame and title take their part of the screen too.
        const QSize frameRoom(16, 48);
        opening = opening.boundedTo(available.size() - frameRoom);
    }
    resize(opening.expandedTo(minimumSizeHint()));
}

void frmPFSch::hideEvent(QHideEvent* event) {
    // A closed window leaves its size to the next window of its kind, unless it was maximised.
    if (!isMaximized() && !isMinimized() && loaded_) {
        RememberWindowSize(SizeKey(kind()), size(), logicalDpiX() > 0 ? logicalDpiX() : 96);
    }
    QDialog::hideEvent(event);
}
