/*
 * Runs FillListViewTemplate against a small working database and compares the resulting tree row
 * by row. The fixture stores three main records but a detail row for the first one only, and it
 * puts a leftover item into the list, so both tests also show that old content goes away. Each row
 * is flattened into five strings, which lets one comparison cover the key and the visible columns
 * together.
 */
#include <QTreeWidget>

#include "common/list_view_helpers.h"
#include "tests/common/working_database_fixture.h"

namespace {

class ListViewTemplateTest : public WorkingDatabaseTest {
protected:
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        Run({QStringLiteral("CREATE TABLE card_recipes (id LONG, cname TEXT(50), weight DOUBLE)"),
             QStringLiteral("CREATE TABLE recipes (id_card_recipes LONG, comment TEXT(50))"),
             QStringLiteral("INSERT INTO card_recipes VALUES (1, 'Каша', 2.5)"),
             QStringLiteral("INSERT INTO card_recipes VALUES (2, 'Суп', Null)"),
             QStringLiteral("INSERT INTO card_recipes VALUES (15, 'Чай', 3)"),
             QStringLiteral("INSERT INTO recipes VALUES (1, 'первая строка')")});
        list_.setColumnCount(5);
        new QTreeWidgetItem(&list_, QStringList{QStringLiteral("old")});
    }

    QStringList row(int index) const {
        const QTreeWidgetItem* item = list_.topLevelItem(index);
        // Column 0 contributes its kListItemKeyRole data instead of its text, so the first string
        // is the key, such as R15 for id 15.
        QStringList texts{item->data(0, kListItemKeyRole).toString()};
        for (int column = 1; column < 5; ++column) {
            texts << item->text(column);
        }
        return texts;
    }

    QTreeWidget list_;
};

TEST_F(ListViewTemplateTest, FillsMainFieldsAndTheFirstDetailRow) {
    // The detail query depends on the main record through @id@: id 1 finds a comment, while 2 and
    // 15 find nothing.
    FillListViewTemplate(
        &list_,
        QStringLiteral("select r.comment as r_comment from recipes r where r.id_card_recipes=@id@"),
        {QString(), QString(), QStringLiteral("r.comment"), QString(), QString()},
        {QString(), QStringLiteral("cname"), QStringLiteral("out"), QStringLiteral("weight"),
         QString()},
        QStringLiteral("select c.id, c.cname, c.weight from card_recipes c order by c.id"),
        QStringLiteral("id"));

    ASSERT_EQ(list_.topLevelItemCount(), 3);
    EXPECT_EQ(row(0),
              (QStringList{QStringLiteral("R1"), QStringLiteral("Каша"),
                           QStringLiteral("первая строка"), QStringLiteral("2,5"), QString()}));
    // No detail row and an empty field each show one blank.
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("R2"), QStringLiteral("Суп"), QStringLiteral(" "),
                                   QStringLiteral(" "), QString()}));
    EXPECT_EQ(row(2), (QStringList{QStringLiteral("R15"), QStringLiteral("Чай"),
                                   QStringLiteral(" "), QStringLiteral("3"), QString()}));
}

TEST_F(ListViewTemplateTest, AMainQueryThatFailsLeavesTheListEmpty) {
    // The leftover item from SetUp must go even though the main query cannot run, so the count is
    // 0 and not 1.
    FillListViewTemplate(&list_, QStringLiteral("select 1"), {QString(), QString()},
                         {QString(), QStringLiteral("cname")},
                         QStringLiteral("select * from no_such_table"), QStringLiteral("id"));
    EXPECT_EQ(list_.topLevelItemCount(), 0);
}

}  // namespace
