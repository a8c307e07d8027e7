/*
 * Checks that deleting rows from a stored document removes just the chosen ones, keeps a receipt's
 * stored sum in step with its lots, and changes nothing when a row cannot go. The tests write
 * their data with SQL, call DeleteDocumentRows or DeleteAllDocumentRows with a document kind and
 * id, and read the tables back. Kind 11 is tried on day menus, 24 on receipts and 8 on norms. A
 * row key is a pair of strings: day menus use both, dish row and type of eaters, while the others
 * fill only the first.
 */
#include <gtest/gtest.h>

#include <climits>

#include "store/document_row_deletion.h"
#include "tests/store/day_menu_fixture.h"
#include "tests/support/failing_disk.h"

namespace {

class DocumentRowDeletionTest : public DayMenuTest {
protected:
    // Receipt 5 with lots 51 (2 × 10), 52 (3 × 100) and 53 (1 × 1000), sum 1320; receipt 6 with
    // lot 61.
    static void AddReceipts() {
        // The stored sum equals the lots at the start, 20 + 300 + 1000 = 1320, so a later value
        // shows whether the deletion brought it up to date. Receipt 6, 7 × 1 = 7, is the neighbour
        // that must not change.
        Run({"insert into receipt (id, rdate, status, [sum]) values (5, " + Day(0) + ", 0, 1320)",
             "insert into receipt (id, rdate, status, [sum]) values (6, " + Day(0) + ", 0, 7)",
             "insert into storage (id, id_product, quantity, cost, id_receipt) values (51, 1, 2, "
             "10, 5)",
             "insert into storage (id, id_product, quantity, cost, id_receipt) values (52, 1, 3, "
             "100, 5)",
             "insert into storage (id, id_product, quantity, cost, id_receipt) values (53, 1, 1, "
             "1000, 5)",
             "insert into storage (id, id_product, quantity, cost, id_receipt) values (61, 1, 7, "
             "1, "
             "6)"});
    }
    static QStringList Keys(const QString& sql) {
        QStringList keys;
        // The query must return a column named id. The keys keep the query's order, so it has to
        // sort for a comparison with a fixed list.
        for (jet::Recordset rows = db().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
            keys << rows.value(QStringLiteral("id")).toString();
        }
        return keys;
    }
    static QStringList Lots() { return Keys(QStringLiteral("select id from storage order by id")); }
    static double ReceiptSum() { return Number("select * from receipt where id=5", "sum"); }
};

// One type of eaters of a dish goes alone; the dish goes with its last one. Each list row
// counts once.
TEST_F(DocumentRowDeletionTest, DayMenuRowsTakeTheirDishOnlyWithTheLastTypeOfEaters) {
    RowDeletion result = DeleteDocumentRows(db(), 11, 1, {{"1", "2"}});
    EXPECT_TRUE(result.deleted);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(EaterCounts(1), (QStringList{"1=20", "3=0"}));
    EXPECT_EQ(DishRow(1), "40:1:1");

    // Three keys empty dish row 2 and the fourth takes type 1 from dish row 1, so the count is 4:
    // the removed dish itself adds nothing.
    result = DeleteDocumentRows(db(), 11, 1, {{"2", "1"}, {"2", "2"}, {"2", "3"}, {"1", "1"}});
    EXPECT_EQ(result.count, 4);
    EXPECT_EQ(Count("select * from day_menu_point where id=2"), 0);
    EXPECT_EQ(Count("select * from quantity_eating where id_day_menu_point=2"), 0);
    // Type 3 has 0 eaters, yet its row still holds the dish in the menu.
    EXPECT_EQ(EaterCounts(1), QStringList{"3=0"});
    EXPECT_EQ(EaterCounts(3).size(), 3);
    EXPECT_EQ(messages(), QStringList());

    ASSERT_TRUE(DeleteAllDocumentRows(db(), 11, 1));
    EXPECT_EQ(Count("select * from day_menu_point"), 0);
    EXPECT_EQ(Count("select * from quantity_eating"), 0);
    // Clearing the rows keeps the day menu itself and the recipe cards.
    EXPECT_EQ(Count("select * from day_menu where id=1"), 1);
    EXPECT_EQ(Count("select * from card_recipes"), 3);
}

TEST_F(DocumentRowDeletionTest, DocumentRowsGoWithTheirSum) {
    AddReceipts();
    RowDeletion result = DeleteDocumentRows(db(), 24, 5, {{"53", ""}, {"51", ""}});
    EXPECT_TRUE(result.deleted);
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(Lots(), (QStringList{"52", "61"}));
    // 1320 - 1000 - 20 leaves lot 52 alone, 3 × 100 = 300.
    EXPECT_EQ(ReceiptSum(), 300);

    ASSERT_TRUE(DeleteAllDocumentRows(db(), 24, 5));
    EXPECT_EQ(Lots(), QStringList{"61"});
    // With its last lot gone the receipt's sum is null, not 0.
    EXPECT_TRUE(Value("select * from receipt where id=5", "sum").isNull());
    EXPECT_EQ(Number("select * from receipt where id=6", "sum"), 7);

    // Nothing selected deletes nothing and counts 0; a document not stored is left alone.
    result = DeleteDocumentRows(db(), 24, 6, {});
    EXPECT_TRUE(result.deleted);
    EXPECT_EQ(result.count, 0);
    EXPECT_FALSE(DeleteAllDocumentRows(db(), 24, 0));
    EXPECT_EQ(Lots(), QStringList{"61"});
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(DocumentRowDeletionTest, NormRowsByTheirKey) {
    Run({"insert into norms (id, gname) values (3, 'Мясо')",
         "insert into norms_point (idnp, id_norms, kol) values (31, 3, 10)",
         "insert into norms_point (idnp, id_norms, kol) values (32, 3, 20)",
         "insert into norms_point (idnp, id_norms, kol) values (41, 4, 5)"});
    // Row 41 belongs to norm 4, so it must outlive both deletions on norm 3.
    EXPECT_EQ(DeleteDocumentRows(db(), 8, 3, {{"32", ""}}).count, 1);
    EXPECT_EQ(Count("select * from norms_point"), 2);
    ASSERT_TRUE(DeleteAllDocumentRows(db(), 8, 3));
    EXPECT_EQ(Number("select * from norms_point", "idnp"), 41);
    EXPECT_EQ(Count("select * from norms where id=3"), 1);
}

// A row that cannot go (refused by the database, or a key that is no number) leaves every
// row and the sum as they were.
TEST_F(DocumentRowDeletionTest, AFailureLeavesEveryRow) {
    AddReceipts();
    InstallRefusal(
        "create trigger refuse before delete on storage when old.id=52 begin select "
        "raise(abort, 'locked'); end");
    // Lot 51 could go by itself; it stays because lot 52 in the same call is refused.
    RowDeletion result = DeleteDocumentRows(db(), 24, 5, {{"51", ""}, {"52", ""}});
    EXPECT_FALSE(result.deleted);
    EXPECT_EQ(result.count, 0);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Произошла непредвиденная ошибка: "));
    EXPECT_TRUE(messages()[0].endsWith(" Строка не удалена."));
    EXPECT_FALSE(DeleteAllDocumentRows(db(), 24, 5));
    EXPECT_EQ(Lots(), (QStringList{"51", "52", "53", "61"}));
    EXPECT_EQ(ReceiptSum(), 1320);

    result = DeleteDocumentRows(db(), 11, 1, {{"1", "1"}, {"", "2"}});
    EXPECT_FALSE(result.deleted);
    EXPECT_EQ(messages().last(),
              "Произошла непредвиденная ошибка: 13 Несоответствие типов. Строка не удалена.");
    EXPECT_EQ(EaterCounts(1).size(), 3);
}

// A full disk is nothing unexpected: it is told in its own words, which say what to do, and
// every row stays with its sum.
TEST_F(DocumentRowDeletionTest, AFullDiskIsToldInItsOwnWords) {
    AddReceipts();
    FailingDisk disk;
    const QString path = db().path();
    CloseAppDatabase();
    SetAppDatabase(jet::Database::Open(path));
    // Failing starts one past the writes counted so far, after the reopening, so it is the
    // deletion that meets the full disk.
    disk.FailWrites(disk.writes() + 1, INT_MAX, FailingDisk::Failure::DiskFull);
    const RowDeletion result = DeleteDocumentRows(db(), 24, 5, {{"51", ""}});
    // Writing works again before the tables are read back, so the checks below see the stored
    // rows.
    disk.Heal();
    EXPECT_FALSE(result.deleted);
    EXPECT_EQ(messages(), QStringList{"На диске нет места для записи. Освободите место на диске и "
                                      "повторите действие. Строка не удалена."});
    EXPECT_EQ(Lots(), (QStringList{"51", "52", "53", "61"}));
    EXPECT_EQ(ReceiptSum(), 1320);
}

}  // namespace
