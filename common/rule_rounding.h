#pragma once

#include <QString>

namespace jet {
class Value;
}

// Rounding of product quantities by each product's rule (products.rule_okr: 1 whole units,
// 2 tenths, 3 hundredths, 4 thousandths; null or 0 no rule). Program code and SQL round by
// two rules of their own, which differ in details callers rely on.

// Rounds a quantity to `decimals` (the product's rule_okr - 1; 3 for a product without a rule).
// Whole units (0 decimals) go up to the next unit when a fraction survives rounding to the
// precision of totals (StoredRoundingDigits); otherwise the
// quantity keeps up to two more decimals rather than rounding to 0. A negative number of
// decimals leaves the quantity unrounded.
double RoundByRule(double value, int decimals);
// The same with the precision of totals given: a caller rounding many quantities reads the
// setting once and passes it to each.
double RoundByRule(double value, int decimals, int roundingDigits);

// The decimals of a product's rule (rule_okr - 1), or `roundingDigits`, the precision of totals,
// for a product without one (null or 0).
int RuleDecimals(const jet::Value& rule, int roundingDigits);

// The SQL expression that rounds `quantity` (an expression such as "kol / koef") by the rule
// in `ruleField` (for example "p.rule_okr"), with `decimalsWithoutRule` decimals (4; 5 in
// automatic ordering) for a product without a rule. Whole units always round up; a quantity
// that rounds to 0 at its rule keeps up to five more decimals.
QString RuleRoundingSql(const QString& quantity, int decimalsWithoutRule, const QString& ruleField);
