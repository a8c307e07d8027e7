#include "tests/printforms/report_fixture.h"

namespace {

const QString kTurnover = QStringLiteral("Оборотно-сальдовая ведомость");
const QString kOkud = QStringLiteral("Оборотно-сальдовая ведомость (ОКУД 0504035)");
const QString kSuppliers = QStringLiteral("Оборотно-сальдовая ведомость по поставщикам");
const QString kStockRecord =
    QStringLiteral("Ведомость учета остатков продуктов и товаров на складе");

class StoreStatementsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (const QString& caption : {kTurnover, kOkud, kSuppliers, kStockRecord}) {
            InstallTemplate(caption);
        }
    }
    void AnswerStatement(std::int32_t store, bool sums, bool quantities,
                         QDate start = QDate(2024, 3, 5), QDate end = QDate(2024, 3, 31)) {
        ReportDialogs().askStatement = [=] {
            return std::optional<StatementAnswer>({start, end, store, sums, quantities});
        };
    }
};

TEST_F(StoreStatementsTest, TurnoverByProductWithBalancesReceiptsAndIssues) {
    AnswerStatement(1, true, true);
    const sheet::Workbook book = PrintAndRead(kTurnover);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(
        lastFile_,
        QStringLiteral("Оборотно-сальдовая ведомость Основной с 05.03.2024 по 31.03.2024.xlsx"));
    EXPECT_EQ(Text(ws, 1, 1), kTurnover);
    EXPECT_EQ(Text(ws, 2, 1), QStringLiteral("Детский сад №5"));
    EXPECT_EQ(Text(ws, 3, 1), QStringLiteral("с 05.03.2024 по 31.03.2024, склад «Основной»"));
    EXPECT_EQ(Text(ws, 5, 4), QStringLiteral("Остаток на 04.03.2024"));
    EXPECT_EQ(Text(ws, 5, 10), QStringLiteral("Остаток на 31.03.2024"));
    struct Row {
        const char* name;
        const char* unit;
        double values[8];
    };
    // Milk at two prices makes one row; its price-weighted sums add up.
    const Row rows[] = {
        {"Гречка", "кг", {10, 500, 0, 0, 2, 100, 8, 400}},
        {"Молоко", "кг", {20, 1600, 10, 900, 12, 1000, 18, 1500}},
        {"Яйцо", "шт", {100, 900, 0, 0, 10, 90, 90, 810}},
    };
    for (int i = 0; i < 3; ++i) {
        const int r = 7 + i;
        EXPECT_EQ(Num(ws, r, 1), i + 1);
        EXPECT_EQ(Text(ws, r, 2), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(Text(ws, r, 3), QString::fromUtf8(rows[i].unit));
        for (int c = 0; c < 8; ++c) {
            EXPECT_DOUBLE_EQ(Num(ws, r, 4 + c), rows[i].values[c]) << r << ":" << 4 + c;
        }
    }
    EXPECT_EQ(Text(ws, 10, 2), QStringLiteral("Итого"));
    EXPECT_TRUE(ws.Cells(10, 4).value().isEmpty());  // units differ: no quantity total
    const double totals[] = {3000, 900, 1190, 2710};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(Num(ws, 10, 5 + 2 * i), totals[i]);
    }
    EXPECT_EQ(ws.Cells(8, 5).numberFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(ws.Cells(8, 4).numberFormat(), QStringLiteral("0.000"));
    EXPECT_EQ(ws.Cells(10, 1).style().border(sheet::CellEdge::Bottom), sheet::BorderLine::Medium);
    EXPECT_EQ(Text(ws, 12, 1), QStringLiteral("Кладовщик ________ Кузнецова О. П."));
    EXPECT_EQ(Text(ws, 14, 1), QStringLiteral("Бухгалтер ________ Белова А."));
    EXPECT_FALSE(ws.pageSetup().landscape);
    EXPECT_EQ(shown_.size(), 1);
}

TEST_F(StoreStatementsTest, TurnoversShowOnlyTheTickedKindOfColumns) {
    struct Statement {
        QString caption;
        int firstQuantity, last;  // the figures run quantity, sum, quantity, ...
    };
    struct Case {
        bool sums, quantities;
    };
    for (const Statement& statement : {Statement{kTurnover, 4, 11}, Statement{kOkud, 5, 12}}) {
        for (const Case c : {Case{true, false}, Case{false, true}}) {
            AnswerStatement(1, c.sums, c.quantities);
            const sheet::Workbook book = PrintAndRead(statement.caption);
            const sheet::Worksheet ws = book.ActiveSheet();
            for (int column = statement.firstQuantity; column <= statement.last; ++column) {
                const bool sum = (column - statement.firstQuantity) % 2 == 1;
                EXPECT_EQ(ws.Columns(column).hidden(), sum ? !c.sums : !c.quantities)
                    << statement.caption.toStdString() << ": " << column;
            }
        }
        // The second file of the same name takes " (1)".
        EXPECT_TRUE(lastFile_.endsWith(QStringLiteral(" (1).xlsx"))) << lastFile_.toStdString();
    }
}

TEST_F(StoreStatementsTest, SupplierTurnoverPutsOpeningLotsLastAndAgreesWithTheProductOne) {
    ReportDialogs().askPeriod = [] {
        return std::optional<PeriodAnswer>({QDate(2024, 3, 5), QDate(2024, 3, 31)});
    };
    const sheet::Workbook suppliers = PrintAndRead(kSuppliers);
    const sheet::Worksheet ws = suppliers.ActiveSheet();
    struct Row {
        const char* name;
        double values[4];
    };
    const Row rows[] = {
        {"Агроторг", {0, 1200, 360, 840}},
        {"Молочный двор", {2500, 0, 730, 1770}},
        {"Ввод остатков", {500, 0, 100, 400}},
        {"Итого", {3000, 1200, 1190, 3010}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(ws, 6 + i, 2), QString::fromUtf8(rows[i].name));
        for (int c = 0; c < 4; ++c) {
            EXPECT_DOUBLE_EQ(Num(ws, 6 + i, 3 + c), rows[i].values[c]) << i << ":" << c;
        }
    }
    AnswerStatement(0, true, true);
    const sheet::Workbook products = PrintAndRead(kTurnover);
    const sheet::Worksheet all = products.ActiveSheet();
    EXPECT_EQ(Text(all, 3, 1), QStringLiteral("с 05.03.2024 по 31.03.2024, все склады"));
    const int total = 10;  // three products, all stores
    ASSERT_EQ(Text(all, total, 2), QStringLiteral("Итого"));
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(Num(all, total, 5 + 2 * c), rows[3].values[c]);
    }
}

TEST_F(StoreStatementsTest, OkudTurnoverGoesByLotPriceWithTheCodesBox) {
    AnswerStatement(1, true, true);
    const sheet::Workbook book = PrintAndRead(kOkud);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 1, 1), QStringLiteral("ОБОРОТНАЯ ВЕДОМОСТЬ"));
    EXPECT_EQ(Text(ws, 5, 12), QStringLiteral("0504035"));
    EXPECT_EQ(ws.Cells(6, 12).value().toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(Text(ws, 7, 12), QStringLiteral("12345678"));
    EXPECT_EQ(Text(ws, 5, 2), QStringLiteral("Детский сад №5"));
    EXPECT_EQ(Text(ws, 6, 2), QStringLiteral("Пищеблок"));
    EXPECT_EQ(Text(ws, 7, 2), QStringLiteral("Маркова И. Ю."));
    struct Row {
        const char* name;
        const char* code;
        double price, closingQuantity, closingSum;
    };
    const Row rows[] = {
        {"Гречка", "103", 50, 8, 400},
        {"Молоко", "101", 80, 12, 960},
        {"Молоко", "101", 90, 6, 540},
        {"Яйцо", "102", 9, 90, 810},
    };
    for (int i = 0; i < 4; ++i) {
        const int r = 11 + i;
        EXPECT_EQ(Text(ws, r, 1), QString::fromUtf8(rows[i].name));
        EXPECT_EQ(Text(ws, r, 2), QString::fromUtf8(rows[i].code));
        EXPECT_DOUBLE_EQ(Num(ws, r, 4), rows[i].price);
        EXPECT_DOUBLE_EQ(Num(ws, r, 11), rows[i].closingQuantity);
        EXPECT_DOUBLE_EQ(Num(ws, r, 12), rows[i].closingSum);
    }
    EXPECT_EQ(Text(ws, 15, 1), QStringLiteral("Итого"));
    EXPECT_DOUBLE_EQ(Num(ws, 15, 12), 2710);
    EXPECT_EQ(Text(ws, 17, 1), QStringLiteral("Исполнитель ________ Белова А."));
    EXPECT_TRUE(ws.pageSetup().landscape);

    // Where the organisation card names no responsible executor, its storekeeper answers.
    Run({"update INF set famMat=Null"});
    const sheet::Workbook again = PrintAndRead(kOkud);
    EXPECT_EQ(Text(again.ActiveSheet(), 7, 2), QStringLiteral("Кузнецова О. П."));
}

TEST_F(StoreStatementsTest, StockRecordHasABalancePerMonthEndAndThePeriodEnd) {
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({QDate(2024, 2, 1), QDate(2024, 4, 15), 1, 0});
    };
    const sheet::Workbook book = PrintAndRead(kStockRecord);
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 5, 7), QStringLiteral("0330516"));
    EXPECT_EQ(Text(ws, 9, 6), QStringLiteral("Остаток на 29.02.2024"));
    EXPECT_EQ(Text(ws, 9, 8), QStringLiteral("Остаток на 31.03.2024"));
    EXPECT_EQ(Text(ws, 9, 10), QStringLiteral("Остаток на 15.04.2024"));
    EXPECT_EQ(Text(ws, 10, 10), QStringLiteral("Количество"));
    EXPECT_EQ(Text(ws, 10, 11), QStringLiteral("Сумма, руб."));
    struct Row {
        const char* name;
        double price, balances[3];
    };
    const Row rows[] = {
        {"Гречка", 50, {10, 8, 8}},
        {"Молоко", 80, {0, 12, 12}},
        {"Молоко", 90, {0, 6, 6}},
        {"Яйцо", 9, {0, 90, 90}},
    };
    for (int i = 0; i < 4; ++i) {
        const int r = 11 + i;
        EXPECT_EQ(Text(ws, r, 2), QString::fromUtf8(rows[i].name));
        EXPECT_DOUBLE_EQ(Num(ws, r, 5), rows[i].price);
        for (int d = 0; d < 3; ++d) {
            EXPECT_DOUBLE_EQ(Num(ws, r, 6 + 2 * d), rows[i].balances[d]) << r << ":" << d;
            EXPECT_DOUBLE_EQ(Num(ws, r, 7 + 2 * d), rows[i].balances[d] * rows[i].price);
        }
    }
    EXPECT_EQ(Text(ws, 15, 2), QStringLiteral("Итого"));
    EXPECT_DOUBLE_EQ(Num(ws, 15, 7), 500);
    EXPECT_DOUBLE_EQ(Num(ws, 15, 11), 2710);
    EXPECT_EQ(ws.Cells(14, 11).style().border(sheet::CellEdge::Right), sheet::BorderLine::Medium);

    // One product only.
    ReportDialogs().askStoreProduct = [] {
        return std::optional<StoreProductAnswer>({QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 2});
    };
    const sheet::Workbook eggs = PrintAndRead(kStockRecord);
    EXPECT_EQ(Text(eggs.ActiveSheet(), 11, 2), QStringLiteral("Яйцо"));
    EXPECT_EQ(Text(eggs.ActiveSheet(), 12, 2), QStringLiteral("Итого"));
}

TEST_F(StoreStatementsTest, NothingToPrintCancelAndAMissingTemplateMakeNoFile) {
    // The other store had nothing before receipt 2.
    AnswerStatement(2, true, true, QDate(2024, 3, 1), QDate(2024, 3, 9));
    EXPECT_TRUE(RunMenuCommand(kTurnover));
    ReportDialogs().askStatement = [] { return std::optional<StatementAnswer>(); };
    EXPECT_TRUE(RunMenuCommand(kTurnover));
    QFile::remove(TemplatePath(kOkud + QStringLiteral(" (шаблон)")));
    AnswerStatement(1, true, true);
    EXPECT_TRUE(RunMenuCommand(kOkud));
    EXPECT_EQ(Files(), QStringList());
    EXPECT_TRUE(shown_.isEmpty());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0], QStringLiteral("Нет данных для печати."));
    EXPECT_TRUE(messages()[1].startsWith(
        QStringLiteral("Шаблон \"Оборотно-сальдовая ведомость (ОКУД 0504035) (шаблон).xltx\" не "
                       "найден в папке \"Шаблоны\". Печать невозможна.\n")));
}

}  // namespace
