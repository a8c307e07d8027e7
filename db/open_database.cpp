#include "db/open_database.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "common/action_log.h"
#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "db/clean_close.h"
#include "db/energy_distribution.h"
#include "db/field_conversions.h"
#include "db/journal_playback.h"
#include "db/reading_indexes.h"
#include "db/schema_messages.h"
#include "db/schema_passes.h"
#include "db/schema_upgrade.h"
#include "db/skip_errors.h"
#include "db/user_passwords.h"
#include "db/yes_no_fields.h"
#include "platform/jet/database.h"
#include "platform/jet/file_check.h"
#include "platform/jet/recordset.h"
#include "platform/jet/statistics.h"
#include "platform/jet/tabledefs.h"
#include "platform/settings/program_folder.h"
#include "platform/shell/open_document.h"

namespace {

double ProgramVersionNumber() {
    return VersionNumber(kProgramMajor, kProgramMinor, kProgramRevision);
}

// A version field as a number: Null and text that is no number count as 0.
double VersionPart(const jet::Recordset& inf, const QString& field) {
    return jet::Val(QStringLiteral("0") + inf.value(field).toString());
}

// Tells whether the file was last brought up to date by a newer program, and says so. A file
// whose version cannot be read (no INF table, no row, a missing field) counts as not newer; a
// file without INF (a new one) is not an error to log.
bool CheckFileVersion(jet::Database& database) {
    bool newer = false;
    SkipErrors([&] {
        if (!database.tableDefs().exists(QStringLiteral("INF"))) {
            return;
        }
        jet::Recordset inf =
            database.OpenRecordset(QStringLiteral("INF"), jet::RecordsetType::Dynaset);
        const double fileVersion = VersionNumber(VersionPart(inf, QStringLiteral("appMajor")),
                                                 VersionPart(inf, QStringLiteral("appMinor")),
                                                 VersionPart(inf, QStringLiteral("appRevision")));
        newer = fileVersion > ProgramVersionNumber();
    });
    if (newer) {
        ui::MsgBox(QStringLiteral("Версия базы данных новее, чем версия программы. Для работы с "
                                  "этой базой рекомендуется обновить программу."),
                   ui::Icon::Information);
    }
    return newer;
}

void StoreProgramVersion(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset inf =
            database.OpenRecordset(QStringLiteral("INF"), jet::RecordsetType::Dynaset);
        if (inf.EOF_()) {
            return;
        }
        inf.Edit();
        inf.setValue(QStringLiteral("appMajor"), kProgramMajor);
        inf.setValue(QStringLiteral("appMinor"), kProgramMinor);
        inf.setValue(QStringLiteral("appRevision"), kProgramRevision);
        inf.Update();
    });
}

// Create mode on an empty file: the base tables and the one empty INF row.
bool FillNewFile(jet::Database& database) {
    CheckFileVersion(database);
    if (!CreateBaseTables(database)) {
        return false;
    }
    try {
        jet::Recordset inf =
            database.OpenRecordset(QStringLiteral("INF"), jet::RecordsetType::Dynaset);
        inf.AddNew();
        inf.Update();
        inf.Close();
    } catch (const std::exception& error) {
        ShowCreationError(error);
        return false;
    }
    return true;
}

bool CreateDatabaseFile(const QString& path) {
    std::unique_ptr<jet::Database> database;
    try {
        database = jet::Database::Create(path);
    } catch (const std::exception& error) {
        ShowCreationError(error);
        return false;
    }
    if (!FillNewFile(*database)) {
        return false;
    }
    try {
        database->Close();
    } catch (const std::exception& error) {
        ShowCreationError(error);
        return false;
    }
    return true;
}

// The edition of the sanitary norms the file names; 0 in a file from before editions were kept.
int FileNormsEdition(jet::Database& database) {
    const std::optional<jet::TableDef> inf = database.tableDefs().find(QStringLiteral("INF"));
    return inf && inf->field(QStringLiteral("NewSanpin")) != nullptr ? StoredNormsEdition(database)
                                                                     : 0;
}

// When RASPS_CALL is empty, the default distribution for the stored meal scheme and the file's
// own edition is written into the file being opened; `eating` must hold the meals for any row
// to be written.
void SeedEnergyDistributionStep(jet::Database& database) {
    SkipErrors([&] {
        if (CountEnergyDistributionRows(database) != 0) {
            return;
        }
        if (const std::optional<int> scheme = StoredMealScheme()) {
            RebuildEnergyDistribution(
                database, DefaultEnergyDistribution(*scheme, FileNormsEdition(database)));
        }
    });
}

// Tells `message` with what to do about a damaged file: restore the latest archive copy, and
// open the archive folder on Yes; where that folder holds no copy, says so and where else to
// look.
void ShowWithAdviceToRestore(ui::Message message) {
    const QString archive = settings::ProgramPath(QStringLiteral("Архив"));
    const bool copies = !QDir(archive).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty();
    if (copies) {
        message.text += QStringLiteral(
                            "\n\nВосстановите базу данных из архивной копии: копии хранятся в "
                            "папке %1. Распакуйте последнюю копию и поставьте ее на место этого "
                            "файла, а поврежденный файл сохраните отдельно для технической "
                            "поддержки.\n\nОткрыть папку с архивными копиями?")
                            .arg(QDir::toNativeSeparators(archive));
        message.buttons = ui::Buttons::YesNo;
    } else {
        message.text += QStringLiteral(
                            "\n\nВ папке архивных копий %1 нет ни одной копии. Если копия базы "
                            "данных есть в другом месте (например, на съемном диске), поставьте "
                            "ее на место этого файла, а поврежденный файл сохраните отдельно для "
                            "технической поддержки. Если копии нет, обратитесь в техническую "
                            "поддержку.")
                            .arg(QDir::toNativeSeparators(archive));
    }
    if (ui::Show(message) == ui::Answer::Yes) {
        shell::OpenDocument(archive);
    }
}

// Why an existing file could not be opened: another program holds it, it is damaged or no
// database at all, or the system refused it.
void ShowOpenFailure(const QString& path, const std::exception& error) {
    const auto* jetError = dynamic_cast<const jet::Error*>(&error);
    const int number = jetError != nullptr ? jetError->number() : 0;
    if (number == jet::kFileInUse) {
        ui::MsgBox(QStringLiteral("Для открытия базы данных: %1 требуется монопольный доступ. "
                                  "Закройте все программы, использующие эту базу данных, после "
                                  "чего запустите программу \"%2\" заново.")
                       .arg(path, kApplicationTitle),
                   ui::Icon::Warning);
    } else if (number == jet::kNotADatabase) {
        ui::Message message;
        message.icon = ui::Icon::Critical;
        message.text = QStringLiteral(
                           "Файл %1 поврежден или не является базой данных. "
                           "Продолжение работы с этим файлом невозможно.")
                           .arg(path);
        ShowWithAdviceToRestore(message);
    } else {
        ui::MsgBox(QStringLiteral("Не удалось открыть базу данных %1. Ошибка: %2")
                       .arg(path, EngineErrorText(error)),
                   ui::Icon::Critical);
    }
}

// The lines of the check kept for support in the box's details; the log gets them all.
constexpr int kDetailLines = 5;

}  // namespace

void ShowDamagedFile(const QString& path, const QStringList& findings) {
    LogAction(QStringLiteral("Файл базы данных %1 поврежден. Результат проверки: %2")
                  .arg(path, findings.join(QStringLiteral("; "))));
    ui::Message message;
    message.icon = ui::Icon::Critical;
    message.text = QStringLiteral(
                       "Файл базы данных %1 поврежден. Программа не записывает в "
                       "поврежденный файл, чтобы уцелевшие данные остались как есть.")
                       .arg(QDir::toNativeSeparators(path));
    QStringList details = findings.mid(0, kDetailLines);
    if (findings.size() > kDetailLines) {
        details << QStringLiteral("… и еще %1 (все — в журнале действий программы)")
                       .arg(findings.size() - kDetailLines);
    }
    message.details = details.join(QLatin1Char('\n'));
    ShowWithAdviceToRestore(message);
}

namespace {

// Open mode on a file already open: the version check, the passes and the stored version.
bool UpgradeOpenFile(jet::Database& database) {
    const bool newer = CheckFileVersion(database);
    // Before the base tables are checked: an earlier version's password field is narrower.
    if (!HashUserPasswords(database) || !VerifyBaseTables(database) ||
        !CreateMissingExtraTables(database)) {
        return false;
    }
    SeedEnergyDistributionStep(database);
    if (!UpgradeSchemaFields(database)) {
        return false;
    }
    DefaultMenuTypeEnergyTotals(database);
    if (!ConvertFieldTypes(database)) {
        return false;
    }
    // Before the reading indexes: a rebuilt table gets its kept totals' triggers again there.
    RenewYesNoFields(database);
    IndexIdFields(database);
    EnsureReadingIndexes(database);
    // A file that is newer than the program keeps its own version.
    if (!newer) {
        StoreProgramVersion(database);
    }
    // Without statistics every journal and expansion reads all of history; they only speed
    // queries up, so a failure to gather them does not stop the open.
    SkipErrors([&] { jet::UpdateStatistics(database); });
    return true;
}

// Why the program cannot write the file at `path`; empty when it can. The upgrade pass writes
// at every open and every window saves, and the journal of each write lies beside the file.
QString UnwritableReason(const QString& path) {
    const QFileInfo file(path);
    if (!file.isWritable()) {
        return QStringLiteral("файл доступен только для чтения");
    }
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable()) {
        return QStringLiteral("папка %1 доступна только для чтения")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    return {};
}

// The side files beside the file at `path` named as a phrase: "лежит файл …" for one.
QString SideFilesLying(const QString& path) {
    QStringList sides = SideFilesBeside(path);
    for (QString& side : sides) {
        side = QDir::toNativeSeparators(side);
    }
    return sides.size() == 1
               ? QStringLiteral("лежит файл %1 — журнал незавершенной записи").arg(sides.front())
               : QStringLiteral("лежат файлы %1 — журналы незавершенной записи")
                     .arg(sides.join(QStringLiteral(", ")));
}

QString SideFilesNames(const QString& path) {
    QStringList names;
    for (const QString& side : SideFilesBeside(path)) {
        names << QFileInfo(side).fileName();
    }
    return names.join(QStringLiteral(", "));
}

// Side files that would damage a sound file: they are named, with what to do about them; an
// archive copy would not help, since the side files would be played back into it too.
void ShowDamagingSideFiles(const QString& path, const QStringList& findings) {
    LogAction(QStringLiteral("Журнал рядом с файлом базы данных %1 повредил бы файл. Результат "
                             "проверки на копии: %2")
                  .arg(path, findings.join(QStringLiteral("; "))));
    ui::Message message;
    message.icon = ui::Icon::Critical;
    message.text =
        QStringLiteral(
            "Рядом с файлом базы данных %1 %2. Программа вносит журнал в файл при открытии, но "
            "этот журнал повредил бы файл, а сам файл базы данных исправен. Программа ничего не "
            "записала: файл базы данных и журнал оставлены как есть.\n\nПереместите %3 "
            "в другую папку (не удаляйте: журнал может понадобиться технической поддержке) и "
            "откройте базу данных снова.")
            .arg(QDir::toNativeSeparators(path), SideFilesLying(path), SideFilesNames(path));
    message.details = findings.mid(0, kDetailLines).join(QLatin1Char('\n'));
    ui::Show(message);
}

// A playback that could not be tried on a copy: why, and what to do. The journal may be a
// crash's own, which the open plays back once it can be checked.
void ShowUncheckedPlayback(const QString& path, const PlaybackCheck& check) {
    LogAction(QStringLiteral("Журнал рядом с файлом базы данных %1 не проверен на копии: %2. "
                             "Файл не открыт.")
                  .arg(path, check.reason));
    ui::MsgBox(
        QStringLiteral("Рядом с файлом базы данных %1 %2. Прежде чем внести журнал в "
                       "файл, программа проверяет результат на копии файла, но %3. "
                       "Программа ничего не записала: файл базы данных и журнал "
                       "оставлены как есть.\n\n%4 Журнал не удаляйте: если работа "
                       "программы была прервана, он возвращает базе данных последние "
                       "сохраненные изменения.")
            .arg(QDir::toNativeSeparators(path), SideFilesLying(path), check.reason, check.remedy),
        ui::Icon::Critical);
}

// Plays the side files beside the file at `path` back on a copy; tells what stops the open.
bool SideFilesMayBePlayedBack(const QString& path) {
    const PlaybackCheck check = CheckPlayback(path);
    switch (check.result) {
        case PlaybackCheck::Result::Sound:
            return true;
        case PlaybackCheck::Result::FileDamaged:
            ShowDamagedFile(path, check.findings);
            return false;
        case PlaybackCheck::Result::SideFilesDamage:
            ShowDamagingSideFiles(path, check.findings);
            return false;
        case PlaybackCheck::Result::Unchecked:
            ShowUncheckedPlayback(path, check);
            return false;
    }
    return false;
}

bool OpenAndUpgradeFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("Файл базы данных %1 не найден!").arg(path), ui::Icon::Critical);
        return false;
    }
    if (const QString reason = UnwritableReason(path); !reason.isEmpty()) {
        ui::MsgBox(QStringLiteral("Базу данных %1 открыть нельзя: %2. Программа записывает в "
                                  "базу данных при открытии и при каждом сохранении. Разрешите "
                                  "запись или скопируйте файл в папку, доступную для записи.")
                       .arg(QDir::toNativeSeparators(path), reason),
                   ui::Icon::Critical);
        return false;
    }
    // Asked before the open, which plays back what a crash left half-written, and only once:
    // this run may meet damage or end without a checked close.
    const bool unchanged = UnchangedSinceCleanClose(path);
    ForgetCleanClose();
    // Side files beside the file are played back on a copy first: nothing is played back into
    // the file unless the copy's result is sound, which is then the one the open makes of the
    // same bytes.
    const bool playedBack = JournalBeside(path);
    if (playedBack && !SideFilesMayBePlayedBack(path)) {
        return false;
    }
    std::unique_ptr<jet::Database> database;
    try {
        database = jet::Database::Open(path);
    } catch (const std::exception& error) {
        ShowOpenFailure(path, error);
        return false;
    }
    // Before anything writes: the upgrade pass would write into damaged pages, and the damage
    // would show later, in whichever window reads them, and go into every archive copy. A file
    // as a checked clean close left it is not read through again.
    if (const QStringList findings = unchanged || playedBack
                                         ? QStringList()
                                         : jet::DamageFindings(*database, jet::FileCheck::Quick);
        !findings.isEmpty()) {
        ShowDamagedFile(path, findings);
        return false;
    }
    return UpgradeOpenFile(*database);
}

}  // namespace

bool OpenAndUpgradeDatabase(const QString& path, OpenMode mode) {
    try {
        return mode == OpenMode::Create ? CreateDatabaseFile(path) : OpenAndUpgradeFile(path);
    } catch (const std::exception& error) {
        ShowUnexpectedCheckError(error);
        return false;
    }
}

bool BuildNewDatabaseFile(jet::Database& database) {
    try {
        return FillNewFile(database) && UpgradeOpenFile(database);
    } catch (const std::exception& error) {
        ShowUnexpectedCheckError(error);
        return false;
    }
}
