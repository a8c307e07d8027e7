/*
 * Drives the reference windows' printing from the button or menu click to the result, checking the
 * questions asked, the status line, the menu commands run and the cells of the workbook read back
 * from disk. A test fills the database, opens a window, queues the answers its questions will need
 * and only then prints, because the click runs the whole dialogue in one call. Printouts the
 * program fills itself are judged by the saved file, while those handed to a menu command are
 * judged by a recording handler and by the shared variables it reads. Handlers and sinks that
 * capture a test's locals are replaced by empty ones before that test ends.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <memory>

#include "common/menu_commands.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "platform/shell/open_document.h"
#include "reference/detail_lists.h"
#include "reference/frm_sprav.h"
#include "refprint/print_command.h"
#include "refprint/register_reference_printouts.h"
#include "refprint/shell_hand_overs.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Collects what a print leaves behind besides its file: the status text in port_ and the column
// choices in chooserCalls_. The chooser is a stub, so no dialog waits for a user.
class PrintCommandTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferencePrintouts();
        shell::SetDesktopOpeningEnabled(false);
        QDir(programFolder()).mkpath(QStringLiteral("Документы"));
        SetPrintColumnChooser([this](const QStringList& captions, const QString& key) {
            // The first and the last caption are left out of the record: of five captions, mid(1,
            // 3) keeps the second to the fourth. The key in front tells which list asked.
            chooserCalls_.append(key + u':' + captions.mid(1, captions.size() - 2).join(u'|'));
            return chooserAnswer_;
        });
    }
    void TearDown() override {
        // The window goes while the base fixture is still set up, since ReferenceTest::TearDown
        // runs last.
        window_.reset();
        // The chooser captures this fixture, so it must not stay registered after the fixture is
        // gone.
        SetPrintColumnChooser({});
        ReferenceTest::TearDown();
    }

    // The template as the build makes it from its description, in the program folder.
    void InstallTemplate(const QString& name) {
        // The template is built from the JSON description in the source tree, so a test that
        // installs it also checks that the description still builds. A failed ASSERT leaves only
        // this helper; the calling test runs on without the template.
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook book;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &book, &error))
            << error.toStdString();
        QDir(programFolder()).mkpath(QStringLiteral("Шаблоны"));
        // The printouts look for exactly this folder and name: "Справочник Валюты (шаблон)" must
        // stand as "Справочник Валюты (шаблон).xltx" in "Шаблоны". Without this call a print asks
        // whether to go on without a template.
        ASSERT_TRUE(book.SaveAs(
            settings::ProgramPath(QStringLiteral("Шаблоны/") + name + QStringLiteral(".xltx"))));
    }

    // Opens the window of one reference mode and keeps it in window_. The next call destroys the
    // window before it, so a reference returned earlier must not be used after that.
    frmSprav& Open(int mode) {
        // The mode goes into the shared RefKind and not into the constructor, so it has to be set
        // before the window is made.
        RefKind = mode;
        window_ = std::make_unique<frmSprav>();
        // window_ owns the window; if closing deleted it as well, it would be destroyed twice.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        window_->Form_Activate();
        return *window_;
    }
    // Positions count from 1, as the rows appear on the screen: position 1 is topLevelItem(0).
    static void SelectRow(frmSprav& window, int position) {
        frmSprav::SelectOnly(window.MasterList(), window.MasterList()->topLevelItem(position - 1));
    }
    // The saved printout read back.
    static sheet::Worksheet Saved(sheet::Workbook& book, const QString& fileName) {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The caller supplies the workbook, which therefore outlives the returned sheet.
        EXPECT_TRUE(book.open(settings::ProgramPath(QStringLiteral("Документы/") + fileName)))
            << fileName.toStdString();
        return book.ActiveSheet();
    }

    RecordingMainWindowPort port_;
    // Made by Open and released in TearDown; null until a test opens its first window.
    std::unique_ptr<frmSprav> window_;
    QStringList chooserCalls_;
    // What the stub chooser returns: true lets the print go on, false stands for a dismissed
    // choice.
    bool chooserAnswer_ = true;
};

// With the template in place, each print asks a single question, so one queued answer per click is
// enough.
TEST_F(PrintCommandTest, AListPrintsFromItsTemplateAndEachPrintGetsAFreeName) {
    InstallTemplate(QStringLiteral("Справочник Единицы измерения (шаблон)"));
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'г', 1)",
         "insert into ed_izmer (id, ename, koef) values (3, 'шт', 0)"});
    frmSprav& window = Open(ref_mode::Units);
    SelectRow(window, 1);
    // The same list is printed three times. A name already taken is not overwritten: the second
    // file gets " (1)" and the third " (2)".
    for (const char* name :
         {"Справочник Единицы измерения.xlsx", "Справочник Единицы измерения (1).xlsx",
          "Справочник Единицы измерения (2).xlsx"}) {
        presenter().QueueAnswer(ui::Answer::Yes);
        window.bPrint_Click();
        EXPECT_EQ(messages().last(),
                  QStringLiteral("Печатная форма справочника выполнена и сохранена в файле \"") +
                      QString::fromUtf8(name) + QStringLiteral("\"."));
    }
    // A list of few columns asks plainly instead of offering the choice.
    EXPECT_EQ(messages().first(), QStringLiteral("Печатать справочник Единицы измерения?"));
    EXPECT_EQ(chooserCalls_, QStringList());
    EXPECT_EQ(port_.status, QStringLiteral("Печатная форма справочника выполнена."));

    sheet::Workbook book;
    // Reads the second of the three files, so a numbered copy is shown to be a full printout too.
    const sheet::Worksheet ws =
        Saved(book, QStringLiteral("Справочник Единицы измерения (1).xlsx"));
    // Excel allows a sheet name 31 characters at most, so the caption is cut for the name, while
    // cell A1 below carries it whole.
    EXPECT_EQ(ws.name(), ProgramTables().windowCaption[ref_mode::Units].left(31));
    EXPECT_EQ(ws.Cells(1, 1).text(), ProgramTables().windowCaption[ref_mode::Units]);
    EXPECT_EQ(ws.Cells(1, 1).MergeArea().rect(), (sheet::CellRect{1, 1, 1, 3}));
    EXPECT_EQ(ws.Rows(1).rowHeight(), 50);
    EXPECT_EQ(ws.Cells(3, 2).text(), QStringLiteral("Наименование"));
    QStringList numbers;
    QStringList names;
    // Data start in row 4, under the headings of row 3. Three units fill rows 4 to 6; row 7 is
    // read as well to show that nothing follows them.
    for (int r = 4; r <= 7; ++r) {
        numbers.append(ws.Cells(r, 1).text());
        names.append(ws.Cells(r, 2).text());
    }
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", ""}));
    // The rows were inserted as кг, г, шт but print as г, кг, шт, so the printout follows the
    // order of names and not of ids.
    EXPECT_EQ(names, QStringList({"г", "кг", "шт", ""}));
    // Row 5 is кг, and its factor arrives as a number, not as the text "1000".
    EXPECT_EQ(ws.Cells(5, 3).value(), sheet::CellValue::Number(1000));
    // Row 6 is the last unit; the medium line under it closes the table.
    EXPECT_EQ(ws.Cells(6, 3).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
}

// The same print is tried twice, first refusing and then accepting the offer to go on without a
// template.
TEST_F(PrintCommandTest, AMissingTemplateIsNamedAndPrintingWithoutItIsOffered) {
    Run({"insert into valuta (namev, shnamev, status) values ('Рубль', 'руб.', -1)"});
    frmSprav& window = Open(ref_mode::Currencies);
    SelectRow(window, 1);
    presenter().QueueAnswer(ui::Answer::No);
    window.bPrint_Click();
    EXPECT_EQ(messages(),
              QStringList({"Шаблон справочника не найден! Он должен находиться в файле "
                           "\"Справочник Валюты (шаблон).xltx\" в папке \"Шаблоны\". Выполнить "
                           "печать без шаблона?"}));
    // The default is not the first button, so going on without the template takes a deliberate
    // choice.
    EXPECT_EQ(presenter().messages().back().defaultButton, ui::DefaultButton::Second);
    EXPECT_FALSE(
        QFile::exists(settings::ProgramPath(QStringLiteral("Документы/Справочник Валюты.xlsx"))));
    // Five columns offer the choice of the list's own columns.
    EXPECT_EQ(chooserCalls_, QStringList({"42Spr:Наименование|Краткое наименование|Статус"}));

    // The refused attempt left no file behind, so this one still gets the plain name without a
    // number.
    presenter().QueueAnswer(ui::Answer::Yes);
    window.bPrint_Click();
    sheet::Workbook book;
    const sheet::Worksheet ws = Saved(book, QStringLiteral("Справочник Валюты.xlsx"));
    // Not numbered: the list's columns start in column 1.
    EXPECT_EQ(ws.Cells(4, 1).text(), QStringLiteral("Рубль"));
    // The third column shows the wording for the stored status -1, not the number.
    EXPECT_EQ(ws.Cells(4, 3).text(), QStringLiteral("Основная"));
}

// No answers are queued here: each of these prints ends before any question that would need one.
TEST_F(PrintCommandTest, RefusalsAndHandOversTouchNoWorkbook) {
    struct Case {
        int mode;
        QString message;
        QString status;
    };
    const Case cases[] = {
        {ref_mode::Requirements,
         "Для того, чтобы распечатать меню-требование выберите необходимый документ и откройте "
         "его.",
         ""},
        {ref_mode::Outputs, "Данные печатаются из справочника \"Блюда\".", ""},
        {ref_mode::Stores, "Справочник пуст. Печать невозможна.", ""},
    };
    // Every case adds exactly one message and leaves the status line empty. The status is cleared
    // first because port_ is shared by all the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        port_.status.clear();
        Open(c.mode).bPrint_Click();
        EXPECT_EQ(messages().last(), c.message);
        EXPECT_EQ(port_.status, c.status);
    }
    // The column choice dismissed.
    chooserAnswer_ = false;
    // The table needs a row, or the print would stop at the message about an empty list before
    // reaching the column choice.
    Run({"insert into valuta (namev, shnamev, status) values ('Рубль', 'руб.', -1)"});
    Open(ref_mode::Currencies).bPrint_Click();
    EXPECT_EQ(port_.status, QStringLiteral("Печатная форма не создана."));
    // Still the three messages of the loop: dismissing the choice is told in the status line only.
    EXPECT_EQ(messages().size(), 3);
    // Covers all four attempts at once, since they share the one folder.
    EXPECT_EQ(QDir(settings::ProgramPath(QStringLiteral("Документы"))).entryList(QDir::Files),
              QStringList());
}

TEST_F(PrintCommandTest, AJournalShowsItsPeriodAndAFailedSaveIsTold) {
    // The date literal is month first: #09/05/2023# is 5 September, which is why the document
    // falls within the period of 1 to 30 September set below.
    Run({"insert into expence_docum (ddate, dtime, status) values (#09/05/2023#, #10:00:00#, -1)"});
    frmSprav& window = Open(ref_mode::Expenses);
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(QDate(2023, 9, 1));
    window.findChild<QDateEdit*>(QStringLiteral("DTPicker3"))->setDate(QDate(2023, 9, 30));
    // Checked before printing, so that a wrong period filter fails here and not as a puzzling row
    // number later.
    ASSERT_EQ(window.MasterList()->topLevelItemCount(), 1);
    SelectRow(window, 1);
    presenter().QueueAnswer(ui::Answer::Yes);  // without its template
    window.bPrint_Click();
    sheet::Workbook book;
    const sheet::Worksheet ws = Saved(book, QStringLiteral("Журнал документов Расход.xlsx"));
    // The start is printed with a two-digit year and the end with a four-digit one; the text is
    // compared exactly.
    EXPECT_EQ(ws.Cells(2, 1).text(), QStringLiteral("01.09.23 - 30.09.2023"));
    // The single document takes row 4, so the total stands in row 5.
    EXPECT_EQ(ws.Cells(5, 1).text(), QStringLiteral("ИТОГО"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Печатная форма журнала документов выполнена и сохранена в файле "
                             "\"Журнал документов Расход.xlsx\"."));

    // The next name cannot be written: a folder stands where the file is first written.
    QDir(settings::ProgramPath(QStringLiteral("Документы")))
        .mkdir(QStringLiteral(".~Журнал документов Расход (1).xlsx.part"));
    // The first print took the plain name, so this one tries " (1)", the name built into the
    // blocking folder. The template is still missing, hence the answer.
    presenter().QueueAnswer(ui::Answer::Yes);
    window.bPrint_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("Печатная форма журнала документов выполнена, "
                                                "но не сохранена в файле."));
    // The printout counts as made although the file failed; the status line says so in a shorter
    // wording than the message.
    EXPECT_EQ(port_.status,
              QStringLiteral("Печатная форма журнала документов выполнена, но не сохранена."));
}

}  // namespace

namespace {

// Adds one product in one group with one loss period. The colon in the group's name is deliberate
// test data: it cannot stand in a Windows file name but has to survive in the sheet.
class OwnPrintoutCommandTest : public PrintCommandTest {
protected:
    void SetUp() override {
        PrintCommandTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into product_group (id, pname) values (1, 'Овощи: свежие')",
             "insert into products (id, pname, id_product_group, id_ed_izmer) values (1, "
             "'Морковь', 1, 1)",
             "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (1, 1, 0, "
             "31, 2, 25)"});
    }
    static QString DocumentsFile(const QString& name) {
        return settings::ProgramPath(QStringLiteral("Документы/") + name);
    }
};

// Yes to the first question prints all groups, No only the one chosen in the window's filter.
TEST_F(OwnPrintoutCommandTest, ProductsPrintEveryGroupOrTheChosenOne) {
    frmSprav& window = Open(ref_mode::Products);
    // The window opens with a group already chosen; the print of the chosen group further down
    // relies on it.
    ASSERT_TRUE(window.FilterValue().has_value());
    presenter().QueueAnswer(ui::Answer::Yes);  // every group
    presenter().QueueAnswer(ui::Answer::Yes);  // without the template
    window.bPrint_Click();
    EXPECT_EQ(presenter().messages().at(1).text,
              QStringLiteral("Шаблон справочника не найден! Он должен находиться в файле "
                             "\"Справочник Продукты (шаблон) все.xltx\" в папке \"Шаблоны\". "
                             "Выполнить печать без шаблона?"));
    sheet::Workbook book;
    // With all groups, the group's name takes row 4 and its product moves to row 5.
    const sheet::Worksheet all = Saved(book, QStringLiteral("Справочник Продукты все.xlsx"));
    EXPECT_EQ(all.Cells(4, 1).text(), QStringLiteral("Овощи: свежие"));
    EXPECT_EQ(all.Cells(5, 2).text(), QStringLiteral("Морковь"));

    // The two variants use different templates. Only this one is installed, so the next print asks
    // one question and not two.
    InstallTemplate(QStringLiteral("Справочник Продукты (шаблон) по выбранной группе"));
    presenter().QueueAnswer(ui::Answer::No);  // the chosen group
    window.bPrint_Click();
    EXPECT_EQ(port_.status, QStringLiteral("Печатная форма справочника выполнена."));
    // The colon is dropped from the file name but kept in the title. Opening this file reuses the
    // workbook, so the sheet read before is not touched again.
    const sheet::Worksheet ws =
        Saved(book, QStringLiteral("Справочник Продукты по группе Овощи свежие.xlsx"));
    EXPECT_EQ(ws.Cells(1, 1).text(), QStringLiteral("Группа продуктов: Овощи: свежие"));
    EXPECT_EQ(ws.Cells(3, 2).text(), QStringLiteral("Наименование"));
    // One group needs no heading row of its own, so the product stands directly in row 4.
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("Морковь"));

    // Index -1 leaves the filter without a choice.
    window.FilterCombo()->setCurrentIndex(-1);
    const std::size_t asked = messages().size();
    presenter().QueueAnswer(ui::Answer::No);
    window.bPrint_Click();
    // The message at index asked is the question itself; after it exactly one refusal may follow.
    EXPECT_EQ(messages().mid(asked + 1), QStringList({"Не выбрана группа продуктов."}));
}

// The whole list of messages is compared, so an extra question, such as a general one before
// these, would fail the test.
TEST_F(OwnPrintoutCommandTest, SeasonLossesAskAndSaveThemselves) {
    frmSprav& window = Open(ref_mode::SeasonLosses);
    presenter().QueueAnswer(ui::Answer::Yes);  // every product
    presenter().QueueAnswer(ui::Answer::Yes);  // without the template
    window.bPrint_Click();
    EXPECT_EQ(messages(),
              QStringList({"Печатать справочник \"Сезонные проценты потерь\" по продуктам? "
                           "\"Да\" - по всем, \"Нет\" - по выбранному, \"Отмена\" - не "
                           "печатать.",
                           "Шаблон справочника не найден! Он должен находиться в файле "
                           "\"Справочник Сезонные проценты потерь (шаблон) все.xltx\" в папке "
                           "\"Шаблоны\". Выполнить печать без шаблона?",
                           "Печатная форма справочника выполнена и сохранена в файле "
                           "\"Справочник  Сезонные проценты потерь  все.xlsx\"."}));
    sheet::Workbook book;
    const sheet::Worksheet ws =
        Saved(book, QStringLiteral("Справочник  Сезонные проценты потерь  все.xlsx"));
    EXPECT_EQ(ws.Cells(5, 1).text(), QStringLiteral("Морковь"));
    // Row 5 is the product's heading and row 6 its period. Months are stored from 0, so day 1 of
    // month 0 prints as "01.01".
    EXPECT_EQ(ws.Cells(6, 2).text(), QStringLiteral("01.01"));

    Run({"delete from sezon"});
    // The window is not reopened after the delete and no answer is queued: the refusal comes
    // before any question.
    window.bPrint_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("Справочник пуст. Печать невозможна."));
}

// A type of eaters and a meal alone are not enough; as long as sobblud has no rows, the print is
// refused after its first question.
TEST_F(OwnPrintoutCommandTest, DishVolumesOfEveryTypeNeedVolumesAtAll) {
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (1, 'Ясли', "
         "'Ясли', -1, 1)",
         "insert into eating (id, ename) values (1, 'Завтрак')"});
    frmSprav& window = Open(ref_mode::DishVolumes);
    presenter().QueueAnswer(ui::Answer::Yes);  // print the list
    window.bPrint_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("Справочник пуст. Печать невозможна."));

    Run(
        {"insert into sobblud (id_type_eating, id_eating, objemMin, objemMax, status) values "
         "(1, 1, 150, 200, -1)"});
    InstallTemplate(QStringLiteral("Справочник Суммарный объем блюд по приемам пищи (шаблон)"));
    presenter().QueueAnswer(ui::Answer::Yes);  // print the list
    presenter().QueueAnswer(ui::Answer::Yes);  // every type of eaters
    window.bPrint_Click();
    sheet::Workbook book;
    const sheet::Worksheet ws =
        Saved(book, QStringLiteral("Справочник Суммарный объем блюд по приемам пищи.xlsx"));
    EXPECT_EQ(ws.Cells(2, 3).text(), QStringLiteral("Ясли"));
    EXPECT_EQ(ws.Cells(3, 1).text(), QStringLiteral("Прием пищи"));
    // The minimum of 150 and the maximum of 200 are joined into one cell as a range.
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("150 - 200"));
}

}  // namespace

namespace {

// The handlers only record their caption and argument, which shows which command a window picks
// and with what argument.
TEST_F(PrintCommandTest, PrintoutsDesignedElsewhereAreRunByTheirCaptions) {
    QStringList ran;
    const QStringList captions = {"Перечень тех.оборудования",
                                  "Нормы питания",
                                  "Калькуляционная карточка",
                                  "Технологические карты",
                                  "Журнал учета движения товаров на складе",
                                  "Остатки продуктов на выбранную дату"};
    for (const QString& caption : captions) {
        RegisterMenuCommand(caption, [&ran, caption](int argument) {
            ran.append(caption + u' ' + QString::number(argument));
        });
    }
    QDate keptStart;
    // The windows pass on only the start of their period; an end would fail the check inside the
    // sink.
    SetReportPeriodSink([&](const QDate& start, const std::optional<QDate>& end) {
        keptStart = start;
        EXPECT_FALSE(end.has_value());
    });
    Run({"insert into storages (IDSS, name) values (4, 'Основной')",
         "insert into type_eating (id, ename, status) values (7, 'Ясли', -1)"});
    struct Case {
        int mode;
        ui::Answer answer;
        QString ran;
    };
    // The number after each caption is the argument received: 7 is the id of the inserted type of
    // eaters. Stock chooses between two commands by the answer, and Cancel runs neither.
    const Case cases[] = {
        {ref_mode::RoomEquipment, ui::Answer::Ok, "Перечень тех.оборудования 0"},
        // The norms window's type of eaters.
        {ref_mode::Norms, ui::Answer::Ok, "Нормы питания 7"},
        {ref_mode::TechCards, ui::Answer::No, "Калькуляционная карточка 1"},
        {ref_mode::Dishes, ui::Answer::Ok, "Технологические карты 2"},
        {ref_mode::Stock, ui::Answer::Yes, "Журнал учета движения товаров на складе 1"},
        {ref_mode::Stock, ui::Answer::No, "Остатки продуктов на выбранную дату 1"},
        {ref_mode::Stock, ui::Answer::Cancel, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ran.clear();
        // Reset for each case, so the 4 expected below, the id of the inserted store, must come
        // from this very print.
        InputChoiceId = 0;
        if (c.answer != ui::Answer::Ok) {  // Ok: nothing asked
            presenter().QueueAnswer(c.answer);
        }
        Open(c.mode).bPrint_Click();
        EXPECT_EQ(ran.join(u';'), c.ran);
        if (c.mode == ref_mode::Stock && c.answer != ui::Answer::Cancel) {
            EXPECT_EQ(InputChoiceId, 4);
        }
    }
    // Each Open replaced the window before it, so this compares with the window of the last case.
    EXPECT_EQ(keptStart, window_->PeriodStart());
    // The handlers hold a reference to ran, which ends with this test.
    for (const QString& caption : captions) {
        RegisterMenuCommand(caption, {});
    }
    // The sink refers to this test's locals.
    SetReportPeriodSink({});
}

}  // namespace

namespace {

// The card's id travels in the shared PrintCellCardId, while the argument tells the answer or
// window variant apart.
TEST_F(PrintCommandTest, TheCostingCardIsHandedTheSelectedCardOverAStaleTabletCell) {
    Run({"insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (10, 'Суп', 1, 1, 1)",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (11, 'Щи', 1, 1, 1)"});
    QStringList ran;
    RegisterMenuCommand(QStringLiteral("Калькуляционная карточка"), [&ran](int argument) {
        ran.append(QString::number(PrintCellCardId) + u' ' + QString::number(argument));
    });
    QStringList expected;
    const auto selectedId = [](frmSprav& window, int position) {
        SelectRow(window, position);
        // No card here has the id 99. If the print did not overwrite it with the selected card,
        // the record would show 99 in place of 10 or 11.
        PrintCellCardId = 99;
        return QString::number(frmSprav::RowId(window.MasterList()->topLevelItem(position - 1)));
    };
    frmSprav& cards = Open(ref_mode::TechCards);
    ASSERT_EQ(cards.MasterList()->topLevelItemCount(), 2);
    for (int position : {1, 2}) {
        expected.append(selectedId(cards, position) + QStringLiteral(" 0"));
        presenter().QueueAnswer(ui::Answer::Yes);
        cards.bPrint_Click();
    }
    frmSprav& dishes = Open(ref_mode::Dishes);
    expected.append(selectedId(dishes, 1) + QStringLiteral(" 1"));
    presenter().QueueAnswer(ui::Answer::No);
    // The same hand-over is reached through the toolbar's menu, not the print button.
    dishes.Toolbar1_ButtonMenuClick(QStringLiteral("keyCalc"),
                                    QStringLiteral("Калькуляционная карточка"));
    EXPECT_EQ(ran, expected);
    // Both rows must have different ids, or a print that handed over one fixed card would pass as
    // well.
    EXPECT_NE(expected[0].section(u' ', 0, 0), expected[1].section(u' ', 0, 0));
    RegisterMenuCommand(QStringLiteral("Калькуляционная карточка"), {});
}

TEST_F(PrintCommandTest, TheWindowHandsItsTypeOfEatersListedCardsAndPeriodToTheirPrintouts) {
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (5, 'Ясли', "
         "'Я', -1, 1)",
         "insert into type_meal (id, tname) values (1, 'Супы')",
         "insert into type_culinary (id, cname) values (1, 'Варка')",
         "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (10, 'Суп', 1, 1, 1)",
         "insert into card_recipes (id, cname, id_type_meal, id_type_culinary, id_receptur) "
         "values (11, 'Щи', 1, 1, 1)"});
    QStringList ran;
    for (const QString& caption :
         {QStringLiteral("Нормы питания"), QStringLiteral("Химический состав блюд"),
          QStringLiteral("Журнал витаминизации")}) {
        RegisterMenuCommand(caption, [&ran, caption](int argument) {
            QStringList rows;
            // Reading the ids also empties PrintRowIds, so the cards of one printout cannot turn
            // up in the next.
            for (const std::int32_t id : std::exchange(PrintRowIds, {})) {
                rows.append(QString::number(id));
            }
            // Makes the comparison independent of the order in which the window lists its cards.
            rows.sort();
            ran.append(caption + u' ' + QString::number(argument) + u' ' + rows.join(u','));
        });
    }
    std::optional<QDate> kept;
    SetReportPeriodSink([&kept](const QDate& start, const std::optional<QDate>&) { kept = start; });

    frmSprav& norms = Open(ref_mode::Norms);
    ASSERT_EQ(norms.FilterValue(), std::optional<std::int32_t>(5));
    // The argument passed is 0, yet the command must receive 5, the type of eaters chosen in the
    // window.
    RunWindowPrintout(norms, QStringLiteral("Нормы питания"), 0);
    RunWindowPrintout(Open(ref_mode::Dishes), QStringLiteral("Химический состав блюд"), 0);
    frmSprav& journal = Open(ref_mode::VitaminJournal);
    RunWindowPrintout(journal, QStringLiteral("Журнал витаминизации"), 0);
    // The space at the end of the first and third entries is what remains when no row ids were
    // handed over.
    EXPECT_EQ(ran, QStringList({"Нормы питания 5 ", "Химический состав блюд 0 10,11",
                                "Журнал витаминизации 0 "}));
    EXPECT_EQ(kept, std::optional<QDate>(journal.PeriodStart()));
    SetReportPeriodSink({});
    for (const char* caption :
         {"Нормы питания", "Химический состав блюд", "Журнал витаминизации"}) {
        RegisterMenuCommand(QString::fromUtf8(caption), {});
    }
}

TEST_F(PrintCommandTest, AProductsDetailListIsHeadedByTheProduct) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into product_group (id, pname) values (1, 'Овощи')",
         "insert into products (id, pname, id_product_group, id_ed_izmer) values (1, 'Морковь', "
         "1, 1)",
         "insert into products (id, pname, id_product_group, id_ed_izmer) values (2, 'Свекла', "
         "1, 1)",
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) values "
         "(1, 2, 100, 120)"});
    RegisterDetailLists();
    frmSprav& window = Open(ref_mode::Replacements);
    SelectRow(window, 1);
    // The detail list depends on the master row, so that row is selected first and the detail row
    // only after filling.
    window.FillDetailList();
    ASSERT_EQ(window.DetailList()->topLevelItemCount(), 1);
    frmSprav::SelectOnly(window.DetailList(), window.DetailList()->topLevelItem(0));
    presenter().QueueAnswer(ui::Answer::Yes);  // without the template
    window.bPrint_Click();
    sheet::Workbook book;
    const sheet::Worksheet ws = Saved(book, QStringLiteral("Справочник Замена.xlsx"));
    EXPECT_EQ(ws.Cells(2, 1).text(), QStringLiteral("Продукт: Морковь"));
    EXPECT_EQ(ws.Cells(4, 2).text(), QStringLiteral("Свекла"));
    // Column 1 is taken by the row number, so the three captions below fill columns 2 to 4. The
    // last holds pr_weight, 100, and not the substitute's 120.
    EXPECT_EQ(ws.Cells(4, 4).value(), sheet::CellValue::Number(100));
    EXPECT_EQ(chooserCalls_, QStringList({"15Spr:Продукт-заменитель|Вес заменителя, г|На вес "
                                          "продукта, г"}));
}

}  // namespace
