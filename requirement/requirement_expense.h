#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/required_field.h"
#include "platform/jet/database.h"

// A product whose lots on the expense's date fall short of the working copy's need, both in
// the product's unit rounded to its decimals.
struct ShortProduct {
    QString name;
    QString unitName;
    double need = 0;
    double balance = 0;
    // No lot on the date to take it from: the expense leaves the product out.
    bool withoutLots = false;
};

// One run of a menu-requirement's expense from the store's lots.
struct RequirementExpense {
    Required<std::int32_t> dayMenuId;
    // The working copy (idm1) the products are taken for.
    Required<std::int32_t> workId;
    // The stored requirement the working copy belongs to (0: none yet); a done run leaves the
    // stored header's id here.
    std::int32_t requirementId = 0;
    // Store whose lots are taken (0: every store).
    std::int32_t storeId = 0;
    // Without the user: no shortage question; a reused document is marked executed.
    bool quiet = false;
    // A re-run of a past day: no status is written anywhere, the stored ones are kept.
    bool backdated = false;
    // Asked with the products whose lots fall short of their need (not in a quiet run);
    // false stops the run before anything is written.
    std::function<bool(const std::vector<ShortProduct>&)> confirmShortage{};
};

struct RequirementExpenseOutcome {
    enum class Result { Done, Declined, Failed };
    Result result = Result::Failed;
    // The expense document the lines went into.
    std::int32_t documentId = 0;
    // Why nothing was written: put after "Расход не выполнен: ".
    QString failure;
};

inline const QString kExpenseFailedPrefix = QStringLiteral("Расход не выполнен: ");

// What an expense of working copy `workId` on day menu `dayMenuId`'s date can take from the lots
// of store `storeId` (0: every store), in grams per product the copy needs: the lots the expense
// walks, so a lot sold by before the date is not counted, without the lines of the copy's own
// expense document. A product without such lots is absent. With `productId`, only that
// product's lots are read. A day menu without a date, a unit without a factor or a failing
// statement is thrown as jet::Error.
std::unordered_map<std::int32_t, double> IssuableGrams(
    jet::Database& database, std::int32_t dayMenuId, std::int32_t workId, std::int32_t storeId,
    std::optional<std::int32_t> productId = std::nullopt);

// The shortage question, then one line per short product with its need and its balance, and
// the products the expense cannot issue at all by name.
QString ShortageQuestion(const std::vector<ShortProduct>& shortProducts);

// Takes every product the working copy needs from the lots (calc/expense_walk.h), category of
// eaters by category (in the order of their ids, each taking what the ones before left), into
// the requirement's expense document: the one the copy names, its lines deleted first, or a new
// header dated the day menu's date. A product short on the day, expired lots left aside, is
// asked about first. Then the document's sum, the work balances, and the working copy stored
// again with the requirement's sum. All in one transaction: a failure writes nothing.
RequirementExpenseOutcome RunRequirementExpense(jet::Database& database,
                                                RequirementExpense& expense);
