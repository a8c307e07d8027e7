#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The quantity the fill of a new write-off writes for an expired lot: the balance rounded half
// to even to the product's rule (rule_okr − 1 decimals; an empty or 0 rule takes
// `storedDigits`), but never above the balance and never 0: then the balance at
// `storedDigits`. With rule 1: 2.5 gives 2, 3.5 gives 3.5, 0.4 gives 0.4.
double ExpiredLotQuantity(double balance, const jet::Value& rule, int storedDigits);

enum class ExpiredFillResult {
    Declined,      // the user answered No
    NothingFound,  // no expired lot with a balance; the user was told so
    Refused,       // the header was not stored (its save told the user why)
    Failed,        // a write failed; the save error was shown
    Filled,
};

struct ExpiredFill {
    ExpiredFillResult result = ExpiredFillResult::Declined;
    std::int32_t documentId = 0;  // the stored write-off when Filled
};

// Offers to fill a new write-off document with every lot past its sale-by date that still has
// a balance, one line per lot with the reason "Истек срок реализации", as a draft. The question
// comes first; then `storeHeader` stores the write-off's header inside the open transaction and
// returns its id, or nothing when it refuses. Header and lines are one transaction: a refusal
// or a failure leaves nothing written. Decimals of the totals and of lines without a rule: the
// stored rounding setting.
ExpiredFill FillExpiredWriteOff(jet::Database& database,
                                const std::function<std::optional<std::int32_t>()>& storeHeader);
