#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "common/menu_commands.h"
#include "orders/frm_a.h"
#include "orders/frm_avt_prich.h"
#include "orders/frm_day.h"
#include "orders/frm_order_commands.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

class FrmOrdersTest : public OrdersTest {
protected:
    // Answers the next count dialog with `text` and OK.
    static void AnswerCount(const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* dialog = qobject_cast<FrmA*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("Text1")->setText(text);
            dialog->findChild<QPushButton*>("Ok")->click();
        });
    }
    static QStringList ListRows(frmAvtPrich& window) {
        QStringList rows;
        auto* list = window.findChild<QTreeWidget*>("Spr");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows << list->topLevelItem(i)->text(1) + "=" + list->topLevelItem(i)->text(2) +
                        (list->topLevelItem(i)->text(3).isEmpty() ? "" : "*");
        }
        return rows;
    }
};

TEST_F(FrmOrdersTest, CountDialogAcceptsTheWholePartOfACountAboveZero) {
    const std::pair<QString, std::optional<int>> cases[] = {
        {"12", 12}, {"2.7", 2}, {"1,5", 1},  {"0,6", {}},
        {"", {}},   {"-4", {}}, {"абв", {}}, {"40000", {}},
    };
    for (const auto& [text, expected] : cases) {
        FrmA dialog("Ясли", 5);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Text1")->text(), "5");
        dialog.findChild<QLineEdit*>("Text1")->setText(text);
        dialog.findChild<QPushButton*>("Ok")->click();
        EXPECT_EQ(dialog.count(), expected) << text.toStdString();
        EXPECT_EQ(dialog.isVisible(), !expected.has_value()) << text.toStdString();
    }
    EXPECT_EQ(messages().size(), 5);
    EXPECT_EQ(messages().back(), "Количество должно быть больше нуля.");

    // Enter in the text moves to OK, which a second Enter presses; Ctrl+Enter accepts at once;
    // Esc cancels.
    FrmA keys("Сад", 3);
    keys.show();
    auto* text = keys.findChild<QLineEdit*>("Text1");
    auto* ok = keys.findChild<QPushButton*>("Ok");
    text->setText("7");
    PressKey(text, Qt::Key_Return);
    EXPECT_TRUE(keys.isVisible());
    PressKey(ok, Qt::Key_Return);
    EXPECT_EQ(keys.count(), 7);
    FrmA control("Сад", 3);
    control.show();
    PressKey(control.findChild<QLineEdit*>("Text1"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(control.count(), 3);
    FrmA escape("Сад", 3);
    escape.show();
    PressKey(escape.findChild<QLineEdit*>("Text1"), Qt::Key_Escape);
    EXPECT_FALSE(escape.isVisible());
    EXPECT_EQ(escape.count(), std::nullopt);
}

TEST_F(FrmOrdersTest, DayDialogPreselectsTheRecommendationAndInsistsOnADay) {
    OrderDayChoice choice;
    choice.caption = "Зимнее";
    choice.days = {{41, "День 1"}, {42, "День 2"}};
    choice.preselectedDayId = 42;
    choice.note = "Примечание";
    FrmDay recommended(choice);
    recommended.show();
    EXPECT_EQ(recommended.windowTitle(), "Зимнее");
    EXPECT_TRUE(recommended.findChild<QLabel*>("Prim")->isVisible());
    recommended.findChild<QPushButton*>("Ok")->click();
    EXPECT_EQ(recommended.chosenDay(), 42);

    choice.days.clear();
    choice.note.clear();
    FrmDay empty(choice);
    empty.show();
    EXPECT_FALSE(empty.findChild<QLabel*>("Prim")->isVisible());
    empty.findChild<QPushButton*>("Ok")->click();
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(messages(), QStringList{"Необходимо обязательно выбрать день из плна-меню."});
    empty.findChild<QPushButton*>("Cancel")->click();
    EXPECT_EQ(empty.chosenDay(), std::nullopt);
}

TEST_F(FrmOrdersTest, SettingsWindowWithoutMenuTypesInUseIsNotShown) {
    Run({"update type_eating set status=0", "insert into AVTZAK1 (kol) values (1)"});
    // The main menu's item opens it.
    RegisterOrderCommands();
    EXPECT_TRUE(RunMenuCommand("mnuAvtPrich"));
    EXPECT_EQ(messages(), QStringList{"Для создания параметров автоматического заказа "
                                      "необходимо сначала внести данные о плане-меню."});
    EXPECT_EQ(Count("select * from AVTZAK1"), 0);
}

TEST_F(FrmOrdersTest, LeavingATabWithCountsNeverEnteredAsksFirst) {
    frmAvtPrich window(db());
    ASSERT_TRUE(window.loaded());
    window.show();
    auto* use = window.findChild<QCheckBox*>("Check1");
    auto* inUse = window.findChild<QCheckBox*>("Check2");
    auto* tabs = window.findChild<QTabBar*>("TS");
    EXPECT_FALSE(use->isChecked());
    EXPECT_FALSE(tabs->isEnabled());
    use->click();
    EXPECT_EQ(window.windowTitle(), "Параметры автозаказа*");
    EXPECT_EQ(ListRows(window), (QStringList{"Ясли=0", "Сад=0"}));
    EXPECT_EQ(window.findChild<QComboBox*>("Combo1")->currentText(), "Все склады");

    // A double-click while the menu type does not take part does nothing.
    auto* list = window.findChild<QTreeWidget*>("Spr");
    emit list->itemDoubleClicked(list->topLevelItem(0), 1);
    inUse->click();
    AnswerCount("10");
    emit list->itemDoubleClicked(list->topLevelItem(0), 1);
    EXPECT_EQ(ListRows(window), (QStringList{"Ясли=10*", "Сад=0"}));

    // "Сад" still has no count: No keeps the tab, Yes takes the menu type out and goes on.
    presenter().QueueAnswer(ui::Answer::No);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(inUse->isChecked());
    presenter().QueueAnswer(ui::Answer::Yes);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(Count("select * from AVTZAK1 where id_type_menu=1 and status=-1"), 0);
    EXPECT_EQ(ListRows(window), QStringList{"Лагерь=0"});

    // Taking part with its count, saved by OK; the day count typed is kept.
    inUse->click();
    AnswerCount("20");
    emit list->itemDoubleClicked(list->topLevelItem(0), 1);
    window.findChild<QLineEdit*>("Txt")->setText("7");
    window.findChild<QPushButton*>("Ok")->click();
    EXPECT_TRUE(window.saved());
    EXPECT_EQ(Count("select * from AvtZak"), 1);
    EXPECT_EQ(Number("select day from AvtZak where id_type_menu=2", "day"), 7);
    EXPECT_EQ(Number("select kol from AvtZak_Point where id_type_eating=3", "kol"), 20);
}

TEST_F(FrmOrdersTest, CancelAsksOnlyAfterAChangeAndOkRefusesABadDayCount) {
    AddSettings(1, 1, 2, 3, {{1, 10}, {2, 5}});
    {
        frmAvtPrich window(db());
        window.show();
        EXPECT_EQ(window.findChild<QLineEdit*>("Txt")->text(), "3");
        EXPECT_EQ(window.findChild<QComboBox*>("Combo1")->currentText(), "Склад 2");
        EXPECT_EQ(ListRows(window), (QStringList{"Ясли=10*", "Сад=5*"}));
        window.findChild<QPushButton*>("Cancel")->click();
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(Count("select * from AVTZAK1"), 0);
    }
    {
        frmAvtPrich window(db());
        window.show();
        window.findChild<QToolButton*>("UpDown1Up")->click();
        EXPECT_EQ(window.findChild<QLineEdit*>("Txt")->text(), "4");
        presenter().QueueAnswer(ui::Answer::No);
        window.findChild<QPushButton*>("Cancel")->click();
        EXPECT_EQ(messages(), QStringList{"Были внесены изменения. Сохранить?"});
        EXPECT_EQ(Number("select day from AvtZak", "day"), 3);
    }
    {
        frmAvtPrich window(db());
        window.show();
        window.findChild<QLineEdit*>("Txt")->setText("0");
        window.findChild<QPushButton*>("Ok")->click();
        EXPECT_FALSE(window.saved());
        EXPECT_EQ(messages().back(), "Количество дней должно быть целым числом больше нуля.");
        window.findChild<QToolButton*>("UpDown1Up")->click();
        presenter().QueueAnswer(ui::Answer::Yes);
        window.findChild<QPushButton*>("Cancel")->click();
        EXPECT_TRUE(window.saved());
        EXPECT_EQ(Number("select day from AvtZak", "day"), 1);  // stepped up from no number
    }
}

// Taking a menu type out and pressing OK: a change the work copy did not take is told and undone
// on screen, so OK never saves settings other than those shown.
TEST_F(FrmOrdersTest, AStorageFailureInTheSettingsWindowIsToldAndNothingElseIsSaved) {
    AddSettings(1, 1, 2, 3, {{1, 10}, {2, 5}});
    const QString prepared = db().path();
    CloseAppDatabase();
    const DiskFaultCase takeOut{
        "the automatic-order settings",
        [this](jet::Database& database) -> std::optional<QString> {
            const qsizetype told = messages().size();
            frmAvtPrich window(database);
            window.show();
            auto* inUse = window.findChild<QCheckBox*>("Check2");
            EXPECT_TRUE(inUse->isChecked());
            inUse->click();
            if (messages().size() > told) {
                EXPECT_TRUE(inUse->isChecked());
                return messages().mid(told).join('\n');
            }
            window.findChild<QPushButton*>("Ok")->click();
            if (!window.saved()) {
                return messages().mid(told).join('\n');
            }
            return std::nullopt;
        },
        [](jet::Database& database) {
            return RowsListing(database,
                               "select id_storge, id_type_menu, day from AvtZak order by 2") +
                   RowsListing(database, "select id_type_eating, kol from AvtZak_Point order by 1");
        }};
    for (const bool once : {false, true}) {
        for (const FailingDisk::Operation kind :
             {FailingDisk::Operation::Write, FailingDisk::Operation::Sync,
              FailingDisk::Operation::Read}) {
            SweepDiskFaults(prepared, scratchPath("work.mdb"), takeOut, 40, kind, once);
        }
    }
}

}  // namespace
