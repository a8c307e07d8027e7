#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// A lot past its sale-by date that still holds a balance on the day of the selection.
struct ExpiredLot {
    std::int32_t lotId = 0;
    std::int32_t productId = 0;
    double balance = 0;  // unrounded; above 0 at three decimals
    jet::Value rule;     // the product's rounding rule (rule_okr)
};

// Whether any counting lot with a received quantity has a sale-by date before `today`: the
// test that starts a write-off of expired lots. A lot whose sale-by date is today never starts
// one by itself.
bool AnyExpiredLot(jet::Database& database, const QDate& today);

// The balance on `today` of all lots whose sale-by date is before the current date, lots of
// stores that no longer exist included; unrounded, 0 when no lot qualifies. Rebuilds the lot
// balance chain of `suffix` in its plain form.
double ExpiredBalanceTotal(jet::Database& database, const QString& suffix, const QDate& today);

// The lots to write off on `today`: sale-by date up to the end of that day, of a store that
// exists, balance above 0 at three decimals; one per lot, by product name. Rebuilds the chain of
// `suffix` in its store-restricted form. Both write-offs of expired lots select with it and
// differ only in the quantities they write. Errors go to the caller.
std::vector<ExpiredLot> SelectExpiredLots(jet::Database& database, const QString& suffix,
                                          const QDate& today);

// True while the institution has automatic write-off of expired lots on (INF.AvtSpis false).
bool ExpiredWriteOffEnabled(jet::Database& database);

// Finds lots that still hold a balance after their sale-by date and, when the user agrees,
// writes each of them off entirely in one new approved write-off document, made in one
// transaction ("Истек срок реализации"), and returns its id. Lots whose sale-by date is today
// go along with older ones but never cause the question alone. Nothing when nothing was
// expired with a balance, the user declined, or no lot of an existing store was left to write
// off (no document without lines is made). Errors go to the caller, and then nothing has been
// written.
std::optional<std::int32_t> WriteOffExpiredBatches(jet::Database& database);

// The write-off of expired lots while it is enabled, its failure told to the user ("Списание не
// выполнено: …"), after which nothing has been written. The id of the write-off document made,
// if one was.
std::optional<std::int32_t> RunExpiredWriteOff(jet::Database& database);
