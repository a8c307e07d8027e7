#include <gtest/gtest.h>

#include "store/document_ok.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// Day menu 1 with two menu-requirements: 7 executed by expense 100 (approved), 8 by expense 101
// (a draft, and its nom_m names day menu 2). Day menu 2 has requirement 9 with expense 102.
// Receipt 101 shares its id with expense 101; write-off 5 and order 6 stand alone.
class DocumentOkTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into day_menu (id, ddate, status, nom) values (1, " + Day(-3) + ", -1, '1')",
             "insert into day_menu (id, ddate, status, nom) values (2, " + Day(-2) + ", -1, '5')",
             "insert into expence_docum (id, ddate, status) values (100, " + Day(-3) + ", -1)",
             "insert into expence_docum (id, ddate, status) values (101, " + Day(-3) + ", 0)",
             "insert into expence_docum (id, ddate, status) values (102, " + Day(-2) + ", -1)",
             "insert into menutr (idm, [date], status, id_ex) values (7, " + Day(-3) + ", -1, 100)",
             "insert into menutr (idm, [date], status, id_ex, nom_m) values (8, " + Day(-3) +
                 ", 0, 101, '5')",
             "insert into menutr (idm, [date], status, id_ex) values (9, " + Day(-2) + ", -1, 102)",
             "insert into menutm (idm, id_day_menu) values (7, 1)",
             "insert into menutm (idm, id_day_menu) values (8, 1)",
             "insert into menutm (idm, id_day_menu) values (9, 2)",
             "insert into receipt (id, rdate, status) values (101, " + Day(-4) + ", 0)",
             "insert into spisanie (id, wdate, status) values (5, " + Day(-5) + ", 0)",
             "insert into orders (id, odate, status) values (6, " + Day(-6) + ", 0)"});
    }

    // "id=status" of every row of a table, in key order.
    static QString Statuses(const QString& table, const QString& key = QStringLiteral("id")) {
        QStringList out;
        jet::Recordset rows = db().OpenRecordset("select * from " + table + " order by " + key);
        for (; !rows.EOF_(); rows.MoveNext()) {
            out << rows.value(key).toString() + "=" + rows.value("status").toString();
        }
        return out.join(' ');
    }
    static QDate DateOf(const QString& sql, const QString& field) {
        return Value(sql, field).toDate();
    }
};

TEST_F(DocumentOkTest, QuestionNamesTheKindAndItsVerb) {
    const struct {
        int kind;
        ui::Answer answer;
        QString text;
        std::optional<DocumentOkChoice> choice;
    } cases[] = {
        {22, ui::Answer::Yes,
         "Выполнить расход? \"Да\" - выполнить, \"Нет\" - сохранить как черновик, \"Отмена\" - "
         "вернуться.",
         DocumentOkChoice::Execute},
        {28, ui::Answer::No,
         "Утвердить заказ? \"Да\" - утвердить, \"Нет\" - сохранить как черновик, \"Отмена\" - "
         "вернуться.",
         DocumentOkChoice::Draft},
        {25, ui::Answer::Cancel,
         "Выполнить списание? \"Да\" - выполнить, \"Нет\" - сохранить как черновик, \"Отмена\" - "
         "вернуться.",
         std::nullopt},
    };
    for (const auto& c : cases) {
        ui::RecordingPresenter presenter;
        ui::ScopedPresenter scope(presenter);
        presenter.QueueAnswer(c.answer);
        EXPECT_EQ(AskDocumentOk(c.kind), c.choice) << c.kind;
        ASSERT_EQ(presenter.messages().size(), 1u);
        EXPECT_EQ(presenter.messages()[0].text, c.text);
        EXPECT_EQ(presenter.messages()[0].buttons, ui::Buttons::YesNoCancel);
    }
}

// Executing the second expense of a day menu makes it the only executed one of that day menu;
// the other day menu's requirement stays as it was.
TEST_F(DocumentOkTest, ExecutedExpenseTakesItsDayMenuAlongAndDraftsTheOtherRequirement) {
    const QDate date = QDate::currentDate().addDays(-1);
    EXPECT_EQ(WriteDocumentOk(db(), 22, 101, DocumentOkChoice::Execute, date), 1);
    EXPECT_EQ(Statuses("expence_docum"), "100=0 101=-1 102=-1");
    EXPECT_EQ(Statuses("menutr", "idm"), "7=0 8=-1 9=-1");
    EXPECT_EQ(Statuses("day_menu"), "1=-1 2=-1");
    EXPECT_EQ(DateOf("select * from expence_docum where id=101", "ddate"), date);
    // The requirement's and the day menu's dates are not the expense's business.
    EXPECT_EQ(DateOf("select * from menutr where idm=8", "date"), QDate::currentDate().addDays(-3));

    // Drafted again: its requirement and day menu follow through the link, never through the
    // requirement's nom_m (which names day menu 2); the other expense stays a draft.
    ASSERT_TRUE(WriteDocumentOk(db(), 22, 101, DocumentOkChoice::Draft, date.addDays(-5)));
    EXPECT_EQ(Statuses("expence_docum"), "100=0 101=0 102=-1");
    EXPECT_EQ(Statuses("menutr", "idm"), "7=0 8=0 9=-1");
    EXPECT_EQ(Statuses("day_menu"), "1=0 2=-1");
    EXPECT_EQ(DateOf("select * from expence_docum where id=101", "ddate"), date);
}

// Receipts, write-offs and orders change only their own status, also when a requirement's
// expense has the same id as the receipt.
TEST_F(DocumentOkTest, OtherKindsChangeOnlyTheirHeader) {
    const QString before = Statuses("menutr", "idm") + Statuses("expence_docum");
    EXPECT_EQ(WriteDocumentOk(db(), 24, 101, DocumentOkChoice::Execute, QDate(2020, 1, 1)), 0);
    EXPECT_EQ(WriteDocumentOk(db(), 25, 5, DocumentOkChoice::Execute, QDate(2020, 1, 1)), 0);
    EXPECT_EQ(WriteDocumentOk(db(), 28, 6, DocumentOkChoice::Execute, QDate(2020, 1, 1)), 0);
    EXPECT_EQ(Statuses("receipt") + Statuses("spisanie") + Statuses("orders"), "101=-15=-16=-1");
    EXPECT_EQ(Statuses("menutr", "idm") + Statuses("expence_docum"), before);
    EXPECT_EQ(DateOf("select * from receipt where id=101", "rdate"),
              QDate::currentDate().addDays(-4));

    ASSERT_TRUE(WriteDocumentOk(db(), 28, 6, DocumentOkChoice::Draft, {}));
    EXPECT_EQ(Statuses("orders"), "6=0");
    // A document that is gone, not stored, or not of these kinds is not written.
    EXPECT_FALSE(WriteDocumentOk(db(), 25, 77, DocumentOkChoice::Execute, {}));
    EXPECT_FALSE(WriteDocumentOk(db(), 22, 0, DocumentOkChoice::Execute, {}));
    EXPECT_FALSE(WriteDocumentOk(db(), 11, 1, DocumentOkChoice::Execute, {}));
    EXPECT_EQ(Statuses("day_menu"), "1=-1 2=-1");
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(DocumentOkTest, AFailingCascadeWritesNothing) {
    InstallRefusal(
        "create trigger refuse before update on menutr begin select raise(abort, "
        "'locked'); end");
    EXPECT_FALSE(WriteDocumentOk(db(), 22, 101, DocumentOkChoice::Execute, QDate(2020, 1, 1)));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(
        messages()[0].startsWith("Возникла ошибка при сохранении данных. Проверьте, "
                                 "изменились ли данные в документе. Ошибка: "))
        << messages()[0].toStdString();
    EXPECT_EQ(Statuses("expence_docum"), "100=-1 101=0 102=-1");
    EXPECT_EQ(Statuses("day_menu"), "1=-1 2=-1");
    EXPECT_EQ(DateOf("select * from expence_docum where id=101", "ddate"),
              QDate::currentDate().addDays(-3));
}

// The recalculation starts from the stored date, with the flag of a running requirement
// expense as each choice leaves it.
TEST_F(DocumentOkTest, RecalculationFromTheStoredDate) {
    struct Call {
        QDate from;
        bool running;
    };
    std::vector<Call> calls;
    bool running = true;
    const LotRecalculation recalc = [&](jet::Database&, const QDate& from) {
        calls.push_back({from, running});
        return true;
    };
    const QDate today = QDate::currentDate();

    EXPECT_TRUE(RecalcAfterDocumentOk(db(), 22, 101, DocumentOkChoice::Execute, running, recalc));
    EXPECT_FALSE(running);
    running = true;
    EXPECT_TRUE(RecalcAfterDocumentOk(db(), 24, 101, DocumentOkChoice::Execute, running, recalc));
    EXPECT_FALSE(running);
    running = true;
    EXPECT_TRUE(RecalcAfterDocumentOk(db(), 25, 5, DocumentOkChoice::Draft, running, recalc));
    EXPECT_TRUE(running);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].from, today.addDays(-3));
    EXPECT_TRUE(calls[0].running);  // an expense keeps the requirement window's flag
    EXPECT_EQ(calls[1].from, today.addDays(-4));
    EXPECT_FALSE(calls[1].running);
    EXPECT_EQ(calls[2].from, today.addDays(-5));
    EXPECT_TRUE(calls[2].running);

    // No recalculation for an order, a document without a date, or without the routine.
    Run({"insert into receipt (id, status) values (102, 0)"});
    EXPECT_FALSE(RecalcAfterDocumentOk(db(), 28, 6, DocumentOkChoice::Execute, running, recalc));
    EXPECT_FALSE(RecalcAfterDocumentOk(db(), 24, 102, DocumentOkChoice::Draft, running, recalc));
    EXPECT_EQ(calls.size(), 3u);
    running = true;
    EXPECT_FALSE(RecalcAfterDocumentOk(db(), 24, 101, DocumentOkChoice::Execute, running, {}));
    EXPECT_FALSE(running);
}

}  // namespace
