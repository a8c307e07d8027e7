#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

// The bulk copies of the reference window between related rows. Each copy runs in one
// transaction: a database error rolls the whole copy back and goes to the caller.

// Replacements of `source` whose replacing product still exists.
int CountReplacements(jet::Database& database, std::int32_t source);
// Adds to `target` every replacement of `source` whose replacing product the target does not
// have yet; existing replacements of the target are never changed. Answers the rows added.
int CopyReplacements(jet::Database& database, std::int32_t source, std::int32_t target);

// Output rows of a type of eaters.
int CountOutputs(jet::Database& database, std::int32_t eaterType);
// Gives `target` a copy of every output row of `source`, after deleting the target's rows when
// `replaceExisting`. Answers the rows added.
int CopyOutputs(jet::Database& database, std::int32_t source, std::int32_t target,
                bool replaceExisting);

// Norms of a type of eaters.
int CountNorms(jet::Database& database, std::int32_t eaterType);
// Copies the norms of `source` with their meal quantities to `target`. With `replaceExisting`
// the target's norms and their quantities are deleted first; a source norm whose product the
// target already has (a copied one included) is skipped. Answers the norms added.
int CopyNorms(jet::Database& database, std::int32_t source, std::int32_t target,
              bool replaceExisting);

// One seasonal loss period of a product; months count from 0.
struct SeasonPeriod {
    int dayStart = 0;
    int monthStart = 0;
    int dayEnd = 0;
    int monthEnd = 0;
    double percent = 0;
};
struct SeasonCopyResult {
    int copied = 0;
    std::vector<SeasonPeriod> blocked;  // periods not copied, in the order read
};
// Seasonal periods of a product.
int CountSeasonPeriods(jet::Database& database, std::int32_t product);
// Copies the periods of `source` to `target`, skipping each period for which the target holds a
// period starting no earlier and ending no later, day and month compared apart.
SeasonCopyResult CopySeasonLosses(jet::Database& database, std::int32_t source,
                                  std::int32_t target);
// The message that names a period left out: "Процент сезонных отходов 5% на период с 10.01 ...".
QString BlockedPeriodMessage(const SeasonPeriod& period, const QString& targetName);

// Recipe lines of a card.
int CountRecipeLines(jet::Database& database, std::int32_t card);
// Appends copies of the lines of card `source` to card `target`, each main line followed by its
// variant and comment lines, which are attached to the copied main line. Answers the lines added.
int CopyRecipeLines(jet::Database& database, std::int32_t source, std::int32_t target);
