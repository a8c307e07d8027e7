#include "db/unfinished_copies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>
#include <optional>

#include "platform/settings/settings.h"
#include "platform/shell/durable_file.h"

namespace {

const QString kKey = QStringLiteral("UnfinishedCopies");

QStringList ListedFolders() {
    return settings::ReadSettingText(settings::kUserSection, kKey)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void StoreFolders(const QStringList& folders) {
    if (folders.isEmpty()) {
        settings::DeleteSetting(settings::kUserSection, kKey);
    } else {
        settings::WriteSetting(settings::kUserSection, kKey, folders.join(QLatin1Char('\n')));
    }
}

// The super-journal a rollback journal names at its end, as the engine reads it back when it
// decides whether a super-journal is still needed: the name, its length, a checksum and the
// journal's magic number close the file. Empty when the journal names none; nullopt when it
// cannot be read, which counts as naming the one asked about.
std::optional<QByteArray> SuperJournalNamedBy(const QString& journalPath) {
    static const QByteArray kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 size = journal.size();
    if (size < 16 || !journal.seek(size - 16)) {
        return QByteArray();
    }
    const QByteArray tail = journal.read(16);
    if (tail.size() != 16) {
        return std::nullopt;
    }
    if (tail.mid(8) != kMagic) {
        return QByteArray();
    }
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > size - 16 || !journal.seek(size - 16 - length)) {
        return QByteArray();
    }
    const QByteArray name = journal.read(length);
    return name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
}

}  // namespace

UnfinishedCopyFolder::UnfinishedCopyFolder(const QString& folder)
    : folder_(QDir(folder).absolutePath()) {
    QStringList folders = ListedFolders();
    folders.append(folder_);
    StoreFolders(folders);
}

UnfinishedCopyFolder::~UnfinishedCopyFolder() {
    QStringList folders = ListedFolders();
    folders.removeOne(folder_);
    StoreFolders(folders);
}

void RemoveLeftoversOfUnfinishedCopies(const QDateTime& before) {
    const QStringList folders = ListedFolders();
    for (const QString& folder : folders) {
        shell::RemoveLeftovers(folder, before);
    }
    if (!folders.isEmpty()) {
        StoreFolders({});
    }
}

void RemoveSuperJournalsOfUnfinishedCopies(const QString& databasePath, const QDateTime& before) {
    const QFileInfo database(databasePath);
    static const QRegularExpression kSuffix(QStringLiteral("^-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    const QFileInfoList files = database.dir().entryInfoList(
        {database.fileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        if (!kSuffix.match(file.fileName().mid(database.fileName().size())).hasMatch() ||
            file.lastModified() >= before) {
            continue;
        }
        QFile super(file.filePath());
        if (!super.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> journals = super.readAll().split('\0');
        super.close();
        bool copyInvolved = false;
        bool needed = false;
        for (const QByteArray& journal : journals) {
            if (journal.isEmpty()) {
                continue;
            }
            const QString path = QFile::decodeName(journal);
            copyInvolved = copyInvolved || shell::IsLeftoverName(QFileInfo(path).fileName());
            // The engine still rolls a file back by a journal that names this super-journal.
            if (QFileInfo::exists(path)) {
                const std::optional<QByteArray> named = SuperJournalNamedBy(path);
                // By its name alone: the engine writes the path as it resolved it.
                needed = needed || !named ||
                         QFileInfo(QFile::decodeName(*named)).fileName() == file.fileName();
            }
        }
        if (copyInvolved && !needed) {
            QFile::remove(file.filePath());
        }
    }
}
