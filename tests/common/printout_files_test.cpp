/*
 * Checks where printouts and templates are placed, and what the user is told when a cell cannot
 * hold its text. The path tests work in the program folder of their fixture and create real files,
 * because the free name depends on what is on disk. The cell test needs no folder: it fills a
 * workbook in memory and reads the messages from a recording presenter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/message_box.h"
#include "common/printout_files.h"
#include "platform/sheet/workbook.h"
#include "tests/support/test_environment.h"

namespace {

class PrintoutFilesTest : public ProgramFolderTest {
protected:
    void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(PrintoutFilesTest, NextPrintoutOfTheSameNameGetsANumber) {
    // The folder has to exist first; without it the printout path falls back to the program
    // folder, as the next test shows.
    ASSERT_TRUE(QDir(programFolder()).mkdir(QStringLiteral("Документы")));
    const QString documents = programFolder() + QStringLiteral("/Документы/");
    const QString base = QStringLiteral("Справочник Валюты");
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты.xlsx"));
    // Asking for a path does not reserve it. Until touch creates the file the same path comes
    // back, so this call yields the name just checked.
    touch(FreeDocumentPath(base));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты (1).xlsx"));
    touch(FreeDocumentPath(base));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты (2).xlsx"));
    // The search starts again from the name without a number.
    QFile::remove(documents + QStringLiteral("Справочник Валюты.xlsx"));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты.xlsx"));
}

// Slashes in the name turn into blanks, so "../Документ №12/3" becomes ".. Документ №12 3" and
// stays inside the folder.
TEST_F(PrintoutFilesTest, WithoutDocumentsFolderThePrintoutGoesIntoTheProgramFolder) {
    EXPECT_EQ(FreeDocumentPath(QStringLiteral("Документ Заказ №7 от 01.09.2023")),
              programFolder() + QStringLiteral("/Документ Заказ №7 от 01.09.2023.xlsx"));
    // A slash never makes a path of its own.
    EXPECT_EQ(FreeDocumentPath(QStringLiteral("../Документ №12/3")),
              programFolder() + QStringLiteral("/.. Документ №12 3.xlsx"));
}

TEST_F(PrintoutFilesTest, TemplatesLieInTheTemplatesFolder) {
    EXPECT_EQ(TemplatePath(QStringLiteral("Документ Расход")),
              programFolder() + QStringLiteral("/Шаблоны/Документ Расход.xltx"));
}

}  // namespace

namespace {

// A printout whose text did not fit a cell says which cells were cut; one that fit says nothing.
TEST(TellCutCellsTest, NamesTheCellsWhoseTextWasCut) {
    ui::RecordingPresenter presenter;
    const ui::ScopedPresenter scoped(presenter);
    sheet::Workbook book;
    sheet::Worksheet ws = book.ActiveSheet();
    ws.Cells(1, 1).setValue(QStringLiteral("короткий"));
    TellCutCells(book);
    EXPECT_TRUE(presenter.texts().isEmpty());
    // 40000 characters exceed the 32767 a cell holds. Row 2, column 3 is reported as C2, and the
    // short text in A1 stays unmentioned.
    ws.Cells(2, 3).setValue(QString(40000, QChar(u'Щ')));
    TellCutCells(book);
    EXPECT_EQ(presenter.texts(),
              QStringList{QStringLiteral("Текст не поместился в ячейки %1!C2 и сокращен до 32767 "
                                         "знаков: столько вмещает ячейка. Полный текст есть в "
                                         "программе.")
                              .arg(ws.name())});
}

}  // namespace
