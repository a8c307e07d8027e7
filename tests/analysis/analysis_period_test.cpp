#include "analysis/analysis_period.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QAbstractButton>

#include "analysis/frm_par_analiz.h"
#include "common/shared_state.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

class AnalysisPeriodTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        AddMenuType(1);
        days_ = AddDays(1, 8, 100);
        AddMenuType(2);
        AddDays(2, 2, 200);
    }
    static void SetRun(const QString& first, const QString& count) {
        db().Execute(QStringLiteral("update type_menu set allDays=0, sDay=%1, countDays=%2 where "
                                    "id=1")
                         .arg(first, count));
    }
    static QStringList ItemTexts(const std::vector<DayItem>& items) {
        QStringList texts;
        for (const DayItem& item : items) {
            texts << item.text;
        }
        return texts;
    }
    std::vector<int> days_;
};

TEST_F(AnalysisPeriodTest, AllDaysGiveNoFilter) {
    EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 2), QString());
    EXPECT_EQ(AnalysedDayCount(db(), 1), 8);
    EXPECT_EQ(*AnalysisPeriodText(db(), 1), QStringLiteral("План-меню проанализирован по всем дням"));
    const std::vector<DayItem> items = AnalysisDayItems(db(), 1);
    ASSERT_EQ(items.size(), 9U);
    EXPECT_EQ(items.front().text, QStringLiteral("День 1"));
    EXPECT_EQ(items.back().text, QStringLiteral("Все дни ПМ"));
    EXPECT_EQ(items.back().id, -1);
    EXPECT_FALSE(AnalysisPeriodText(db(), 99).has_value());
}

TEST_F(AnalysisPeriodTest, RunStartsAtItsDayAndNeverWraps) {
    SetRun(QStringLiteral("102"), QStringLiteral("3"));
    EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 2), QStringLiteral("(d.id=102 or d.id=103 or d.id=104)"));
    EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 0),
              QStringLiteral("(id_day =102 or id_day =103 or id_day =104)"));
    EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 1), QStringLiteral("(id=102 or id=103 or id=104)"));
    EXPECT_EQ(ItemTexts(AnalysisDayItems(db(), 1)),
              (QStringList{"День 3", "День 4", "День 5", "Все дни по настройкам"}));
    EXPECT_EQ(*AnalysisPeriodText(db(), 1),
              QStringLiteral("План-меню проанализирован с \"День 3\" на количество дней равное 3."));

    SetRun(QStringLiteral("102"), QStringLiteral("10"));
    EXPECT_EQ(AnalysisRunDays(db(), 1), (std::vector<std::int32_t>{102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(AnalysedDayCount(db(), 1), 6);
}

TEST_F(AnalysisPeriodTest, EmptyRunsFallBackToAllDays) {
    struct Case {
        const char* first;
        const char* count;
        const char* period;
    };
    const Case cases[] = {
        {"102", "0", "План-меню проанализирован с \"День 3\" на количество дней равное 0."},
        {"102", "null", "План-меню проанализирован с \"День 3\" на количество дней равное 0."},
        {"500", "3", "Необходимо произвести изменения в настройках для анализа. Нажмите кнопку "
                     "\"Параметры\"."},
    };
    for (const Case& c : cases) {
        SetRun(QString::fromUtf8(c.first), QString::fromUtf8(c.count));
        EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 0), QString()) << c.first << c.count;
        EXPECT_EQ(AnalysedDayCount(db(), 1), 8);
        EXPECT_EQ(*AnalysisPeriodText(db(), 1), QString::fromUtf8(c.period));
    }
}

TEST_F(AnalysisPeriodTest, CountBoxStepsAndStops) {
    EXPECT_EQ(StepCountDown(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(StepCountDown(QString()), QStringLiteral("1"));
    EXPECT_EQ(StepCountDown(QStringLiteral("4")), QStringLiteral("3"));
    EXPECT_EQ(StepCountUp(QString(), 8), QStringLiteral("4"));
    EXPECT_EQ(StepCountUp(QString(), 3), QStringLiteral("3"));
    EXPECT_EQ(StepCountUp(QStringLiteral("5"), 5), QStringLiteral("5"));
    EXPECT_EQ(StepCountUp(QStringLiteral("2,5"), 5), QStringLiteral("3,5"));
    EXPECT_EQ(MaxDaysFrom(8, 2), 6);
    EXPECT_EQ(MaxDaysFrom(8, 9), 1);
    EXPECT_EQ(DayCountFromText(QStringLiteral("4,7")), 4);
    EXPECT_EQ(DayCountFromText(QStringLiteral("-3")), 0);
    EXPECT_EQ(DayCountFromText(QStringLiteral("abc")), 0);
    EXPECT_EQ(DayCountFromText(QString()), 0);
}

TEST_F(AnalysisPeriodTest, SavingAllDaysKeepsTheStoredRun) {
    SaveAnalysisParameters(db(), 1, false, 103, QStringLiteral("2,9"));
    EXPECT_EQ(AnalysisRunDays(db(), 1), (std::vector<std::int32_t>{103, 104}));
    SaveAnalysisParameters(db(), 1, true, 100, QStringLiteral("7"));
    EXPECT_EQ(BuildAnalysisDayFilter(db(), 1, 0), QString());
    const AnalysisParameters stored = *ReadAnalysisParameters(db(), 1);
    EXPECT_EQ(stored.firstDayId, 103);
    EXPECT_EQ(stored.dayCount, 2);
    SaveAnalysisParameters(db(), 2, false, std::nullopt, QStringLiteral("1"));
    EXPECT_EQ(ReadAnalysisParameters(db(), 2)->firstDayId, 1);
}

// OK whose save fails tells it and leaves the dialog open, as nothing of the choice was kept.
TEST_F(AnalysisPeriodTest, TheDialogsOkTellsAFailedSaveAndStaysOpen) {
    const QString prepared = db().path();
    CloseAppDatabase();
    const DiskFaultCase choose{
        "the analysis dialog's OK",
        [this](jet::Database&) -> std::optional<QString> {
            const qsizetype told = messages().size();
            CurrentMenuTypeId = 1;
            FrmParAnaliz dialog;
            EXPECT_TRUE(dialog.loaded());
            dialog.show();
            dialog.allDaysBox()->setChecked(false);
            dialog.countBox()->setText(QStringLiteral("3"));
            for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
                if (button->text() == QStringLiteral("OK")) {
                    button->click();
                }
            }
            if (messages().size() > told) {
                EXPECT_TRUE(dialog.isVisible());
                return messages().mid(told).join('\n');
            }
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            return std::nullopt;
        },
        [](jet::Database& database) {
            return RowsListing(database, "select id, allDays, sDay, countDays from type_menu");
        }};
    for (const FailingDisk::Operation kind :
         {FailingDisk::Operation::Write, FailingDisk::Operation::Sync,
          FailingDisk::Operation::Read}) {
        SweepDiskFaults(prepared, scratchPath("work.mdb"), choose, 40, kind);
    }
}

}  // namespace
