#include "app/program_settings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "common/app_database.h"
#include "common/credentials.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/update_service.h"
#include "db/vitamin_list.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"

namespace {

using settings::kSettingsSection;
using settings::kUserSection;


// A field that could not be read keeps the initial state.
void ReadFlag(bool& target, const char* field) {
    if (const std::optional<jet::Value> value = InfField(QLatin1String(field))) {
        target = value->toBool();
    }
}

// A per-user check box stored as the number text "1" or "0".
bool StoredNumberFlag(const char* section, const char* key, int defaultValue) {
    const QString text = settings::ReadSettingText(QLatin1String(section), QLatin1String(key));
    return text.isEmpty() ? defaultValue != 0 : LeadingNumber(text) != 0;
}

bool WriteFlag(const char* section, const char* key, bool value) {
    return settings::WriteSetting(QLatin1String(section), QLatin1String(key),
                                  value ? QStringLiteral("1") : QStringLiteral("0"));
}

// What the user reads when the INF row or the vitamin list could not be written: a failure of
// the file or the disk in its own words, which say what to do, any other with its number.
QString DatabaseFailureText(const std::exception& error) {
    const auto* jetError = dynamic_cast<const jet::Error*>(&error);
    if (jetError != nullptr && jetError->cause() == jet::Error::Cause::Storage) {
        return QStringLiteral("Не удалось сохранить параметры в базе данных. ") +
               jetError->description();
    }
    return QStringLiteral("Не удалось сохранить параметры в базе данных: ") +
           QString::fromUtf8(error.what());
}

}  // namespace

double LeadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+))"));
    const QRegularExpressionMatch match = number.match(QString(text).replace(',', '.'));
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

ProgramSettings LoadProgramSettings() {
    ProgramSettings values;
    if (DatabaseOpened) {
        if (const auto edition = InfField(QStringLiteral("NewSanpin"))) {
            values.storedEdition = int(edition->toDouble());
            values.edition = values.storedEdition == 4 ? 4 : 3;
        }
        ReadFlag(values.cardPerPage, "TKlist");
        if (const auto week = InfField(QStringLiteral("5week"))) {
            const int days = int(week->toDouble());
            values.workWeek = days >= 0 && days <= 2 ? days : 0;
        }
        ReadFlag(values.vat, "NDS");
        if (const auto percent = InfField(QStringLiteral("NDS_PR"))) {
            values.vatPercent =
                percent->toDouble() == 0 ? QString() : QString::number(percent->toDouble());
        }
        ReadFlag(values.dishOutputs, "Galka");
        ReadFlag(values.cardRequisites, "DopRekvizit");
        ReadFlag(values.eatings, "eatings");
        ReadFlag(values.norms, "norms");
        if (const auto schab = InfField(QStringLiteral("schab"))) {
            values.schab = std::int32_t(schab->toDouble());
        }
        values.seasonality = false;
        ReadFlag(values.seasonality, "Sezonnost");
        ReadFlag(values.storeAccounting, "VestSkl");
        ReadFlag(values.noAutoWriteOff, "AvtSpis");
        if (!values.storeAccounting) {
            values.noAutoWriteOff = true;
        }
        if (const auto timeout = InfField(QStringLiteral("TaimOut"))) {
            values.timeout = timeout->toString();
        }
    }
    values.dishVolumes = StoredNumberFlag(kUserSection, "sumBludOb", 0);
    values.portionQuantity = StoredNumberFlag(kUserSection, "ChOdin", 1);
    values.planMenuLocked = StoredNumberFlag(kUserSection, "zapretPlM", 0);
    values.autoComposition = StoredNumberFlag(kUserSection, "ispAvtRas", 1);
    values.approvalVisas = StoredNumberFlag(kUserSection, "PrintPMSogls", 1);
    values.roundingDigits = std::clamp(StoredRoundingDigits(), 1, 5);
    values.updateService = UpdateServiceAddress();
    values.login = settings::ReadSettingText(kSettingsSection, QStringLiteral("Логин"));
    values.password = ReadCredential(QStringLiteral("Пароль"));
    return values;
}

SettingsChanges SaveProgramSettings(const ProgramSettings& values) {
    SettingsChanges changes;
    // Stops at the first value the settings file refuses; the caller acts on nothing.
    const auto refused = [&changes](bool written) {
        if (!written) {
            changes.saved = false;
            changes.failure = QStringLiteral("Не удалось записать файл настроек ") +
                              settings::SettingsFilePath();
        }
        return !written;
    };
    if (refused(WriteFlag(kUserSection, "PrintPMSogls", values.approvalVisas)) ||
        refused(settings::WriteSetting(kSettingsSection, QStringLiteral("Логин"), values.login))) {
        return changes;
    }
    if (!WriteCredential(QStringLiteral("Пароль"), values.password)) {
        changes.passwordKept = true;
    }
    if (refused(settings::WriteSetting(kSettingsSection, QLatin1String(kUpdateServiceKey),
                                       values.updateService.trimmed())) ||
        !DatabaseOpened) {
        return changes;
    }
    const QString digits = QString::number(values.roundingDigits);
    if (refused(WriteFlag(kUserSection, "zapretPlM", values.planMenuLocked)) ||
        refused(settings::WriteSetting(kUserSection, QStringLiteral("tochOkrugl"), digits)) ||
        refused(WriteFlag(kUserSection, "sumBludOb", values.dishVolumes)) ||
        refused(WriteFlag(kUserSection, "ispAvtRas", values.autoComposition)) ||
        refused(settings::WriteSetting(kSettingsSection, QStringLiteral("tochOkrugl"), digits))) {
        return changes;
    }
    if (refused(WriteFlag(kUserSection, "ChOdin", values.portionQuantity))) {
        return changes;
    }

    try {
        jet::Database& database = AppDatabase();
        jet::Transaction transaction(database);
        jet::Recordset inf = database.OpenRecordset(QStringLiteral("INF"));
        if (inf.EOF_()) {
            return changes;
        }
        const auto changed = [&inf](const char* field, bool now) {
            const jet::Value stored = inf.value(QLatin1String(field));
            return stored.isNull() || stored.toBool() != now;
        };
        const jet::Value edition = inf.value(QStringLiteral("NewSanpin"));
        changes.edition = edition.isNull() || int(edition.toDouble()) != values.edition;
        changes.store = changed("VestSkl", values.storeAccounting);
        changes.seasonality = changed("Sezonnost", values.seasonality);
        const double timeout = std::trunc(LeadingNumber(values.timeout));
        inf.Edit();
        inf.setValue(QStringLiteral("DopRekvizit"), values.cardRequisites);
        inf.setValue(QStringLiteral("NDS"), values.vat);
        inf.setValue(QStringLiteral("NDS_PR"),
                     values.vatPercent.isEmpty() ? 0.0 : LeadingNumber(values.vatPercent));
        inf.setValue(QStringLiteral("TKlist"), values.cardPerPage);
        inf.setValue(QStringLiteral("Galka"), values.dishOutputs);
        inf.setValue(QStringLiteral("eatings"), values.eatings);
        inf.setValue(QStringLiteral("norms"), values.norms);
        inf.setValue(QStringLiteral("5week"), values.workWeek);
        if (values.schab >= 0) {
            inf.setValue(QStringLiteral("schab"), values.schab);
        }
        inf.setValue(QStringLiteral("NewSanpin"), values.edition);
        inf.setValue(QStringLiteral("VestSkl"), values.storeAccounting);
        inf.setValue(QStringLiteral("AvtSpis"), values.noAutoWriteOff);
        inf.setValue(QStringLiteral("Sezonnost"), values.seasonality);
        inf.setValue(QStringLiteral("TaimOut"), timeout == 0 ? 150 : int(timeout));
        inf.Update();
        inf.Close();
        // The edition and its vitamin list are kept together or not at all.
        if (changes.edition) {
            SeedVitamins(database, values.edition);
        }
        transaction.Commit();
    } catch (const std::exception& error) {
        // The INF row and the vitamin list stay as they were; the per-user choices are kept.
        SettingsChanges failed;
        failed.passwordKept = changes.passwordKept;
        failed.saved = false;
        failed.failure = DatabaseFailureText(error);
        return failed;
    }
    return changes;
}
