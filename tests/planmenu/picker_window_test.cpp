#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <QFile>

#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/window_opener.h"
#include "packages/package_commands.h"
#include "planmenu/frm_sd1_map_window.h"
#include "tests/planmenu/tablet_fixture.h"

namespace {

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
}

void LeaveFocus(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

// Menu type 2 (by meal) with days 11, 12; day 11 breakfast Каша (101).
class PickerWindowTest : public TabletTest {
protected:
    void SetUp() override {
        TabletTest::SetUp();
        AddDay(11, QStringLiteral("День 1"));
        AddDay(12, QStringLiteral("День 2"));
        Plan(101, 11, 1, 30);
        request_.dayId = 12;
        request_.mealId = 2;
    }
    DishPickerRequest request_{.menuTypeId = 2, .eaterTypeId = 3, .editedRowId = 0};
    // Column texts 1..7 of a list row joined by "|".
    static QString RowText(QTreeWidget* list, int row) {
        QStringList cells;
        for (int column = 1; column <= 7; ++column) {
            cells << list->topLevelItem(row)->text(column);
        }
        return cells.join(QLatin1Char('|'));
    }
    static QStringList Names(QTreeWidget* list) {
        QStringList names;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            names << list->topLevelItem(row)->text(1);
        }
        return names;
    }
};

TEST_F(PickerWindowTest, OpensOnTheRowsDishAndMovesTheChoice) {
    request_.cardId = 30;
    frmSD1Map picker(db(), request_);
    EXPECT_EQ(picker.windowTitle(), "Сад");
    EXPECT_EQ(picker.Label4->text(), "Тип довольствующихся: 1.5-3");
    EXPECT_EQ(picker.DayBox->currentData().toInt(), 12);
    EXPECT_EQ(picker.MealBox->currentData().toInt(), 2);
    ASSERT_EQ(picker.Chosen->topLevelItemCount(), 1);
    EXPECT_EQ(RowText(picker.Chosen, 0), "Каша - 1 (12)|4,5|3|22,5|150|150|30");
    EXPECT_EQ(picker.Text1->text(), "150");
    EXPECT_EQ(Names(picker.LV), QStringList({"Каша - 1 (12)", "Суп - 2", "Чай - 3"}));
    EXPECT_EQ(picker.markedRowPos(), 1);
    EXPECT_TRUE(picker.LV->topLevelItem(0)->font(1).bold());

    picker.Txt->setText(QStringLiteral("ЧА"));
    EXPECT_EQ(Names(picker.LV), QStringList({"Чай - 3"}));
    picker.Cmd1->click();
    EXPECT_EQ(picker.chosenCardId(), 32);
    EXPECT_EQ(RowText(picker.Chosen, 0), "Чай - 3|0|0|18|72|180|32");
    EXPECT_EQ(picker.Text1->text(), "180");
    EXPECT_EQ(picker.markedRowPos(), 1);

    // "Изменить" shows the dish at the applied output, halves to the even neighbour.
    picker.Text1->setText(QStringLiteral("150,5"));
    picker.Cmd->click();
    EXPECT_EQ(RowText(picker.Chosen, 0), "Чай - 3|0|0|15|60|150|32");
}

TEST_F(PickerWindowTest, SortsTheCardListByTheClickedColumn) {
    frmSD1Map picker(db(), request_);
    picker.LV_ColumnClick(3);  // "Жиры, г": Каша 3, Суп 2, Чай 0
    EXPECT_EQ(Names(picker.LV), QStringList({"Чай - 3", "Суп - 2", "Каша - 1 (12)"}));
    picker.LV_ColumnClick(3);
    EXPECT_EQ(Names(picker.LV), QStringList({"Каша - 1 (12)", "Суп - 2", "Чай - 3"}));
    picker.LV_ColumnClick(1);  // the name keeps the direction last used
    EXPECT_EQ(Names(picker.LV), QStringList({"Чай - 3", "Суп - 2", "Каша - 1 (12)"}));
}

TEST_F(PickerWindowTest, OkChecksThenSaves) {
    frmSD1Map picker(db(), request_);
    EXPECT_EQ(picker.Chosen->topLevelItemCount(), 0);
    picker.Ok_Click();
    EXPECT_EQ(messages(), QStringList({"Таблица \"Выбранное блюдо\" не заполнена. Выделите "
                                       "необходимую технологическую карту в списке блюд и "
                                       "нажмите \"Выбрать\"."}));
    picker.LV->setCurrentItem(picker.LV->topLevelItem(1));
    picker.mnuSelect_Click();
    picker.Ok_Click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_GT(picker.savedRowId(), 101);
    EXPECT_EQ(Count("select * from plan_menu where id_day=12 and id_eating=2 and "
                    "id_card_recipes=31"),
              1);
}

TEST_F(PickerWindowTest, OkOnAVanishedRowClosesWithoutSaving) {
    request_.cardId = 30;
    request_.editedRowId = 101;
    frmSD1Map picker(db(), request_);
    Run({"delete from plan_menu where id=101"});
    picker.Ok_Click();
    EXPECT_EQ(messages(), QStringList({"Не найдена редактируемая запись. Обновите окно (F5), "
                                       "выделите другую строку."}));
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.savedRowId(), 0);
    EXPECT_EQ(Count("select * from plan_menu"), 0);
}

TEST_F(PickerWindowTest, OutputBoxKeysAndChecks) {
    request_.cardId = 30;
    frmSD1Map picker(db(), request_);
    // Enter in the output box applies the output.
    picker.Text1->setText(QStringLiteral("200"));
    Key(picker.Text1, Qt::Key_Return);
    EXPECT_EQ(RowText(picker.Chosen, 0), "Каша - 1 (12)|6|4|30|200|200|30");
    picker.Text1->setText(QStringLiteral("-5"));
    LeaveFocus(picker.Text1);
    EXPECT_EQ(picker.Text1->text(), "-5");
    picker.Text1->setText(QStringLiteral("abc"));
    LeaveFocus(picker.Text1);
    EXPECT_EQ(picker.Text1->text(), "0");
    picker.Text1->setText(QStringLiteral("150.5"));
    LeaveFocus(picker.Text1);
    EXPECT_EQ(picker.Text1->text(), "150,5");
    EXPECT_EQ(messages(),
              QStringList({"Поле \"Выход выбранного блюда, г\": Вы ввели отрицательное значение! "
                           "Измените значение.",
                           "Поле \"Выход выбранного блюда, г\": Введите целое число. Здесь можно "
                           "вводить только цифры!"}));
    // Ctrl+Enter is OK; the output applied (not the one typed) is stored.
    Key(picker.LV, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(
        Value("select output1 from output where id_card_recipe=30 and id_type_eating=3", "output1")
            .toInt(),
        200);
}

TEST_F(PickerWindowTest, AnImportedCardIsListedAtOnce) {
    RegisterMenuCommand(QStringLiteral("ImportRecipeCard"), [](int) {
        db().Execute(QStringLiteral(
            "insert into card_recipes (id, cname, [number]) values (35, 'Борщ', '6')"));
    });
    frmSD1Map picker(db(), request_);
    picker.Command1->click();
    EXPECT_EQ(Names(picker.LV), QStringList({"Борщ - 6", "Каша - 1 (12)", "Суп - 2", "Чай - 3"}));
}

// The button runs what the program registers: the chosen file's card is in the list at once,
// a cancelled choice or a refused file leaves the cards as they were.
TEST_F(PickerWindowTest, TheImportButtonBringsInTheCardOfTheChosenFile) {
    const QString good = scratchPath(QStringLiteral("борщ.xml"));
    const QString broken = scratchPath(QStringLiteral("битый.xml"));
    for (const auto& [path, xml] :
         {std::pair{good, QByteArray("<entities><name>Проба</name><recipe><name>Борщ</name>"
                                     "<number>6</number><weight><type>1.5-3</type><output1>200"
                                     "</output1></weight></recipe></entities>")},
          std::pair{broken, QByteArray("<entities><recipe><name>Щи</name></entities>")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    std::optional<QString> chosen;
    packages::PackageCommandHost host;
    host.chooseCardFile = [&](const QString&) { return chosen; };
    packages::RegisterPackageCommands(host);
    frmSD1Map picker(db(), request_);
    const QStringList before = {"Каша - 1 (12)", "Суп - 2", "Чай - 3"};

    picker.Command1->click();
    EXPECT_EQ(Names(picker.LV), before);
    chosen = broken;
    picker.Command1->click();
    EXPECT_EQ(Names(picker.LV), before);
    EXPECT_EQ(messages().size(), 1);

    chosen = good;
    picker.Command1->click();
    EXPECT_EQ(Names(picker.LV), QStringList({"Борщ - 6", "Каша - 1 (12)", "Суп - 2", "Чай - 3"}));
    EXPECT_EQ(
        LookupValue(db(),
                    QStringLiteral("select o.output1 from output o inner join card_recipes c on "
                                   "c.id = o.id_card_recipe where c.cname = 'Борщ' and "
                                   "o.id_type_eating = 3"),
                    {}, QStringLiteral("output1"))
            .toInt(),
        200);
}

TEST_F(PickerWindowTest, ANewCardIsLookedForByItsName) {
    // Without dish categories the editor does not open.
    Run({"delete from type_meal"});
    presenter().QueueAnswer(ui::Answer::No);
    int editorOpened = 0;
    bool newCardFlag = false;
    RegisterWindowClass(54, [&] {
        ++editorOpened;
        newCardFlag = NewCardFromDishPicker;
        auto* editor = new QWidget;
        QTimer::singleShot(0, editor, [editor] {
            db().Execute(QStringLiteral(
                "insert into card_recipes (id, cname, [number]) values (35, 'Суп2', '6')"));
            CurrentCardId = 35;
            editor->close();
        });
        return editor;
    });
    frmSD1Map picker(db(), request_);
    picker.cmdAddCard->click();
    EXPECT_EQ(editorOpened, 0);
    Run({"insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')"});
    picker.ByProduct->setChecked(true);
    picker.cmdAddCard->click();
    EXPECT_EQ(messages(), QStringList({"Сначала необходимо заполнить данные в справочнике "
                                       "\"Категории блюд\". Открыть справочник?"}));
    EXPECT_EQ(editorOpened, 1);
    EXPECT_TRUE(newCardFlag);
    EXPECT_FALSE(NewCardFromDishPicker);
    EXPECT_EQ(RefKind, 6);
    EXPECT_TRUE(picker.ByDishName->isChecked());
    EXPECT_EQ(picker.Txt->text(), "Суп2");
    EXPECT_EQ(Names(picker.LV), QStringList({"Суп2 - 6"}));
    EXPECT_EQ(picker.Chosen->topLevelItemCount(), 0);
}

}  // namespace
