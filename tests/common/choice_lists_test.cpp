#include "common/choice_lists.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "common/list_query_sql.h"
#include "common/shared_state.h"
#include "platform/jet/querydefs.h"
#include "tests/common/working_database_fixture.h"

namespace {

using Items = std::vector<std::pair<QString, int>>;

Items Read(const std::vector<ChoiceListItem>& items) {
    Items read;
    for (const ChoiceListItem& item : items) {
        read.emplace_back(item.text, item.id);
    }
    return read;
}

class ChoiceListsTest : public WorkingDatabaseTest {
protected:
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        CopyRowFlag = false;
    }
    static void Insert(const QString& sql, const std::vector<jet::Value>& values) {
        AppDatabase().Execute(sql, values);
    }
    // The tables of stock lots and of the documents that spend them, empty.
    static void CreateStockTables() {
        Run({QStringLiteral("CREATE TABLE storages (IDSS COUNTER, name TEXT(50))"),
             QStringLiteral("CREATE TABLE products (id COUNTER, pname TEXT(50))"),
             QStringLiteral("CREATE TABLE ed_izmer (id COUNTER, ename TEXT(20))"),
             QStringLiteral("CREATE TABLE valuta (IDVAL COUNTER, shnamev TEXT(10), "
                            "status BIT)"),
             QStringLiteral("CREATE TABLE receipt (id COUNTER, status BIT, "
                            "rdate DATETIME, [№docum] TEXT(20))"),
             QStringLiteral("CREATE TABLE storage (id COUNTER, id_product LONG, "
                            "quantity DOUBLE, status BIT, rddate DATETIME, id_receipt LONG, "
                            "IDSS LONG, cost DOUBLE, id_ed_izmer LONG)"),
             QStringLiteral("CREATE TABLE expence_docum (id COUNTER, Status BIT, "
                            "ddate DATETIME)"),
             QStringLiteral("CREATE TABLE expense (id COUNTER, id_storage LONG, "
                            "quantity DOUBLE, id_expence_docum LONG)"),
             QStringLiteral("CREATE TABLE spisanie (id COUNTER, Status BIT, "
                            "wdate DATETIME)"),
             QStringLiteral("CREATE TABLE spisanie_point (id COUNTER, id_storage LONG, "
                            "quantity DOUBLE, id_spisanie LONG)")});
    }
};

TEST_F(ChoiceListsTest, FixedListsGiveTheirItemsAndIds) {
    EXPECT_EQ(Read(ChoiceListItems(101)), (Items{{"Меню-требование №299", 1},
                                                 {"Меню-требование №299-мех", 0},
                                                 {"Меню-требование по ОКУД 0504202", 2}}));
    EXPECT_EQ(Read(ChoiceListItems(32)), (Items{{"Основная", 1}}));
    const Items days = Read(ChoiceListItems(102));
    ASSERT_EQ(days.size(), 31u);
    EXPECT_EQ(days.front(), (std::pair<QString, int>{"1", 1}));
    EXPECT_EQ(days.back(), (std::pair<QString, int>{"31", 31}));
    EXPECT_EQ(Read(ChoiceListItems(103)).at(11), (std::pair<QString, int>{"Декабрь", 11}));
    EXPECT_EQ(Read(ChoiceListItems(253)).back(), (std::pair<QString, int>{"Летне-осенний", 8}));
    for (int kind : {-1, -2, 63, 300, 31, 47, 48, 50}) {
        EXPECT_TRUE(ChoiceListItems(kind).empty()) << kind;
    }
}

TEST_F(ChoiceListsTest, SettingsRowDecidesThePriceModesAndMenuForming) {
    // Without a settings row: the variants without the store and without meals.
    EXPECT_EQ(Read(ChoiceListItems(252)),
              (Items{{"По плановой цене продуктов", 0}, {"По плановой цене тех.карт", 1}}));
    EXPECT_EQ(Read(ChoiceListItems(254)), (Items{{"По плановой цене продуктов", 0}}));
    EXPECT_EQ(Read(ChoiceListItems(20)), (Items{{"категориям блюд", 1}}));

    Run({QStringLiteral("CREATE TABLE INF (IDLU COUNTER, vestskl BIT, eatings BIT)"),
         QStringLiteral("INSERT INTO INF (vestskl, eatings) VALUES (-1, -1)")});
    EXPECT_EQ(Read(ChoiceListItems(252)), (Items{{"По последней поставке", 0},
                                                 {"По плановой цене продуктов", 1},
                                                 {"По плановой цене тех.карт", 2}}));
    EXPECT_EQ(Read(ChoiceListItems(254)),
              (Items{{"По последней поставке", 0}, {"По плановой цене продуктов", 1}}));
    EXPECT_EQ(Read(ChoiceListItems(20)), (Items{{"категориям блюд", 1}, {"приемам пищи", 2}}));
}

TEST_F(ChoiceListsTest, QueryListsReadTheirShownAndIdFields) {
    Run({QStringLiteral("CREATE TABLE type_menu (id COUNTER, tname TEXT(50), "
                        "sezon LONG, status LONG, status_diet BIT)"),
         QStringLiteral("INSERT INTO type_menu (tname, sezon, status) VALUES ('Осень', 1, 1)"),
         QStringLiteral("INSERT INTO type_menu (tname, sezon, status) VALUES ('Лето', 8, 2)"),
         QStringLiteral("INSERT INTO type_menu (tname, status) VALUES ('Базовое', 1)"),
         QStringLiteral("CREATE TABLE storages (IDSS COUNTER, name TEXT(50))"),
         QStringLiteral("INSERT INTO storages (name) VALUES ('Основной')"),
         QStringLiteral("CREATE TABLE norms (id COUNTER, gname TEXT(50))"),
         QStringLiteral("INSERT INTO norms (gname) VALUES ('Молоко')"),
         QStringLiteral("INSERT INTO norms (gname) VALUES ('5 овощи')")});

    // Menu types with their season, by name; -1 leaves out the type being copied.
    EXPECT_EQ(Read(ChoiceListItems(19)),
              (Items{{"Базовое", 3}, {"Лето (летне-осенний)", 2}, {"Осень (осенне-зимний)", 1}}));
    EXPECT_EQ(Read(ChoiceListItems(61, 1, true, 3)), (Items{{"Осень (осенне-зимний)", 1}}));

    // The store list begins with all stores only while the flag is set.
    EXPECT_EQ(Read(ChoiceListItems(26)), (Items{{"Основной", 1}}));
    EXPECT_EQ(Read(AllStoresChoiceItems()), (Items{{"Все склады", 0}, {"Основной", 1}}));

    // An id field holding text gives the number it begins with, or 0.
    EXPECT_EQ(Read(ChoiceListItems(12)), (Items{{"5 овощи", 5}, {"Молоко", 0}}));
}

TEST_F(ChoiceListsTest, CompositionLinesLeaveOutTheEditedLineUnlessItIsCopied) {
    Run({QStringLiteral("CREATE TABLE products (id COUNTER, pname TEXT(50))"),
         QStringLiteral("CREATE TABLE card_recipes (id COUNTER, cname TEXT(50), "
                        "[number] TEXT(10), numrec TEXT(10), id_type_meal LONG)"),
         QStringLiteral("CREATE TABLE recipes (id COUNTER, id_card_recipes LONG, "
                        "id_product LONG, isvariant BIT, iscomment BIT, iscard BIT)"),
         QStringLiteral("INSERT INTO products (pname) VALUES ('Молоко')"),
         QStringLiteral("INSERT INTO products (pname) VALUES ('Сахар')"),
         QStringLiteral("INSERT INTO card_recipes (cname) VALUES ('Каша')"),
         QStringLiteral("INSERT INTO card_recipes (cname) VALUES ('Соус')")});
    const char* insert =
        "INSERT INTO recipes (id_card_recipes, id_product, isvariant, iscomment, iscard) "
        "VALUES (?, ?, ?, ?, ?)";
    Insert(insert, {1, 1, 0, 0, 0});   // 1: product line, the one being edited
    Insert(insert, {1, 2, 0, 0, 0});   // 2: product line
    Insert(insert, {1, 2, -1, 0, 0});  // 3: variant line
    Insert(insert, {1, 2, 0, -1, 0});  // 4: comment line
    Insert(insert, {1, 2, 0, 0, -1});  // 5: nested dish 2, shown by the card's name
    Insert(insert, {2, 1, 0, 0, 0});   // 6: another card's line
    ListQueryContext lines;
    lines.cardId = 1;
    lines.editedLineId = 1;
    EXPECT_EQ(Read(ChoiceListItems(23, lines)), (Items{{"Сахар", 2}, {"Соус", 5}}));
    lines.copiesLine = true;
    EXPECT_EQ(Read(ChoiceListItems(23, lines)), (Items{{"Молоко", 1}, {"Сахар", 2}, {"Соус", 5}}));
    // Without the card the list is refused, not filled from whatever card was asked for last.
    lines.cardId.reset();
    EXPECT_TRUE(ChoiceListItems(23, lines).empty());
}

TEST_F(ChoiceListsTest, EaterListsOfAMenuRequirementAndOfAllowedMenuTypes) {
    Run({QStringLiteral("CREATE TABLE type_eating (id COUNTER, shname TEXT(50), "
                        "status LONG, id_type_menu LONG)"),
         QStringLiteral("INSERT INTO type_eating (shname, status, id_type_menu) VALUES "
                        "('Ясли', 1, 1)"),
         QStringLiteral("INSERT INTO type_eating (shname, status, id_type_menu) VALUES "
                        "('Сад', 1, 2)"),
         QStringLiteral("INSERT INTO type_eating (shname, status, id_type_menu) VALUES "
                        "('Архив', 0, 1)"),
         QStringLiteral("CREATE TABLE menutr_point1 (IDMP1 COUNTER, idm1 LONG, "
                        "id_type_eating LONG)"),
         QStringLiteral("INSERT INTO menutr_point1 (idm1, id_type_eating) VALUES (7, 2)"),
         QStringLiteral("INSERT INTO menutr_point1 (idm1, id_type_eating) VALUES (7, 2)"),
         QStringLiteral("INSERT INTO menutr_point1 (idm1, id_type_eating) VALUES (8, 1)")});
    EXPECT_EQ(Read(ChoiceListItems(41, 0, true, 7)),
              (Items{{"Все довольствующиеся", -1}, {"По типам довольствующихся", 0}, {"Сад", 2}}));
    // The working copy is handed over only with useExtra.
    EXPECT_EQ(Read(ChoiceListItems(41, 0, false, 7)),
              (Items{{"Все довольствующиеся", -1}, {"По типам довольствующихся", 0}}));

    EXPECT_EQ(Read(ChoiceListItems(60, 0, true, 0, QStringLiteral(" and ( id_type_menu=1)"))),
              (Items{{"Ясли", 1}}));
    EXPECT_EQ(Read(ChoiceListItems(60, 0, true, 0, QString())), (Items{{"Сад", 2}, {"Ясли", 1}}));
}

TEST_F(ChoiceListsTest, MenuRequirementsOfADayMenuShowTheirState) {
    Run({QStringLiteral("CREATE TABLE menutr (IDM COUNTER, [date] DATETIME, "
                        "status LONG)"),
         QStringLiteral("CREATE TABLE menutm (IDTM COUNTER, IDM LONG, "
                        "id_day_menu LONG)")});
    Insert("INSERT INTO menutr ([date], status) VALUES (?, ?)",
           {jet::Value::Date(QDate(2026, 3, 2)), 0});
    Insert("INSERT INTO menutr ([date], status) VALUES (?, ?)",
           {jet::Value::Date(QDate(2026, 3, 1)), -1});
    Insert("INSERT INTO menutm (IDM, id_day_menu) VALUES (?, ?)", {1, 4});
    Insert("INSERT INTO menutm (IDM, id_day_menu) VALUES (?, ?)", {2, 4});
    ListQueryContext requirements;
    requirements.dayMenuId = 4;
    EXPECT_EQ(Read(ChoiceListItems(42, requirements)),
              (Items{{"01.03.2026 (Утверждено)", 2}, {"02.03.2026 (Черновик)", 1}}));
}

TEST_F(ChoiceListsTest, LotsWithTodaysBalanceKeepOtherSavedQueries) {
    const jet::Value today = jet::Value::Date(QDate::currentDate());
    CreateStockTables();
    Run({QStringLiteral("INSERT INTO storages (name) VALUES ('Основной')"),
         QStringLiteral("INSERT INTO products (pname) VALUES ('Мука')"),
         QStringLiteral("INSERT INTO ed_izmer (ename) VALUES ('кг')"),
         QStringLiteral("INSERT INTO valuta (shnamev, status) VALUES ('руб.', -1)")});
    Insert("INSERT INTO receipt (status, rdate, [№docum]) VALUES (-1, ?, '5')",
           {jet::Value::Date(QDate(2026, 1, 10))});
    // Lot 1 from the approved receipt, lot 2 an opening lot without a date.
    Run({QStringLiteral("INSERT INTO storage (id_product, quantity, status, id_receipt, IDSS, "
                        "cost, id_ed_izmer) VALUES (1, 10, 0, 1, 1, 30, 1)"),
         QStringLiteral("INSERT INTO storage (id_product, quantity, status, IDSS, cost, "
                        "id_ed_izmer) VALUES (1, 4, -1, 1, 25, 1)")});
    // Spent and written off today, late in the day.
    const jet::Value lateToday = jet::Value::Date(QDateTime(QDate::currentDate(), QTime(18, 30)));
    Insert("INSERT INTO expence_docum (Status, ddate) VALUES (-1, ?)", {lateToday});
    Insert("INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES (1, 3, 1)", {});
    Insert("INSERT INTO spisanie (Status, wdate) VALUES (-1, ?)", {today});
    Insert("INSERT INTO spisanie_point (id_storage, quantity, id_spisanie) VALUES (1, 1, 1)", {});
    AppDatabase().queryDefs().Create(QStringLiteral("cc"),
                                     QStringLiteral("SELECT * FROM products"));

    EXPECT_EQ(Read(ChoiceListItems(15)),
              (Items{{"Мука 01.01.1990- количество = 4 кг по цене 25 руб.", 2},
                     {"Мука 10.01.2026  №5 количество = 6 кг по цене 30 руб.", 1}}));
    QStringList queries = AppDatabase().queryDefs().names();
    queries.sort();
    EXPECT_EQ(queries, (QStringList{"cc", "ostatokStor", "prihod", "rashod", "sad", "spisano"}));
}

// The lots as the list's first query text read them from `sad`: a distinct, grouped name for
// every lot of the file, joined to the lots `sad` lists.
constexpr const char* kLotsOverEveryLot =
    R"sql(select (p.pname & " " & d.storname & " количество = " & ost & " " & sad.ename & " по цене " & cost & " " & (select shnamev from valuta where status=-1 ) ) as storname1,p.id,d.id from ((select distinct (  iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate) & iif(s.status=-1,"-","  №" & iif(isnull(№docum) or №docum="","б/н (" & s.id & ")",№docum))) as storname,s.id, s.id_product,quantity, cost from (storage as s left join receipt as r on s.id_receipt=r.id)   group by iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate),s.id,id_product,iif(s.status=-1,"-","  №" &  iif(isnull(№docum) or №docum="","б/н (" & s.id & ")",№docum)),quantity , cost) as d left join products as p on  d.id_product=p.[id])  left join sad on p.id=sad.id_product where d.[s.id_product]=p.id and sad.id_product=d.[s.id_product] and d.[s.id]=sad.[s.id] order by trim(p.pname), d.storname)sql";

Items LotsOverEveryLot() {
    Items items;
    jet::Recordset rows = AppDatabase().OpenRecordset(QString::fromUtf8(kLotsOverEveryLot));
    for (; !rows.EOF_(); rows.MoveNext()) {
        items.emplace_back(rows.value(QStringLiteral("storname1")).toString(),
                           rows.value(QStringLiteral("d.id")).toInt());
    }
    return items;
}

TEST_F(ChoiceListsTest, LotsListTheSameRowsAsTheQueryOverEveryLot) {
    CreateStockTables();
    // No lots at all.
    EXPECT_TRUE(ChoiceListItems(15).empty());
    EXPECT_TRUE(LotsOverEveryLot().empty());

    const auto date = [](int year, int month, int day) {
        return jet::Value::Date(QDate(year, month, day));
    };
    Run({QStringLiteral("INSERT INTO storages (name) VALUES ('Основной')"),
         QStringLiteral("INSERT INTO storages (name) VALUES ('Второй')"),
         QStringLiteral("INSERT INTO ed_izmer (ename) VALUES ('кг')"),
         QStringLiteral("INSERT INTO ed_izmer (ename) VALUES ('л')"),
         QStringLiteral("INSERT INTO valuta (shnamev, status) VALUES ('руб.', -1)"),
         // Two products of one name, one whose name differs in case and blanks only.
         QStringLiteral("INSERT INTO products (pname) VALUES ('Мука')"),
         QStringLiteral("INSERT INTO products (pname) VALUES ('Мука')"),
         QStringLiteral("INSERT INTO products (pname) VALUES (' мука ')"),
         QStringLiteral("INSERT INTO products (pname) VALUES ('Молоко')")});
    const char* receipt = "INSERT INTO receipt (status, rdate, [№docum]) VALUES (?, ?, ?)";
    Insert(receipt, {-1, date(2026, 1, 10), QStringLiteral("5")});  // 1
    Insert(receipt, {-1, date(2025, 12, 1), jet::Value()});          // 2: no number
    Insert(receipt, {0, date(2026, 1, 11), QStringLiteral("7")});    // 3: a draft
    Insert(receipt, {-1, date(2026, 1, 10), QString()});             // 4: an empty number
    const char* lot =
        "INSERT INTO storage (id_product, quantity, status, rddate, id_receipt, IDSS, cost, "
        "id_ed_izmer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    const jet::Value none;
    Insert(lot, {1, 10, 0, none, 1, 1, 30.5, 1});              // 1
    Insert(lot, {2, 10, 0, none, 1, 1, 30.5, 1});              // 2: the same name and receipt
    Insert(lot, {1, 4, -1, none, none, 1, 25, 1});             // 3: opening lot without a date
    Insert(lot, {2, 4, -1, none, none, 2, 25, 1});             // 4: the same, other product
    Insert(lot, {3, 2.5, -1, date(2025, 9, 1), none, 1, 12, 2});  // 5: opening lot dated
    Insert(lot, {4, 6, 0, none, 2, 1, 80, 2});                 // 6: used up
    Insert(lot, {4, 6, 0, none, 3, 1, 80, 2});                 // 7: from the draft
    Insert(lot, {4, 6, 0, none, 4, 1, 81, 2});                 // 8: empty number
    Insert(lot, {4, 6, 0, none, 1, 9, 80, 2});                 // 9: of a store that is gone
    Insert(lot, {1, 3, -1, date(2099, 1, 1), none, 1, 20, 1});  // 10: dated after today
    Insert(lot, {9, 3, -1, none, none, 1, 20, 1});             // 11: of a product that is gone
    Insert(lot, {1, 10, 0, none, 1, 1, 30.5, 1});              // 12: a third lot of receipt 1
    Insert("INSERT INTO expence_docum (Status, ddate) VALUES (-1, ?)", {date(2026, 1, 12)});
    Insert("INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES (6, 6, 1)", {});
    Insert("INSERT INTO expense (id_storage, quantity, id_expence_docum) VALUES (1, 2.25, 1)", {});
    Insert("INSERT INTO spisanie (Status, wdate) VALUES (-1, ?)", {date(2026, 1, 13)});
    Insert("INSERT INTO spisanie_point (id_storage, quantity, id_spisanie) VALUES (5, 0.5, 1)", {});

    const Items items = Read(ChoiceListItems(15));
    EXPECT_EQ(items, LotsOverEveryLot());
    EXPECT_EQ(items, (Items{{"Молоко 01.12.2025  №б/н (6) количество = 0 л по цене 80 руб.", 6},
                            {"Молоко 10.01.2026  №б/н (8) количество = 6 л по цене 81 руб.", 8},
                            {"Мука 01.01.1990- количество = 4 кг по цене 25 руб.", 3},
                            {"Мука 01.01.1990- количество = 4 кг по цене 25 руб.", 4},
                            {" мука  01.09.2025- количество = 2 л по цене 12 руб.", 5},
                            {"Мука 10.01.2026  №5 количество = 7,75 кг по цене 30,5 руб.", 1},
                            {"Мука 10.01.2026  №5 количество = 10 кг по цене 30,5 руб.", 2},
                            {"Мука 10.01.2026  №5 количество = 10 кг по цене 30,5 руб.", 12}}));
}

TEST_F(ChoiceListsTest, FillListReplacesTheItemsOfTheControl) {
    QComboBox combo;
    combo.addItem(QStringLiteral("старый"), 99);
    FillList(&combo, 29);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Назад");
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
    EXPECT_EQ(combo.currentIndex(), -1);  // nothing selected
    FillList(&combo, -1);
    EXPECT_EQ(combo.count(), 0);

    QListWidget list;
    FillList(&list, 255);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), "Брутто/Нетто");
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 2);
}

TEST(ListQuerySql, KindsOutsideTheTableGiveNoValue) {
    for (int kind : {-2, 63, 300}) {
        for (int part : {kListQuerySql, kListQueryIdField, kListQueryShownField}) {
            EXPECT_FALSE(ListQuerySql(kind, part).has_value()) << kind << " " << part;
        }
    }
    EXPECT_EQ(ListQuerySql(7, 3), QString());
    EXPECT_EQ(ListQuerySql(42, kListQueryIdField), "IDM");
    EXPECT_EQ(ListQuerySql(15, kListQueryShownField), "storname1");
}

}  // namespace
