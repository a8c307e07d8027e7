#include "common/program_switches.h"

#include <QRegularExpression>
#include <cmath>

#include "common/app_database.h"
#include "common/query_helpers.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"

namespace {

const QString kInfQuery = QStringLiteral("select * from INF");

// LookupValue gives the empty text when the row cannot be read.
bool Unreadable(const jet::Value& value) {
    return value.isNull() || (value.type() == jet::ValueType::Text && value.toString().isEmpty());
}

}  // namespace

bool InfSwitch(const QString& field) {
    return HasAppDatabase() && InfSwitch(AppDatabase(), field);
}

bool InfSwitch(jet::Database& database, const QString& field) {
    return LookupValue(database, kInfQuery, field).toBool();
}

int InfNumber(const QString& field, int fallback) {
    return HasAppDatabase() ? InfNumber(AppDatabase(), field, fallback) : fallback;
}

int InfNumber(jet::Database& database, const QString& field, int fallback) {
    const jet::Value value = LookupValue(database, kInfQuery, field);
    if (Unreadable(value)) {
        return fallback;
    }
    double number = 0;
    if (value.isNumeric()) {
        number = value.toDouble();
    } else if (!jet::ParseNumber(value.toString(), &number)) {
        return fallback;
    }
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        return fallback;
    }
    return int(jet::RoundHalfEven(number));
}

int StoredRoundingDigits() {
    // The leading number, as Val reads it ("4x" is 4), with "," as the decimal point too.
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+))"));
    const QString stored =
        settings::ReadSettingText(settings::kSettingsSection, QStringLiteral("tochOkrugl"));
    const QRegularExpressionMatch match = leading.match(stored);
    if (!match.hasMatch()) {
        return kDefaultRoundingDigits;
    }
    const double digits = jet::RoundHalfEven(jet::ValLocal(match.captured(0)));
    return digits >= 0 && digits <= 10 ? int(digits) : kDefaultRoundingDigits;
}
