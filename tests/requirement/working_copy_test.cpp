/*
 * Checks that clearing one requirement working copy empties its rows in menutr1, menutm1 and
 * menutr_point1, while another copy's rows and the global WorkingCopyId stay as they were.
 */
#include "requirement/requirement_state.h"
#include "requirement/working_copy.h"
#include "tests/calc/calc_fixture.h"

namespace {

class WorkingCopyTest : public CalcTest {
protected:
    // A working copy with its link and two lines, under key `copy`.
    static void AddCopy(int copy) {
        const QString id = QString::number(copy);
        Run({"insert into menutr1 (idm1, nk) values (" + id + ", " + id + ")",
             "insert into menutm1 (idm1, id_day_menu, idskl) values (" + id + ", 1, 0)",
             "insert into menutr_point1 (idm1, id_product) values (" + id + ", 1)",
             "insert into menutr_point1 (idm1, id_product) values (" + id + ", 2)"});
    }
    static double Rows(const QString& table, int copy) {
        return Number("select count(*) as n from " + table + " where idm1=" +
                          QString::number(copy),
                      "n");
    }
};

TEST_F(WorkingCopyTest, ClearingOneCopyLeavesTheOthers) {
    AddCopy(1);
    AddCopy(3);
    WorkingCopyId = 1;
    ClearTempRequirement(db(), WorkingCopyId);
    for (const QString table : {"menutr1", "menutm1", "menutr_point1"}) {
        EXPECT_EQ(Rows(table, 1), 0) << table.toStdString();
        // Both copies hold the same products and day menu, so a delete matching on those instead
        // of idm1 would empty copy 3 too.
        EXPECT_GT(Rows(table, 3), 0) << table.toStdString();
    }
    EXPECT_EQ(WorkingCopyId, 1);

    WorkingCopyId = 7;  // no such copy: nothing changes, nothing fails
    ClearTempRequirement(db(), WorkingCopyId);
    // AddCopy gives each copy two product lines, so an exact 2 also catches a partial loss, which
    // the greater-than-zero check above would let through.
    EXPECT_EQ(Rows("menutr_point1", 3), 2);
}

}  // namespace
