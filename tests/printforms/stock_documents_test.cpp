#include "tests/printforms/report_fixture.h"

namespace {

const QString kInventory = QStringLiteral("Инвентаризационная ведомость");
const QString kComparison = QStringLiteral("Сличительная ведомость");
const QString kNote = QStringLiteral("Накладная на внутреннее перемещение, передачу товаров");
const QString kCard = QStringLiteral("Карточка поставщика");

class StockDocumentsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const QString& caption : {kInventory, kComparison, kNote, kCard}) {
            InstallTemplate(caption);
        }
        ReportDialogs().askStoreDate = [] {
            return std::optional<StoreDateAnswer>({1, QDate(2024, 3, 16)});
        };
    }
};

TEST_F(StockDocumentsTest, InventoryAndComparisonPrintTheStockOnTheDateUnderTheFormsOwnHeads) {
    // The inventory list has the book side beside the commission's actual one; the comparison
    // statement only the commission's surplus and shortage.
    struct Case {
        QString caption;
        const char* title;
        std::optional<int> bookColumn;
        const char* code;
        QStringList headings;
    };
    const Case cases[] = {
        {kInventory,
         "Инвентаризационная опись товарно-материальных ценностей",
         8,
         "0317004",
         {"Фактическое наличие", "Фактическое наличие", "По данным учета", "По данным учета"}},
        {kComparison,
         "Сличительная ведомость результатов инвентаризации товарно-материальных "
         "ценностей",
         std::nullopt,
         "0317020",
         {"Излишек", "Излишек", "Недостача", "Недостача"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const sheet::Workbook book = PrintAndRead(c.caption);
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(lastFile_, c.caption + QStringLiteral(" Основной на 16.03.2024.xlsx"));
        EXPECT_EQ(Text(ws, 1, 1), QString::fromUtf8(c.title));
        EXPECT_EQ(Text(ws, 3, 1), QStringLiteral("на 16.03.2024, склад «Основной»"));
        EXPECT_EQ(Text(ws, 5, 9), QString::fromUtf8(c.code));
        EXPECT_EQ(ws.LastCell().column(), 9);
        QStringList headings;  // each over its two columns
        for (int column = 6; column <= 9; ++column) {
            headings << Text(ws, 9, column);
        }
        EXPECT_EQ(headings, c.headings);
        // The write-off of 20.03 is after the date; the draft receipt never counts.
        struct Row {
            const char* name;
            double price, quantity;
        };
        const Row rows[] = {{"Гречка", 50, 8}, {"Молоко", 80, 12}, {"Молоко", 90, 6},
                            {"Яйцо", 9, 100}};
        for (int i = 0; i < 4; ++i) {
            const int r = 11 + i;
            EXPECT_EQ(Text(ws, r, 2), QString::fromUtf8(rows[i].name));
            EXPECT_DOUBLE_EQ(Num(ws, r, 5), rows[i].price);
            if (c.bookColumn) {
                EXPECT_DOUBLE_EQ(Num(ws, r, *c.bookColumn), rows[i].quantity);
                EXPECT_DOUBLE_EQ(Num(ws, r, *c.bookColumn + 1), rows[i].quantity * rows[i].price);
            }
            // The commission's side stays empty.
            for (int column = 6; column <= 9; ++column) {
                if (!c.bookColumn || (column != *c.bookColumn && column != *c.bookColumn + 1)) {
                    EXPECT_TRUE(ws.Cells(r, column).value().isEmpty()) << r << ":" << column;
                }
            }
        }
        EXPECT_EQ(Text(ws, 15, 2), QStringLiteral("Итого"));
        if (c.bookColumn) {
            EXPECT_DOUBLE_EQ(Num(ws, 15, *c.bookColumn + 1), 2800);
        } else {
            EXPECT_TRUE(ws.Cells(15, 7).value().isEmpty());
        }
    }
    const sheet::Workbook inventory = PrintAndRead(kInventory);
    const sheet::Worksheet ws = inventory.ActiveSheet();
    EXPECT_TRUE(Text(ws, 17, 1).endsWith(QStringLiteral("Кладовщик ________ Кузнецова О. П.")));
    EXPECT_EQ(Text(ws, 19, 1), QStringLiteral("Председатель комиссии ________"));
    EXPECT_EQ(Text(ws, 23, 1), QStringLiteral("Член комиссии ________"));
    EXPECT_EQ(Text(ws, 25, 1), QStringLiteral("Материально ответственное лицо ________ Маркова И. Ю."));
}

TEST_F(StockDocumentsTest, AStoreWithoutStockOnTheDatePrintsNothing) {
    ReportDialogs().askStoreDate = [] {
        return std::optional<StoreDateAnswer>({2, QDate(2024, 3, 9)});
    };
    EXPECT_TRUE(RunMenuCommand(kInventory));
    EXPECT_EQ(Files(), QStringList());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Нет данных для печати.")});
}

TEST_F(StockDocumentsTest, TransferNoteOfTheChosenApprovedExpense) {
    std::vector<ChoiceListItem> offered;
    ReportDialogs().askChoice = [&](const QString&, const std::vector<ChoiceListItem>& items) {
        offered = items;
        return std::optional<std::int32_t>(2);
    };
    const sheet::Workbook book = PrintAndRead(kNote);
    // Newest first; the draft is not offered.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].text, QStringLiteral("№Р-2 от 15.03.2024"));
    EXPECT_EQ(offered[1].text, QStringLiteral("№Р-1 от 05.03.2024"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 5, 7), QStringLiteral("0330213"));
    EXPECT_EQ(Text(ws, 8, 1), QStringLiteral("НАКЛАДНАЯ № Р-2"));
    EXPECT_EQ(ws.Cells(9, 3).value().toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(Text(ws, 10, 1), QStringLiteral("Отправитель: склад «Основной»"));
    EXPECT_EQ(Text(ws, 11, 1), QStringLiteral("Получатель: пищеблок"));
    struct Row {
        double quantity, price, sum;
    };
    const Row rows[] = {{3, 80, 240}, {4, 90, 360}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(ws, 14 + i, 2), QStringLiteral("Молоко"));
        EXPECT_EQ(Text(ws, 14 + i, 3), QStringLiteral("101"));
        EXPECT_DOUBLE_EQ(Num(ws, 14 + i, 5), rows[i].quantity);
        EXPECT_DOUBLE_EQ(Num(ws, 14 + i, 6), rows[i].price);
        EXPECT_DOUBLE_EQ(Num(ws, 14 + i, 7), rows[i].sum);
    }
    EXPECT_DOUBLE_EQ(Num(ws, 16, 7), 600);
    EXPECT_EQ(Text(ws, 18, 1), QStringLiteral("Отпустил ________ Кузнецова О. П."));
    EXPECT_EQ(Text(ws, 20, 1), QStringLiteral("Получил ________ Петров И."));
    EXPECT_EQ(lastFile_,
              QStringLiteral("Накладная на внутреннее перемещение, передачу товаров №Р-2 от "
                             "15.03.2024.xlsx"));
}

TEST_F(StockDocumentsTest, SupplierCardListsTheApprovedLotsTheSupplierBroughtInThePeriod) {
    std::vector<ChoiceListItem> offered;
    ReportDialogs().askChoice = [&](const QString&, const std::vector<ChoiceListItem>& items) {
        offered = items;
        return std::optional<std::int32_t>(1);
    };
    ReportDialogs().askPeriod = [] {
        return std::optional<PeriodAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31)});
    };
    const sheet::Workbook book = PrintAndRead(kCard);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].text, QStringLiteral("Агроторг"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 3, 1), QStringLiteral("Молочный двор с 01.03.2024 по 31.03.2024"));
    EXPECT_EQ(Text(ws, 5, 3), QStringLiteral("Молочный двор"));
    EXPECT_EQ(Text(ws, 6, 3), QStringLiteral("ул. Луговая, 1"));
    EXPECT_EQ(Text(ws, 7, 3), QStringLiteral("111-22-33"));
    // The draft receipt 3 of the same supplier does not count.
    EXPECT_EQ(ws.Cells(13, 1).value().toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(Text(ws, 13, 2), QStringLiteral("П-1"));
    EXPECT_EQ(Text(ws, 13, 3), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(Num(ws, 13, 7), 1600);
    EXPECT_EQ(Text(ws, 14, 3), QStringLiteral("Яйцо"));
    EXPECT_EQ(Text(ws, 15, 1), QStringLiteral("Итого"));
    EXPECT_DOUBLE_EQ(Num(ws, 15, 7), 2500);

    // Before its first receipt it brought nothing.
    ReportDialogs().askPeriod = [] {
        return std::optional<PeriodAnswer>({QDate(2024, 2, 1), QDate(2024, 2, 28)});
    };
    EXPECT_TRUE(RunMenuCommand(kCard));
    EXPECT_EQ(messages().back(), QStringLiteral("Нет данных для печати."));
}

TEST_F(StockDocumentsTest, GoodsBookHasASectionPerProductUnitAndPriceOnAPageOfItsOwn) {
    InstallTemplate(QStringLiteral("Книга учета материальных ценностей"));
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({QDate(2024, 3, 5), QDate(2024, 3, 31), 1, 0});
    };
    const sheet::Workbook book = PrintAndRead(QStringLiteral("Книга учета материальных ценностей"));
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 5, 7), QStringLiteral("0504042"));
    // Buckwheat at 50.
    EXPECT_EQ(Text(ws, 9, 2), QStringLiteral("Гречка"));
    EXPECT_EQ(Text(ws, 10, 2), QStringLiteral("кг"));
    EXPECT_DOUBLE_EQ(Num(ws, 10, 4), 50);
    EXPECT_EQ(Text(ws, 10, 6), QStringLiteral("103"));
    EXPECT_EQ(Text(ws, 11, 3), QStringLiteral("От кого получено или кому отпущено"));
    EXPECT_EQ(Text(ws, 12, 3), QStringLiteral("Остаток на 05.03.2024"));
    EXPECT_DOUBLE_EQ(Num(ws, 12, 6), 10);
    EXPECT_EQ(Text(ws, 13, 2), QStringLiteral("Расход № Р-1"));
    EXPECT_EQ(Text(ws, 13, 3), QStringLiteral("Пищеблок"));
    EXPECT_DOUBLE_EQ(Num(ws, 13, 5), 2);
    EXPECT_DOUBLE_EQ(Num(ws, 13, 6), 8);
    EXPECT_EQ(Text(ws, 14, 3), QStringLiteral("Итого за период"));
    // Milk at 90 came in the period from the other supplier and went out the same month.
    EXPECT_EQ(Text(ws, 24, 2), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(Num(ws, 25, 4), 90);
    EXPECT_EQ(Text(ws, 26, 1), QStringLiteral("Дата"));
    EXPECT_DOUBLE_EQ(Num(ws, 27, 6), 0);
    EXPECT_EQ(ws.Cells(28, 1).value().toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(Text(ws, 28, 2), QStringLiteral("Приход № П-2"));
    EXPECT_EQ(Text(ws, 28, 3), QStringLiteral("Агроторг"));
    EXPECT_DOUBLE_EQ(Num(ws, 28, 4), 10);
    EXPECT_DOUBLE_EQ(Num(ws, 29, 6), 6);
    EXPECT_DOUBLE_EQ(Num(ws, 30, 4), 10);
    EXPECT_DOUBLE_EQ(Num(ws, 30, 5), 4);
    EXPECT_EQ(Text(ws, 36, 2), QStringLiteral("Списание № С-1"));
    EXPECT_DOUBLE_EQ(Num(ws, 37, 6), 90);
    EXPECT_EQ(ws.pageSetup().rowBreaks, (std::vector<int>{16, 24, 32}));
    EXPECT_EQ(ws.Cells(37, 7).style().border(sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Text(ws, 39, 1), QStringLiteral("Кладовщик ________ Кузнецова О. П."));
}

}  // namespace
