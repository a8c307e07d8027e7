#include "common/tempp_extract.h"

#include <QDir>
#include <QFile>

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
    if (ListFolderFiles(tempp, QStringLiteral(".xml"), 1).isEmpty()) {
        return true;
    }
    const QDir folder(tempp);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile::remove(folder.filePath(name));
    }
    return true;
}

QString FailureMessage(archives::ExtractStatus status, const QString& archivePath) {
    switch (status) {
        case archives::ExtractStatus::Ok:
            break;
        case archives::ExtractStatus::SomeEntriesSkipped:
            return QStringLiteral(
                "При создании ZIP-архива произошла некритическая ошибка. Например, доступ к "
                "одному или нескольким файлам был запрещен, поэтому они не были включены в "
                "архив");
        case archives::ExtractStatus::TooLarge:
            return QStringLiteral(
                "Архив распаковывается в слишком большой объем данных или содержит слишком много "
                "файлов и не принят. Операция прервана!");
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

}  // namespace

QString TemppFolder() {
    return settings::ProgramPath(QStringLiteral("Tempp"));
}

bool ExtractToTempp(const QString& archivePath) {
    const QString tempp = TemppFolder();
    if (!PrepareTempp(tempp) || !QFile::exists(archivePath)) {
        return true;
    }
    const archives::ExtractResult result = archives::ExtractFlat(archivePath, tempp);
    const QString message = FailureMessage(result.status, archivePath);
    if (!message.isEmpty()) {
        ui::MsgBox(message, ui::Icon::Critical);
    }
    return result.status != archives::ExtractStatus::Unreadable;
}
