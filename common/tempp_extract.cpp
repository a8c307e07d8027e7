/*
 * Unpacks an archive of packages into the program's Tempp folder and tells the user when that
 * fails. ExtractToTempp readies the folder, then looks the archive up among those already told
 * about, and only then extracts. While an ExtractionFaultsToldOnce object lives, a fault is told
 * once per archive and a refused archive is not read again. That memory is global to this code and
 * is emptied when the last such object goes.
 */
#include "common/tempp_extract.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "common/folder_files.h"
#include "common/message_box.h"
#include "platform/archive/flat_extract.h"
#include "platform/settings/program_folder.h"

namespace {

// Leaves Tempp ready: made when missing, emptied of the files of an earlier package.
bool PrepareTempp(const QString& tempp) {
    if (!QDir(tempp).exists()) {
        return QDir().mkpath(tempp);
    }
    // An .xml file is the sign of an earlier package. Without one the folder is left as it is,
    // other files included.
    if (ListFolderFiles(tempp, QStringLiteral(".xml"), 1).isEmpty()) {
        return true;
    }
    const QDir folder(tempp);
    // Lists files alone, so subfolders stay, but hidden and system files go too.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile::remove(folder.filePath(name));
    }
    return true;
}

// An empty result means there is nothing to tell, which ExtractToTempp relies on.
QString FailureMessage(const archives::ExtractResult& result, const QString& archivePath) {
    switch (result.status) {
        case archives::ExtractStatus::Ok:
            break;
        case archives::ExtractStatus::SomeEntriesSkipped:
            return QStringLiteral(
                "При создании ZIP-архива произошла некритическая ошибка. Например, доступ к "
                "одному или нескольким файлам был запрещен, поэтому они не были включены в "
                "архив");
        case archives::ExtractStatus::TooLarge:
            return QStringLiteral(
                       "Архив %1 не принят: он %2. Справочные пакеты из него не прочитаны. "
                       "Замените его исправной копией из установочного пакета программы.")
                .arg(QDir::toNativeSeparators(archivePath), result.error);
        case archives::ExtractStatus::Unreadable:
            return QStringLiteral(
                       "Архив %1 поврежден или не является архивом, и справочные "
                       "пакеты из него не прочитаны. Замените его исправной копией "
                       "из установочного пакета программы.")
                .arg(QDir::toNativeSeparators(archivePath));
        case archives::ExtractStatus::OutOfMemory:
            return QStringLiteral(
                "Недостаточно памяти для создания ZIP-архива. Операция прервана!");
    }
    return {};
}

// An archive as this run met it: a file put in its place is another archive.
struct ArchiveIdentity {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    // Compares path, size and time of change together, so a repaired copy under the same name
    // normally counts as a new archive and is tried again.
    bool operator==(const ArchiveIdentity&) const = default;
};

ArchiveIdentity IdentityOf(const QString& archivePath) {
    const QFileInfo info(archivePath);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

struct ToldArchive {
    ArchiveIdentity archive;
    archives::ExtractStatus status;
};

// The archives whose fault, and the other messages, told while an ExtractionFaultsToldOnce
// lives.
int toldScopes = 0;
std::vector<ToldArchive> toldArchives;
QStringList toldMessages;

// The pointer leads into toldArchives and holds only until that list changes.
const ToldArchive* ToldBefore(const ArchiveIdentity& archive) {
    for (const ToldArchive& told : toldArchives) {
        if (told.archive == archive) {
            return &told;
        }
    }
    return nullptr;
}

// The statuses for which ExtractToTempp reports failure. SomeEntriesSkipped is not among them: the
// user is told, but the extraction counts as done.
bool Refused(archives::ExtractStatus status) {
    return status == archives::ExtractStatus::Unreadable ||
           status == archives::ExtractStatus::TooLarge ||
           status == archives::ExtractStatus::OutOfMemory;
}

}  // namespace

ExtractionFaultsToldOnce::ExtractionFaultsToldOnce() {
    ++toldScopes;
}

ExtractionFaultsToldOnce::~ExtractionFaultsToldOnce() {
    // Scopes may nest: with two alive the count goes from 2 to 1 and the lists stay, and the
    // outermost one's end clears them.
    if (--toldScopes == 0) {
        toldArchives.clear();
        toldMessages.clear();
    }
}

// Remembers texts while a scope lives; outside one, every message counts as new. Its list is
// separate from the archives that ExtractToTempp remembers.
bool FirstTelling(const QString& message) {
    if (toldScopes == 0) {
        return true;
    }
    if (toldMessages.contains(message)) {
        return false;
    }
    toldMessages << message;
    return true;
}

QString TemppFolder() {
    return settings::ProgramPath(QStringLiteral("Tempp"));
}

bool ExtractToTempp(const QString& archivePath) {
    const QString tempp = TemppFolder();
    // A missing archive, or a folder that could not be made, is no refusal: the result is true
    // with no message. The folder is prepared first, so an earlier package is cleared even when
    // the archive is missing or refused below.
    if (!PrepareTempp(tempp) || !QFile::exists(archivePath)) {
        return true;
    }
    const ArchiveIdentity archive = IdentityOf(archivePath);
    const ToldArchive* told = ToldBefore(archive);
    // An archive told as partly skipped passes this test: it is extracted again, without a second
    // message.
    if (told != nullptr && Refused(told->status)) {
        return false;
    }
    const archives::ExtractResult result = archives::ExtractFlat(archivePath, tempp);
    const QString message = FailureMessage(result, archivePath);
    if (!message.isEmpty() && told == nullptr) {
        ui::MsgBox(message, ui::Icon::Critical);
        // Outside a scope nothing is remembered, so the next call tells the fault again. As told
        // is null here, growing the list leaves no pointer in use behind.
        if (toldScopes > 0) {
            toldArchives.push_back({archive, result.status});
        }
    }
    return !Refused(result.status);
}
