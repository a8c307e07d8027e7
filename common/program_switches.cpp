#include "common/program_switches.h"

#include <QRegularExpression>
#include <cmath>

#include "common/app_database.h"
#include "common/query_helpers.h"
#include "common/setting_number.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"

namespace {

const QString kInfQuery = QStringLiteral("select * from INF");

// LookupValue gives the empty text when the row cannot be read.
bool Unreadable(const jet::Value& value) {
    return value.isNull() || (value.type() == jet::ValueType::Text && value.toString().isEmpty());
}

double InfDouble(jet::Database& database, const QString& field) {
    return LookupValue(database, kInfQuery, field).toDouble();
}

// The leading number of a setting's text, as Val reads it ("4x" is 4) with "," as the decimal
// point too, rounded half to even; nothing when it starts with no number or lies outside 0..10.
std::optional<int> DigitsSetting(const QString& section) {
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+))"));
    const QString stored = settings::ReadSettingText(section, QStringLiteral("tochOkrugl"));
    const QRegularExpressionMatch match = leading.match(stored);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const std::optional<double> number =
        SettingNumber(match.captured(0).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!number) {
        return std::nullopt;
    }
    const double digits = jet::RoundHalfEven(*number);
    return digits >= 0 && digits <= 10 ? std::optional<int>(int(digits)) : std::nullopt;
}

}  // namespace

std::optional<jet::Value> InfField(const QString& field) {
    if (!HasAppDatabase()) {
        return std::nullopt;
    }
    jet::Value value = LookupValue(AppDatabase(), kInfQuery, field);
    if (value.type() == jet::ValueType::Text && value.toString().isEmpty()) {
        return std::nullopt;
    }
    return value;
}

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

bool StoreAccountingOn() {
    return InfSwitch(QStringLiteral("VestSkl"));
}

bool StoreAccountingOn(jet::Database& database) {
    return InfSwitch(database, QStringLiteral("VestSkl"));
}

bool NormsReferenceOn() {
    return InfSwitch(QStringLiteral("norms"));
}

bool NormsReferenceOn(jet::Database& database) {
    return InfSwitch(database, QStringLiteral("norms"));
}

bool MenusByMealsOn() {
    return InfSwitch(QStringLiteral("eatings"));
}

bool SeasonalLossesOn(jet::Database& database) {
    return InfSwitch(database, QStringLiteral("Sezonnost"));
}

bool AutomaticWriteOffOn(jet::Database& database) {
    return !InfSwitch(database, QStringLiteral("AvtSpis"));
}

bool VatOn(jet::Database& database) {
    return InfSwitch(database, QStringLiteral("NDS"));
}

bool DishOutputsOn(jet::Database& database) {
    return InfSwitch(database, QStringLiteral("Galka"));
}

int StoredWorkWeek() {
    return InfNumber(QStringLiteral("5week"), 0);
}

int StoredNormsEdition() {
    return InfNumber(QStringLiteral("NewSanpin"), 0);
}

int StoredNormsEdition(jet::Database& database) {
    return InfNumber(database, QStringLiteral("NewSanpin"), 0);
}

std::optional<int> StoredMealScheme() {
    double number = 0;
    const QString text = settings::ReadSettingText(settings::kSettingsSection, QStringLiteral("vr"),
                                                   QString::number(kDefaultMealScheme));
    if (!jet::ParseNumber(text, &number)) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

double StoredVatPercent(jet::Database& database) {
    return InfDouble(database, QStringLiteral("NDS_PR"));
}

double StoredDayNeedsShare(jet::Database& database) {
    return InfDouble(database, QStringLiteral("type_dou_proc"));
}

QString IdealMenuBackupPath(jet::Database& database) {
    return LookupValue(database, kInfQuery, QStringLiteral("arhividmenu")).toString();
}

bool ProgramVersionStored(jet::Database& database) {
    return !LookupValue(database, kInfQuery, QStringLiteral("appMajor")).isNull();
}

int InfRowId() {
    return InfNumber(QStringLiteral("IDLU"), 0);
}

int StoredRoundingDigits() {
    return DigitsSetting(settings::kSettingsSection).value_or(kDefaultRoundingDigits);
}

std::optional<int> UserRoundingDigits() {
    return DigitsSetting(settings::kUserSection);
}
