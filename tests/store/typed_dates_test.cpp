/*
 * Types impossible dates into the date boxes of three windows (a receipt, an expense and a new
 * lot) and checks that OK refuses them. The fixture fills a small database, then the test opens a
 * fresh window for each pairing of window and date, finds the box by its field name, types the
 * digits and clicks OK. What it compares afterwards is the last message, the box's text, the
 * window's visibility and a listing of the tables taken before the typing.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "common/date_box.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "recordcard/record_card.h"
#include "recordcard/record_card_dialog.h"
#include "store/frm_pfsch.h"
#include "tests/store/day_menu_fixture.h"
#include "tests/support/key_click.h"

namespace {

// A receipt of one lot and an expense, both of day 0.
class TypedDatesTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        // The lot in storage points at product 1 and receipt 1, so both are inserted before it.
        // The receipt and the expense can share id 1 because they are in separate tables.
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
             "insert into products (id, pname, id_ed_izmer, time_storage, time_period) "
             "values (1, 'Сыр', 1, 3, 2)",
             "insert into receipt (id, rdate, status, [№docum]) values (1, " + Day(0) +
                 ", -1, '4')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (1, 1, 2.5, 10, 1, 1, 0, 1)",
             "insert into expence_docum (id, ddate, status, [№docum]) values (1, " + Day(0) +
                 ", 0, '2')"});
        // This global outlives a single test, so a value left by an earlier one is cleared here.
        DialogConfirmed = 0;
    }

    static StoreDocumentRequest Request(int kind, std::int32_t id) {
        StoreDocumentRequest request;
        request.kind = kind;
        request.documentId = id;
        return request;
    }

    // The rows of the tables a window writes, to see that nothing was.
    QString Rows() {
        // Two columns per row are enough to show an added or removed row or a changed date; a
        // changed quantity or cost of a lot would not show.
        QString rows;
        for (const char* sql :
             {"select id, rdate from receipt", "select id, ddate from expence_docum",
              "select id, id_product from storage"}) {
            jet::Recordset rs =
                db().OpenRecordset(QString::fromLatin1(sql), jet::RecordsetType::Snapshot);
            for (; !rs.EOF_(); rs.MoveNext()) {
                rows += rs.value(0).toString() + ' ' + rs.value(1).toString() + ';';
            }
        }
        return rows;
    }
};

// In every kind of window a date no calendar has, typed into a date box, stays as typed, is
// refused by the field's name when the window's OK would save it, and nothing is written.
TEST_F(TypedDatesTest, AnImpossibleDateIsRefusedByEveryWindowsSave) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        const char* field;
    };
    const Case cases[] = {
        {"receipt", [] { return std::make_unique<frmPFSch>(db(), Request(24, 1)); }, "Дата"},
        {"expense", [] { return std::make_unique<frmPFSch>(db(), Request(22, 1)); }, "Дата"},
        {"new lot",
         [] {
             // The card's constructor is given only the database, so these globals are set before
             // it is made.
             RefKind = 19;
             CurrentRecordId = 0;
             CopyRowFlag = false;
             CardContext.newLotDate = QDate(2026, 1, 1);
             return std::make_unique<frmSD1>(db());
         },
         "Дата выработки"},
    };
    // Day, month and year without the dots: 2027 is not a leap year, April has 30 days, and no
    // month has a day 0.
    const char* const impossible[] = {"29022027", "31042026", "00012026"};
    for (const Case& c : cases) {
        for (const char* keys : impossible) {
            SCOPED_TRACE(std::string(c.name) + " " + keys);
            std::unique_ptr<QWidget> window = c.open();
            window->show();
            QApplication::setActiveWindow(window.get());
            QApplication::processEvents();
            DateBox* box = nullptr;
            for (DateBox* candidate : window->findChildren<DateBox*>()) {
                if (candidate->fieldName() == QString::fromUtf8(c.field)) {
                    box = candidate;
                }
            }
            ASSERT_NE(box, nullptr);
            const QString before = Rows();
            box->setFocus(Qt::OtherFocusReason);
            // Typing starts in the day section, so that the eight digits run on from day to month
            // to year.
            box->setSelectedSection(QDateTimeEdit::DaySection);
            TypeKeys(box, QString::fromLatin1(keys));
            const QString typed = box->findChild<QLineEdit*>()->text();
            // Guards the test itself: had the box corrected the digits to a real date, the save
            // would have nothing to refuse.
            ASSERT_FALSE(QDate::fromString(typed, "dd.MM.yyyy").isValid()) << typed.toStdString();

            QPushButton* ok = nullptr;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == "OK" || button->objectName() == "Ok") {
                    ok = button;
                }
            }
            ASSERT_NE(ok, nullptr);
            ok->click();
            QApplication::processEvents();
            EXPECT_EQ(messages().last(), ImpossibleDateMessage(QString::fromUtf8(c.field), typed));
            EXPECT_EQ(box->findChild<QLineEdit*>()->text(), typed);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(Rows(), before);
        }
    }
}

}  // namespace
