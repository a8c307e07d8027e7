/*
 * Turns a requirement's working copy into a store expense document and then stores the requirement
 * itself. The copy's lines are summed into grams per category of eaters, and the store's lots are
 * counted for those products. RunRequirementExpense does its reading, its question to the user and
 * its costing first, and opens a transaction only for the writes. The lots are shared by the
 * steps: writing the expense lines draws them down, and the balances left are stored afterwards,
 * so that order has to stay. IssuableGrams uses the same needs and lots to tell how much of each
 * product can be issued.
 */
#include "requirement/requirement_expense.h"

#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

#include "calc/document_sum.h"
#include "calc/expense_walk.h"
#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_cost.h"
#include "requirement/requirement_grid.h"
#include "requirement/requirement_outcome.h"
#include "store/auto_expense.h"

namespace {

constexpr int kExpenseKind = 22;

RequirementExpenseOutcome ExpenseFailure(const QString& failure) {
    RequirementExpenseOutcome outcome;
    outcome.failure = failure;
    return outcome;
}

// The expense document the copy names, when it exists.
std::int32_t NamedDocument(jet::Database& database, std::int32_t workId) {
    jet::Recordset copy =
        database.OpenRecordset(QStringLiteral("select id_ex from menutr1 where idm1=?"),
                               {jet::Value(workId)}, jet::RecordsetType::Snapshot);
    const std::int32_t named = copy.EOF_() ? 0 : copy.value(QStringLiteral("id_ex")).toInt();
    // The copy can go on naming a document that has since been deleted, so the id is looked up.
    // The 0 returned then makes PrepareDocument write a new header instead of adding lines to
    // nothing.
    if (named == 0 || database
                          .OpenRecordset(QStringLiteral("select id from expence_docum where id=?"),
                                         {jet::Value(named)}, jet::RecordsetType::Snapshot)
                          .EOF_()) {
        return 0;
    }
    return named;
}

// The named document with its lines deleted, or a new header; none when the header could not
// be written.
std::optional<std::int32_t> PrepareDocument(jet::Database& database,
                                            const RequirementExpense& expense, const QDate& date,
                                            std::int32_t named) {
    if (named != 0) {
        // The header is reused, so the document keeps its id and the copy's link to it stays
        // valid. Its old lines have to go, or a second run would add the new ones on top of them.
        database.Execute(QStringLiteral("DELETE FROM expense WHERE id_expence_docum=?"),
                         {jet::Value(named)});
        // A backdated run leaves the status as it stands; otherwise the quiet flag decides which
        // of the two values is written.
        if (!expense.backdated) {
            database.Execute(QStringLiteral("update expence_docum set status=? where id=?"),
                             {jet::Value(expense.quiet ? -1 : 0), jet::Value(named)},
                             jet::ExecuteOption::FailOnError);
        }
        return named;
    }
    const std::optional<std::int32_t> created = WriteAutoExpenseHeader(database, date);
    if (!created) {
        return std::nullopt;
    }
    // This link is how NamedDocument finds the document on the next run; without it each run would
    // create another one.
    database.Execute(QStringLiteral("update menutr1 set id_ex=? where idm1=?"),
                     {jet::Value(*created), jet::Value(expense.workId.get())},
                     jet::ExecuteOption::FailOnError);
    if (!expense.backdated) {
        database.Execute(QStringLiteral("update menutr1 set status=? where idm1=?"),
                         {jet::Value(expense.quiet ? -1 : 0), jet::Value(expense.workId.get())},
                         jet::ExecuteOption::FailOnError);
    }
    return created;
}

// The copy's needs, per category of eaters with eaters in the day menu (by id), in grams.
std::vector<CategoryNeeds> RequirementNeeds(jet::Database& database, std::int32_t dayMenuId,
                                            std::int32_t workId) {
    std::vector<CategoryNeeds> categories;
    // Only types with a quantity above 0 become categories. Distinct keeps a type single although
    // it is counted on many dish lines.
    jet::Recordset eaters = database.OpenRecordset(
        QStringLiteral("select distinct type_eating.id from quantity_eating as q, "
                       "day_menu_point as dm, type_eating where dm.id=q.id_day_menu_point "
                       "and dm.id_day_menu=? and q.quantity>0 and "
                       "type_eating.id=q.id_type_eating order by type_eating.id"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    // Holds positions rather than pointers, because push_back may move the elements.
    std::unordered_map<std::int32_t, std::size_t> indexOf;
    for (; !eaters.EOF_(); eaters.MoveNext()) {
        CategoryNeeds category;
        category.category = eaters.value(QStringLiteral("id")).toInt();
        indexOf.emplace(category.category, categories.size());
        categories.push_back(category);
    }
    // The quantities are in the product's own unit and koef turns them into grams: lines of 1.2
    // and 0.8 with koef 1000 give 2000. Grouping joins a product's lines from different dishes
    // into one need.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT m.id_type_eating, m.id_product, sum(kolv)*e.koef AS need FROM "
                       "menutr_point1 AS m, products AS p, ed_izmer AS e WHERE "
                       "p.id=m.id_product AND e.id=p.id_ed_izmer AND m.idm1=? GROUP BY "
                       "m.id_type_eating, m.id_product, e.koef"),
        {jet::Value(workId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const auto index = indexOf.find(rows.value(QStringLiteral("id_type_eating")).toInt());
        // Lines of a type that has no eaters in the day menu are left out, so they take nothing
        // from the store.
        if (index != indexOf.end()) {
            categories[index->second].grams[rows.value(QStringLiteral("id_product")).toInt()] =
                rows.value(QStringLiteral("need")).toDouble();
        }
    }
    return categories;
}

// The products whose lots hold less than all categories need, by name.
std::vector<ShortProduct> ShortProducts(jet::Database& database, std::int32_t workId,
                                        const std::vector<CategoryNeeds>& categories,
                                        const std::vector<ExpenseLot>& lots) {
    std::unordered_map<std::int32_t, double> needs;
    for (const CategoryNeeds& category : categories) {
        for (const auto& [product, grams] : category.grams) {
            // The categories draw on the same lots, so only their joint need can be compared with
            // the balance: 3000 g and 1500 g ask for 4500 g.
            needs[product] += grams;
        }
    }
    const std::unordered_map<std::int32_t, double> held = LotGrams(lots);
    const int withoutRule = StoredRoundingDigits();
    std::vector<ShortProduct> shortProducts;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT DISTINCT p.id, p.pname, p.rule_okr, e.ename, e.koef FROM "
                       "(menutr_point1 AS m INNER JOIN products AS p ON p.id=m.id_product) LEFT "
                       "JOIN ed_izmer AS e ON e.id=p.id_ed_izmer WHERE m.idm1=? ORDER BY "
                       "p.pname, p.id"),
        {jet::Value(workId)}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const std::int32_t product = rows.value(QStringLiteral("id")).toInt();
        const double factor = rows.value(QStringLiteral("koef")).toDouble();
        const auto need = needs.find(product);
        // The first test drops products used only by types without eaters. The second keeps a
        // missing or zero factor out of the divisions below.
        if (need == needs.end() || !(factor > 0)) {
            continue;
        }
        const auto lotGrams = held.find(product);
        const double balance = lotGrams == held.end() ? 0 : lotGrams->second;
        // Compared in the product's unit at 5 decimals, so a trace left by arithmetic is no
        // shortage. With factor 1000 and a need of 2000 g, a balance of 1999.999 g differs by
        // -0.000001, which rounds to 0 and passes; 1990 g gives -0.01 and is short.
        if (jet::RoundHalfEven((balance - need->second) / factor, 5) >= 0) {
            continue;
        }
        const int decimals = ProductDecimals(rows.value(QStringLiteral("rule_okr")), withoutRule);
        ShortProduct shortProduct;
        shortProduct.name = rows.value(QStringLiteral("pname")).toString().simplified();
        shortProduct.unitName = rows.value(QStringLiteral("ename")).toString();
        // Rounded for showing only, after the decision is made. A need of 2.004 and a balance of
        // 2.001 are a shortage, yet at two decimals both read as 2.
        shortProduct.need = jet::RoundHalfEven(need->second / factor, decimals);
        shortProduct.balance = jet::RoundHalfEven(balance / factor, decimals);
        // Kept apart from a balance of 0: a product whose lots are used up can still be put on its
        // last lot, while one without lots is left out of the expense.
        shortProduct.withoutLots = lotGrams == held.end();
        shortProducts.push_back(shortProduct);
    }
    return shortProducts;
}

// Refills the work table VREM_TAB_KOL with each lot's working balance, one row per lot, once
// the expense has taken what it needs (a row per take would scan the table each time).
void WriteWorkBalances(jet::Database& database, const std::vector<ExpenseLot>& lots) {
    // Emptied first so that the table holds the lots of this run alone.
    database.Execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    for (const ExpenseLot& lot : lots) {
        database.Execute(
            QStringLiteral("INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid) VALUES "
                           "(?,?,?,?,?)"),
            {jet::Value(lot.productId), jet::Value(lot.productName), jet::Value(lot.balance),
             jet::Value(lot.lotFactor), jet::Value(lot.lotId)},
            jet::ExecuteOption::FailOnError);
    }
}

}  // namespace

// Gives the grams the lots hold per product, for one product or for all the copy needs. Failures
// are thrown as jet::Error, not returned as an outcome as RunRequirementExpense does, so the
// caller has to catch them.
std::unordered_map<std::int32_t, double> IssuableGrams(jet::Database& database,
                                                       std::int32_t dayMenuId, std::int32_t workId,
                                                       std::int32_t storeId,
                                                       std::optional<std::int32_t> productId) {
    const QDate date =
        LookupValue(database, QStringLiteral("select ddate from day_menu where id=?"),
                    {jet::Value(dayMenuId)}, QStringLiteral("ddate"))
            .toDate();
    if (!date.isValid()) {
        throw jet::Error(jet::kInvalidUseOfNull, kDayMenuWithoutDate);
    }
    // Only which products are needed matters here, not how much.
    const std::vector<CategoryNeeds> needs =
        productId ? std::vector<CategoryNeeds>{{.category = 0, .grams = {{*productId, 0.0}}}}
                  : RequirementNeeds(database, dayMenuId, workId);
    // The copy's own document is passed along as in RunRequirementExpense, so what it has already
    // taken counts as issuable again and both functions see the same balances.
    const ExpenseLots lots =
        CountExpenseLots(database, {date, storeId, NamedDocument(database, workId)}, needs);
    if (!lots.failure.isEmpty()) {
        throw jet::Error(jet::kInvalidUseOfNull, lots.failure);
    }
    return LotGrams(lots.lots);
}

QString ShortageQuestion(const std::vector<ShortProduct>& shortProducts) {
    QString text = QStringLiteral(
        "В меню-требовании используются продукты, которых либо нет на складе, либо нет "
        "необходимого количества. Выполнить расход?\n");
    QStringList notIssued;
    for (const ShortProduct& product : shortProducts) {
        // The unit, %4, is used after both figures. Giving all the values to one arg call fills
        // them in a single pass, so a percent sign with a digit inside a product's name is not
        // taken for a placeholder.
        text += QStringLiteral("\n%1: потребность %2 %4, остаток %3 %4")
                    .arg(product.name, FigureText(product.need),
                         FigureText(product.balance), product.unitName);
        if (product.withoutLots) {
            notIssued << product.name;
        }
    }
    // What lots do not cover goes on the product's last lot; a product without one is left
    // out of the expense, and the user is to know which.
    if (!notIssued.isEmpty()) {
        text += QStringLiteral(
                    "\n\nНе войдут в расход совсем (на дату расхода на складе нет их "
                    "партий): ") +
                notIssued.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return text;
}

RequirementExpenseOutcome RunRequirementExpense(jet::Database& database,
                                                RequirementExpense& expense) {
    try {
        jet::Recordset day = database.OpenRecordset(
            QStringLiteral("select ddate from day_menu where id=?"),
            {jet::Value(expense.dayMenuId.get())}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            return ExpenseFailure(kDayMenuNotFound);
        }
        const QDate date = day.value(QStringLiteral("ddate")).toDate();
        if (!date.isValid()) {
            return ExpenseFailure(kDayMenuWithoutDate);
        }
        const std::vector<CategoryNeeds> needs =
            RequirementNeeds(database, expense.dayMenuId, expense.workId);
        // The named document's lines are replaced, so they take nothing from the lots.
        const std::int32_t named = NamedDocument(database, expense.workId);
        // Not const, because the balances in it change as the expense lines are written.
        ExpenseLots lots = CountExpenseLots(database, {date, expense.storeId, named}, needs);
        if (!lots.failure.isEmpty()) {
            return ExpenseFailure(lots.failure);
        }
        // Asked before the transaction is opened, so none is held while the user decides. A quiet
        // run, or one without a callback, skips the check and goes ahead despite a shortage.
        if (!expense.quiet && expense.confirmShortage) {
            const std::vector<ShortProduct> shortProducts =
                ShortProducts(database, expense.workId, needs, lots.lots);
            if (!shortProducts.empty() && !expense.confirmShortage(shortProducts)) {
                RequirementExpenseOutcome declined;
                // A refusal has its own result and no failure text, so the caller can tell it from
                // an error.
                declined.result = RequirementExpenseOutcome::Result::Declined;
                return declined;
            }
        }
        // Costed before anything is written: without a sum there is no document either, and the
        // reason is passed on.
        const RequirementCost sum =
            CalcRequirementSum(database, expense.dayMenuId, expense.workId, expense.storeId);
        if (!sum.value) {
            return ExpenseFailure(sum.failure);
        }

        // The writes from here to Commit stand or fall together; the early returns and an
        // exception all leave without reaching Commit.
        jet::Transaction transaction(database);
        const std::optional<std::int32_t> document =
            PrepareDocument(database, expense, date, named);
        if (!document) {
            return ExpenseFailure(QStringLiteral("Заголовок документа расхода не записан."));
        }
        // The order matters. The lines take their grams from the lots, the work table then records
        // what remains, and the document's sum can be worked out only once its lines exist.
        WriteExpenseLines(database, lots.lots, needs, *document);
        WriteWorkBalances(database, lots.lots);
        WriteDocumentSum(database, kExpenseKind, *document);

        // The requirement is stored unapproved. The day menu is brought into line only while store
        // accounting is off, and a backdated run keeps the statuses here just as PrepareDocument
        // does.
        RequirementCommit commit{.dayMenuId = expense.dayMenuId,
                                 .workingCopyId = expense.workId,
                                 .requirementId = expense.requirementId,
                                 .sum = *sum.value,
                                 .approve = false,
                                 .updateDayMenu = !StoreAccountingOn(database),
                                 .keepStatuses = expense.backdated,
                                 .storeId = expense.storeId};
        const RequirementOutcome committed = CommitMenuRequirement(database, commit);
        if (!committed.done()) {
            // Leaving here without Commit also drops the document written above, so no expense
            // remains for a requirement that was not stored.
            return ExpenseFailure(committed.failure);
        }
        transaction.Commit();
        // Handed to the caller only after Commit. After a failure the caller's id is unchanged, so
        // a requirement not yet stored keeps its 0 and the next try gives it a new header.
        expense.requirementId = commit.requirementId;
        RequirementExpenseOutcome done;
        done.result = RequirementExpenseOutcome::Result::Done;
        done.documentId = *document;
        return done;
    } catch (const jet::Error& error) {
        return ExpenseFailure(error.description());
    }
}
