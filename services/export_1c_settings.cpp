/*
 * Reads and writes the export parameters as separate text settings, one per date and one per kind
 * of document. StoredExportParameters starts from a struct with every kind chosen and overrides
 * only what it can read, so missing or damaged settings still give usable parameters.
 */
#include "services/export_1c_settings.h"

#include "platform/settings/settings.h"

namespace services {
namespace {

const QString kSettingDateFormat = QStringLiteral("dd.MM.yyyy");

QString ExportSettingsSection() {
    return QString::fromLatin1(settings::kSettingsSection);
}

QString KindKey(int index) {
    return QStringLiteral("Ch1(%1)").arg(index);
}

// An absent, misspelt or impossible date, such as one on 31 February, fails to parse and gives
// `today`.
QDate StoredDate(const QString& key, const QDate& today) {
    const QDate date = QDate::fromString(
        settings::ReadSettingText(ExportSettingsSection(), key).trimmed(), kSettingDateFormat);
    return date.isValid() ? date : today;
}

}  // namespace

ExportParameters StoredExportParameters(const QDate& today) {
    ExportParameters parameters;
    parameters.from = StoredDate(QStringLiteral("PeriodS"), today);
    parameters.to = StoredDate(QStringLiteral("PeriodPo"), today);
    for (int i = 0; i < kExportKindCount; ++i) {
        bool number = false;
        const int state =
            settings::ReadSettingText(ExportSettingsSection(), KindKey(i)).trimmed().toInt(&number);
        // "0" clears the kind and another number such as "-1" sets it; an empty or non-numeric
        // text leaves the default of true.
        if (number) {
            parameters.kinds[size_t(i)] = state != 0;
        }
    }
    return parameters;
}

void StoreExportParameters(const ExportParameters& parameters) {
    settings::WriteSetting(ExportSettingsSection(), QStringLiteral("PeriodS"),
                           parameters.from.toString(kSettingDateFormat));
    settings::WriteSetting(ExportSettingsSection(), QStringLiteral("PeriodPo"),
                           parameters.to.toString(kSettingDateFormat));
    for (int i = 0; i < kExportKindCount; ++i) {
        settings::WriteSetting(
            ExportSettingsSection(), KindKey(i),
            parameters.kinds[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

}  // namespace services
