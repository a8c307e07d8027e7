#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "app/frm_bar.h"
#include "db/new_database.h"

namespace {

// The whole waiting text is shown, in whatever font the desktop gives it.
TEST(ProgressWindow, ShowsItsWholeText) {
    for (int points : {9, 14}) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
        FRMBar bar;
        bar.show();
        QApplication::processEvents();
        QLabel* label = bar.Label1();
        EXPECT_EQ(label->text(), kFillingLabel);
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                      Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->contentsRect().height()) << points;
        } else {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << points;
        }
        EXPECT_TRUE(bar.rect().contains(label->geometry())) << points;
    }
}

}  // namespace
