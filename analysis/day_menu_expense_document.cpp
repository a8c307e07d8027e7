#include "analysis/day_menu_expense_document.h"

#include <algorithm>
#include <map>
#include <vector>

#include "analysis/expense_walk.h"
#include "calc/card_expansion.h"
#include "calc/document_sum.h"
#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/rule_rounding.h"
#include "store/auto_expense.h"

namespace {

constexpr int kExpenseKind = 22;

struct ProductLots {
    QString name;
    std::vector<ExpenseBatch> batches;
};

// The lots counted on `date`, per product, in the order they are used; products in the order
// of their names.
std::vector<std::pair<std::int32_t, ProductLots>> CountedLots(jet::Database& database,
                                                              const QDate& date) {
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Rash");
    chain.date = date;
    chain.Build(database);
    std::vector<std::pair<std::int32_t, ProductLots>> products;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT b.id, b.ostatok, s.id_product, p.pname, e.koef FROM (((") +
            chain.balanceName() +
            QStringLiteral(" AS b INNER JOIN storage AS s ON s.id=b.id) INNER JOIN products AS p "
                           "ON p.id=s.id_product) LEFT JOIN ed_izmer AS e ON "
                           "e.id=s.id_ed_izmer) LEFT JOIN receipt ON receipt.id=s.id_receipt "
                           "ORDER BY p.pname, s.id_product, s.date_realization, ") +
            kLotDateSql + QStringLiteral(", s.id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const std::int32_t productId = rows.value(QStringLiteral("id_product")).toInt();
        if (products.empty() || products.back().first != productId) {
            products.push_back({productId, {rows.value(QStringLiteral("pname")).toString(), {}}});
        }
        const jet::Value factor = rows.value(QStringLiteral("koef"));
        products.back().second.batches.push_back(
            {rows.value(QStringLiteral("id")).toInt(), factor.isNull() ? 0 : factor.toDouble(),
             rows.value(QStringLiteral("ostatok")).toDouble()});
    }
    return products;
}

// The need of `productId` in cc (one type of eaters' product lines) in a unit of `factor`
// grams, each line rounded by the product's rule before the lines are added up.
double NeedIn(jet::Database& database, std::int32_t productId, double factor) {
    const QString line = QStringLiteral("c.kol1*c.quantity/") + SqlNumber(factor);
    jet::Recordset need = database.OpenRecordset(
        QStringLiteral("SELECT sum(") + RuleRoundingSql(line, 4, QStringLiteral("p.rule_okr")) +
            QStringLiteral(") AS kol FROM cc AS c, products AS p WHERE p.id=c.id AND c.id=?"),
        {jet::Value(productId)}, jet::RecordsetType::Snapshot);
    return need.EOF_() ? 0 : need.value(QStringLiteral("kol")).toDouble();
}

std::vector<std::int32_t> ActiveEaterTypes(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<std::int32_t> types;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT id FROM type_eating WHERE status=-1 AND id_type_menu=? ORDER BY id"),
        {jet::Value(menuTypeId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        types.push_back(rows.value(QStringLiteral("id")).toInt());
    }
    return types;
}

std::vector<std::int32_t> NeededProducts(jet::Database& database) {
    std::vector<std::int32_t> products;
    jet::Recordset rows = database.OpenRecordset(QStringLiteral("SELECT DISTINCT id FROM cc"),
                                                 jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        products.push_back(rows.value(QStringLiteral("id")).toInt());
    }
    return products;
}

}  // namespace

DayMenuExpenseDocument WriteDayMenuExpense(jet::Database& database, std::int32_t dayMenuId,
                                           std::int32_t menuTypeId, const QDate& date) {
    DayMenuExpenseDocument result;
    try {
        jet::Transaction transaction(database);
        const std::optional<std::int32_t> document = WriteAutoExpenseHeader(database, date);
        if (!document) {
            result.failure = QStringLiteral("заголовок документа не записан.");
            return result;
        }
        std::vector<std::pair<std::int32_t, ProductLots>> lots = CountedLots(database, date);
        for (const std::int32_t type : ActiveEaterTypes(database, menuTypeId)) {
            DayMenuProductsSql(database, dayMenuId, type);
            const std::vector<std::int32_t> needed = NeededProducts(database);
            for (auto& [productId, product] : lots) {
                if (std::find(needed.begin(), needed.end(), productId) == needed.end()) {
                    continue;
                }
                for (const ExpenseBatch& batch : product.batches) {
                    if (!(batch.factor > 0)) {
                        result.failure = QStringLiteral("у единицы измерения партии продукта "
                                                        "«%1» не задан коэффициент.")
                                             .arg(product.name);
                        return result;
                    }
                }
                const std::int32_t id = productId;
                const std::vector<ExpenseTake> takes =
                    TakeFromBatches(product.batches, [&](double factor) {
                        return NeedIn(database, id, factor);
                    });
                for (const ExpenseTake& take : takes) {
                    database.Execute(
                        QStringLiteral("INSERT INTO expense (id_storage, quantity, "
                                       "id_expence_docum, id_type_eating) VALUES (?,?,?,?)"),
                        {jet::Value(take.lotId), jet::Value(take.quantity), jet::Value(*document),
                         jet::Value(type)},
                        jet::ExecuteOption::FailOnError);
                }
            }
        }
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
