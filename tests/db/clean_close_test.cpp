#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <functional>

#include "db/clean_close.h"
#include "platform/jet/database.h"
#include "tests/db/database_fixture.h"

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

    static int RootPage(const QString& path, const char* table) {
        sqlite3* file = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, "select rootpage from sqlite_master where name = ?1", -1,
                           &statement, nullptr);
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        const int root =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return root;
    }

    static int PageSize(const QString& path) {
        const QByteArray header = Bytes(path).left(18);
        const int size = qFromBigEndian<quint16>(header.constData() + 16);
        return size == 1 ? 65536 : size;
    }

    // Writes `content` over page `page` from outside the program.
    static void OverwritePage(const QString& path, int page, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * content.size()));
        ASSERT_EQ(file.write(content), content.size());
    }

    // A rollback journal as a crash in the middle of a commit leaves it beside the file: the
    // next open puts `content` back as page `page`.
    static void WriteHotJournal(const QString& path, int page, const QByteArray& content) {
        const auto bigEndian = [](quint32 value) {
            QByteArray bytes(4, '\0');
            qToBigEndian(value, bytes.data());
            return bytes;
        };
        constexpr int kSector = 512;
        const int pageSize = static_cast<int>(content.size());
        QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        journal += bigEndian(1);  // records
        journal += bigEndian(0);  // the checksum's seed
        journal += bigEndian(static_cast<quint32>(QFileInfo(path).size() / pageSize));
        journal += bigEndian(kSector);
        journal += bigEndian(static_cast<quint32>(pageSize));
        journal.append(kSector - journal.size(), '\0');
        quint32 checksum = 0;
        for (int at = pageSize - 200; at > 0; at -= 200) {
            checksum += static_cast<unsigned char>(content.at(at));
        }
        journal += bigEndian(static_cast<quint32>(page)) + content + bigEndian(checksum);
        QFile file(path + QStringLiteral("-journal"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(journal), journal.size());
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
    EXPECT_TRUE(ToldDamaged(path)) << messages().join('\n').toStdString();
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
