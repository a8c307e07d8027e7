#include "analysis/day_menu_expense_document.h"

#include <sqlite3.h>

#include "common/message_box.h"
#include "tests/analysis/day_menu_expense_fixture.h"

namespace {

class DayMenuExpenseDocumentTest : public DayMenuExpenseTest {
protected:
    // The document's lines in order: "type/lot: quantity".
    static QStringList Lines(std::int32_t document) {
        QStringList lines;
        jet::Recordset rows = db().OpenRecordset(
            QStringLiteral("select * from expense where id_expence_docum=? order by id"),
            {jet::Value(document)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            lines << QStringLiteral("%1/%2: %3")
                         .arg(rows.value(QStringLiteral("id_type_eating")).toInt())
                         .arg(rows.value(QStringLiteral("id_storage")).toInt())
                         .arg(rows.value(QStringLiteral("quantity")).toDouble());
        }
        return lines;
    }
};

TEST_F(DayMenuExpenseDocumentTest, TypesTakeInTurnFromLotsBySaleByDate) {
    // Крупа (kg): 0.6 kg for type 1 and 0.3 kg for type 2. Its lots: 0.5 kg sold by in 5 days,
    // 400 g (a gram lot) without a sale-by date, 2 kg sold by tomorrow. Вода (g): 7 g for type
    // 1 from lots of 5 and 10 g.
    Product(1, QStringLiteral("Крупа"), 2);
    Product(2, QStringLiteral("Вода"), 1);
    Dish(10, 1, 60, 10, 5);
    Dish(11, 2, 7, 1);
    Lot(1, 1, 2, 0.5, 5);
    Lot(2, 1, 1, 400);
    Lot(3, 1, 2, 2, 1);
    Lot(4, 2, 1, 5, 1);
    Lot(5, 2, 1, 10, 2);
    const DayMenuExpenseDocument written = WriteDayMenuExpense(db(), 1, 1, QDate::currentDate());
    ASSERT_TRUE(written.documentId) << written.failure.toStdString();
    EXPECT_EQ(Lines(*written.documentId),
              (QStringList{"1/2: 400", "1/3: 0.2", "1/4: 5", "1/5: 2", "2/3: 0.3"}));
    EXPECT_EQ(Number("select sum from expence_docum where id=" +
                         QString::number(*written.documentId),
                     "sum"),
              10 * (2 + 5 + 400 + 0.5));
    // One draft: its lines lower no balance until the user executes it.
    EXPECT_EQ(Count("select * from expence_docum"), 1);
    EXPECT_EQ(Count("select * from expence_docum where status=-1"), 0);
}

TEST_F(DayMenuExpenseDocumentTest, AFailureLeavesNothing) {
    Product(1, QStringLiteral("Крупа"), 2);
    Dish(10, 1, 60, 10);
    Lot(1, 1, 2, 5);
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create trigger refuse before insert on expense begin select "
                           "raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const DayMenuExpenseDocument written = WriteDayMenuExpense(db(), 1, 1, QDate::currentDate());
    EXPECT_FALSE(written.documentId);
    EXPECT_FALSE(written.failure.isEmpty());
    EXPECT_EQ(Count("select * from expence_docum"), 0);
    EXPECT_EQ(Count("select * from expense"), 0);
}

TEST_F(DayMenuExpenseDocumentTest, OkTellsWhatStopsItAndShowsTheDocument) {
    Product(1, QStringLiteral("Крупа"), 2);
    Dish(10, 1, 60, 10);
    Lot(1, 1, 2, 5);
    ui::RecordingPresenter presenter(ui::Answer::Cancel);
    const ui::ScopedPresenter scoped(presenter);
    int opened = 0;
    std::int32_t shown = 0;
    DayMenuExpenseOk ok;
    ok.dayMenuId = 1;
    ok.menuTypeId = 1;
    ok.date = QDate::currentDate();
    ok.openWindow = [&](int mode) { opened = mode; };
    ok.showEditor = [&](std::int32_t id) { shown = id; };

    EXPECT_TRUE(RunDayMenuExpenseOk(db(), ok));  // an empty list
    ok.listRows = 1;
    ok.missingStock = true;
    EXPECT_FALSE(RunDayMenuExpenseOk(db(), ok));  // Cancel stays
    presenter.QueueAnswer(ui::Answer::No);
    EXPECT_TRUE(RunDayMenuExpenseOk(db(), ok));
    EXPECT_EQ(opened, 24);
    ASSERT_EQ(presenter.texts().size(), 3);
    EXPECT_EQ(presenter.texts()[0], QStringLiteral("Нет данных для расчета расхода продуктов!"));
    EXPECT_EQ(Count("select * from expense"), 0);

    ok.missingStock = false;
    EXPECT_TRUE(RunDayMenuExpenseOk(db(), ok));
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Lines(shown), QStringList{"1/1: 0.6"});
}

}  // namespace
