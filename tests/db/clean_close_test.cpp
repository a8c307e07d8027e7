#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "db/clean_close.h"
#include "platform/jet/database.h"
#include "tests/db/database_fixture.h"

namespace {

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
};

// A file the program closed cleanly is known unchanged at the next open, which then need not
// read it through. A file that anything changed since is not: a run that wrote and ended
// without a clean close, a write by another program, another file put in its place.
TEST_F(CleanCloseTest, OnlyAFileAsTheProgramLeftItIsKnownUnchanged) {
    const QString path = MakeDatabase();
    EXPECT_TRUE(UnchangedSinceCleanClose(path));

    std::unique_ptr<jet::Database> working = Open(path);
    EXPECT_TRUE(UnchangedSinceCleanClose(path));
    working->Execute("INSERT INTO products (pname) VALUES (\"Хлеб\")");
    // Killed here, the run leaves a file the next open checks.
    EXPECT_FALSE(UnchangedSinceCleanClose(path));
    working.reset();
    EXPECT_TRUE(UnchangedSinceCleanClose(path));

    // One byte changed by another program, its modification time put back; later than the
    // close by more than the file system's clock step, as any such change comes.
    QThread::msleep(30);
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(3 * 4096 + 100));
        const char byte = file.peek(1).at(0);
        file.write(QByteArray(1, char(byte ^ 1)));
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    EXPECT_FALSE(UnchangedSinceCleanClose(path));

    // A copy of the same bytes and time put in its place.
    Open(path).reset();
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
}

// A file found damaged is never recorded as left cleanly: its next open checks it again and
// tells it again.
TEST_F(CleanCloseTest, ADamagedFileIsToldAtEveryOpen) {
    const QString path = MakeDatabase();
    int root = 0;
    {
        sqlite3* file = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, "select rootpage from sqlite_master where name = 'products'", -1,
                           &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            root = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(file);
    }
    ASSERT_GT(root, 1);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(root - 1) * 4096));
        file.write(QByteArray(4096, '\x5a'));
    }
    for (int open = 1; open <= 2; ++open) {
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        EXPECT_FALSE(UnchangedSinceCleanClose(path));
        EXPECT_EQ(messages().size(), open);
    }
}

}  // namespace
