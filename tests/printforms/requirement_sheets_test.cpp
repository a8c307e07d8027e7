#include "requirement_printouts/requirement_sheets.h"
#include "tests/printforms/report_fixture.h"
#include "tests/support/printout_fit.h"

namespace {

// The working copy 50 of the day menu of 05.03.2024: nursery (12 eaters, the larger count of
// its two dishes), kindergarten (20) and staff with a line but no eaters; the stored
// requirement 1 whose approved expense 1 issued buckwheat and milk.
class RequirementSheetsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        InstallTemplate(QStringLiteral("Меню по форме 3-ОПит"));
        InstallTemplate(QStringLiteral("Требование-накладная"));
        Run({"update INF set famMS='Смирнова', ImMS='Вера', famDir='Директорова', ImDir='Нина'",
             "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
             "insert into type_eating (id, ename, shname, status) values (2, 'Сад', 'С', -1)",
             "insert into type_eating (id, ename, shname, status) values (3, 'Сотрудники', 'Сотр', "
             "-1)",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into card_recipes (id, cname) values (10, 'Каша гречневая')",
             "insert into card_recipes (id, cname) values (11, 'Омлет')",
             "insert into day_menu (id, ddate, status) values (100, #03/05/2024#, -1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
             "(1, 10, 100, 1)",
             "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values "
             "(2, 11, 100, 1)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 1, 10)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(2, 1, 12)",
             "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
             "(1, 2, 20)",
             "insert into menutr1 (IDM1, [date], status) values (50, #03/05/2024#, 0)",
             "insert into menutm1 (IDM1, ID_day_menu) values (50, 100)",
             "insert into menutr (IDM, [date], status, id_ex, nom_m) values "
             "(1, #03/05/2024#, -1, 1, '12')"});
        AddLine(1, 10, 3, 40, 0.48, 38, 0.456, 150);
        AddLine(1, 11, 2, 1, 12, 1, 12, 100);
        AddLine(2, 10, 3, 50, 1.0, 48, 0.96, 200);
        AddLine(3, 10, 3, 50, 1.0, 48, 0.96, 200);
        InstallRequirementSheets(RequirementPrintSlots());
        target_ = {100, 1, 50, 1};
    }
    void TearDown() override {
        RequirementPrintSlots() = {};
        ReportTest::TearDown();
    }

    static void AddLine(int type, int card, int product, double kol, double kolv, double kolN,
                        double kolNv, double output) {
        db().Execute(QStringLiteral("insert into menutr_point1 (IDM1, id_type_eating, id_eating, "
                                    "id_card, id_product, kol, kolv, kolN, kolNv, output) values "
                                    "(50, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                     {type, card, product, kol, kolv, kolN, kolNv, output});
    }

    // Runs a slot and reads back the one file it saved.
    sheet::Workbook PrintSlotAndRead(const std::function<void()>& print) {
        const QStringList before = Files();
        print();
        QStringList added = Files();
        for (const QString& file : before) {
            added.removeOne(file);
        }
        sheet::Workbook book;
        EXPECT_EQ(added.size(), 1) << messages().join(u'|').toStdString();
        if (added.size() == 1) {
            lastFile_ = added.front();
            EXPECT_TRUE(book.open(programFolder() + QStringLiteral("/Документы/") + added.front()));
        }
        return book;
    }

    RequirementPrintTarget target_;
};

TEST_F(RequirementSheetsTest, MenuByFormListsEachTypeWithEatersItsMealsDishesAndProducts) {
    struct Case {
        bool brutto;
        const char* title;
        double portion, all;  // the nursery's buckwheat
    };
    for (const Case c : {Case{false, "Меню на 05.03.2024 (нетто)", 38, 0.456},
                         Case{true, "Меню на 05.03.2024 (брутто)", 40, 0.48}}) {
        const sheet::Workbook book = PrintSlotAndRead(
            [&] { RequirementPrintSlots().PrintMenuFormOpit(db(), nullptr, target_, c.brutto); });
        const sheet::Worksheet ws = book.ActiveSheet();
        EXPECT_EQ(Text(ws, 1, 1), QString::fromUtf8(c.title));
        const char* const texts[] = {
            "Ясли: 12 чел.", "Завтрак", "Каша гречневая, выход 150 г", "Гречка", "Омлет", "Яйцо",
            "Сад: 20 чел.",  "Завтрак", "Каша гречневая, выход 200 г", "Гречка"};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Text(ws, 6 + i, 1).left(QString::fromUtf8(texts[i]).size()),
                      QString::fromUtf8(texts[i]))
                << i;
        }
        EXPECT_EQ(Text(ws, 16, 1), QString());  // the staff had no eaters
        EXPECT_EQ(Text(ws, 9, 2), QStringLiteral("кг"));
        EXPECT_DOUBLE_EQ(Num(ws, 9, 3), c.portion);
        EXPECT_DOUBLE_EQ(Num(ws, 9, 4), c.all);
        EXPECT_EQ(ws.Cells(6, 1).MergeArea().rect(), (sheet::CellRect{6, 1, 6, 4}));
        EXPECT_TRUE(ws.Cells(6, 1).style().bold);
        EXPECT_EQ(Text(ws, 17, 1), QStringLiteral("Повар ________ Петров И."));
        EXPECT_EQ(Text(ws, 19, 1), QStringLiteral("Врач (диетсестра) ________ Смирнова В."));
    }
    EXPECT_EQ(lastFile_, QStringLiteral("Меню по форме 3-ОПит на 05.03.2024 (1).xlsx"));
}

TEST_F(RequirementSheetsTest, IssueRequirementAsksPerProductAndShowsWhatTheApprovedExpenseIssued) {
    const sheet::Workbook book = PrintSlotAndRead([&] {
        RequirementPrintSlots().PrintIssueRequirement(db(), nullptr, target_, true, false);
    });
    EXPECT_EQ(PrintoutFitFaults(book).join(u'\n'), QString());
    const sheet::Worksheet ws = book.ActiveSheet();
    EXPECT_EQ(Text(ws, 5, 11), QStringLiteral("0504204"));
    EXPECT_EQ(Text(ws, 8, 1), QStringLiteral("ТРЕБОВАНИЕ-НАКЛАДНАЯ от 05.03.2024"));
    EXPECT_EQ(Text(ws, 9, 1), QStringLiteral("Отправитель: склад «Основной»"));
    // The form's columns: the unit with its code, the corresponding accounts left to the
    // accountant.
    const auto row = [&](int r, int first, int last) {
        QStringList texts;
        for (int c = first; c <= last; ++c) {
            texts << Text(ws, r, c);
        }
        return texts;
    };
    EXPECT_EQ(row(12, 4, 11), QStringList({"Единица измерения", "Единица измерения", "Затребовано",
                                           "Отпущено", "Цена, руб.", "Сумма, руб.",
                                           "Корреспондирующие счета", "Корреспондирующие счета"}));
    EXPECT_EQ(row(13, 4, 5), QStringList({"наименование", "код по ОКЕИ"}));
    EXPECT_EQ(row(13, 10, 11), QStringList({"дебет", "кредит"}));
    EXPECT_EQ(row(14, 2, 11), QStringList({"Гречка", "103", "кг", "166", "2,480", "2,000", "50,00",
                                           "100,00", "", ""}));
    EXPECT_DOUBLE_EQ(Num(ws, 14, 6), 2.48);  // every type's lines, eaters or not
    EXPECT_EQ(row(15, 2, 7), QStringList({"Яйцо", "102", "шт", "796", "12,000", ""}));
    EXPECT_EQ(Text(ws, 16, 2), QStringLiteral("Итого"));
    EXPECT_DOUBLE_EQ(Num(ws, 16, 9), 100);
    EXPECT_EQ(ws.Cells(16, 11).style().border(sheet::CellEdge::Right), sheet::BorderLine::Medium);
    EXPECT_EQ(Text(ws, 18, 1), QStringLiteral("Затребовал ________ Петров И."));
    EXPECT_EQ(Text(ws, 20, 1), QStringLiteral("Разрешил ________ Директорова Н."));

    // A requirement never stored has issued nothing; a long store name still reads whole.
    target_.requirementId = 0;
    Run(
        {"update storages set name='Основной склад продуктов питания пищеблока детского сада "
         "на Садовой улице, корпус 2'"});
    const sheet::Workbook unsaved = PrintSlotAndRead([&] {
        RequirementPrintSlots().PrintIssueRequirement(db(), nullptr, target_, true, false);
    });
    EXPECT_EQ(PrintoutFitFaults(unsaved).join(u'\n'), QString());
    EXPECT_TRUE(unsaved.ActiveSheet().Cells(14, 7).value().isEmpty());
    EXPECT_TRUE(unsaved.ActiveSheet().Cells(16, 9).value().isEmpty());
}

}  // namespace

namespace {

// Buckwheat's 2 kg issued at 50,0625 cost 100,125 and milk's 5 kg at 80,125 cost 400,625: each
// prints rounded half to even, and the total adds them as printed.
TEST_F(RequirementSheetsTest, IssueRequirementTotalsItsSumsAsPrinted) {
    Run({"update storage set cost=50.0625 where id=1",
         "update storage set cost=80.125 where id=2"});
    AddLine(2, 11, 1, 10, 0.2, 10, 0.2, 100);
    const sheet::Workbook book = PrintSlotAndRead([&] {
        RequirementPrintSlots().PrintIssueRequirement(db(), nullptr, target_, true, false);
    });
    const sheet::Worksheet ws = book.ActiveSheet();
    const struct {
        int row;
        const char* name;
        double sum;
    } rows[] = {{14, "Гречка", 100.12}, {15, "Молоко", 400.62}, {17, "Итого", 500.74}};
    for (const auto& r : rows) {
        EXPECT_EQ(Text(ws, r.row, 2), QString::fromUtf8(r.name));
        EXPECT_DOUBLE_EQ(Num(ws, r.row, 9), r.sum) << r.name;
    }
}

}  // namespace
