#include "requirement/batch_recalculation.h"

#include <sqlite3.h>

#include <vector>

#include "tests/requirement/batch_recalculation_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

class BatchRecalculationTest : public BatchRecalcTest {
protected:
    // Runs from the date, recording the progress as "begin N", "step N", "end".
    RecalcResult Recalc(const QDate& from = TheDate()) {
        RecalcProgress progress;
        progress.begin = [this](int count) { progress_ << QStringLiteral("begin %1").arg(count); };
        progress.step = [this](int number) { progress_ << QStringLiteral("step %1").arg(number); };
        progress.end = [this] { progress_ << QStringLiteral("end"); };
        // As the window edge asks: a running expense's day menu left out, and that expense
        // over once the run ends.
        RecalcRequest request{.fromDate = from};
        if (RequirementExpenseRunning) {
            request.runningDayMenuId = RequirementDayMenuId;
        }
        request.progress = progress;
        request.reloadStoreDocuments = [this] { reloads_ << QStringLiteral("store documents"); };
        request.reloadReferences = [this] { reloads_ << QStringLiteral("references"); };
        const RecalcResult result = RecalcBatchConsumption(db(), request);
        RequirementExpenseRunning = false;
        return result;
    }
    QStringList progress_;
    QStringList reloads_;
};

const QStringList kStale = {"2: 50"};

// Requirements on and after the date are rebuilt in date order, each from what the earlier ones
// left: the one of the 5th takes 4 of lot 1's 5 (the 4th took 1), the one of the 6th the last
// 1 of lot 1 and 3 of lot 2. The day before, the draft and the one without a day menu keep
// their lines. Statuses stay; the hand-over values are the caller's again.
TEST_F(BatchRecalculationTest, RebuildsTheApprovedRequirementsFromTheDateInDateOrder) {
    presenter().QueueAnswer(ui::Answer::Yes);
    RequirementDayMenuId = 0;
    CurrentRecordId = 77;
    WorkingCopyId = 8;

    EXPECT_EQ(Recalc(), RecalcResult::Done);
    EXPECT_EQ(messages(), (QStringList{RecalcQuestion(), Success()}));
    EXPECT_EQ(progress_, (QStringList{"begin 3", "step 1", "step 2", "step 3", "end"}));
    EXPECT_EQ(Lines(1), QStringList{"1: 1"});
    EXPECT_EQ(Lines(2), QStringList{"1: 4"});
    EXPECT_EQ(Lines(3), (QStringList{"1: 1", "2: 3"}));
    EXPECT_EQ(Lines(4), kStale);
    EXPECT_EQ(Lines(5), kStale);
    EXPECT_EQ(Number("select * from expence_docum where id=102", "sum"), 4);
    EXPECT_EQ(Count("select * from expence_docum where status=-1"), 4);
    EXPECT_EQ(Count("select * from menutr where status=-1"), 4);
    EXPECT_EQ(Count("select * from menutr1"), 0);
    EXPECT_FALSE(RequirementExpenseRunning);
    EXPECT_EQ(RequirementDayMenuId, 0);
    EXPECT_EQ(CurrentRecordId, 77);
    EXPECT_EQ(WorkingCopyId, 8);

    // Run again: the same lines, the first run's lines not counted twice.
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(Recalc(), RecalcResult::Done);
    EXPECT_EQ(Lines(2), QStringList{"1: 4"});
    EXPECT_EQ(Lines(3), (QStringList{"1: 1", "2: 3"}));
}

// Following the expense of the day menu of the 5th, its requirement is left out and keeps its
// stale lines, which the one of the 6th counts; the one without a day-menu link is not listed.
TEST_F(BatchRecalculationTest, LeavesOutTheDayMenuJustExecuted) {
    presenter().QueueAnswer(ui::Answer::Yes);
    RequirementExpenseRunning = true;
    RequirementDayMenuId = 2;

    EXPECT_EQ(Recalc(), RecalcResult::Done);
    EXPECT_EQ(progress_, (QStringList{"begin 1", "step 1", "end"}));
    EXPECT_EQ(Lines(2), kStale);
    EXPECT_EQ(Lines(3), QStringList{"1: 4"});
    EXPECT_FALSE(RequirementExpenseRunning);
    EXPECT_EQ(RequirementDayMenuId, 2);
}

// Nothing to re-run asks nothing; declining the one question warns and changes no line. The
// flag ends at 0 on every path.
TEST_F(BatchRecalculationTest, AsksOnceAndWritesNothingUnlessYes) {
    const struct {
        const char* name;
        QDate from;
        std::vector<ui::Answer> answers;
        RecalcResult result;
        QStringList messages;
    } cases[] = {
        {"nothing from the date", TheDate().addDays(3), {}, RecalcResult::NothingToDo, {}},
        {"No",
         TheDate(),
         {ui::Answer::No},
         RecalcResult::Declined,
         {RecalcQuestion(), DeclinedWarning()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingPresenter answers(ui::Answer::Yes);
        ui::ScopedPresenter scope(answers);
        for (ui::Answer answer : c.answers) {
            answers.QueueAnswer(answer);
        }
        RequirementExpenseRunning = true;
        progress_.clear();
        EXPECT_EQ(Recalc(c.from), c.result);
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(progress_, QStringList());
        EXPECT_FALSE(RequirementExpenseRunning);
        for (int requirement = 2; requirement <= 5; ++requirement) {
            EXPECT_EQ(Lines(requirement), kStale) << requirement;
        }
    }
}

// The store documents reload once their lines were rebuilt, the references however the run
// ends.
TEST_F(BatchRecalculationTest, ReloadsTheWindowsOfWhatItRewrites) {
    const struct {
        const char* name;
        QDate from;
        ui::Answer answer;
        QStringList reloads;
    } cases[] = {
        {"rebuilt", TheDate(), ui::Answer::Yes, {"store documents", "references"}},
        {"declined", TheDate(), ui::Answer::No, {"references"}},
        {"nothing from the date", TheDate().addDays(3), ui::Answer::Yes, {"references"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingPresenter answers(c.answer);
        ui::ScopedPresenter scope(answers);
        reloads_.clear();
        Recalc(c.from);
        EXPECT_EQ(reloads_, c.reloads);
    }
}

// Two approved requirements of one date are rebuilt by id, the first not misled by the second's
// stale line: with that line counted, lot 1 would look used up and the first would take lot 2.
TEST_F(BatchRecalculationTest, SameDateRequirementsNeverCountEachOthersStaleLines) {
    AddRequirement(6, 1, true, 2, true, 1, 50);
    presenter().QueueAnswer(ui::Answer::Yes);

    EXPECT_EQ(Recalc(), RecalcResult::Done);
    EXPECT_EQ(progress_, (QStringList{"begin 4", "step 1", "step 2", "step 3", "step 4", "end"}));
    EXPECT_EQ(Lines(2), QStringList{"1: 4"});
    EXPECT_EQ(Lines(3), (QStringList{"1: 1", "2: 3"}));
    EXPECT_EQ(Lines(6), QStringList{"2: 2"});
}

// A failure in the second requirement rolls back the first one's rebuilt lines too, names the
// failed requirement and warns, and claims no success.
TEST_F(BatchRecalculationTest, AFailureRollsBackTheWholeRun) {
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger refuse before insert on expense when "
                           "new.id_expence_docum=103 begin select raise(abort, 'locked'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db().ForgetCachedSchema();
    presenter().QueueAnswer(ui::Answer::Yes);
    CurrentRecordId = 77;

    EXPECT_EQ(Recalc(), RecalcResult::Failed);
    EXPECT_EQ(progress_, (QStringList{"begin 3", "step 1", "step 2", "end"}));
    EXPECT_EQ(Lines(1), QStringList{"1: 1"});
    for (int requirement = 2; requirement <= 5; ++requirement) {
        EXPECT_EQ(Lines(requirement), kStale) << requirement;
    }
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages()[0], RecalcQuestion());
    EXPECT_TRUE(
        messages()[1].startsWith("Перерасчет не выполнен: меню-требование № 3 от 06.03.2024: "))
        << messages()[1].toStdString();
    EXPECT_TRUE(messages()[1].contains("locked")) << messages()[1].toStdString();
    EXPECT_EQ(presenter().messages()[1].icon, ui::Icon::Warning);
    EXPECT_EQ(messages()[2], DeclinedWarning());
    EXPECT_EQ(Count("select * from menutr1"), 0);
    EXPECT_EQ(Count("select * from expence_docum where status=-1"), 4);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(RequirementExpenseRunning);
    EXPECT_EQ(CurrentRecordId, 77);
}

}  // namespace

// The run on a disk full or failing at each of its writes in turn leaves a sound file with every
// requirement rebuilt or none, and tells the disk's failure.
TEST_F(BatchRecalcTest, AFailingDiskRebuildsEveryRequirementOrNone) {
    const QString prepared = db().path();
    CloseAppDatabase();
    SweepDiskFaults(prepared, scratchPath("work.mdb"),
                    {"the recalculation of the lots' expense",
                     [this](jet::Database& database) -> std::optional<QString> {
                         const qsizetype told = messages().size();
                         presenter().QueueAnswer(ui::Answer::Yes);
                         const RecalcResult result =
                             RecalcBatchConsumption(database, RecalcRequest{.fromDate = TheDate()});
                         if (result != RecalcResult::Done) {
                             return messages().mid(told).join(QLatin1Char('\n'));
                         }
                         return std::nullopt;
                     },
                     [](jet::Database& database) {
                         return RowsListing(database, "select * from expense order by id") +
                                RowsListing(database,
                                            "select id, [№docum], status, Int(ddate), sum from "
                                            "expence_docum order by id") +
                                RowsListing(database, "select * from menutr order by idm") +
                                RowsListing(database, "select * from menutr1 order by idm1");
                     }});
}
