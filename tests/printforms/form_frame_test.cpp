/*
 * Checks the parts that the printed forms share: how PrintForm handles a template it cannot use,
 * how a signatory's name is shortened, and how the signature lines are laid out. The cases are
 * independent of each other, and only the signatures read the database.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/short_name.h"
#include "printforms/form_frame.h"
#include "printforms/form_sheet.h"
#include "tests/printforms/printforms_fixture.h"

namespace {

TEST_F(PrintFormsTest, AMissingOrBrokenTemplateIsToldWithItsReasonAndMakesNothing) {
    // Tells whether the fill callback ran; it must not be called when the template cannot be
    // opened.
    bool filled = false;
    const auto fill = [&](sheet::Workbook&) {
        filled = true;
        return FormFill::Saved(QStringLiteral("Форма"));
    };
    EXPECT_FALSE(PrintForm(QStringLiteral("Форма"), fill));
    // The folder is made only after the first attempt, so that attempt meets a missing file and
    // the next one a file that is no workbook.
    QDir(programFolder()).mkpath(QStringLiteral("Шаблоны"));
    QFile broken(settings::ProgramPath(QStringLiteral("Шаблоны/Форма (шаблон).xltx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a workbook");
    // Closing flushes the bytes to disk before PrintForm reads the file.
    broken.close();
    EXPECT_FALSE(PrintForm(QStringLiteral("Форма"), fill));
    EXPECT_FALSE(filled);
    const QStringList texts = messages();
    ASSERT_EQ(texts.size(), 2);
    const QString head = QStringLiteral(
        "Шаблон \"Форма (шаблон).xltx\" не найден в папке \"Шаблоны\". Печать невозможна.\n");
    EXPECT_EQ(texts[0], head + QStringLiteral("Файл отсутствует."));
    EXPECT_TRUE(texts[1].startsWith(head));
    // The reason for a broken file is only required to be present; its wording is left open.
    EXPECT_GT(texts[1].size(), head.size());
    EXPECT_EQ(SavedFiles(), QStringList());
}

TEST_F(PrintFormsTest, ShortNamesCountOnlyNullAsMissing) {
    const jet::Value null;
    struct Case {
        jet::Value surname, given, patronymic;
        const char* expected;
    };
    // A null surname empties the whole name, and a null given name drops the patronymic too but
    // keeps the space after the surname. An empty string counts as present, so it still adds its
    // dot: "Петрова . .". Initials are put in upper case.
    const Case cases[] = {
        {null, "Анна", "Ивановна", ""},          {"Петрова", null, "Ивановна", "Петрова "},
        {"Петрова", "анна", null, "Петрова А."}, {"Петрова", "Анна", "ивановна", "Петрова А. И."},
        {"Петрова", "", "", "Петрова . ."},       {"", "Анна", null, " А."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignatoryShortName(c.surname, c.given, c.patronymic),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(PrintFormsTest, SignaturesNameEachRoleFromTheInstitutionsRow) {
    // ImP needs its brackets because Imp is an operator in Access SQL. The doctor has a given name
    // but a null surname, so the signature is printed without a name.
    Run({"update INF set famP='Сидоров', [ImP]='Петр', OtchP='Ильич', famMS=Null, ImMS='Ольга'"});
    sheet::Workbook book;
    const sheet::Worksheet ws = book.ActiveSheet();
    // Signatures take every second row, here 5 and 7, and the result is the row after the last
    // one.
    EXPECT_EQ(WriteSignatures(db(), ws, 5,
                              {{QStringLiteral("Повар"), Signatory::Cook},
                               {QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}}),
              8);
    EXPECT_EQ(ws.Cells(5, 1).text(), QStringLiteral("Повар ________ Сидоров П. И."));
    EXPECT_EQ(ws.Cells(6, 1).text(), QString());
    EXPECT_EQ(ws.Cells(7, 1).text(), QStringLiteral("Врач (диетсестра) ________ "));
}

}  // namespace
