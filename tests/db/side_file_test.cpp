#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "db/clean_close.h"
#include "tests/db/database_fixture.h"
#include "tests/db/hot_journal.h"

namespace {

// While one lives, no file of the process may grow past `bytes`: a write past it fails as a
// disk without room would fail it, for real, and the file keeps what fitted.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // The signal a write past the limit raises would end the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

class SideFileTest : public DatabaseTest {
protected:
    // The files in the folder of `path`, hidden ones included.
    static QStringList FilesBeside(const QString& path) {
        return QDir(QFileInfo(path).absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Whether the last message refuses `path` for the side file `side`, says the file itself is
    // sound and what to do, and gives no advice to restore an archive copy.
    ::testing::AssertionResult ToldSideFile(const QString& path, const QString& side) const {
        const QString shown = messages().isEmpty() ? QString() : messages().last();
        const QString lying =
            QStringLiteral("Рядом с файлом базы данных %1 лежит файл %2 ")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(side));
        if (shown.startsWith(lying) &&
            shown.contains(QStringLiteral("сам файл базы данных исправен")) &&
            shown.contains(
                QStringLiteral("Переместите %1 в другую папку").arg(QFileInfo(side).fileName())) &&
            !shown.contains(QStringLiteral("архивн"))) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << messages().join('\n').toStdString();
    }
};

// A crash in the middle of a commit left a page half-written and its journal beside the file.
// Where there is no room for the copy on which the playback is checked, the open refuses,
// says why and what to do, and writes nothing: the file and its journal stay as they are, and
// no part of a copy is left. Once there is room, the journal is played back and the file opens.
TEST_F(SideFileTest, NoRoomForTheCheckCopyLeavesFileAndJournalAsTheyAre) {
    const QString path = MakeDatabase();
    const QString journal = path + QStringLiteral("-journal");
    const int root = RootPage(path, "products");
    const int pageSize = PageSize(path);
    ASSERT_GT(root, 1);
    const QByteArray committed = Bytes(path);
    const QByteArray page = committed.mid(qsizetype(root - 1) * pageSize, pageSize);
    WriteHotJournal(path, root, page);
    OverwritePage(path, root, QByteArray(pageSize, '\x5a'));
    const QByteArray crashed = Bytes(path);
    const QByteArray crashJournal = Bytes(journal);
    const QStringList beside = FilesBeside(path);

    {
        const FileSizeLimit limit(rlim_t(crashed.size() / 2));
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    }
    ASSERT_EQ(messages().size(), 1) << messages().join('\n').toStdString();
    const QString shown = messages().front();
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("Рядом с файлом базы данных %1 лежит файл %2 ")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(journal))))
        << shown.toStdString();
    for (const char* part : {"копию не удалось записать в папку", "Программа ничего не записала",
                             "разрешена запись", "свободно не меньше ", "Журнал не удаляйте"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(part))) << part << "\n" << shown.toStdString();
    }
    EXPECT_EQ(Bytes(path), crashed);
    EXPECT_EQ(Bytes(journal), crashJournal);
    EXPECT_EQ(FilesBeside(path), beside);

    EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open))
        << messages().join('\n').toStdString();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(journal));
    std::unique_ptr<jet::Database> database = Open(path);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT * FROM products")), 0);
}

// A journal from elsewhere beside a sound file is refused by name, as no damage of the file's
// own. Where the file is damaged too, the advice is to restore an archive copy; that copy, put
// in place, is then refused for the journal alone, and opens once the journal is moved away.
TEST_F(SideFileTest, TheSideFileIsNamedAndASoundFileOpensOnceItIsMoved) {
    const QString path = MakeDatabase();
    const QString journal = path + QStringLiteral("-journal");
    const int root = RootPage(path, "products");
    const int infRoot = RootPage(path, "INF");
    const int pageSize = PageSize(path);
    ASSERT_GT(root, 1);
    ASSERT_GT(infRoot, 1);
    const QByteArray sound = Bytes(path);

    WriteHotJournal(path, root, QByteArray(pageSize, '\0'));
    const QByteArray foreign = Bytes(journal);
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_TRUE(ToldSideFile(path, journal));
    EXPECT_EQ(Bytes(path), sound);
    EXPECT_EQ(Bytes(journal), foreign);

    // The file damaged beside the same journal: told as damaged, with the archive's advice.
    OverwritePage(path, infRoot, QByteArray(pageSize, '\x5a'));
    const QByteArray damaged = Bytes(path);
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Файл базы данных %1 поврежден.").arg(QDir::toNativeSeparators(path))))
        << messages().last().toStdString();
    EXPECT_EQ(Bytes(path), damaged);
    EXPECT_EQ(Bytes(journal), foreign);

    // A sound copy put in its place, as advised.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(sound), sound.size());
    file.close();
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_TRUE(ToldSideFile(path, journal));
    EXPECT_EQ(Bytes(path), sound);

    // Moved, not deleted, as the message says.
    const QString keptFolder = scratchPath(QStringLiteral("журналы"));
    ASSERT_TRUE(QDir().mkpath(keptFolder));
    const QString kept = keptFolder + QStringLiteral("/base.mdb-journal");
    ASSERT_TRUE(QFile::rename(journal, kept));
    const qsizetype told = messages().size();
    EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages().size(), told);
    EXPECT_EQ(Bytes(kept), foreign);
}

}  // namespace
