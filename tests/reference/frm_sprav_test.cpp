#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

#include "common/journal_period.h"
#include "common/menu_commands.h"
#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "platform/settings/program_folder.h"
#include "reference/composition_rows.h"
#include "reference/frm_sprav.h"
#include "reference/register_reference_window.h"
#include "tests/reference/reference_fixture.h"

namespace {

class FrmSpravTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
    }
    void TearDown() override {
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();  // the activation after the first display refreshes
        return window;
    }

    static QStringList Visible(const frmSprav& window) {
        QStringList keys;
        for (QAction* action : window.Toolbar()->actions()) {
            if (action->isVisible()) {
                keys << action->objectName();
            }
        }
        return keys;
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column - 1);
        }
        return texts;
    }

    static void Click(QTreeWidget* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        frmSprav::SelectOnly(list, item);
        emit list->itemClicked(item, 1);
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(FrmSpravTest, ToolbarOfTheMode) {
    frmSprav& dishes = Open(2);
    EXPECT_EQ(dishes.objectName().isEmpty(), true);
    EXPECT_EQ(Visible(dishes),
              (QStringList{"keyAdd", "keyEdit", "keyCopy", "keyDel", "keySepAll1", "keyImp",
                           "keyExp", "keySEx", "PrintV", "keySep", "keyFind", "SepBlu",
                           "keyStoimBl", "keySepF", "keyPl", "keySepUD"}));
    EXPECT_EQ(dishes.Button("keyImp")->toolTip(), QStringLiteral("Импорт технологических карт из XML"));
    EXPECT_EQ(dishes.Button("keyExp")->toolTip(), QStringLiteral("Экспорт технологических карт в XML"));
    EXPECT_FALSE(dishes.Button("keyFind")->isEnabled());
    EXPECT_TRUE(dishes.Button("keyAdd")->text().isEmpty());
    QStringList entries;
    for (QAction* entry : dishes.Button("PrintV")->menu()->actions()) {
        if (entry->isVisible()) {
            entries << entry->text();
        }
    }
    EXPECT_EQ(entries, (QStringList{"Технологические карты", "Калькуляционная карточка",
                                    "Химический состав блюд"}));
    EXPECT_EQ(dishes.windowTitle(), QStringLiteral("Блюда"));

    frmSprav& norms = Open(8);
    EXPECT_EQ(Visible(norms), (QStringList{"keyAdd", "keyEdit", "keyCopy", "keyCopy1", "keyDel",
                                           "keyFi", "keySepAll", "keysAllN", "keyDelAll"}));
    EXPECT_EQ(norms.Button("keyDelAll")->toolTip(), QStringLiteral("Удалить нормы полностью"));
    EXPECT_TRUE(Visible(Open(7)).contains(QStringLiteral("keyUp")));
    EXPECT_FALSE(Visible(Open(57)).contains(QStringLiteral("PrintV")));
    EXPECT_EQ(Open(57).Button("keyCopy1")->toolTip(), QStringLiteral("Копировать все проценты потерь"));
    // Frying-fat references: no layout, empty lists, the print drop-down without entries.
    frmSprav& fats = Open(62);
    EXPECT_EQ(fats.MasterList()->columnCount(), 0);
    EXPECT_TRUE(Visible(fats).contains(QStringLiteral("PrintV")));
}

TEST_F(FrmSpravTest, OpensOnlyTheModesItServes) {
    RegisterReferenceWindow();
    const auto windowsOf = [](int mode) {
        int count = 0;
        for (QWidget* window : LoadedWindows()) {
            count += TableWindowMode(window) == mode ? 1 : 0;
        }
        return count;
    };
    for (int mode : {6, 50, 54}) {
        RefKind = mode;
        OpenTableWindow();
        EXPECT_EQ(windowsOf(mode), 0) << mode;
    }
    RefKind = 30;
    OpenTableWindow();
    OpenTableWindow();
    EXPECT_EQ(windowsOf(30), 1);
    for (QWidget* window : LoadedWindows()) {
        if (TableWindowMode(window) == 30) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Единицы измерения"));
            window->close();
        }
    }
    RegisterDefaultWindowClass({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FrmSpravTest, ActivationFollowsTheActiveChild) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)"});
    // Windows closed by earlier tests are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QApplication::setActiveWindow(&area);
    SetWindowHost(&area);
    RegisterReferenceWindow();
    const auto open = [](int mode) -> frmSprav* {
        RefKind = mode;
        OpenTableWindow();
        QCoreApplication::processEvents();
        for (QWidget* window : LoadedWindows()) {
            if (TableWindowMode(window) == mode) {
                return qobject_cast<frmSprav*>(window);
            }
        }
        return nullptr;
    };
    frmSprav* units = open(30);
    ASSERT_NE(units, nullptr);
    // The activation after the first display fills the list.
    EXPECT_EQ(units->MasterList()->topLevelItemCount(), 1);
    Run({"insert into ed_izmer (id, ename, koef) values (2, 'г', 1)"});
    port_.calls.clear();
    frmSprav* categories = open(0);
    ASSERT_NE(categories, nullptr);
    // The window left gives the actions menu back before the new one takes it.
    const QStringList menu = port_.calls.filter(QStringLiteral("mnuDeySpr"));
    EXPECT_TRUE(menu.contains(QStringLiteral("mnuDeySpr hidden")));
    EXPECT_EQ(menu.last(), QStringLiteral("mnuDeySpr shown"));
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(units->parentWidget()));
    QCoreApplication::processEvents();
    EXPECT_EQ(units->MasterList()->topLevelItemCount(), 2);
    area.closeAllSubWindows();
    QCoreApplication::processEvents();
    SetWindowHost(nullptr);
    RegisterDefaultWindowClass({});
}

TEST_F(FrmSpravTest, ActivationTakesTheMenusAndRefreshes) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)"});
    RefKind = 30;
    frmSprav window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The load's own activation does not refresh.
    EXPECT_EQ(window.MasterList()->topLevelItemCount(), 0);
    EXPECT_TRUE(port_.calls.contains(QStringLiteral("mnuDeySpr shown")));
    EXPECT_TRUE(port_.calls.contains(QStringLiteral("mnuPoisk on")));
    EXPECT_TRUE(port_.calls.contains(QStringLiteral("mnuDS0 hidden")));
    window.Form_Activate();
    EXPECT_EQ(Column(window.MasterList(), 2), (QStringList{"г", "кг"}));
    // Another window changing RefKind leaves this one in its mode.
    RefKind = 12;
    window.ref();
    EXPECT_EQ(window.WindowMode(), 30);
    EXPECT_EQ(window.MasterList()->topLevelItemCount(), 2);

    port_.calls.clear();
    window.Form_Deactivate();
    EXPECT_EQ(port_.calls, QStringList{"mnuDeySpr hidden"});
    port_.calls.clear();
    window.close();
    EXPECT_EQ(port_.calls, (QStringList{"mnuDeySpr hidden", "mnuPoisk off", "mnuPoiskd off"}));
}

TEST_F(FrmSpravTest, FilterReopensAtTheStoredPosition) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Крупы')",
         "insert into product_group (id, pname) values (2, 'Овощи')",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (1, 'Гречка', 1, 1)",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (2, 'Лук', 1, 2)",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (3, 'Морковь', 1, 2)"});
    settings::WriteSetting(settings::kUserSection, QStringLiteral("DG12"), QStringLiteral("1"));
    frmSprav& products = Open(12);
    EXPECT_EQ(products.FilterCombo()->currentText(), QStringLiteral("Овощи"));
    EXPECT_EQ(products.FilterCombo()->toolTip(), QStringLiteral("Выберите группу продуктов"));
    EXPECT_EQ(Column(products.MasterList(), 2), (QStringList{"Лук", "Морковь"}));
    EXPECT_TRUE(products.MasterList()->topLevelItem(0)->isSelected());
    // A choice refreshes the list and is stored at once.
    products.FilterCombo()->setCurrentIndex(0);
    EXPECT_EQ(Column(products.MasterList(), 2), QStringList{"Гречка"});
    EXPECT_EQ(settings::ReadSettingText(settings::kUserSection, QStringLiteral("DG12")),
              QStringLiteral("0"));
    // A stored position past the list chooses the last item.
    settings::WriteSetting(settings::kUserSection, QStringLiteral("DG12"), QStringLiteral("7"));
    EXPECT_EQ(Open(12).FilterCombo()->currentText(), QStringLiteral("Овощи"));
    // Windows without a filter hide the combo.
    EXPECT_TRUE(Open(30).FilterCombo()->isHidden());
}

// A journal lists a document saved outside its period by widening the period to it, and
// opens again on the period it was left with; a damaged kept period gives the last week.
TEST_F(FrmSpravTest, AJournalKeepsItsPeriodAndWidensToADocumentSavedOutsideIt) {
    const QDate today = QDate::currentDate();
    Run({"insert into orders (id, odate, status) values (1, " + Day(1) + ", 0)",
         "insert into orders (id, odate, status) values (2, " + Day(-20) + ", 0)"});
    const auto period = [](const frmSprav& window) {
        return window.PeriodStart().toString("dd.MM") + '-' + window.PeriodEnd().toString("dd.MM");
    };
    const auto shown = [](int days) {
        const QDate today = QDate::currentDate();
        return today.addDays(days).toString("dd.MM") + '-' + today.toString("dd.MM");
    };
    frmSprav& orders = Open(ref_mode::Orders);
    EXPECT_EQ(period(orders), shown(-7));
    EXPECT_EQ(orders.MasterList()->topLevelItemCount(), 0);

    // Tomorrow's order saved: the end moves to it, the start stays.
    NoteSavedDocument(ref_mode::Orders, today.addDays(1));
    NoteSavedDocument(ref_mode::Receipts, today.addDays(-40));  // another journal's
    orders.ref();
    EXPECT_EQ(period(orders), today.addDays(-7).toString("dd.MM") + '-' +
                                  today.addDays(1).toString("dd.MM"));
    EXPECT_EQ(orders.MasterList()->topLevelItemCount(), 1);
    EXPECT_TRUE(TakeSavedDocumentDays(ref_mode::Receipts).has_value());
    // Noted once: a period the user narrows again stays narrow.
    orders.findChild<QDateEdit*>("DTPicker3")->setDate(today);
    EXPECT_EQ(orders.MasterList()->topLevelItemCount(), 0);
    orders.findChild<QDateEdit*>("DTPicker2")->setDate(today.addDays(-30));
    EXPECT_EQ(orders.MasterList()->topLevelItemCount(), 1);
    orders.close();

    frmSprav& again = Open(ref_mode::Orders);
    EXPECT_EQ(period(again), shown(-30));
    EXPECT_EQ(again.MasterList()->topLevelItemCount(), 1);
    settings::WriteSetting(settings::kUserSection, QStringLiteral("Period28"),
                           QStringLiteral("31.02.2024,x"));
    EXPECT_EQ(period(Open(ref_mode::Orders)), shown(-7));
}

TEST_F(FrmSpravTest, StatusLineAndSorting) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
         "insert into ed_izmer (id, ename, koef) values (3, 'л', 1000)"});
    frmSprav& units = Open(30);
    Click(units.MasterList(), 1);
    EXPECT_EQ(port_.status, QStringLiteral("Строка: 2. Всего строк: 3. Выделено строк: 1."));

    QHeaderView* header = units.MasterList()->header();
    emit header->sectionClicked(1);  // the sorted column again: descending
    EXPECT_EQ(Column(units.MasterList(), 2), (QStringList{"л", "кг", "г"}));
    emit header->sectionClicked(1);
    EXPECT_EQ(Column(units.MasterList(), 2), (QStringList{"г", "кг", "л"}));
    emit header->sectionClicked(0);  // the sort-key column sorts nothing
    EXPECT_EQ(Column(units.MasterList(), 2), (QStringList{"г", "кг", "л"}));

    // A single-selection list ends its status after the count.
    Run({"insert into product_group (id, pname) values (1, 'Крупы')",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (1, 'Гречка', 1, 1)"});
    frmSprav& contents = Open(14);
    Click(contents.MasterList(), 0);
    EXPECT_EQ(port_.status, QStringLiteral("Строка: 1. Всего строк: 1. "));
}

// The row status counts the rows the journal shows after its period changed, and no list's
// count stays when nothing is listed.
TEST_F(FrmSpravTest, TheRowStatusCountsTheRowsShownAfterARefresh) {
    for (int i = 1; i <= 9; ++i) {
        Run({QStringLiteral("insert into orders (id, odate, status) values (%1, ").arg(i) +
             Day(i <= 3 ? -i : -10 - i) + ", 0)"});
    }
    frmSprav& orders = Open(ref_mode::Orders);
    auto* start = orders.findChild<QDateEdit*>("DTPicker2");
    start->setDate(QDate::currentDate().addDays(-30));
    ASSERT_EQ(orders.MasterList()->topLevelItemCount(), 9);
    Click(orders.MasterList(), 0);
    EXPECT_EQ(port_.status, QStringLiteral("Строка: 1. Всего строк: 9. Выделено строк: 1."));
    start->setDate(QDate::currentDate().addDays(-7));
    ASSERT_EQ(orders.MasterList()->topLevelItemCount(), 3);
    EXPECT_EQ(port_.status, QStringLiteral("Строка: 1. Всего строк: 3. Выделено строк: 1."));
    orders.findChild<QDateEdit*>("DTPicker3")->setDate(QDate::currentDate().addDays(-5));
    start->setDate(QDate::currentDate().addDays(-5));
    ASSERT_EQ(orders.MasterList()->topLevelItemCount(), 0);
    EXPECT_EQ(port_.status, QString());

    // The products of another group chosen in the filter are counted as listed.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Крупы')",
         "insert into product_group (id, pname) values (2, 'Овощи')"});
    for (int i = 1; i <= 9; ++i) {
        Run({QStringLiteral("insert into products (id, pname, id_ed_izmer, id_product_group) "
                            "values (%1, 'Продукт %1', 1, %2)")
                 .arg(i)
                 .arg(i <= 2 ? 1 : 2)});
    }
    frmSprav& products = Open(ref_mode::Products);
    QComboBox* groups = products.FilterCombo();
    for (const auto& [group, listed] : {std::pair{1, 2}, std::pair{2, 7}}) {
        groups->setCurrentIndex(groups->findData(group));
        ASSERT_EQ(products.MasterList()->topLevelItemCount(), listed);
        EXPECT_TRUE(port_.status.contains(QStringLiteral("Всего строк: %1.").arg(listed)))
            << port_.status.toStdString();
    }
}

// A new document listed by the journal's refresh is counted, whatever road refreshed it.
TEST_F(FrmSpravTest, TheRowCountFollowsANewDocument) {
    for (int i = 1; i <= 3; ++i) {
        Run({QStringLiteral("insert into orders (id, odate, status) values (%1, ").arg(i) +
             Day(-i) + ", 0)"});
    }
    frmSprav& orders = Open(ref_mode::Orders);
    Click(orders.MasterList(), 0);
    EXPECT_EQ(port_.status, QStringLiteral("Строка: 1. Всего строк: 3. Выделено строк: 1."));
    Run({"insert into orders (id, odate, status) values (4, " + Day(0) + ", 0)"});
    orders.ref();
    QCoreApplication::processEvents();
    ASSERT_EQ(orders.MasterList()->topLevelItemCount(), 4);
    EXPECT_TRUE(port_.status.contains(QStringLiteral("Всего строк: 4.")))
        << port_.status.toStdString();
}

TEST_F(FrmSpravTest, KeysReachTheRegisteredRoutines) {
    QStringList calls;
    ReferenceSeams& seams = ReferenceWindowSeams();
    const auto record = [&calls](const char* what) {
        return [&calls, what](frmSprav&, QTreeWidget* list) {
            calls << QString::fromLatin1(what) + QLatin1Char(' ') + list->objectName() +
                         QLatin1Char(' ') + QString::number(CardFilterId);
        };
    };
    seams.EditRecord = record("edit");
    seams.CopyRecord = record("copy");
    seams.DeleteRows = record("delete");
    seams.FillDetailList = [](frmSprav& window, QTreeWidgetItem*) {
        window.DetailList()->clear();
        window.DetailList()->addTopLevelItem(
            new QTreeWidgetItem(QStringList{"", "Я", "150", "77"}));
    };
    AddRecipes();
    Run({"insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "update card_recipes set id_type_meal=1, id_type_culinary=1, id_receptur=1"});
    frmSprav& outputs = Open(5);
    ASSERT_GT(outputs.MasterList()->topLevelItemCount(), 0);
    const std::int32_t dish = frmSprav::RowId(outputs.MasterList()->topLevelItem(0));
    outputs.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    // F9 copies the row the toolbar's copy would: the output row.
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(outputs.MasterList(), &f9);
    QKeyEvent shiftInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(outputs.MasterList(), &shiftInsert);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("edit Спр2 %1").arg(dish),
                                  QStringLiteral("copy Спр2 %1").arg(dish)}));

    calls.clear();
    CardFilterId = 0;
    Run({"insert into product_group (id, pname) values (1, 'Крупы')",
         "update products set id_product_group=1"});
    frmSprav& products = Open(12);
    products.Toolbar1_ButtonClick(QStringLiteral("keyEdit"));
    products.Toolbar1_ButtonClick(QStringLiteral("keyDel"));
    // Keys without a command in this window do nothing.
    products.Toolbar1_ButtonClick(QStringLiteral("keyDelAll"));
    products.Toolbar1_ButtonClick(QStringLiteral("keyCut"));
    EXPECT_EQ(calls, (QStringList{"edit Спр 0", "delete Спр 0"}));

    // Every press is logged, the empty caption leaving two blanks.
    QFile log(settings::ProgramPath(QStringLiteral("logger")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Кнопка тулбара  (Продукты)")), 4);
}

TEST_F(FrmSpravTest, PrintQuestionsAndWarnings) {
    QStringList printed;
    for (const char* caption : {"Технологические карты", "Калькуляционная карточка",
                                "Журнал витаминизации", "Нормы питания"}) {
        const QString name = QString::fromUtf8(caption);
        RegisterMenuCommand(name, [&printed, name](int argument) {
            printed << name + QLatin1Char(' ') + QString::number(argument);
        });
    }
    int generalPrints = 0;
    ReferenceWindowSeams().bPrint_Click = [&generalPrints](frmSprav&) { ++generalPrints; };

    frmSprav& units = Open(30);
    units.Toolbar1_ButtonClick(QStringLiteral("PrintV1"));
    units.Toolbar1_ButtonMenuClick(QStringLiteral("keyPlan"), QStringLiteral("План-меню"));
    EXPECT_EQ(messages(), (QStringList{
                              "Справочник пуст. Сначала заполните справочник, после чего можно будет "
                              "распечатать документ.",
                              "Справочник пуст. Сначала заполните справочник, после чего можно будет "
                              "распечатать документы."}));

    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Крупы')",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (1, 'Гречка', 1, 1)"});
    frmSprav& contents = Open(14);
    contents.Toolbar1_ButtonClick(QStringLiteral("PrintV1"));
    EXPECT_EQ(messages().last(), QStringLiteral("У выбранного продукта нет данных. Печать невозможна."));
    EXPECT_EQ(generalPrints, 0);

    Run({"insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) values "
         "(10, 'Суп', 1, 1, 1)",
         "update INF set NewSanpin=4"});
    frmSprav& dishes = Open(2);
    presenter().QueueAnswer(ui::Answer::Cancel);
    presenter().QueueAnswer(ui::Answer::No);
    dishes.Toolbar1_ButtonMenuClick(QStringLiteral("keyCalc"), QStringLiteral("Калькуляционная карточка"));
    dishes.Toolbar1_ButtonMenuClick(QStringLiteral("keyCalc"), QStringLiteral("Калькуляционная карточка"));
    dishes.Toolbar1_ButtonClick(QStringLiteral("PrintV"));
    dishes.Toolbar1_ButtonClick(QStringLiteral("PrintV1"));
    EXPECT_EQ(printed, (QStringList{"Калькуляционная карточка 1", "Технологические карты 1",
                                    "Технологические карты 2"}));
    EXPECT_EQ(CurrentRecordId, 10);

    printed.clear();
    Run({"insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into norms (id_type_eating, id_product, gname, norm) values (1, 1, 'Крупы', 40)"});
    frmSprav& norms = Open(8);
    ASSERT_GT(norms.MasterList()->topLevelItemCount(), 0);
    presenter().QueueAnswer(ui::Answer::No);
    norms.Toolbar1_ButtonMenuClick(QStringLiteral("keyPlan"), QStringLiteral("План-меню"));
    EXPECT_EQ(messages().last(), QStringLiteral("Печатать нормы питания в электронную таблицу?"));
    EXPECT_EQ(generalPrints, 1);
    norms.Toolbar1_ButtonClick(QStringLiteral("PrintV"));
    EXPECT_EQ(printed, QStringList{"Нормы питания 0"});
    for (const char* caption : {"Технологические карты", "Калькуляционная карточка",
                                "Журнал витаминизации", "Нормы питания"}) {
        RegisterMenuCommand(QString::fromUtf8(caption), {});
    }
}

TEST_F(FrmSpravTest, CompositionRowsOfferWhatTheyHold) {
    ReferenceWindowSeams().FillDetailList = [](frmSprav& window, QTreeWidgetItem*) {
        window.DetailList()->clear();
        const struct {
            CompositionLine line;
            const char* product;
        } lines[] = {{CompositionLine::NestedDish, "Соус"}, {CompositionLine::Product, "Картофель"},
                     {CompositionLine::Variant, "   или Морковь"},
                     {CompositionLine::Comment, "Комментарий"}};
        for (const auto& line : lines) {
            QStringList cells(window.DetailList()->columnCount());
            cells[1] = QString::fromUtf8(line.product);
            auto* row = new QTreeWidgetItem(cells);
            row->setData(1, kCompositionLineRole, static_cast<int>(line.line));
            window.DetailList()->addTopLevelItem(row);
        }
    };
    Run({"insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) values "
         "(10, 'Суп', 1, 1, 1)"});
    frmSprav& dishes = Open(2);
    ASSERT_EQ(dishes.DetailList()->topLevelItemCount(), 4);
    const struct {
        int row;
        bool enabled;
        const char* tooltip;
    } cases[] = {{0, true, "Открыть блюдо"}, {1, true, "Открыть продукт"},
                 {2, true, "Открыть продукт"}, {3, false, "Открыть продукт"}};
    for (const auto& c : cases) {
        port_.calls.clear();
        Click(dishes.DetailList(), c.row);
        EXPECT_EQ(dishes.Button("keyFind")->isEnabled(), c.enabled) << c.row;
        EXPECT_EQ(dishes.Button("keyFind")->toolTip(), QString::fromUtf8(c.tooltip)) << c.row;
        EXPECT_TRUE(port_.calls.contains(c.enabled ? QStringLiteral("mnuDS0 shown")
                                                   : QStringLiteral("mnuDS0 hidden")));
    }
    EXPECT_EQ(DetailRowKind, CompositionRowKind::Nothing);
    // The right button offers no menu in the dishes window.
    port_.calls.clear();
    emit dishes.MasterList()->customContextMenuRequested(QPoint(1, 1));
    EXPECT_TRUE(port_.calls.isEmpty());
}

TEST_F(FrmSpravTest, OutputsCardNeedsTheTypeOfEaters) {
    int cards = 0;
    RecordCardContext handed;
    RegisterMenuCommand(QStringLiteral("frmSD1"), [&cards, &handed](int) {
        ++cards;
        handed = CardContext;
    });
    ReferenceWindowSeams().FillDetailList = [](frmSprav& window, QTreeWidgetItem*) {
        window.DetailList()->clear();
        window.DetailList()->addTopLevelItem(new QTreeWidgetItem(QStringList{"", "Я", "", "1"}));
        window.DetailList()->addTopLevelItem(new QTreeWidgetItem(QStringList{"", "Сад", "180", "2"}));
    };
    AddRecipes();
    Run({"insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "update card_recipes set id_type_meal=1, id_type_culinary=1, id_receptur=1",
         "insert into type_eating (id, ename, shname, status) values (7, 'Сад', 'Сад', -1)"});
    frmSprav& outputs = Open(5);
    // An empty weight takes the type of eaters of the next row.
    Click(outputs.DetailList(), 0);
    outputs.Toolbar1_ButtonClick(QStringLiteral("keyVich"));
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(handed.outputEaterTypeId, 7);
    EXPECT_EQ(handed.outputCategoryId, 1);
    EXPECT_EQ(RefKind, 51);

    Run({"update type_eating set status=0 where id=7"});
    outputs.Toolbar1_ButtonClick(QStringLiteral("keyVich"));
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(messages().last(), QStringLiteral("Не найден тип довольствующегося выбранной строки."));
    RegisterMenuCommand(QStringLiteral("frmSD1"), {});
}

}  // namespace
