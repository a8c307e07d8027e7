#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include "app/frm_input.h"
#include "app/report_dialogs.h"
#include "app/working_days.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "platform/settings/settings.h"
#include "printforms/report_questions.h"
#include "tests/db/database_fixture.h"

TEST(WorkingDays, TheEndIsTheTenthWorkingDay) {
    const struct {
        QDate start;
        int week;
        QDate end;
    } cases[] = {
        {QDate(2025, 9, 1), 0, QDate(2025, 9, 12)}, {QDate(2025, 9, 6), 0, QDate(2025, 9, 19)},
        {QDate(2025, 9, 7), 0, QDate(2025, 9, 19)}, {QDate(2025, 9, 1), 1, QDate(2025, 9, 11)},
        {QDate(2025, 9, 7), 1, QDate(2025, 9, 18)}, {QDate(2025, 9, 1), 2, QDate(2025, 9, 10)},
        {QDate(2025, 9, 1), 7, QDate(2025, 9, 12)}};
    for (const auto& c : cases) {
        EXPECT_EQ(TenthWorkingDay(c.start, c.week), c.end)
            << c.start.toString().toStdString() << " week " << c.week;
    }
}

class ReportDialogTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        SetAppDatabase(Open(MakeDatabase()));
        DialogConfirmed = 0;
    }
    void TearDown() override {
        RefKind = 0;
        DatabaseTest::TearDown();
    }
};

TEST_F(ReportDialogTest, PeriodFollowsTheStartAndIsAnsweredInOrder) {
    AppDatabase().Execute("UPDATE INF SET [5week] = 1");
    RefKind = 5;
    frmInput dialog;
    EXPECT_FALSE(dialog.Frm3->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Frame1->isVisibleTo(&dialog));
    dialog.DT1->setDate(QDate(2025, 9, 1));
    EXPECT_EQ(dialog.DT2->date(), QDate(2025, 9, 11));
    dialog.DT2->setDate(QDate(2025, 8, 1));
    dialog.bPrint_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(dialog.answers().periodStart, QDate(2025, 8, 1));
    EXPECT_EQ(dialog.answers().periodEnd, QDate(2025, 9, 1));
}

TEST_F(ReportDialogTest, ChoiceYearAndDayKinds) {
    RefKind = 1;
    {
        frmInput dialog;
        EXPECT_EQ(dialog.Frame2->title(), "Выберите день из плана-меню:");
        InputChoiceId = -1;
        dialog.bPrint_Click();
        EXPECT_EQ(InputChoiceId, -1);  // nothing listed: the caller's preset stays
        dialog.Cm1->addItem("День 1", 41);
        dialog.Cm1->addItem("День 2", 42);
        dialog.Cm1->setCurrentIndex(1);
        dialog.bPrint_Click();
        EXPECT_EQ(InputChoiceId, 42);
    }
    RefKind = 13;
    {
        frmInput dialog;
        EXPECT_EQ(dialog.Txt1->text(), QString::number(QDate::currentDate().year()));
        dialog.UpDown1->setValue(2031);
        dialog.bPrint_Click();
        EXPECT_EQ(DialogConfirmed, -1);
    }
    RefKind = 10;
    {
        frmInput dialog;
        EXPECT_EQ(dialog.windowTitle(), "Меню-требование");
        dialog.DTPicker2->setDate(QDate(2026, 3, 2));
        dialog.bPrint_Click();
        EXPECT_EQ(dialog.answers().periodStart, QDate(2026, 3, 2));
    }
}

TEST_F(ReportDialogTest, TurnoverStatementNeedsAnOptionAndRemembersIt) {
    RefKind = 14;
    StatementDialogOpenCount = 1;
    frmInput::lastStatementOptions = {true, false};
    {
        frmInput dialog;
        EXPECT_FALSE(dialog.Check1->isChecked());
        dialog.bPrint_Click();
        EXPECT_EQ(messages(), QStringList{"Выберите по какому принципу формировать ведомость."});
        EXPECT_EQ(DialogConfirmed, 0);
        EXPECT_EQ(settings::ReadSettingText("User", "ps"), "0");
        EXPECT_EQ(settings::ReadSettingText("User", "pk"), "0");
        dialog.Check2->setChecked(true);
        dialog.DTP3->setDate(QDate(2026, 2, 1));
        dialog.DTP1->setDate(QDate(2026, 1, 1));
        dialog.bPrint_Click();
        EXPECT_EQ(DialogConfirmed, -1);
        EXPECT_EQ(dialog.answers().periodStart, QDate(2026, 1, 1));
        EXPECT_FALSE(dialog.answers().statementSum);
        EXPECT_TRUE(dialog.answers().statementQuantity);
    }
    StatementDialogOpenCount = 2;
    frmInput again;
    EXPECT_FALSE(again.Check1->isChecked());
    EXPECT_TRUE(again.Check2->isChecked());
}

TEST_F(ReportDialogTest, CostingCardNeedsAStoreAndAPriceBasis) {
    AppDatabase().Execute("DELETE * FROM STORAGES");
    RefKind = 3;
    {
        frmInput dialog;
        EXPECT_EQ(dialog.windowTitle(), "Калькуляционная карточка");
        ASSERT_EQ(dialog.Combo5->count(), 1);
        EXPECT_EQ(dialog.Combo5->currentText(), "Все");
        ASSERT_GT(dialog.Combo4->count(), 0);
        dialog.DTPicker3->setDate(QDate(2026, 5, 4));
        dialog.bPrint_Click();
        EXPECT_EQ(DialogConfirmed, -1);
        EXPECT_EQ(settings::ReadSettingText("User", "calcStore"), "0");
        EXPECT_EQ(settings::ReadSettingText("User", "dat"), "04.05.2026");
    }
    // A remembered store that no longer exists leaves the list unselected.
    DialogConfirmed = 0;
    settings::WriteSetting("User", "calcStore", "77");
    frmInput dialog;
    EXPECT_EQ(dialog.DTPicker3->date(), QDate(2026, 5, 4));
    EXPECT_EQ(dialog.Combo5->currentIndex(), -1);
    dialog.bPrint_Click();
    EXPECT_EQ(messages(), QStringList{"Выберите склад, по которому выполнять расчет стоимости."});
    EXPECT_EQ(DialogConfirmed, 0);
}

TEST_F(ReportDialogTest, CostingCardCountsLotPricesOnlyForTheLastDeliveryWithStoreAccounting) {
    const struct {
        bool storeAccounting;
        int basis;  // list position
        bool lotPrices;
    } cases[] = {{true, 0, true}, {true, 1, false}, {false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storeAccounting) + " " + std::to_string(c.basis));
        AppDatabase().Execute(
            QStringLiteral("UPDATE INF SET VestSkl = %1").arg(c.storeAccounting ? -1 : 0));
        RefKind = 3;
        DialogConfirmed = 0;
        frmInput dialog;
        dialog.DTPicker3->setDate(QDate(2024, 3, 12));
        dialog.Combo4->setCurrentIndex(c.basis);
        dialog.Combo5->setCurrentIndex(dialog.Combo5->findData(1));
        EXPECT_EQ(dialog.Combo5->isEnabled(), c.lotPrices);
        dialog.bPrint_Click();
        ASSERT_EQ(DialogConfirmed, -1);
        const CostingCardAnswer answer = StoredCostingCardAnswer();
        EXPECT_EQ(answer.lotPrices, c.lotPrices);
        EXPECT_EQ(answer.date, QDate(2024, 3, 12));
        EXPECT_EQ(answer.storeId, 1);
    }
}

TEST_F(ReportDialogTest, ProductsOfTheChosenStore) {
    RefKind = 15;
    frmInput dialog;
    EXPECT_FALSE(dialog.Check1->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Combo3->isVisibleTo(&dialog));
    int storeCaptions = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        storeCaptions += label->isVisibleTo(&dialog) && label->text() == "Склад:";
    }
    EXPECT_EQ(storeCaptions, 1);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // The statement's options are not asked here: nor is their caption shown.
        EXPECT_FALSE(label->isVisibleTo(&dialog) && label->text() == "Включать в ведомость:");
    }
    dialog.Cmb1->addItem("Пустой склад", 999);
    dialog.Cmb1->setCurrentIndex(0);
    EXPECT_EQ(dialog.Combo3->count(), 0);
    dialog.bPrint_Click();
    EXPECT_EQ(messages(),
              QStringList{"Не был выбран продукт. Необходимо обязательно выбрать из списка."});
    EXPECT_EQ(InputChoiceId, 999);
    EXPECT_EQ(DialogConfirmed, 0);
}

// Each report's dialog bears the caption of the report that asks, not one report's for all.
TEST_F(ReportDialogTest, TheDialogBearsTheCaptionOfTheReportThatAsks) {
    InstallReportDialogs();
    for (const QString& caption : {QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)"),
                                  QStringLiteral("Книга учета материальных ценностей"),
                                  QStringLiteral("Отчет по детодням")}) {
        QString title;
        QTimer::singleShot(0, [&title] {
            if (auto* dialog = qobject_cast<frmInput*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        EXPECT_TRUE(RunMenuCommand(caption));
        EXPECT_EQ(title, caption);
    }
    EXPECT_EQ(ReportDialogs().caption, QString());
    ReportDialogs() = {};
}
