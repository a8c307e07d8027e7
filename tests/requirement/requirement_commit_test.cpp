/*
 * Commits a computed working copy through CommitMenuRequirement and reads the database back to
 * check the stored lines, header, day menu link and statuses. SetUp prepares the same starting
 * state for each test. The RequirementCommit struct carries data both ways: a first commit with
 * requirementId 0 fills in the new number, and passing the struct again updates that same
 * requirement. Tables whose names end in 1 hold the working copy, and their namesakes without it
 * hold what is stored.
 */
#include "requirement/requirement_commit.h"
#include "requirement/requirement_calc.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// A computed working copy of day menu 1, whose dishes go by category (card 10 is served at
// breakfast and at lunch), beside its stored requirement 1, executed by expense document 5;
// expense document 6 is approved as well.
class RequirementCommitTest : public RequirementTest {
protected:
    // The base fixture comes first because the computation needs its data. Requirement 1 gets a
    // header and a day menu link but no lines, so every line found later comes from a commit.
    void SetUp() override {
        RequirementTest::SetUp();
        ASSERT_TRUE(ComputeAndPublish(db(), true).done());
        Run({"insert into expence_docum (id, ddate, status) values (5, " + Day(0) + ", -1)",
             "insert into expence_docum (id, ddate, status) values (6, " + Day(0) + ", -1)",
             "insert into menutr (idm, status, id_ex) values (1, -1, 5)",
             "insert into menutm (idm, id_day_menu) values (1, 1)"});
    }

    // Stored lines in the fixture's form (without a balance).
    static QStringList StoredLines(std::int32_t id) {
        QStringList lines;
        jet::Recordset rows = db().OpenRecordset(
            "select * from menutr_point where idm=" + QString::number(id) + " order by idmp");
        for (; !rows.EOF_(); rows.MoveNext()) {
            QStringList values;
            // The field order has to match the text that WorkingLines builds, since the two lists
            // are compared as plain strings.
            for (const char* field : {"id_card", "id_type_eating", "id_eating", "id_product", "kol",
                                      "kolN", "kolv", "kolNv", "output"}) {
                values << rows.value(QString::fromLatin1(field)).toString();
            }
            lines << values.join(QLatin1Char(' '));
        }
        return lines;
    }
    static QStringList WorkingLines() {
        QStringList lines;
        for (const QString& line : Lines(WorkingCopyId)) {
            QString values = line;
            // Brings a working line to the stored form: slashes become spaces, the colon goes, and
            // the last value, the balance, is cut. A text such as "10/1: 80 5" becomes "10 1 80 5"
            // and then "10 1 80".
            values.replace(QLatin1Char('/'), QLatin1Char(' ')).remove(QLatin1Char(':'));
            lines << values.section(QLatin1Char(' '), 0, -2);
        }
        return lines;
    }
    // The key column differs by table: idm for menutr, id for expence_docum and day_menu.
    static int Status(const QString& table, const QString& key, int id) {
        return Value("select status from " + table + " where " + key + "=" + QString::number(id),
                     "status")
            .toInt();
    }
};

TEST_F(RequirementCommitTest, StoresEveryWorkingLineAndUpdatesTheSameHeaderLater) {
    RequirementCommit commit{1, WorkingCopyId, 0, 250.5, false, true, false};
    commit.storeId = -1;
    ASSERT_TRUE(CommitMenuRequirement(db(), commit).done());
    const std::int32_t id = commit.requirementId;
    // The day menu already has requirement 1, so a commit without a number must add a second one
    // and not take over the first.
    EXPECT_NE(id, 0);
    EXPECT_NE(id, 1);
    // The dish at two meals keeps both quantities: the stored requirement is the computed one.
    EXPECT_EQ(StoredLines(id), WorkingLines());
    // Two empty lists would also compare equal, so the count proves that lines were really stored.
    EXPECT_EQ(StoredLines(id).size(), 12);
    // Store -1 is kept as 0, while the real store 2 further down is kept as it is.
    EXPECT_EQ(Value("select * from menutm where idm=" + QString::number(id), "idskl").toInt(), 0);
    EXPECT_EQ(Value("select * from menutm where idm=" + QString::number(id), "id_day_menu").toInt(),
              1);
    jet::Recordset header =
        db().OpenRecordset("select * from menutr where idm=" + QString::number(id));
    EXPECT_EQ(header.value(QStringLiteral("date")).toDate(), QDate::currentDate());
    EXPECT_EQ(header.value(QStringLiteral("stoim")).toDouble(), 250.5);
    EXPECT_EQ(header.value(QStringLiteral("nom_m")).toString(), "7");

    // Again, with the header's date changed meanwhile and another store: the same header, its
    // date kept; the lines replaced, not doubled.
    Run({"update menutr set [date]=" + Day(-3) + " where idm=" + QString::number(id)});
    commit.storeId = 2;
    commit.sum = 260;
    // The struct still holds the number from the first commit, which is what makes this an update.
    ASSERT_TRUE(CommitMenuRequirement(db(), commit).done());
    EXPECT_EQ(commit.requirementId, id);
    EXPECT_EQ(Rows("menutr"), 2);
    EXPECT_EQ(Rows("menutm"), 2);
    EXPECT_EQ(StoredLines(id).size(), 12);
    EXPECT_EQ(Value("select * from menutr where idm=" + QString::number(id), "date").toDate(),
              QDate::currentDate().addDays(-3));
    EXPECT_EQ(Number("select * from menutr where idm=" + QString::number(id), "stoim"), 260);
    EXPECT_EQ(Value("select * from menutm where idm=" + QString::number(id), "idskl").toInt(), 2);

    // The working lines' meals are stored only while the day goes by meals.
    Run({"update menutr_point1 set id_eating=2"});
    // Grouping 2 goes first so that all 12 lines carry the meal; the commit under grouping 1 must
    // then clear it from them.
    for (const int grouping : {2, 1}) {
        Run({"update type_menu set status=" + QString::number(grouping) + " where id=1"});
        ASSERT_TRUE(CommitMenuRequirement(db(), commit).done());
        EXPECT_EQ(Count("select * from menutr_point where id_eating=2"), grouping == 2 ? 12 : 0);
    }
}

TEST_F(RequirementCommitTest, StatusesFollowTheCommit) {
    // In the first case approval sets requirement 1 and its expense 5 from -1 to 0 and the day
    // menu from 0 to -1, while expense 6 stays, as the working copy names no expense. With store
    // accounting on, the other requirement holds the day menu at -1 only if its expense is
    // approved too.
    const struct {
        const char* name;
        bool approve, keepStatuses, updateDayMenu, storeAccounting;
        int otherStatus, otherExpenseStatus, workingExpense, dayMenuStatus;
        // Afterwards: this requirement, the other one, its expense, expense 6, the day menu.
        int own, other, otherExpense, expenseSix, dayMenu;
    } cases[] = {
        {"approval withdraws the others", true, false, true, false, -1, -1, 0, 0, -1, 0, 0, -1, -1},
        {"unapproved takes its expense along", false, false, true, false, 0, -1, 6, -1, 0, 0, -1, 0,
         0},
        {"another approval keeps the day menu", false, false, true, false, -1, -1, 0, -1, 0, -1, -1,
         -1, -1},
        {"and so does its approved expense", false, false, true, true, -1, -1, 0, -1, 0, -1, -1, -1,
         -1},
        {"but not an unapproved one", false, false, true, true, -1, 0, 0, -1, 0, -1, 0, -1, 0},
        {"kept statuses change none", true, true, true, false, -1, -1, 6, 0, 0, -1, -1, -1, 0},
        {"the day menu left alone", true, false, false, false, -1, -1, 0, 0, -1, 0, 0, -1, 0},
    };
    const QString copy = QString::number(WorkingCopyId);
    for (const auto& c : cases) {
        // The cases share one database, so each starts by removing the previous commit's header
        // and resetting every status. Stored lines are not cleared here, so the count at the end
        // is taken by requirement number.
        Run({"delete from menutr where idm<>1", "delete from menutm where idm<>1",
             "update menutr set status=" + QString::number(c.otherStatus) + " where idm=1",
             "update expence_docum set status=" + QString::number(c.otherExpenseStatus) +
                 " where id=5",
             "update expence_docum set status=-1 where id=6",
             "update day_menu set status=" + QString::number(c.dayMenuStatus),
             QStringLiteral("update inf set VestSkl=") + (c.storeAccounting ? "-1" : "0"),
             "update menutr1 set id_ex=" + QString::number(c.workingExpense) +
                 " where idm1=" + copy});
        // The struct takes updateDayMenu before keepStatuses, the reverse of the table above.
        RequirementCommit commit{1, WorkingCopyId, 0, 0, c.approve, c.updateDayMenu,
                                 c.keepStatuses};
        ASSERT_TRUE(CommitMenuRequirement(db(), commit).done()) << c.name;
        EXPECT_EQ(Status("menutr", "idm", commit.requirementId), c.own) << c.name;
        EXPECT_EQ(Status("menutr", "idm", 1), c.other) << c.name;
        EXPECT_EQ(Status("expence_docum", "id", 5), c.otherExpense) << c.name;
        EXPECT_EQ(Status("expence_docum", "id", 6), c.expenseSix) << c.name;
        EXPECT_EQ(Status("day_menu", "id", 1), c.dayMenu) << c.name;
        EXPECT_EQ(StoredLines(commit.requirementId).size(), 12) << c.name;
    }
}

TEST_F(RequirementCommitTest, AFailureWritesNothing) {
    // SQLite's ABORT undoes only the refused insert, so the unchanged tables below show that the
    // commit itself takes back its earlier writes.
    RunUnderTheLayer(
        "CREATE TRIGGER refuse BEFORE INSERT ON menutr_point WHEN NEW.id_product=5 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    RequirementCommit commit{1, WorkingCopyId, 0, 0, true, true, false};
    EXPECT_FALSE(CommitMenuRequirement(db(), commit).done());
    EXPECT_EQ(commit.requirementId, 0);
    EXPECT_EQ(Rows("menutr"), 1);
    EXPECT_EQ(Rows("menutm"), 1);
    EXPECT_EQ(Rows("menutr_point"), 0);
    // Approval was asked for, so a commit that went through would have set both of these to 0.
    EXPECT_EQ(Status("menutr", "idm", 1), -1);
    EXPECT_EQ(Status("expence_docum", "id", 5), -1);

    // Each row breaks one of the two numbers, and each has its own message.
    const struct {
        std::int32_t dayMenu;
        std::int32_t copy;
        QString failure;
    } gone[] = {
        {9, WorkingCopyId, "Меню на день не найдено."},
        {1, WorkingCopyId + 1, "Меню-требование не найдено."},
    };
    for (const auto& c : gone) {
        RequirementCommit missing{c.dayMenu, c.copy, 0, 0, false, true, false};
        EXPECT_EQ(CommitMenuRequirement(db(), missing).failure, c.failure);
        EXPECT_EQ(Rows("menutr"), 1);
    }
}

// The stored lines keep their meals by the day menu's own grouping, whatever grouping another
// window worked with last.
TEST_F(RequirementCommitTest, TheDayMenusOwnGroupingDecidesTheStoredMeals) {
    Run({"update menutr_point1 set id_eating=2", "update type_menu set status=2 where id=1"});
    // Contradicts the 2 just stored in type_menu. If the commit went by this global, no line would
    // keep meal 2 and the count would be 0 instead of 12.
    MenuTypeStatus = 1;
    RequirementCommit commit{.dayMenuId = 1, .workingCopyId = WorkingCopyId};
    ASSERT_TRUE(CommitMenuRequirement(db(), commit).done());
    EXPECT_EQ(Count("select * from menutr_point where id_eating=2"), 12);
}

}  // namespace
