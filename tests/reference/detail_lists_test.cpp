#include <gtest/gtest.h>

#include <QTreeWidget>
#include <map>

#include "reference/detail_lists.h"
#include "reference/detail_lots.h"
#include "reference/detail_tech_card.h"
#include "reference/list_layout.h"
#include "reference/reference_modes.h"
#include "tests/reference/reference_fixture.h"

namespace {

class DetailListsTest : public ReferenceTest {
protected:
    static std::vector<QStringList> Texts(const DetailRows& rows) {
        std::vector<QStringList> texts;
        for (const DetailRow& row : rows) {
            QStringList cells;
            for (std::size_t i = 1; i < row.cells.size(); ++i) {
                cells << row.cells[i].text;
            }
            texts.push_back(cells);
        }
        return texts;
    }
    static DetailRows Simple(int mode, std::int32_t id) {
        return ReadDetailRows(db(), mode, DetailQuery(mode, id, true),
                              BuildModeLayouts(db(), mode).detail);
    }
};

TEST_F(DetailListsTest, VitaminContentsAndReplacementsOfAProduct) {
    Run({"insert into products (id, pname) values (1, 'Морковь')",
         "insert into products (id, pname) values (2, 'Свекла')",
         "insert into products (id, pname) values (3, 'Репа')",
         "insert into vitamin (id, vname, shname) values (901, 'Витамин C', 'C')",
         "insert into vitamin (id, vname, shname) values (902, 'Бета-каротин', 'BK')",
         "insert into vitamin_quantity (id, id_product, id_vitamin, quantity) values (7, 1, 901, 5)",
         "insert into vitamin_quantity (id, id_product, id_vitamin) values (8, 1, 902)",
         "insert into replace (id, id_product, id_product_replace, repl_weight, pr_weight) "
         "values (4, 1, 3, 120, 100)",
         "insert into replace (id, id_product, id_product_replace, repl_weight, pr_weight) "
         "values (5, 1, 2, 110, 100)"});
    // Ordered by the shown name; a Null amount shows a blank.
    EXPECT_EQ(Texts(Simple(ref_mode::VitaminContents, 1)),
              (std::vector<QStringList>{{"Бета-каротин (BK)", " ", "8"},
                                        {"Витамин C (C)", "5", "7"}}));
    EXPECT_EQ(Texts(Simple(ref_mode::Replacements, 1)),
              (std::vector<QStringList>{{"Репа", "120", "100", "4"}, {"Свекла", "110", "100", "5"}}));
    EXPECT_TRUE(Simple(ref_mode::Replacements, 2).empty());
}

TEST_F(DetailListsTest, OutputsAreGroupedByTypeOfMenu) {
    Run({"insert into type_menu (id, tname) values (1, 'Основное')",
         "insert into type_menu (id, tname) values (2, 'Диета')",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(1, 'Ясли', 'Я', -1, 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(2, 'Сад', 'С', -1, 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(3, 'Диета', 'Д', -1, 2)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values "
         "(4, 'Выкл', 'В', 0, 1)",
         "insert into card_recipes (id, cname) values (10, 'Суп')",
         "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
         "values (1, 10, 1, 200, 150, 0)",
         "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
         "values (2, 10, 2, 200, 0, 0)",
         "insert into output (id, id_card_recipe, id_type_eating, output1, output2, output3) "
         "values (3, 10, 3, 0, 0, 0)",
         "insert into output (id, id_card_recipe, id_type_eating, output1) values (4, 10, 4, 90)"});
    const DetailRows rows = Simple(ref_mode::Outputs, 10);
    // "Диета" sorts before "Основное"; inside it "Сад" before "Ясли".
    EXPECT_EQ(Texts(rows), (std::vector<QStringList>{{"Диета", "", ""},
                                                      {"Д", "0", "3"},
                                                      {"Основное", "", ""},
                                                      {"С", "200", "2"},
                                                      {"Я", "200/150", "1"}}));
    EXPECT_TRUE(rows[0].cells[1].bold);
    EXPECT_EQ(rows[0].cells[1].colour, DetailColour::Caption);
    EXPECT_FALSE(rows[1].cells[1].bold);
}

TEST_F(DetailListsTest, TechCardLinesWithAlternativesCommentsAndNestedDishes) {
    Run({"insert into products (id, pname) values (1, 'Картофель')",
         "insert into products (id, pname) values (2, 'Лук')",
         "insert into card_recipes (id, cname, number, numrec) values (10, 'Рагу', '3', null)",
         "insert into card_recipes (id, cname, number, numrec) values (11, 'Суп овощной', '12', 45)",
         "insert into card_recipes (id, cname, number) values (12, 'Бульон', '7')"});
    const auto line = [](int id, int card, int product, int isCard, double brutto, double netto,
                         int comment = 0, int variant = 0, int main = 0) {
        db().Execute(QStringLiteral("insert into recipes (id, id_card_recipes, id_product, iscard, "
                                    "brutto, netto, iscomment, isvariant, id_maincard, comment) "
                                    "values (?,?,?,?,?,?,?,?,?,'Тонко нарезать')"),
                     {id, card, product, isCard, brutto, netto, comment, variant, main});
    };
    line(57, 10, 1, 0, 30, 25);
    line(58, 10, 11, -1, 250, 250);
    line(60, 10, 2, 0, 31, 26, 0, -1, 57);
    line(100, 10, 11, -1, 90, 90, 0, -1, 57);
    line(61, 10, 0, 0, 0, 0, -1);
    line(70, 11, 1, 0, 40, 30);
    line(71, 11, 12, -1, 20, 20);
    line(72, 11, 2, 0, 5, 5, -1);  // a comment of the nested dish is not listed
    const DetailRows rows =
        TechCardRows(db(), 10, BuildModeLayouts(db(), ref_mode::Recipes).detail).rows;
    const QString six(6, QLatin1Char(' '));
    EXPECT_EQ(Texts(rows),
              (std::vector<QStringList>{{" ", "Картофель", "30", "25", "1", "57"},
                                        {"или", "Суп №12 (45)", "", "90", "11", "100"},
                                        {"или", "Лук", "31", "26", "2", "60"},
                                        {" ", "Суп №12 (45):", "", "250", "11", "58"},
                                        {"   ", six + ">Картофель", "100", "75", "1", ""},
                                        {"   ", "    >Бульон №7", "", "50", "12", ""},
                                        {"Комментарий", "Тонко нарезать", "0", "0", "1", "61"}}));
    EXPECT_TRUE(rows[3].cells[2].bold);
    EXPECT_EQ(rows[3].kind, CompositionLine::NestedDish);
    EXPECT_TRUE(rows[5].cells[2].bold);
    EXPECT_FALSE(rows[4].cells[2].bold);
    EXPECT_EQ(rows[6].kind, CompositionLine::Comment);
    EXPECT_EQ(rows[2].kind, CompositionLine::Variant);
}

TEST_F(DetailListsTest, MasterMarkRepaintsVisibleColumnsAndSkipsGroupRows) {
    QTreeWidget master;
    master.setColumnCount(4);
    const QFont bold = [] {
        QFont font;
        font.setBold(true);
        return font;
    }();
    for (const QStringList& cells : {QStringList{"", "Крупы", "Рис", "7"},
                                     QStringList{"", kNormGroupRowCaption, "", ""},
                                     QStringList{"", "Овощи", "Лук", "9"},
                                     QStringList{"", "Овощи", "Лук", "09"}}) {
        auto* row = new QTreeWidgetItem(cells);
        for (int column : {1, 2, 3}) {
            row->setFont(column, bold);
            row->setForeground(column, QColor(0, 0, 200));
        }
        master.addTopLevelItem(row);
    }
    const auto look = [&](int row, int column) {
        const QTreeWidgetItem* item = master.topLevelItem(row);
        return QStringLiteral("%1 %2").arg(item->font(column).bold()).arg(
            item->foreground(column).color().name());
    };
    const QString plain =
        "0 " + master.palette().color(QPalette::Active, QPalette::WindowText).name();
    MarkShownRows(&master, 9, {1, 2}, kNormGroupRowCaption);
    EXPECT_EQ(look(0, 1), plain);
    EXPECT_EQ(look(2, 2), "1 #ff0000");  // both rows of id 9 are marked
    EXPECT_EQ(look(3, 1), "1 #ff0000");
    EXPECT_EQ(look(2, 3), "1 #0000c8");  // the hidden id column keeps its look
    EXPECT_EQ(look(1, 1), "1 #0000c8");  // the group row too
    MarkShownRows(&master, 0, {1, 2}, kNormGroupRowCaption);
    EXPECT_EQ(look(2, 2), plain);
}

// Lots of product 1 in store 1 on today's date.
class StockLotsTest : public DetailListsTest {
protected:
    void SetUp() override {
        DetailListsTest::SetUp();
        Run({"insert into storages (IDSS) values (1)",
             "insert into storages (IDSS) values (2)",
             "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
             "insert into products (id, pname, id_ed_izmer) values (1, 'Молоко', 1)",
             "insert into receipt (id, rdate, rtime, status, [№docum]) values (1, " + Day(-5) +
                 ", '10:00', -1, '17')",
             "insert into receipt (id, rdate, status) values (2, " + Day(-5) + ", 0)",
             "insert into expence_docum (id, ddate, status) values (1, " + Day(-2) + ", -1)",
             "insert into expence_docum (id, ddate, status) values (2, " + Day(-2) + ", 0)",
             "insert into expence_docum (id, ddate, status) values (3, " + Day(2) + ", -1)"});
        Lot(1, 1, 10, 1);     // 10, 4 issued, the unapproved and later expenses not counted
        Lot(2, 1, 3, 1);      // fully issued
        Lot(3, 2, 5, 1);      // unapproved receipt
        Lot(4, 0, 7, 1, -1);  // an opening lot without a date
        Lot(5, 1, 9, 2);      // in pieces
        Lot(6, 1, 8, 1, 0, 2);  // another store
        Expense(1, 1, 4);
        Expense(1, 2, 3);
        Expense(2, 1, 5);
        Expense(2, 2, 1);
        Expense(3, 1, 1);
    }
    static void Lot(int id, int receipt, double quantity, int unit, int status = 0, int store = 1) {
        db().Execute(QStringLiteral("insert into storage (id, id_product, id_ed_izmer, quantity, "
                                    "cost, id_receipt, status, IDSS) values (?,1,?,?,50,?,?,?)"),
                     {id, unit, quantity, receipt, status, store});
    }
    static void Expense(int document, int lot, double quantity) {
        db().Execute(QStringLiteral("insert into expense (id_expence_docum, id_storage, quantity) "
                                    "values (?,?,?)"),
                     {document, lot, quantity});
    }
    static std::map<QString, QStringList> Lots(std::optional<std::int32_t> store, int unit = 1) {
        const ListColumnLayout layout = BuildModeLayouts(db(), ref_mode::Stock).detail;
        std::map<QString, QStringList> lots;  // by lot id
        for (const DetailRow& row :
             StockLotRows(db(), 1, unit, store, QDate::currentDate(), layout).rows) {
            QStringList cells;
            for (std::size_t i = 1; i < row.cells.size(); ++i) {
                cells << row.cells[i].text;
            }
            lots[cells.last()] = cells;
        }
        return lots;
    }
};

TEST_F(StockLotsTest, CountedLotsOfTheStoreAndUnitWithTheirBalances) {
    const std::map<QString, QStringList> lots = Lots(1);
    ASSERT_EQ(lots.size(), 3u);
    EXPECT_EQ(lots.at("1").mid(0, 5), (QStringList{"Молоко", "кг", "10", "6", "50,00"}));
    EXPECT_EQ(lots.at("1")[7], QDate::currentDate().addDays(-5).toString("dd.MM.yyyy") + " 10:00:00");
    EXPECT_EQ(lots.at("1")[8], "17");
    EXPECT_EQ(lots.at("2")[3], "0");
    EXPECT_TRUE(lots.at("4")[7].contains("1990")) << lots.at("4")[7].toStdString();
    EXPECT_EQ(Lots(1, 2).size(), 1u);
    EXPECT_TRUE(Lots(std::nullopt).empty());
    // Once the receipt is approved its lot is listed.
    Run({"update receipt set status=-1 where id=2"});
    EXPECT_EQ(Lots(1).count("3"), 1u);
}

}  // namespace
