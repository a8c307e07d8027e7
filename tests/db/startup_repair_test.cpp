#include "db/startup_repair.h"
#include "tests/db/database_fixture.h"

namespace {

class RecordingProgress : public MainWindowPort {
public:
    void SetStatusText(const QString&) override {}
    void SetProgress(int minimum, int maximum, int value) override {
        ranges.push_back({minimum, maximum});
        last = value;
    }
    void SetProgressValue(int value) override { last = value; }

    std::vector<std::pair<int, int>> ranges;
    int last = -1;
};

}  // namespace

class StartupRepairTest : public MadeDatabaseTest {
protected:
    void SetUp() override {
        MadeDatabaseTest::SetUp();
        SetMainWindowPort(&progress_);
        // Requirement 1 is complete; 2 lacks product lines; 3 links a day menu that is gone
        // beside one that exists.
        Run("INSERT INTO day_menu (id) VALUES (1)");
        for (int idm : {1, 2, 3}) {
            Run("INSERT INTO menutr (idm) VALUES (?)", {idm});
            Run("INSERT INTO menutm (idm, id_day_menu) VALUES (?, 1)", {idm});
        }
        Run("INSERT INTO menutm (idm, id_day_menu) VALUES (3, 99)");
        for (int idm : {1, 3, 3}) {
            Run("INSERT INTO menutr_point (idm, kol) VALUES (?, 1)", {idm});
        }
        Run("INSERT INTO menutr1 (nk) VALUES (1)");
        Run("INSERT INTO menutr_point1 (kol) VALUES (1)");
        // Plan menu: rows 1..3 are one dish thrice, row 4 the same dish in another category.
        for (int category : {5, 5, 5, 6}) {
            Run("INSERT INTO plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
                "VALUES (1, 2, 3, ?)",
                {category});
        }
    }
    void Run(const QString& sql, const std::vector<jet::Value>& values = {}) {
        database_->Execute(sql, values);
    }
    int Rows(const QString& table) { return Count(*database_, "select * from " + table); }
    QList<int> Ids(const QString& sql) {
        QList<int> ids;
        jet::Recordset rows = database_->OpenRecordset(sql);
        for (; !rows.EOF_(); rows.MoveNext()) {
            ids << rows.value(0).toInt();
        }
        return ids;
    }

    RecordingProgress progress_;
};

TEST_F(StartupRepairTest, BeforeTheMainWindowHasLoadedNothingIsTouched) {
    CheckAndRepairDatabase(*database_, false);
    EXPECT_EQ(Rows("menutr"), 3);
    EXPECT_EQ(Rows("menutr1"), 1);
    EXPECT_EQ(Rows("plan_menu"), 4);
    EXPECT_TRUE(progress_.ranges.empty());
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(StartupRepairTest, IncompleteRequirementsWorkingCopiesAndDuplicatePlanRowsGo) {
    CheckAndRepairDatabase(*database_, true);
    EXPECT_EQ(Ids("select idm from menutr order by idm"), QList<int>{1});
    EXPECT_EQ(Ids("select idm from menutm order by idm"), QList<int>{1});
    EXPECT_EQ(Ids("select idm from menutr_point order by idm"), QList<int>{1});
    EXPECT_EQ(Rows("menutr1"), 0);
    EXPECT_EQ(Rows("menutr_point1"), 0);
    EXPECT_EQ(Ids("select id from plan_menu order by id"), (QList<int>{1, 4}));
    // Each pass that found rows set the bar to their number; the last pass ended at its end.
    ASSERT_FALSE(progress_.ranges.empty());
    EXPECT_EQ(progress_.ranges.back(), (std::pair{0, 2}));
    EXPECT_EQ(progress_.last, 2);
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(StartupRepairTest, WithoutAStoredVersionOnlyDuplicatePlanRowsGo) {
    Run("UPDATE inf SET appMajor = Null");
    CheckAndRepairDatabase(*database_, true);
    EXPECT_EQ(Rows("menutr"), 3);
    EXPECT_EQ(Rows("menutr1"), 1);
    EXPECT_EQ(Rows("plan_menu"), 2);
}

TEST_F(StartupRepairTest, EmptyRequirementStoreStillEmptiesTheWorkingCopies) {
    Run("DELETE * FROM menutr");
    Run("DELETE * FROM menutm");
    Run("DELETE * FROM menutr_point");
    CheckAndRepairDatabase(*database_, true);
    EXPECT_EQ(Rows("menutr1"), 0);
    EXPECT_EQ(Rows("menutr_point1"), 0);
}
