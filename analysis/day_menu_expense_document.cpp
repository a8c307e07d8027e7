#include "analysis/day_menu_expense_document.h"

#include <vector>

#include "calc/card_expansion.h"
#include "calc/document_sum.h"
#include "calc/expense_walk.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/rule_rounding.h"
#include "store/auto_expense.h"

namespace {

constexpr int kExpenseKind = 22;

// What each active type of eaters of menu type `menuTypeId` needs of the day menu, by id, in
// grams: each product line rounded by the product's rule in the product's unit before the
// lines are added up, as the list of needs shows them. A product whose unit has no factor is
// named in `failure`.
std::vector<CategoryNeeds> DayMenuNeeds(jet::Database& database, std::int32_t dayMenuId,
                                        std::int32_t menuTypeId, QString& failure) {
    std::vector<CategoryNeeds> categories;
    jet::Recordset types = database.OpenRecordset(
        QStringLiteral("SELECT id FROM type_eating WHERE status=-1 AND id_type_menu=? ORDER BY id"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !types.EOF_(); types.MoveNext()) {
        CategoryNeeds category;
        category.category = types.value(QStringLiteral("id")).toInt();
        DayMenuProductsSql(database, dayMenuId, category.category);
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT c.id, p.pname, e.koef, sum(") +
                RuleRoundingSql(QStringLiteral("c.kol1*c.quantity/e.koef"), 4,
                                QStringLiteral("p.rule_okr")) +
                QStringLiteral(") AS units FROM (cc AS c INNER JOIN products AS p ON p.id=c.id) "
                               "LEFT JOIN ed_izmer AS e ON e.id=p.id_ed_izmer GROUP BY c.id, "
                               "p.pname, e.koef"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const double factor = rows.value(QStringLiteral("koef")).toDouble();
            if (!(factor > 0)) {
                failure = QStringLiteral("у единицы измерения продукта «%1» не задан коэффициент.")
                              .arg(rows.value(QStringLiteral("pname")).toString());
                return {};
            }
            category.grams[rows.value(QStringLiteral("id")).toInt()] =
                rows.value(QStringLiteral("units")).toDouble() * factor;
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace

DayMenuExpenseDocument WriteDayMenuExpense(jet::Database& database, std::int32_t dayMenuId,
                                           std::int32_t menuTypeId, const QDate& date) {
    DayMenuExpenseDocument result;
    try {
        const std::vector<CategoryNeeds> needs =
            DayMenuNeeds(database, dayMenuId, menuTypeId, result.failure);
        if (!result.failure.isEmpty()) {
            return result;
        }
        ExpenseLots lots = CountExpenseLots(database, {date, 0, 0}, needs);
        if (!lots.failure.isEmpty()) {
            result.failure = lots.failure;
            return result;
        }
        jet::Transaction transaction(database);
        const std::optional<std::int32_t> document = WriteAutoExpenseHeader(database, date);
        if (!document) {
            result.failure = QStringLiteral("заголовок документа не записан.");
            return result;
        }
        WriteExpenseLines(database, lots.lots, needs, *document);
        WriteDocumentSum(database, kExpenseKind, *document);
        transaction.Commit();
        result.documentId = document;
    } catch (const jet::Error& error) {
        result.failure = error.description();
    }
    return result;
}

bool RunDayMenuExpenseOk(jet::Database& database, const DayMenuExpenseOk& ok) {
    if (ok.listRows == 0) {
        ui::MsgBox(QStringLiteral("Нет данных для расчета расхода продуктов!"), ui::Icon::Warning);
        return true;
    }
    if (ok.missingStock) {
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral("На складе нет наименований продуктов! Сначала добавьте продукты на "
                           "склад. Вы можете добавить продукты на склад без поставки либо "
                           "выполнить приход. \"Да\" - открыть склад, \"Нет\" - открыть приход, "
                           "\"Отмена\" - вернуться."),
            ui::Icon::Warning, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Yes || answer == ui::Answer::No) {
            ok.openWindow(answer == ui::Answer::Yes ? ref_mode::Stock : ref_mode::Receipts);
            return true;
        }
        return false;
    }
    const DayMenuExpenseDocument document =
        WriteDayMenuExpense(database, ok.dayMenuId, ok.menuTypeId, ok.date);
    if (!document.documentId) {
        ui::MsgBox(kExpenseNotCreatedPrefix + document.failure, ui::Icon::Warning);
        return false;
    }
    ok.showEditor(*document.documentId);
    return true;
}
