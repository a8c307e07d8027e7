#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <memory>

#include "common/message_box.h"
#include "reference/composition_rows.h"
#include "reference/detail_lists.h"
#include "reference/frm_sprav.h"
#include "tests/reference/reference_fixture.h"

namespace {

// The detail fill as the reference window runs it.
class DetailWindowTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterDetailLists();
    }
    void TearDown() override {
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        return window;
    }

    static void Click(QTreeWidget* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        frmSprav::SelectOnly(list, item);
        emit list->itemClicked(item, 1);
    }

    // The rows of the master list that are drawn red and bold, by their text in `column`.
    static QStringList Marked(QTreeWidget* list, int column) {
        QStringList marked;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->font(column).bold() && row->foreground(column).color() == QColor(255, 0, 0)) {
                marked << row->text(column);
            }
        }
        return marked;
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column);
        }
        return texts;
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(DetailWindowTest, VitaminContentsFollowTheClickedProductAndKeepTheUserSort) {
    Run({"insert into product_group (id, pname) values (1, 'Овощи')",
         "insert into products (id, pname, id_product_group) values (1, 'Морковь', 1)",
         "insert into products (id, pname, id_product_group) values (2, 'Свекла', 1)",
         "insert into vitamin (id, vname, shname) values (901, 'Витамин C', 'C')",
         "insert into vitamin (id, vname, shname) values (902, 'Бета-каротин', 'BK')",
         "insert into vitamin_quantity (id, id_product, id_vitamin, quantity) values (7, 1, 901, 5)",
         "insert into vitamin_quantity (id, id_product, id_vitamin, quantity) values (8, 1, 902, 9)",
         "insert into vitamin_quantity (id, id_product, id_vitamin, quantity) values (9, 2, 901, 3)"});
    frmSprav& window = Open(14);
    QTreeWidget* master = window.MasterList();
    ASSERT_EQ(master->topLevelItemCount(), 2);
    // The lower list starts on its first row as the upper one does: printing it prints its rows.
    ASSERT_GT(window.DetailList()->topLevelItemCount(), 0);
    const auto selected = [&window] {
        QStringList texts;
        for (const QTreeWidgetItem* row : window.DetailList()->selectedItems()) {
            texts << row->text(1);
        }
        return texts;
    };
    EXPECT_EQ(selected(), QStringList{window.DetailList()->topLevelItem(0)->text(1)});
    const int product = Column(master, 1).indexOf("Морковь");
    Click(master, product);
    EXPECT_EQ(Column(window.DetailList(), 1),
              (QStringList{"Бета-каротин (BK)", "Витамин C (C)"}));
    EXPECT_EQ(selected(), QStringList{"Бета-каротин (BK)"});
    EXPECT_EQ(Marked(master, 1), QStringList{"Морковь"});
    EXPECT_TRUE(window.DetailSource.contains("vq.id_product=1"));

    // The user sorts by the amount; the next fill keeps that order, not the query's.
    emit window.DetailList()->header()->sectionClicked(2);
    Click(master, product);
    EXPECT_EQ(Column(window.DetailList(), 2), (QStringList{"5", "9"}));

    Click(master, 1 - product);
    EXPECT_EQ(Column(window.DetailList(), 1), QStringList{"Витамин C (C)"});
    EXPECT_EQ(Marked(master, 1), QStringList{"Свекла"});
}

TEST_F(DetailWindowTest, DishesWindowMarksTheShownDish) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Картофель', 1)",
         "insert into type_meal (id, tname) values (1, 'Гарниры')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'ясли', -1)",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (10, 'Пюре', 1, 1, 1)",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (11, 'Рагу', 1, 1, 1)",
         "insert into output (id, id_card_recipe, id_type_eating, output1) values (1, 10, 1, 200)",
         "insert into output (id, id_card_recipe, id_type_eating, output1) values (2, 11, 1, 150)",
         "insert into recipes (id, id_card_recipes, id_product, brutto, netto, iscard, iscomment, "
         "isvariant) values (5, 10, 1, 30, 25, 0, 0, 0)",
         "insert into recipes (id, id_card_recipes, id_product, brutto, netto, iscard, iscomment, "
         "isvariant) values (6, 11, 1, 40, 35, 0, 0, 0)"});
    frmSprav& window = Open(2);
    QTreeWidget* master = window.MasterList();
    ASSERT_EQ(master->topLevelItemCount(), 2);
    const QStringList names = Column(master, 3);
    for (const QString& dish : {QStringLiteral("Пюре"), QStringLiteral("Рагу")}) {
        Click(master, names.indexOf(dish));
        EXPECT_EQ(Marked(master, 3), QStringList{dish});
        ASSERT_EQ(window.DetailList()->topLevelItemCount(), 3) << dish.toStdString();
        EXPECT_EQ(window.DetailList()->topLevelItem(1)->text(3), "60");  // 30 of 200, 40 of 150
        EXPECT_EQ(ClassifyCompositionRow(window.DetailList()->topLevelItem(1)),
                  CompositionRowKind::Product);
        EXPECT_EQ(window.DetailList()->topLevelItem(2)->text(1), "Выход блюда, г");
    }
}

TEST_F(DetailWindowTest, RecipesWindowWithoutProductsCloses) {
    ui::RecordingPresenter presenter;
    const ui::ScopedPresenter scope(presenter);
    Run({"insert into type_meal (id, tname) values (1, 'Гарниры')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (10, 'Пюре', 1, 1, 1)"});
    frmSprav& window = Open(4);
    ASSERT_EQ(window.MasterList()->topLevelItemCount(), 1);
    Click(window.MasterList(), 0);
    EXPECT_TRUE(presenter.texts().contains("Сначала заполните справочник продуктов."));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    // The window is destroyed at the end with its filter combo box holding the focus: the
    // combo box's completion must not act on the half-destroyed box.
}

}  // namespace
