#include <QDate>

#include "analysis/day_menu_expense_document.h"
#include "common/message_box.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_state.h"
#include "tests/requirement/published_copy.h"
#include "tests/analysis/day_menu_expense_fixture.h"

namespace {

class ExpenseRoadsTest : public DayMenuExpenseTest {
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

// The menu-requirement's expense, its quiet re-run when the lots' consumption is recalculated,
// and the day menu's expense take the same lines from the same lots. Крупа (kg, tenths): 0.6 kg
// for Ясли and 0.3 kg for Сад, from a gram lot of 400 g without a sale-by date, a lot sold by
// yesterday (passed over), 2 kg sold by tomorrow and 0.5 kg sold by in 5 days. Вода (whole
// grams, products listed by id, not by name): 35 g for Ясли from a kilogram lot without a
// sale-by date, counted in grams, not rounded up to a whole kilogram.
TEST_F(ExpenseRoadsTest, EveryRoadTakesTheSameLinesFromTheLots) {
    Run({"insert into eating (id, ename) values (1, 'Обед')", "update day_menu set filtr=1"});
    Product(1, QStringLiteral("Крупа"), 2);
    Product(2, QStringLiteral("Вода"), 1, 1);
    Dish(10, 1, 60, 10, 5);
    Dish(11, 2, 3.5, 10);
    Lot(1, 1, 2, 0.5, 5);
    Lot(2, 1, 1, 400);
    Lot(3, 1, 2, 2, 1);
    Lot(6, 1, 2, 5, -1);
    Lot(4, 2, 2, 1);
    Lot(5, 2, 1, 10, 1);
    const QStringList expected{"1/2: 400", "1/3: 0.2", "1/4: 0.035", "2/3: 0.3"};

    RequirementDayMenuId = 1;
    CurrentRecordId = 0;
    RequirementExpenseRunning = false;
    const WorkingCopyResult computed = ComputeAndPublish(db(), true);
    ASSERT_TRUE(computed.done()) << computed.failure.toStdString();
    RequirementExpense expense{.dayMenuId = 1, .workId = computed.workingCopyId};
    expense.confirmShortage = [](const std::vector<ShortProduct>&) { return true; };
    const RequirementExpenseOutcome requirement = RunRequirementExpense(db(), expense);
    ASSERT_EQ(requirement.result, RequirementExpenseOutcome::Result::Done)
        << requirement.failure.toStdString();
    EXPECT_EQ(Lines(requirement.documentId), expected);

    // Approved, its draft expense is taken again by the recalculation.
    Run({"update menutr set status=-1"});
    presenter().QueueAnswer(ui::Answer::Yes);
    presenter().QueueAnswer(ui::Answer::Yes);
    ASSERT_EQ(RecalcBatchConsumption(db(), {.fromDate = QDate::currentDate()}), RecalcResult::Done)
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Lines(requirement.documentId), expected);

    const DayMenuExpenseDocument dayMenu = WriteDayMenuExpense(db(), 1, 1, QDate::currentDate());
    ASSERT_TRUE(dayMenu.documentId) << dayMenu.failure.toStdString();
    EXPECT_EQ(Lines(*dayMenu.documentId), expected);
}

}  // namespace
