#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>

#include "db/clean_close.h"
#include "platform/jet/database.h"
#include "tests/db/database_fixture.h"
#include "tests/db/hot_journal.h"

namespace {

const QString kEngineFoundDamage =
    QStringLiteral("Файл базы данных поврежден. Восстановите базу данных из архивной копии.");

class CleanCloseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        RecordCleanCloses();
    }
    void TearDown() override {
        jet::SetCleanCloseHandler({});
        DatabaseTest::TearDown();
    }

    // A run of the program on the file: its open, its work, its close.
    static void Run(
        const QString& path,
        const std::function<void(jet::Database&)>& work = [](jet::Database&) {}) {
        ASSERT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        SetAppDatabase(jet::Database::Open(path));
        work(AppDatabase());
        CloseWorkingDatabase();
    }

    // Whether the last message is the refusal of `path` as damaged.
    bool ToldDamaged(const QString& path) const {
        return !messages().isEmpty() &&
               messages().last().startsWith(QStringLiteral("Файл базы данных %1 поврежден.")
                                                .arg(QDir::toNativeSeparators(path)));
    }
};

// A file a run closed cleanly is known unchanged at the next open, which then need not read it
// through. A file that anything changed since is not: a run that wrote and ended without a
// clean close, a write by another program, another file put in its place. Only the close that
// ends a run records: the open's own connection, closed within seconds, is not checked.
TEST_F(CleanCloseTest, OnlyAFileAsTheProgramLeftItIsKnownUnchanged) {
    const QString path = MakeDatabase();
    EXPECT_FALSE(UnchangedSinceCleanClose(path));
    Run(path);
    EXPECT_TRUE(UnchangedSinceCleanClose(path));

    SetAppDatabase(Open(path));
    EXPECT_TRUE(UnchangedSinceCleanClose(path));
    AppDatabase().Execute("INSERT INTO products (pname) VALUES (\"Хлеб\")");
    // Killed here, the run leaves a file the next open checks.
    EXPECT_FALSE(UnchangedSinceCleanClose(path));
    CloseWorkingDatabase();
    EXPECT_TRUE(UnchangedSinceCleanClose(path));

    // One byte changed by another program, its modification time put back; later than the
    // close by more than the file system's clock step, as any such change comes.
    QThread::msleep(30);
    const QDateTime modified = QFileInfo(path).lastModified();
    const auto flipByte = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(3 * 4096 + 100));
        const char byte = file.peek(1).at(0);
        file.write(QByteArray(1, char(byte ^ 1)));
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    };
    flipByte();
    EXPECT_FALSE(UnchangedSinceCleanClose(path));
    flipByte();

    // A copy of the same bytes and time put in its place.
    Run(path);
    ASSERT_TRUE(UnchangedSinceCleanClose(path));
    const QString copy = scratchPath("copy.mdb");
    ASSERT_TRUE(QFile::copy(path, copy));
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(copy, path));
    EXPECT_FALSE(UnchangedSinceCleanClose(path));

    EXPECT_FALSE(UnchangedSinceCleanClose(scratchPath("missing.mdb")));
    EXPECT_EQ(messages(), QStringList());
}

// A file found damaged is never recorded as left cleanly: its next open checks it again and
// tells it again.
TEST_F(CleanCloseTest, ADamagedFileIsToldAtEveryOpen) {
    const QString path = MakeDatabase();
    const int root = RootPage(path, "products");
    ASSERT_GT(root, 1);
    OverwritePage(path, root, QByteArray(PageSize(path), '\x5a'));
    for (int open = 1; open <= 2; ++open) {
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        EXPECT_FALSE(UnchangedSinceCleanClose(path));
        EXPECT_EQ(messages().size(), open);
    }
}

// A page of the products table zeroed from outside while the program runs: whether the run
// read it afterwards (the engine says so), read it before (the connection's copy is sound; the
// check of the closed file finds it) or never, its close is not recorded, and the next open
// checks the file in full and refuses it.
TEST_F(CleanCloseTest, ARunThatMetDamageLeavesTheFileToTheFullCheck) {
    enum class Read { After, Before, Never };
    const QString made = MakeDatabase();
    for (const Read read : {Read::After, Read::Before, Read::Never}) {
        SCOPED_TRACE(static_cast<int>(read));
        const qsizetype told = messages().size();
        const QString path = scratchPath(QStringLiteral("run%1.mdb").arg(int(read)));
        ASSERT_TRUE(QFile::copy(made, path));
        Run(path);
        ASSERT_TRUE(UnchangedSinceCleanClose(path));
        const int root = RootPage(path, "products");
        ASSERT_GT(root, 1);

        Run(path, [&](jet::Database& database) {
            const QString products = QStringLiteral("SELECT * FROM products");
            if (read == Read::Before) {
                Count(database, products);
            }
            OverwritePage(path, root, QByteArray(PageSize(path), '\0'));
            if (read == Read::After) {
                try {
                    Count(database, products);
                    ADD_FAILURE() << "the damaged page was read without an error";
                } catch (const jet::Error& error) {
                    EXPECT_EQ(error.description(), kEngineFoundDamage);
                }
            }
        });
        EXPECT_FALSE(UnchangedSinceCleanClose(path));
        EXPECT_EQ(messages().size(), told);
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        EXPECT_EQ(messages().size(), told + 1);
        EXPECT_TRUE(ToldDamaged(path)) << messages().join('\n').toStdString();
    }

    // Damage the engine met stays met though the page reads sound again by the close.
    const QString path = scratchPath(QStringLiteral("restored.mdb"));
    ASSERT_TRUE(QFile::copy(made, path));
    const int root = RootPage(path, "products");
    const QByteArray page = Bytes(path).mid(qsizetype(root - 1) * PageSize(path), PageSize(path));
    Run(path, [&](jet::Database& database) {
        OverwritePage(path, root, QByteArray(page.size(), '\0'));
        EXPECT_THROW(Count(database, QStringLiteral("SELECT * FROM products")), jet::Error);
        OverwritePage(path, root, page);
    });
    EXPECT_FALSE(UnchangedSinceCleanClose(path));
}

// A journal, write-ahead log or super-journal that arrives beside a cleanly closed file (a
// folder restored or synced without the database) would be played back into it by the open:
// the file is not taken as unchanged while one lies there.
TEST_F(CleanCloseTest, AJournalBesideTheFileCallsForTheFullCheck) {
    const QString path = MakeDatabase();
    Run(path);
    ASSERT_TRUE(UnchangedSinceCleanClose(path));
    for (const char* suffix : {"-journal", "-wal", "-mj1A2B3C9D4"}) {
        SCOPED_TRACE(suffix);
        QFile side(path + QLatin1String(suffix));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        side.write("\xd9");
        side.close();
        EXPECT_FALSE(UnchangedSinceCleanClose(path));
        ASSERT_TRUE(side.remove());
        EXPECT_TRUE(UnchangedSinceCleanClose(path));
    }
}

// A hot journal beside a cleanly closed file is played back on a copy and checked in full
// before anything is played back into the file or written to it. One whose result is damaged
// refuses the file and leaves it and its journal as they were; one that puts back what a
// crash interrupted is played back into the file, which then opens.
TEST_F(CleanCloseTest, AJournalIsPlayedBackOnlyWhereItsResultIsSound) {
    const QString path = MakeDatabase();
    const QString journal = path + QStringLiteral("-journal");
    const int root = RootPage(path, "products");
    ASSERT_GT(root, 1);
    const int pageSize = PageSize(path);

    Run(path);
    ASSERT_TRUE(UnchangedSinceCleanClose(path));
    const QByteArray closed = Bytes(path);
    WriteHotJournal(path, root, QByteArray(pageSize, '\0'));
    const QByteArray foreign = Bytes(journal);
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Рядом с файлом базы данных %1 лежит файл %2 ")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(journal))))
        << messages().join('\n').toStdString();
    EXPECT_EQ(Bytes(path), closed);
    EXPECT_EQ(Bytes(journal), foreign);

    ASSERT_TRUE(QFile::remove(journal));
    WriteHotJournal(path, root, closed.mid(qsizetype(root - 1) * pageSize, pageSize));
    EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(messages().size(), 1);
    const QStringList beside =
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(beside.filter(QStringLiteral(".partial")), QStringList());
}

}  // namespace
