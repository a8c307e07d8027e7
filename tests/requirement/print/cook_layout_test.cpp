#include <gtest/gtest.h>

#include "requirement_printouts/cook_layout.h"
#include "tests/requirement/print/print_fixture.h"

namespace {

using sheet::CellRect;

// The document stands on "Лист2", ten rows higher than the table it copies: the heading in
// rows 5 to 12, the numbers, portions and outputs in 13 to 15, the pairs from row 16.
class CookLayoutTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        InstallTemplate(QStringLiteral("Меню-требование"));
        SetMainWindowPort(&window_);
    }

    sheet::Worksheet Print(bool printBrut = false, bool notMsg = false) {
        path_ = PrintRequirement(db(), Target(), CookPrintout(notMsg, printBrut));
        EXPECT_FALSE(path_.isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        book_ = Reopen(path_);
        return book_.ActiveSheet();
    }

    static QStringList Texts(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList texts;
        for (int c = first; c <= last; ++c) {
            texts.append(ws.Cells(row, c).text());
        }
        return texts;
    }

    RecordingMainWindow window_;
    sheet::Workbook book_;
    QString path_;
};

TEST_F(CookLayoutTest, ByMealsEachDishHasItsTypesAndATotal) {
    const sheet::Worksheet ws = Print();
    EXPECT_EQ(book_.sheetCount(), 1);
    EXPECT_EQ(ws.name(), QStringLiteral("Лист2"));
    EXPECT_TRUE(path_.endsWith(QStringLiteral("/Меню-требование для повара на 01.09.2015.xlsx")));
    EXPECT_EQ(ws.Cells(2, 3).text(), QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ №12 на 01.09.2015"));
    EXPECT_TRUE(ws.Cells(2, 3).style().bold);
    // Dish columns J.. : Каша (Ясли, Сад, Итого) at breakfast, Чай at lunch.
    EXPECT_EQ(ws.Cells(6, 10).MergeArea().rect(), (CellRect{6, 10, 6, 12}));
    EXPECT_EQ(ws.Cells(6, 10).text(), QStringLiteral("Завтрак"));
    EXPECT_FALSE(ws.Cells(6, 10).style().bold);
    EXPECT_EQ(ws.Cells(6, 13).text(), QStringLiteral("Обед"));
    EXPECT_TRUE(ws.Cells(6, 13).style().bold);
    EXPECT_EQ(ws.Cells(7, 10).MergeArea().rect(), (CellRect{7, 10, 9, 12}));
    EXPECT_EQ(ws.Cells(7, 10).text(), QStringLiteral("Каша"));
    EXPECT_EQ(Texts(ws, 10, 10, 15),
              QStringList({"Ясли", "Сад 3-7", "Итого", "Ясли", "Сад 3-7", "Итого"}));
    EXPECT_EQ(ws.Cells(10, 10).style().rotation, 90);
    // Numbers run on from the template's columns; the total ending a group is not bold.
    EXPECT_EQ(Texts(ws, 13, 8, 19),
              QStringList({"2", "", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_FALSE(ws.Cells(13, 12).style().bold);
    EXPECT_TRUE(ws.Cells(13, 15).style().bold);
    EXPECT_EQ(Texts(ws, 14, 10, 15), QStringList({"10", "20", "30", "10", "20", "30"}));
    EXPECT_EQ(Texts(ws, 15, 10, 12), QStringList({"150", "200", ""}));
    // Code column P, the types Q and R, "Всего" S.
    EXPECT_EQ(ws.Cells(5, 16).text(), QStringLiteral("Шифр продукта"));
    EXPECT_EQ(ws.Cells(5, 17).MergeArea().rect(), (CellRect{5, 17, 5, 19}));
    EXPECT_EQ(Texts(ws, 6, 17, 19), QStringList({"Ясли", "Сад 3-7", "Всего"}));
    // Pairs by name from row 16: Заварка, Крупа, Сахар; column A empty.
    EXPECT_EQ(Texts(ws, 16, 1, 2), QStringList({"", "Заварка"}));
    EXPECT_EQ(ws.Cells(16, 2).MergeArea().rect(), (CellRect{16, 2, 17, 7}));
    EXPECT_EQ(Texts(ws, 18, 8, 8), QStringList({"кг"}));
    EXPECT_EQ(Texts(ws, 20, 8, 8), QStringList({""}));
    EXPECT_EQ(Texts(ws, 18, 16, 16), QStringList({"007"}));
    // Крупа: per portion above, all portions below in bold; the dish's total sums both types.
    EXPECT_EQ(ws.Cells(18, 10).value().number(), 0.04);
    EXPECT_EQ(ws.Cells(18, 11).value().number(), 0.05);
    EXPECT_DOUBLE_EQ(ws.Cells(18, 12).value().number(), 0.09);
    EXPECT_DOUBLE_EQ(ws.Cells(19, 12).value().number(), 1.4);
    EXPECT_TRUE(ws.Cells(19, 10).style().bold);
    EXPECT_EQ(ws.Cells(18, 13).text(), QString());
    EXPECT_EQ(ws.Cells(18, 15).text(), QString());
    // Сахар: for Ясли at breakfast, for Сад at lunch.
    EXPECT_EQ(ws.Cells(21, 17).formulaLocal(), QStringLiteral("=R21C10+R21C13"));
    EXPECT_EQ(ws.Cells(21, 17).value().number(), 0.1);
    EXPECT_EQ(ws.Cells(21, 19).formulaLocal(), QStringLiteral("=СУММ(R21C17+R21C18)"));
    EXPECT_DOUBLE_EQ(ws.Cells(21, 19).value().number(), 0.4);
    // The heading prints on every page where it now stands.
    ASSERT_TRUE(ws.pageSetup().repeatRows.has_value());
    EXPECT_EQ(ws.pageSetup().repeatRows->top, 5);
    EXPECT_EQ(ws.pageSetup().repeatRows->bottom, 15);
    // The signatures three rows below the last pair, side by side: the columns past the table,
    // which would take a second strip at a readable size, narrow to their texts, so the sheet
    // prints one page across rather than in strips for them.
    EXPECT_FALSE(ws.pageSetup().repeatColumns.has_value());
    EXPECT_EQ(ws.Cells(25, 2).text(), QStringLiteral("Бухгалтер"));
    EXPECT_EQ(ws.Cells(25, 15).text(), QStringLiteral("Повар"));
    for (int c = 20; c <= 22; ++c) {
        EXPECT_LT(ws.Columns(c).columnWidth(), ws.Columns(27).columnWidth()) << "column " << c;
    }
    EXPECT_EQ(messages(),
              QStringList({"Печатная форма меню-требования выполнена и сохранена в "
                           "файле \"Меню-требование для повара на 01.09.2015.xlsx\"."}));
}

// The kitchen's document names the institution before its unit, the template's "Пищеблок" where
// the organisation card names no unit.
TEST_F(CookLayoutTest, TheDocumentNamesTheInstitutionAndItsUnit) {
    const struct {
        const char* naim;  // nullptr for Null
        const char* struktur;
        const char* caption;
    } cases[] = {
        {"Детский сад\r\n№ 5", nullptr, "Детский сад № 5, Пищеблок"},
        {"Детский сад № 5", "Кухня", "Детский сад № 5, Кухня"},
        {nullptr, nullptr, "Пищеблок"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto value = [](const char* text) {
            return text ? jet::Value(QString::fromUtf8(text)) : jet::Value();
        };
        db().Execute(QStringLiteral("update INF set naim=?, struktur=?"),
                     {value(c.naim), value(c.struktur)});
        const sheet::Worksheet ws = Print(false, true);
        EXPECT_EQ(ws.Cells(1, 2).text(), QString::fromUtf8(c.caption));
    }
}

TEST_F(CookLayoutTest, ByDishCategoriesWithOneTypeNoTotalsAndMergedPairs) {
    Run({"update day_menu set id_type_menu=2",
         "update quantity_eating set quantity=0 "
         "where id_type_eating=2"});
    SetUserSetting("ChOdin", QStringLiteral("0"));
    SetUserSetting("SortShif", QStringLiteral("1"));
    const sheet::Worksheet ws = Print(true, true);
    EXPECT_EQ(messages(), QStringList());
    // Only the dishes' columns for Ясли: no total column, the code column L, the type M.
    EXPECT_EQ(Texts(ws, 6, 10, 11), QStringList({"Первые блюда", "Напитки"}));
    EXPECT_EQ(Texts(ws, 7, 10, 11), QStringList({"Каша", "Чай"}));
    EXPECT_EQ(ws.Cells(5, 12).text(), QStringLiteral("Шифр продукта"));
    EXPECT_EQ(ws.Cells(5, 13).MergeArea().rect(), (CellRect{5, 13, 12, 13}));
    EXPECT_EQ(ws.Cells(5, 13).text(), QStringLiteral("Ясли"));
    // Pairs by code as text: "007", "12", "5".
    EXPECT_EQ(Texts(ws, 16, 2, 2), QStringList({"Крупа"}));
    EXPECT_EQ(Texts(ws, 18, 2, 2), QStringList({"Сахар"}));
    EXPECT_EQ(ws.Cells(16, 10).MergeArea().rect(), (CellRect{16, 10, 17, 10}));
    EXPECT_EQ(ws.Cells(16, 10).value().number(), 0.5);
    EXPECT_EQ(ws.Cells(16, 13).MergeArea().rect(), (CellRect{16, 13, 17, 13}));
    EXPECT_EQ(ws.Cells(16, 13).formulaLocal(), QStringLiteral("=R16C10+R16C11"));
    EXPECT_FALSE(ws.Cells(16, 14).hasFormula());
}

}  // namespace
