#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "common/list_column_layout.h"
#include "reference/frm_sprav.h"
#include "tests/reference/reference_fixture.h"

namespace {

// The headings of the reference lists as a user meets them: clicked with the mouse, read at the
// window's own size.
class ListHeadersTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
    }
    void TearDown() override {
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    // The window at the size it gives itself.
    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.Form_Activate();
        QApplication::processEvents();
        return window;
    }

    // A press and release of the left button in the middle of the heading of `column` (1-based).
    static void ClickHeading(QTreeWidget* list, int column) {
        QHeaderView* header = list->header();
        const int section = column - 1;
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        const QPointF global = header->viewport()->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &release);
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column - 1);
        }
        return texts;
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(ListHeadersTest, AHeadingClickSortsByTheColumnsKindAndASecondReverses) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Фрукты')",
         "insert into products (id, pname, schif, id_ed_izmer, id_product_group) "
         "values (1, 'Яблоко', '10', 1, 1)",
         "insert into products (id, pname, schif, id_ed_izmer, id_product_group) "
         "values (2, 'банан', '9', 1, 1)",
         "insert into products (id, pname, schif, id_ed_izmer, id_product_group) "
         "values (3, 'Апельсин', '100', 1, 1)",
         "insert into products (id, pname, schif, id_ed_izmer, id_product_group) "
         "values (4, 'груша', '21', 1, 1)"});
    QTreeWidget* products = Open(12).MasterList();
    const int name = 2;
    const int code = 4;  // "Шифр продукта"
    ASSERT_EQ(products->headerItem()->text(code - 1), QStringLiteral("Шифр продукта"));

    // Another column keeps the direction; the same column again reverses it.
    ClickHeading(products, code);
    EXPECT_EQ(Column(products, code), (QStringList{"9", "10", "21", "100"}));
    ClickHeading(products, code);
    EXPECT_EQ(Column(products, code), (QStringList{"100", "21", "10", "9"}));
    ClickHeading(products, name);
    EXPECT_EQ(Column(products, name), (QStringList{"Яблоко", "груша", "банан", "Апельсин"}));
    ClickHeading(products, name);
    EXPECT_EQ(Column(products, name), (QStringList{"Апельсин", "банан", "груша", "Яблоко"}));

    // Dates sort by the day, not by their text.
    Run({"insert into type_menu (id, tname) values (1, 'Основное')",
         "insert into type_eating (id, ename, shname, status, id_type_menu) "
         "values (1, 'Дети от 3 до 7 лет', '3-7', true, 1)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #01/15/2026#, 150)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #02/01/2026#, 95.5)",
         "insert into PLSTOIM (id_type_eating, pldate, stoim) values (1, #12/10/2025#, 1000)"});
    QTreeWidget* costs = Open(52).MasterList();
    const int date = 2;
    const int cost = 3;
    ClickHeading(costs, date);  // the column the list opened sorted by: now descending
    EXPECT_EQ(Column(costs, date), (QStringList{"01.02.2026", "15.01.2026", "10.12.2025"}));
    ClickHeading(costs, date);
    EXPECT_EQ(Column(costs, date), (QStringList{"10.12.2025", "15.01.2026", "01.02.2026"}));
    ClickHeading(costs, cost);
    EXPECT_EQ(Column(costs, cost), (QStringList{"95,50", "150,00", "1000,00"}));
}

TEST_F(ListHeadersTest, HeadingsReadWholeAndWiderColumnsKeepTheirShare) {
    for (const int mode : {2, 12, 32}) {
        frmSprav& window = Open(mode);
        for (QTreeWidget* list : {window.MasterList(), window.DetailList()}) {
            if (list == nullptr || list->isHidden()) {
                continue;
            }
            QHeaderView* header = list->header();
            const QFontMetrics metrics(header->font());
            for (int column = 0; column < list->columnCount(); ++column) {
                if (header->isSectionHidden(column)) {
                    continue;
                }
                const QString caption = list->headerItem()->text(column);
                EXPECT_GT(list->columnWidth(column), metrics.horizontalAdvance(caption))
                    << mode << " \"" << caption.toStdString() << "\"";
            }
        }
    }

    // A name column wider than its heading keeps the width the layout gives it.
    QTreeWidget* products = Open(12).MasterList();
    const int dpi = products->logicalDpiX();
    const ModeLayouts layouts = BuildModeLayouts(db(), 12);
    const std::vector<int> twips =
        ColumnWidthsTwips(layouts.master, PixelsToTwips(products->width(), dpi));
    EXPECT_EQ(products->columnWidth(1), TwipsToPixels(twips[1], dpi));
    EXPECT_TRUE(products->header()->isSectionHidden(0));
}

// A name longer than its column's share widens the column into the room the other columns hold
// beyond their values, at the window's own size and after a resize; the list does not scroll
// sideways for it.
TEST_F(ListHeadersTest, ALongNameWidensItsColumnIntoTheRoomOfOthers) {
    const QString milk = QStringLiteral("Молоко коровье пастеризованное 3,2%");
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'л', 1000)",
         "insert into product_group (id, pname) values (1, 'Молоко')",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (1, '" + milk +
             "', 1, 1)"});
    frmSprav& window = Open(12);
    QTreeWidget* products = window.MasterList();
    for (const int width : {0, 1200, 1600}) {
        if (width > 0) {
            window.resize(width, window.height());
            QApplication::processEvents();
        }
        const QFontMetrics metrics(products->font());
        EXPECT_GT(products->columnWidth(1), metrics.horizontalAdvance(milk)) << width;
        int total = 0;
        for (int column = 0; column < products->columnCount(); ++column) {
            total += products->header()->isSectionHidden(column) ? 0 : products->columnWidth(column);
        }
        const int headings = ListColumnsLeastWidth(products, BuildModeLayouts(db(), 12).master);
        if (headings + metrics.horizontalAdvance(milk) < products->viewport()->width()) {
            EXPECT_LE(total, products->viewport()->width()) << width;
        }
    }
}

// A window of its own size opens wide enough to show every column, each heading whole (the
// opener then keeps it inside the document area).
TEST_F(ListHeadersTest, TheWindowOpensWideEnoughForItsMasterList) {
    for (const int mode : {2, 12}) {
        frmSprav& window = Open(mode);
        QTreeWidget* master = window.MasterList();
        const int least = ListColumnsLeastWidth(master, BuildModeLayouts(db(), mode).master);
        EXPECT_GE(master->viewport()->width(), least) << mode;
    }
}

}  // namespace
