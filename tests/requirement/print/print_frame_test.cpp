/*
 * Runs PrintRequirement against the stored requirement of PrintTest, with a blank workbook as the
 * template and a fill that writes one cell, so what gets tested is the work around the fill rather
 * than a layout. A run passes an optional first step, the stage text in the status bar, the checks
 * that may refuse, the fill and the save, and ends by telling the result. The tests stop it at
 * different points and look at what it left behind: the returned path, the message boxes, the
 * status texts and the files in the documents folder. The fixture's counters and the recording
 * window show how far the run came.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/main_window_port.h"
#include "platform/jet/error.h"
#include "requirement_printouts/print_frame.h"
#include "tests/requirement/print/print_fixture.h"

namespace {

// Appears before the checks, so a refused print leaves it as the last status text; after the fill
// the same text comes again with "100%" added.
const QString kStage = QStringLiteral("Идет создание печатной формы меню-требования...");

class PrintFrameTest : public PrintTest {
protected:
    // The base SetUp has to come first: it creates the "Шаблоны" folder that the blank template is
    // saved into.
    void SetUp() override {
        PrintTest::SetUp();
        SetMainWindowPort(&window_);
        sheet::Workbook blank;
        ASSERT_TRUE(blank.SaveAs(programFolder() + QStringLiteral("/Шаблоны/Пробный.xltx")));
    }

    // The fill captures this fixture and notes what the run handed to it, so fills_ still at 0
    // proves that a print stopped earlier. The cell it writes is later looked for in the saved
    // file.
    RequirementPrintout Printout() {
        RequirementPrintout printout;
        printout.templateName = QStringLiteral("Пробный");
        printout.filePrefix = QStringLiteral("Меню-требование на ");
        printout.missingTemplateEnding = QStringLiteral(". Печать невозможна");
        printout.fill = [this](RequirementPrintRun& run) {
            ++fills_;
            date_ = run.date;
            status_ = run.menuTypeStatus;
            run.workbook.ActiveSheet().Cells(1, 1).setValue(QStringLiteral("заполнено"));
        };
        return printout;
    }

    // Hidden files are listed too, so a leftover with a hidden name would also break the
    // expectation of an empty folder.
    QStringList Documents() const {
        return QDir(programFolder() + QStringLiteral("/Документы"))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    RecordingMainWindow window_;
    int fills_ = 0;
    QDate date_;
    // No menu type in the test data has status -1, so reading 2 afterwards shows that the fill
    // received it from the run.
    int status_ = -1;
};

TEST_F(PrintFrameTest, SavesUnderTheNextFreeNameOfTheDateAndTellsWhere) {
    const QString first = PrintRequirement(db(), Target(), Printout());
    EXPECT_EQ(date_, QDate(2015, 9, 1));
    // Day menu 1 is of menu type 1, whose stored status is 2.
    EXPECT_EQ(status_, 2);
    EXPECT_EQ(Reopen(first).ActiveSheet().Cells(1, 1).text(), QStringLiteral("заполнено"));
    EXPECT_EQ(window_.statusTexts,
              QStringList({kStage, kStage + QStringLiteral("100%"),
                           QStringLiteral("Печатная форма меню-требования выполнена.")}));
    EXPECT_EQ(window_.broughtForward, 1);

    // The plain name is taken by the first print, so these two get " (1)" and " (2)". In the
    // sorted list the plain name comes last, because a space sorts before the dot of ".xlsx".
    PrintRequirement(db(), Target(), Printout());
    PrintRequirement(db(), Target(), Printout());
    EXPECT_EQ(Documents(), QStringList({"Меню-требование на 01.09.2015 (1).xlsx",
                                        "Меню-требование на 01.09.2015 (2).xlsx",
                                        "Меню-требование на 01.09.2015.xlsx"}));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Печатная форма меню-требования выполнена и сохранена в файле "
                             "\"Меню-требование на 01.09.2015 (2).xlsx\"."));
    EXPECT_EQ(presenter().messages().back().icon, ui::Icon::Information);
}

// "Keeps" means withholds here: no message box appears, while the status bar still reports the
// finished print.
TEST_F(PrintFrameTest, NotMsgKeepsTheSuccessMessageButNotTheStatusText) {
    RequirementPrintout printout = Printout();
    printout.notMsg = true;
    EXPECT_FALSE(PrintRequirement(db(), Target(), printout).isEmpty());
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(window_.statusTexts.last(),
              QStringLiteral("Печатная форма меню-требования выполнена."));
}

// One way to make a print impossible. prepare is a plain function pointer, so its lambdas can't
// capture anything and get the target and the folder as arguments. The name becomes part of the
// test's name and must be unique, without spaces or punctuation.
struct Refusal {
    const char* name;
    void (*prepare)(RequirementPrintTarget&, const QString& programFolder);
    const char* message;  // the message's beginning
};

class PrintFrameRefusalTest : public PrintFrameTest,
                              public ::testing::WithParamInterface<Refusal> {};

// The base data prints successfully, so the one change made by prepare is what causes the refusal.
// It runs after SetUp and before the print.
TEST_P(PrintFrameRefusalTest, RefusesBeforeFillingAndCreatesNothing) {
    RequirementPrintTarget target = Target();
    GetParam().prepare(target, programFolder());
    EXPECT_TRUE(PrintRequirement(db(), target, Printout()).isEmpty());
    ASSERT_EQ(presenter().messages().size(), 1u);
    EXPECT_TRUE(messages().front().startsWith(QString::fromUtf8(GetParam().message)))
        << messages().front().toStdString();
    EXPECT_EQ(presenter().messages().front().icon, ui::Icon::Warning);
    EXPECT_EQ(fills_, 0);
    EXPECT_EQ(Documents(), QStringList());
    EXPECT_EQ(window_.statusTexts, QStringList({kStage}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintFrameRefusalTest,
    ::testing::Values(
        Refusal{"MissingTemplate",
                [](RequirementPrintTarget&, const QString& folder) {
                    QFile::remove(folder + QStringLiteral("/Шаблоны/Пробный.xltx"));
                },
                "Шаблон Меню-требования не найден! Он должен находиться в файле "
                "\"Пробный.xltx\" в папке \"Шаблоны\". Печать невозможна"},
        Refusal{"NoEatersAboveZero",
                [](RequirementPrintTarget&, const QString&) {
                    AppDatabase().Execute(QStringLiteral("update quantity_eating set quantity=0"));
                },
                "Печать невозможна! Нет активных типов довольствующихся!"},
        Refusal{"EatersOfTypesThatAreGone",
                [](RequirementPrintTarget&, const QString&) {
                    // The quantities 10 and 20 stay above zero, but no type is left for them to
                    // belong to, which counts as having no eaters.
                    AppDatabase().Execute(QStringLiteral("delete from type_eating"));
                },
                "Печать невозможна! Нет активных типов довольствующихся!"},
        Refusal{"NeverStored",
                [](RequirementPrintTarget& target, const QString&) { target.requirementId = 0; },
                "Печать невозможна! Меню-требование не сохранено."},
        Refusal{"StoredOneGone",
                [](RequirementPrintTarget& target, const QString&) { target.requirementId = 77; },
                "Печать невозможна! Меню-требование не сохранено."},
        Refusal{"NoLines",
                [](RequirementPrintTarget&, const QString&) {
                    // Requirement 5 itself stays stored, so this gets past the check for a missing
                    // requirement and fails on its empty list of products.
                    AppDatabase().Execute(QStringLiteral("delete from menutr_point"));
                },
                "Печать невозможна! В меню-требовании нет продуктов."},
        Refusal{"CheckCannotRead",
                [](RequirementPrintTarget&, const QString&) {
                    // With the table gone the check's own query fails. The rest of the message is
                    // the database's reason, so just its beginning is compared.
                    AppDatabase().Execute(QStringLiteral("drop table menutr_point"));
                },
                "Печать невозможна: "}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(PrintFrameTest, AnUnreadableTemplateIsToldWithTheReadersReason) {
    // The file exists but isn't a workbook. The message starts as for a missing template, and the
    // reader's reason follows on a second line.
    QFile broken(programFolder() + QStringLiteral("/Шаблоны/Пробный.xltx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a workbook");
    broken.close();
    EXPECT_TRUE(PrintRequirement(db(), Target(), Printout()).isEmpty());
    ASSERT_EQ(messages().size(), 1);
    const QStringList lines = messages().front().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Шаблон Меню-требования не найден!")));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(fills_, 0);
}

TEST_F(PrintFrameTest, AFailedFillOrFirstStepSavesNothing) {
    RequirementPrintout printout = Printout();
    // An error thrown by the fill doesn't escape PrintRequirement: its text ends up in the
    // message, and nothing is saved.
    printout.fill = [](RequirementPrintRun&) { throw jet::Error(3078, QStringLiteral("нет")); };
    EXPECT_TRUE(PrintRequirement(db(), Target(), printout).isEmpty());
    EXPECT_EQ(messages(), QStringList({"Печать невозможна: нет"}));
    EXPECT_EQ(Documents(), QStringList());

    printout = Printout();
    // Returns false for requirement 5, which ends the print before the stage text and without a
    // message; the one message counted below is from the failed fill above.
    printout.firstStep = [](jet::Database&, const RequirementPrintTarget& target) {
        return target.requirementId != 5;
    };
    window_.statusTexts.clear();
    EXPECT_TRUE(PrintRequirement(db(), Target(), printout).isEmpty());
    EXPECT_EQ(fills_, 0);
    EXPECT_EQ(window_.statusTexts, QStringList());
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(PrintFrameTest, AFailedSaveIsToldWithItsReasonAndOpensNothing) {
    // A folder no file can be created in, whoever runs the test.
    const QString documents = programFolder() + QStringLiteral("/Документы");
    ASSERT_TRUE(QDir(documents).removeRecursively());
    // The link resolves to an existing folder, so the print doesn't turn to the program folder as
    // it does when "Документы" is absent.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), documents));
    for (bool notMsg : {false, true}) {
        SCOPED_TRACE(notMsg);
        window_.statusTexts.clear();
        RequirementPrintout printout = Printout();
        printout.notMsg = notMsg;
        EXPECT_TRUE(PrintRequirement(db(), Target(), printout).isEmpty());
        const QStringList lines = messages().last().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(
            lines[0],
            QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена в файле."));
        EXPECT_FALSE(lines[1].isEmpty());
        // With notMsg the box about the failed save still appears, but the status bar stays at
        // "100%"; without it both tell of the failure.
        EXPECT_EQ(
            window_.statusTexts.last(),
            notMsg ? kStage + QStringLiteral("100%")
                   : QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена."));
    }
    // Once for each of the two runs, although neither could save.
    EXPECT_EQ(window_.broughtForward, 2);
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files), QStringList());
}

// notMsgHidesBothBoxes turns the previous test's notMsg case around: the failure goes to the
// status bar and no box is shown.
TEST_F(PrintFrameTest, AQuietNewTemplateTellsAFailedSaveOnlyInTheStatusBar) {
    const QString documents = programFolder() + QStringLiteral("/Документы");
    ASSERT_TRUE(QDir(documents).removeRecursively());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), documents));
    RequirementPrintout printout = Printout();
    printout.notMsg = true;
    printout.notMsgHidesBothBoxes = true;
    const qsizetype before = messages().size();
    EXPECT_TRUE(PrintRequirement(db(), Target(), printout).isEmpty());
    EXPECT_EQ(messages().size(), before);
    EXPECT_EQ(window_.statusTexts.last(),
              QStringLiteral("Печатная форма меню-требования выполнена, но не сохранена."));
}

TEST_F(PrintFrameTest, WithoutADocumentsFolderTheProgramFolderTakesThePrintout) {
    ASSERT_TRUE(QDir(programFolder() + QStringLiteral("/Документы")).removeRecursively());
    const QString path = PrintRequirement(db(), Target(), Printout());
    // The left side is the folder holding the printout, the right side the program folder itself.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(programFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(path));
}

}  // namespace
