#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "app/frm_spros.h"
#include "common/message_box.h"
#include "tests/app/window_helpers.h"
#include "tests/support/test_environment.h"

class QuestionnaireTest : public ProgramFolderTest {
protected:
    void TearDown() override {
        CloseAllWindows();
        ProgramFolderTest::TearDown();
    }
    static void Choose(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }
};

TEST_F(QuestionnaireTest, AnswersAsItOpensAndTheirSummary) {
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scoped(presenter);
    frmSpros questionnaire;
    // The examination of the main collection says what is missing while the window loads,
    // once: the missing folder leaves no file to look for.
    EXPECT_EQ(presenter.texts(), (QStringList{"Не найдена папка Примеры."}));
    EXPECT_EQ(questionnaire.windowTitle(), "Параметры:");
    EXPECT_EQ(questionnaire.Cm2()->currentText(), "ЗАВТРАК/ОБЕД");
    EXPECT_TRUE(questionnaire.Cm2()->isEnabled());
    EXPECT_FALSE(questionnaire.ChP()->isEnabled());
    // Without a collection there are no plan menus to fill.
    EXPECT_FALSE(questionnaire.Check1()->isChecked());
    EXPECT_FALSE(questionnaire.Check1()->isEnabled());

    questionnaire.show();
    questionnaire.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(questionnaire.isVisible());
    EXPECT_EQ(questionnaire.answers().normsEdition, 3);
    EXPECT_EQ(questionnaire.answers().mealScheme, 7);
    EXPECT_FALSE(questionnaire.answers().fillPlanMenu);
    ASSERT_EQ(presenter.messages().size(), 2u);
    EXPECT_EQ(presenter.messages().back().text,
              "База данных будет создана с параметрами: \r\n"
              "Правовой акт: СанПиН 2.3/2.4.3590-20\r\n"
              "Рабочая неделя: 5-дневная\r\n"
              "Время пребывания: до 5 часов\r\n"
              "План-меню будет пуст.");
    EXPECT_EQ(presenter.messages().back().icon, ui::Icon::Information);
}

TEST_F(QuestionnaireTest, MealSchemeFollowsTheStayAndItsParticulars) {
    struct Case {
        const char* stay;
        const char* mealPair;  // nullptr: left as it is
        bool denseSnack;
        const char* button;
        int scheme;
        bool pairEnabled;
        bool snackEnabled;
    };
    const Case cases[] = {
        {"до 5 часов", "ЗАВТРАК/ЗАВТРАК 2", false, "Command1", 6, true, false},
        {"до 5 часов", "ЗАВТРАК 2/ОБЕД", false, "Command1", 8, true, false},
        {"до 5 часов", "ОБЕД/ПОЛДНИК", false, "Command2", 9, true, false},
        {"до 5 часов", "ПОЛДНИК/УЖИН", false, "Command1", 8, true, false},
        {"до 5 часов", "УЖИН/УЖИН 2", false, "close", 10, true, false},
        {"8-10 часов", "УЖИН/УЖИН 2", false, "Command1", 1, false, false},
        {"11-12 часов", nullptr, false, "Command2", 4, false, true},
        {"11-12 часов", nullptr, true, "Command1", 5, false, true},
        {"24 часа", nullptr, true, "close", 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stay) + " " + c.button);
        ui::RecordingPresenter presenter;
        ui::ScopedPresenter scoped(presenter);
        frmSpros questionnaire;
        questionnaire.show();
        Choose(questionnaire.Cm1(), c.stay);
        if (c.mealPair != nullptr) {
            Choose(questionnaire.Cm2(), c.mealPair);
        }
        questionnaire.ChP()->setChecked(c.denseSnack);
        // A change of edition keeps the stay.
        Choose(questionnaire.CmPrAct(), "СанПиН 2.3/2.4.3590-20 (ред. 23г)");
        EXPECT_EQ(questionnaire.Cm1()->currentText(), c.stay);
        EXPECT_EQ(questionnaire.Cm2()->isEnabled(), c.pairEnabled);
        EXPECT_EQ(questionnaire.ChP()->isEnabled(), c.snackEnabled);
        Choose(questionnaire.CmNed(), "7-дневная");
        if (QString(c.button) == "close") {
            questionnaire.close();
        } else {
            questionnaire.findChild<QPushButton*>(c.button)->click();
        }
        EXPECT_EQ(questionnaire.answers().mealScheme, c.scheme);
        EXPECT_EQ(questionnaire.answers().normsEdition, 4);
        EXPECT_FALSE(questionnaire.answers().fillPlanMenu);
        EXPECT_TRUE(presenter.texts().back().contains(
            QStringLiteral("Рабочая неделя: 7-дневная\r\nВремя пребывания: ") + c.stay));
        EXPECT_EQ(presenter.texts().count(presenter.texts().back()), 1);
    }
}
