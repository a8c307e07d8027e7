#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/printout_files.h"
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
    ASSERT_TRUE(QDir(programFolder()).mkdir(QStringLiteral("Документы")));
    const QString documents = programFolder() + QStringLiteral("/Документы/");
    const QString base = QStringLiteral("Справочник Валюты");
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты.xlsx"));
    touch(FreeDocumentPath(base));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты (1).xlsx"));
    touch(FreeDocumentPath(base));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты (2).xlsx"));
    // The search starts again from the name without a number.
    QFile::remove(documents + QStringLiteral("Справочник Валюты.xlsx"));
    EXPECT_EQ(FreeDocumentPath(base), documents + QStringLiteral("Справочник Валюты.xlsx"));
}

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
