/*
 * Checks that windows opened over one seeded database show figures free of binary residue, and
 * that sums name the products they have no price for. The fixture enters recipes and prices, seeds
 * linked documents, shifts their figures to awkward fractions and adds documents whose lines do
 * not add up exactly in binary. Where decimals are checked, the texts of a window's widgets are
 * gathered and searched by a regular expression for overlong figures; money totals have tighter
 * patterns of their own. The list mode and the chosen requirement travel through global variables,
 * which are set before the window or loader that uses them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <memory>

#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/shared_state.h"
#include "platform/flexgrid/flex_grid_view.h"
#include "reference/frm_sprav.h"
#include "requirement/frm_hpos.h"
#include "requirement/requirement_cost.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_state.h"
#include "requirement/sample_documents.h"
#include "requirement_printouts/print_form_data.h"
#include "tests/requirement/published_copy.h"
#include "store/document_rows.h"
#include "store/frm_pfsch.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Takes the main window's place while a test runs: status and progress calls end here without
// effect, so the tests need no real main window.
class QuietPort : public MainWindowPort {
public:
    void SetStatusText(const QString&) override {}
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
};

// The linked documents of one day (day menu, requirement, order, receipt, expense, write-off)
// whose prices and quantities add up with binary residue: 0,1 + 0,2 style prices, a unit of 0,3
// kg and quantities of three decimals. The day menu is priced by the last receipts.
class FiguresShownTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        // Order matters here: the second type_eating row is inserted before shname is copied from
        // ename across the table, and storages is emptied before its insert, so that id 1 is the
        // only store. The residue documents name that store in IDSS.
        Run({"insert into ed_izmer (id, ename, koef) values (9, 'уп', 300)",
             "update products set plpris=0.1, rule_okr=4 where id=1",
             "update products set plpris=70.3, rule_okr=4 where id=2",
             "update products set plpris=0.7, id_ed_izmer=9, rule_okr=3 where id=3",
             "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(4, 'Сахар', 1, 60.1, 4)",
             "insert into products (id, pname, id_ed_izmer, plpris, rule_okr) values "
             "(6, 'Ягоды', 9, 200.3, 3)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values "
             "(2, 'Сад', 'Сад', -1, 1)",
             "update type_eating set shname=ename, pes=0",
             "insert into type_meal (id, tname) values (3, 'Супы')",
             "insert into type_meal (id, tname) values (4, 'Напитки')",
             "insert into type_meal (id, tname) values (6, 'Каши')",
             "insert into card_recipes (id, cname, id_type_meal) values (30, 'Суп гороховый', 3)",
             "insert into card_recipes (id, cname, id_type_meal) values (31, 'Чай с сахаром', 4)",
             "insert into card_recipes (id, cname, id_type_meal) values (34, 'Каша с соусом', 6)",
             "insert into card_recipes (id, cname, id_type_meal) values (36, 'Компот из ягод', 4)",
             "delete from storages", "insert into storages (IDSS, name) values (1, 'Склад')", "update inf set VestSkl=-1"});
        AddLine(30, 1, 0, 60.1, 50.3);
        AddLine(31, 4, 0, 10.7, 10.7);
        AddLine(34, 11, -1, 50.3, 50.3);
        AddLine(36, 6, 0, 20.1, 20.1);
        // Each of the four cards gets an output for both eating types, 130 for type 1 and 170 for
        // type 2, so eight rows.
        for (const int card : {30, 31, 34, 36}) {
            for (const int type : {1, 2}) {
                db().Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, "
                                            "output1) values (?,?,?)"),
                             {card, type, type == 1 ? 130 : 170});
            }
        }
        // The updates below rewrite seeded rows, so they have to follow the seeding. If it fails,
        // the assertion returns from SetUp and nothing after it is applied.
        ASSERT_TRUE(SeedSampleDocuments(db()));
        Run({"update quantity_eating set quantity=13 where id_type_eating=1",
             "update quantity_eating set quantity=17 where id_type_eating=2",
             "update storage set cost=cost+0.2"});
        // Added after the cost update, so that these lots keep the prices 1 and 2. Raised by 0.2
        // they would cost 1.2 and 2.2, and a tenth of each would give 0,12 + 0,22 in place of 0,1
        // + 0,2.
        AddResidueDocuments();
        // The money patterns in the tests accept one or two decimals because of this setting; the
        // two have to change together.
        StoreRoundingDigits(2);
        SetMainWindowPort(&port_);
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        SetMainWindowPort(nullptr);
        CalcTest::TearDown();
    }

    // The query has to return its key under the name k, as in "select id as k".
    static std::int32_t Key(const QString& sql) { return Number(sql, "k"); }

    // A receipt of two lots of 0,3 at 1 and 2, a tenth of each spent, written off and ordered:
    // each document's lines add up to 0,1 + 0,2 or 0,3 + 0,6, and each lot keeps 0,3 - 0,1 - 0,1.
    static void AddResidueDocuments() {
        // Each header is inserted before the lines that refer to it. Expense and write-off lines
        // name only a lot, with prices 1 and 2 standing in storage, while order lines carry their
        // own cost. In doubles 0.1 + 0.2 gives 0.30000000000000004, 0.3 + 0.6 gives
        // 0.8999999999999999 and 0.3 - 0.1 - 0.1 gives 0.09999999999999998, so a figure printed
        // unrounded would have far more than three decimals.
        Run({"insert into receipt (id, [№docum], rdate, status) values (50, '2', " + Day(0) +
                 ", -1)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization, rddate) values (50, 1, 0.3, 1, 1, 50, 0, 1, " +
                 Day(5) + ", " + Day(0) + ")",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization, rddate) values (51, 4, 0.3, 2, 1, 50, 0, 1, " +
                 Day(5) + ", " + Day(0) + ")",
             "insert into expence_docum (id, [№docum], ddate, status) values (50, '2', " + Day(0) +
                 ", -1)",
             "insert into expense (id_storage, quantity, id_expence_docum, id_type_eating) values "
             "(50, 0.1, 50, 1)",
             "insert into expense (id_storage, quantity, id_expence_docum, id_type_eating) values "
             "(51, 0.1, 50, 1)",
             "insert into spisanie (id, [№docum], wdate, status) values (50, '2', " + Day(0) +
                 ", -1)",
             "insert into spisanie_point (id_spisanie, id_storage, quantity) values (50, 50, 0.1)",
             "insert into spisanie_point (id_spisanie, id_storage, quantity) values (50, 51, 0.1)",
             "insert into orders (id, [№docum], odate, status, status1) values (50, '2', " +
                 Day(0) + ", -1, -1)",
             "insert into order_point (id_product, id_orders, id_ed_izmer, cost, IDSS, quantity) "
             "values (1, 50, 1, 1, 1, 0.1)",
             "insert into order_point (id_product, id_orders, id_ed_izmer, cost, IDSS, quantity) "
             "values (4, 50, 1, 2, 1, 0.1)"});
    }

    // Every text the window shows: labels, boxes, list cells and grid cells of shown columns.
    static QStringList ShownTexts(const QWidget& window) {
        QStringList texts;
        // findChildren searches the whole widget tree and does not ask whether a child is visible,
        // so texts of hidden labels and boxes are gathered too.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
            texts << box->text();
        }
        for (const QTreeWidget* list : window.findChildren<QTreeWidget*>()) {
            // The iterator also visits nested items, not just the top level. It takes a non-const
            // widget, hence the cast; the items are only read.
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(list)); *it; ++it) {
                for (int column = 0; column < list->columnCount(); ++column) {
                    texts << (*it)->text(column);
                }
            }
        }
        for (const auto* view : window.findChildren<flexgrid::FlexGridView*>()) {
            const flexgrid::FlexGrid& grid = view->Grid();
            for (int row = 0; row < grid.Rows(); ++row) {
                for (int col = 0; col < grid.Cols(); ++col) {
                    // A column of width 0 is hidden, and may hold raw values that the user does
                    // not see.
                    if (grid.ColWidth(col) != 0) {
                        texts << grid.Text(row, col);
                    }
                }
            }
        }
        return texts;
    }

    // The figures of `texts` with more decimals than `decimals`.
    static QStringList Overlong(const QStringList& texts, int decimals) {
        // Captures the digits after a separator, so "12,345" counts as three decimals and
        // "0.30000000000000004" as seventeen. Matches do not overlap: in a date such as
        // "05.03.2024" the first match takes "5.03", and ".2024" is left without a digit before
        // it, so the date counts as two decimals.
        const QRegularExpression figure(QStringLiteral("\\d[.,](\\d+)"));
        QStringList found;
        for (const QString& text : texts) {
            for (auto match = figure.globalMatch(text); match.hasNext();) {
                if (match.next().capturedLength(1) > decimals) {
                    found << text;
                    // One overlong figure is enough, so a text is listed once however many it
                    // holds.
                    break;
                }
            }
        }
        return found;
    }

    static QString MoneyLabel(const frmPFSch& window) { return window.TotalLabelControl()->text(); }

    QuietPort port_;
};

// Money shows at most the rounding setting's decimals, quantities at most their rule's three.
TEST_F(FiguresShownTest, EveryDocumentWindowShowsItsFiguresRounded) {
    const struct {
        const char* name;
        int kind;
        QString headers;
    } documents[] = {
        {"day menu", 11, "select id from day_menu"},
        {"receipt", 24, "select id from receipt"},
        {"expense", 22, "select id from expence_docum"},
        {"write-off", 25, "select id from spisanie"},
        {"order", 28, "select id from orders"},
    };
    // The space after the number is what makes the limit work: "Итого: 0,3 " followed by more text
    // matches, but in "Итого: 0,30000000000000004 " a third decimal stands where the space is
    // required. Without it, the pattern would accept the first two decimals and ignore the rest.
    const QRegularExpression money(QStringLiteral("^Итого[^:]*: -?\\d+(,\\d{1,2})? "));
    for (const auto& document : documents) {
        for (jet::Recordset headers = db().OpenRecordset(document.headers); !headers.EOF_();
             headers.MoveNext()) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(QString::fromUtf8(document.name), headers.value(0).toString())
                             .toStdString());
            StoreDocumentRequest request;
            request.kind = document.kind;
            request.documentId = headers.value(0).toInt();
            frmPFSch window(db(), request);
            window.show();
            // Id 50 is the number given to the residue documents. An empty list would pass the
            // decimals check without testing anything, so these have to show rows.
            if (request.documentId == 50) {
                EXPECT_GT(window.RowsList()->topLevelItemCount(), 0);
            }
            EXPECT_TRUE(money.match(MoneyLabel(window)).hasMatch())
                << MoneyLabel(window).toStdString();
            // Three decimals are allowed here because quantities and money are mixed in the
            // gathered texts; the label check above holds the total to two.
            EXPECT_EQ(Overlong(ShownTexts(window), 3), QStringList());
        }
    }
}

TEST_F(FiguresShownTest, TheRequirementWindowShowsItsSumAsMoney) {
    RegisterRequirementWindow();
    // LoadAndPublish is handed only the database, so the day menu and the requirement are chosen
    // through these two globals, set before the call.
    RequirementDayMenuId = Key("select id as k from day_menu");
    CurrentRecordId = Key("select idm as k from menutr");
    ASSERT_TRUE(LoadAndPublish(db()).done());
    frmHPos window;
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1200, 700);
    window.show();
    // Anchored at both ends, since this box holds the bare number with no caption or unit: "12,5"
    // passes, "12,345" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(,\\d{1,2})?$"))
                    .match(window.SummText()->text())
                    .hasMatch())
        << window.SummText()->text().toStdString();
    EXPECT_EQ(Overlong(ShownTexts(window), 3), QStringList());
}

// A product whose lots carry no price leaves every last-receipt sum of the day: each sum that
// leaves it out names it, and the windows show the name beside the sum.
TEST_F(FiguresShownTest, SumsNameTheProductsTheyCannotPrice) {
    const std::int32_t dayMenu = Key("select id as k from day_menu");
    const std::int32_t requirement = Key("select idm as k from menutr");
    RequirementDayMenuId = dayMenu;
    CurrentRecordId = requirement;
    ASSERT_TRUE(LoadAndPublish(db()).done());
    // The same day costed along three separate paths, kept together so that results from before
    // and after a price change can be compared. The members are filled by position in the lambda
    // below, so their order matters.
    struct Sums {
        DocumentRows dayMenu;
        RequirementCost requirement;
        CategoryCosts printed;
    };
    // Calculates afresh on each call, so it has to be called again after each change to storage.
    // The requirement sum is taken for WorkingCopyId, the printed costs for the stored
    // requirement's own id.
    const auto sums = [&] {
        RowsRequest request;
        request.documentId = dayMenu;
        request.basis = CostBasis::LastReceipt;
        request.costDate = QDate::currentDate();
        return Sums{ListDocumentRows(db(), DocumentLayout(11, {}), request, StoredRoundingDigits()),
                    CalcRequirementSum(db(), dayMenu, WorkingCopyId, 0),
                    ReadCategoryCosts(db(), ReadEaterCategories(db(), dayMenu, true),
                                      QDate::currentDate(), dayMenu, requirement, 0, 2)};
    };
    // The starting point: with every product priced no name is listed, and these totals are the
    // ones the later gap must fall below.
    const Sums priced = sums();
    EXPECT_EQ(priced.dayMenu.unpriced, QStringList());
    EXPECT_EQ(priced.requirement.unpriced, QStringList());
    EXPECT_EQ(priced.printed.unpriced, QStringList());

    // Today's lines of sugar without a price, an opening lot of yesterday with one: a line
    // without a price is no price, and yesterday's stands.
    Run({"update storage set cost=null where id_product=4",
         "insert into storage (id, id_product, quantity, cost, id_ed_izmer, status, IDSS, "
         "rddate) values (60, 4, 1, 60.1, 1, -1, 1, " +
             Day(-1) + ")"});
    const Sums earlier = sums();
    EXPECT_EQ(earlier.dayMenu.unpriced, QStringList());
    EXPECT_EQ(earlier.requirement.unpriced, QStringList());
    EXPECT_EQ(earlier.printed.unpriced, QStringList());
    // Shows that the empty lists above come from a day that was really costed.
    EXPECT_GT(earlier.dayMenu.total, 0);

    // The same update as before, but now it also reaches lot 60, which was inserted after the
    // first one ran and so kept its 60.1. No lot of sugar has a price any more.
    Run({"update storage set cost=null where id_product=4"});
    const Sums gap = sums();
    const QStringList sugar{QStringLiteral("Сахар")};
    EXPECT_EQ(gap.dayMenu.unpriced, sugar);
    EXPECT_EQ(gap.requirement.unpriced, sugar);
    EXPECT_EQ(gap.printed.unpriced, sugar);
    EXPECT_LT(gap.dayMenu.total, priced.dayMenu.total);
    // A missing value counts as 0, so if neither sum had a value the comparison would be 0 < 0 and
    // fail.
    EXPECT_LT(gap.requirement.value.value_or(0), priced.requirement.value.value_or(0));
    EXPECT_EQ(gap.requirement.basis, QStringLiteral("По последней поставке, все склады"));

    StoreDocumentRequest request;
    request.kind = 11;
    request.documentId = dayMenu;
    frmPFSch dayMenuWindow(db(), request);
    dayMenuWindow.show();
    // isVisible is true only for a child of a shown window, so show() has to come first.
    EXPECT_TRUE(dayMenuWindow.UnpricedNoteControl()->isVisible());
    EXPECT_TRUE(dayMenuWindow.UnpricedNoteControl()->text().contains(sugar.front()));

    RegisterRequirementWindow();
    frmHPos window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    EXPECT_TRUE(window.SummText()->toolTip().contains(sugar.front()))
        << window.SummText()->toolTip().toStdString();
    EXPECT_TRUE(window.SummText()->toolTip().contains(QStringLiteral("По последней поставке")));
}

// The journals and the list of lots, each row's lines opened as well.
TEST_F(FiguresShownTest, JournalsAndTheLotListShowTheirFiguresRounded) {
    for (const int mode : {11, 19, 22, 24, 25, 26, 28, 44}) {
        SCOPED_TRACE(mode);
        // frmSprav takes no mode argument; the list it shows is picked through RefKind, so that is
        // set before the window is built.
        RefKind = mode;
        frmSprav window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        QTreeWidget* master = window.MasterList();
        QStringList texts = ShownTexts(window);
        for (int row = 0; row < master->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = master->topLevelItem(row);
            frmSprav::SelectOnly(master, item);
            // Selecting an item in code does not emit itemClicked, so the signal is emitted by
            // hand to run what a user's click would.
            emit master->itemClicked(item, 1);
            // Gathered after every click, because the lines shown change with the selected row.
            // Texts of the master list repeat, which does no harm when the result must be empty.
            texts << ShownTexts(window);
        }
        EXPECT_EQ(Overlong(texts, 3), QStringList());
    }
}

}  // namespace
