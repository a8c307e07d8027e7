/*
 * Runs the start of a plan-menu analysis against a small test database, with the dialog that asks
 * for a menu type replaced by a function that records what it was offered and returns a preset
 * answer. Each test sets the answer, the program-wide values or the data, starts an analysis, and
 * checks the result together with what was remembered, published, logged or shown. The stored
 * setting and the program-wide values are shared state, so they are reset before each test.
 */
#include "analysis/analysis_commands.h"
#include "analysis/frm_rashod.h"

#include <QFile>

#include "common/action_log.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

class AnalysisCommandsTest : public AnalysisTest {
protected:
    // The base set-up runs first because the rows below need its database. The setting and the
    // three program-wide values are cleared so that a choice made in one test can't preselect or
    // skip the question in the next.
    void SetUp() override {
        AnalysisTest::SetUp();
        settings::DeleteSetting(QStringLiteral("User"), QStringLiteral("an"));
        AnalysisMenuTypeKnown = false;
        CurrentMenuTypeId = 0;
        RefKind = 0;
        // The function reads answer_ when it is called, so a test may change the answer after
        // set-up. It holds a pointer to this fixture and must not outlive it.
        SetAnalysisMenuTypeChooser([this](const std::vector<ChoiceListItem>& offered,
                                          int preselected) {
            ++shown_;
            offered_ = offered;
            preselected_ = preselected;
            return answer_;
        });
        // Menu type 1 "Б" with a plan menu and norms; 2 "А" grouped by dish categories, empty.
        db().Execute(QStringLiteral("insert into type_menu (id, tname, status) values (1, 'Б', 2)"));
        db().Execute(QStringLiteral("insert into type_menu (id, tname, status) values (2, 'А', 1)"));
        AddEaterType(1, 1, QStringLiteral("Ясли"));
        // One day from id 100 on, so the plan row below, which names day 100, belongs to menu type
        // 1.
        AddDays(1, 1, 100);
        AddCard(10, QStringLiteral("Суп"));
        AddPlan(100, 10);
        AddNorm(1, 5, 10, QStringLiteral("Крупы"));
    }
    void TearDown() override {
        // Drops the function that points to this fixture before the fixture is destroyed.
        SetAnalysisMenuTypeChooser({});
        AnalysisTest::TearDown();
    }
    // Gives an empty text when the log can't be opened, so a log absent both before and after a
    // call compares as unchanged.
    static QString Log() {
        QFile log(settings::ProgramPath(kActionLogFile));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    int shown_ = 0;
    std::vector<ChoiceListItem> offered_;
    // Starts at -2 because -1 is a real outcome, nothing preselected.
    int preselected_ = -2;
    MenuTypeChoice answer_{true, 1};
};

TEST_F(AnalysisCommandsTest, ChoiceIsRememberedAndPreselectedNextTime) {
    ASSERT_TRUE(StartHandedOverAnalysis(db(), kNormsAnalysisMode));
    ASSERT_EQ(offered_.size(), 2U);
    // The list isn't in insertion order: А (id 2) comes before Б (id 1). Position and id therefore
    // differ, and the remembered id 1 must come back as position 1 on the second start.
    EXPECT_EQ(offered_[0].text, QStringLiteral("А"));
    EXPECT_EQ(preselected_, 0);
    EXPECT_EQ(CurrentMenuTypeId, 1);
    EXPECT_EQ(RefKind, kNormsAnalysisMode);
    EXPECT_EQ(settings::ReadSettingText(QStringLiteral("User"), QStringLiteral("an"), {}),
              QStringLiteral("1"));
    ASSERT_TRUE(StartHandedOverAnalysis(db(), kRepeatsAnalysisMode));
    EXPECT_EQ(preselected_, 1);
    // No menu type has id 77, so a remembered type that is no longer offered preselects nothing.
    settings::WriteSetting(QStringLiteral("User"), QStringLiteral("an"), QStringLiteral("77"));
    StartHandedOverAnalysis(db(), kRepeatsAnalysisMode);
    EXPECT_EQ(preselected_, -1);
    // Energy offers the menu types grouped by meals only.
    StartHandedOverAnalysis(db(), kEnergyAnalysisMode);
    ASSERT_EQ(offered_.size(), 1U);
    EXPECT_EQ(offered_[0].id, 1);
}

TEST_F(AnalysisCommandsTest, KnownMenuTypeAsksNothingAndClearsTheFlag) {
    AnalysisMenuTypeKnown = true;
    CurrentMenuTypeId = 1;
    EXPECT_TRUE(StartHandedOverAnalysis(db(), kProductsAnalysisMode));
    EXPECT_EQ(shown_, 0);
    EXPECT_FALSE(AnalysisMenuTypeKnown);
    // Only an answered question is remembered; a type known beforehand leaves the setting absent.
    EXPECT_FALSE(settings::ReadSetting(QStringLiteral("User"), QStringLiteral("an")).isValid());
    EXPECT_TRUE(messages().isEmpty());
}

// The logic neither reads nor leaves program-wide values: a type of menu given in the request
// is used as it is, whatever another window left behind.
TEST_F(AnalysisCommandsTest, AGivenMenuTypeIsUsedAsGivenAndNothingIsPublished) {
    AnalysisMenuTypeKnown = false;
    // Differs from the requested type 1 on purpose: reading the program-wide value would give 2,
    // and publishing the result would turn it into 1.
    CurrentMenuTypeId = 2;
    const PlanMenuAnalysisStart start =
        StartPlanMenuAnalysis(db(), {.mode = kProductsAnalysisMode, .menuTypeId = 1});
    EXPECT_TRUE(start.open);
    EXPECT_EQ(start.menuTypeId, 1);
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(CurrentMenuTypeId, 2);
}

TEST_F(AnalysisCommandsTest, CancelledChoiceLogsNothing) {
    // The id is still filled in, so the test shows that the refusal alone decides.
    answer_ = {false, 1};
    const QString before = Log();
    EXPECT_FALSE(StartHandedOverAnalysis(db(), kNormsAnalysisMode));
    EXPECT_EQ(Log(), before);
    EXPECT_EQ(CurrentMenuTypeId, 0);
}

TEST_F(AnalysisCommandsTest, MissingDataStopsWithItsMessage) {
    struct Case {
        int mode;
        int menuType;
        const char* cleanup;
        const char* message;
    };
    // The cases share one database and their changes add up, so their order matters: type 2 has no
    // plan, then the norms lose their product, then the energy table is emptied, and last no type
    // grouped by meals is left.
    const Case cases[] = {
        {kRepeatsAnalysisMode, 2, "",
         "Невозможно выполнить анализ, так как выбранное Вами план-меню не заполнено."},
        {kNormsAnalysisMode, 1, "update norms set id_product=0",
         "Невозможно выполнить анализ плана-меню, так как на выбранный Вами тип меню не введены "
         "нормы питания."},
        {kEnergyAnalysisMode, 1, "delete from rasps_call",
         "Невозможно выполнить анализ распределения пищевых веществ и энергии плана-меню, так как "
         "справочник \"Распределение пищевых веществ и энергии\" не заполнен."},
        {kEnergyAnalysisMode, 0, "update type_menu set status=1",
         "Не заполнен справочник \"Типы меню\". Анализ меню невозможен."},
    };
    for (const Case& c : cases) {
        if (*c.cleanup != 0) {
            Run({QString::fromUtf8(c.cleanup)});
        }
        answer_ = {true, c.menuType};
        // Messages pile up over the cases, so each one is checked for exactly one more than
        // before.
        const std::size_t shown = presenter().messages().size();
        EXPECT_FALSE(StartHandedOverAnalysis(db(), c.mode)) << c.message;
        ASSERT_EQ(presenter().messages().size(), shown + 1);
        EXPECT_EQ(presenter().messages().back().text, QString::fromUtf8(c.message));
        EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Warning);
    }
}

}  // namespace
