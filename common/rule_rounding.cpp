#include "common/rule_rounding.h"

#include <cmath>

#include "common/program_switches.h"
#include "platform/jet/value.h"

int RuleDecimals(const jet::Value& rule, int roundingDigits) {
    const int value = rule.isNull() ? 0 : rule.toInt();
    return value == 0 ? roundingDigits : value - 1;
}

double RoundByRule(double value, int decimals) {
    // Only whole units read the precision of totals.
    return RoundByRule(value, decimals, decimals == 0 ? StoredRoundingDigits() : 0);
}

double RoundByRule(double value, int decimals, int roundingDigits) {
    if (decimals < 0) {
        return value;
    }
    if (decimals == 0) {
        const double whole = std::trunc(value);
        return whole != jet::RoundHalfEven(value, roundingDigits) ? whole + 1 : whole;
    }
    for (int digits = decimals; digits < decimals + 3; ++digits) {
        const double rounded = jet::RoundHalfEven(value, digits);
        if (rounded != 0) {
            return rounded;
        }
    }
    return jet::RoundHalfEven(value, decimals + 3);
}

QString RuleRoundingSql(const QString& quantity, int decimalsWithoutRule,
                        const QString& ruleField) {
    const QString& x = quantity;
    const QString& r = ruleField;
    // Round(X, R + offset); the quantity is repeated in every call. Built by concatenation so
    // that no text of the caller is read as a placeholder.
    const auto round = [&](int offset) {
        QString digits = r;
        if (offset != 0) {
            digits += (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                      QString::number(std::abs(offset));
        }
        return QStringLiteral("Round(") + x + QStringLiteral(",") + digits + QStringLiteral(")");
    };
    const auto iif = [](const QString& test, const QString& whenTrue, const QString& whenFalse) {
        return QStringLiteral("IIf(") + test + QStringLiteral(",") + whenTrue +
               QStringLiteral(",") + whenFalse + QStringLiteral(")");
    };
    const QString fix = QStringLiteral("Fix(") + x + QStringLiteral(")");
    const QString wholeUnits = iif(x + QStringLiteral(">") + fix, fix + QStringLiteral("+1"), fix);
    // The search for a non-zero result, from the innermost choice outwards.
    QString search = iif(round(3) + QStringLiteral("=0"), round(4), round(3));
    for (int offset = 2; offset >= 0; --offset) {
        search = iif(round(offset) + QStringLiteral("=0"), search, round(offset));
    }
    const QString byRule = iif(round(-1) + QStringLiteral("=0"), search,
                               iif(r + QStringLiteral("=1"), wholeUnits, round(-1)));
    return iif(QStringLiteral("IsNull(") + r + QStringLiteral(") Or ") + r + QStringLiteral("=0"),
               QStringLiteral("Round(") + x + QStringLiteral(",") +
                   QString::number(decimalsWithoutRule) + QStringLiteral(")"),
               byRule);
}
