#include "platform/archive/zip_entries.h"

#include <QDir>
#include <QFile>

#include "tests/support/test_environment.h"

namespace {

using archives::ZipReadStatus;

class ZipEntriesTest : public ProgramFolderTest {};

TEST_F(ZipEntriesTest, EntriesComeBackAsWrittenWithinTheLimit) {
    ASSERT_TRUE(QDir().mkpath(scratchPath("out")));
    const QString zip = scratchPath("out/Блюда.zip");
    const archives::ZipEntries written = {
        {"Продукты.xml", QByteArray("<products/>").repeated(300)},
        {"xl/worksheets/sheet1.xml", QByteArray("<sheet/>")},
        {"пусто.txt", QByteArray()},
    };
    QString error;
    ASSERT_TRUE(archives::WriteZipEntries(zip, written, error)) << error.toStdString();
    // Written under another name and moved into place: nothing else is left beside it.
    EXPECT_EQ(QDir(scratchPath("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Блюда.zip"});

    struct Case {
        qint64 limit;
        ZipReadStatus status;
    };
    for (const Case c : {Case{1 << 20, ZipReadStatus::Ok}, Case{100, ZipReadStatus::TooLarge}}) {
        archives::ZipEntries read;
        QString reason;
        EXPECT_EQ(archives::ReadZipEntries(zip, c.limit, read, reason), c.status) << c.limit;
        if (c.status == ZipReadStatus::Ok) {
            EXPECT_EQ(read, written);
        }
    }
}

TEST_F(ZipEntriesTest, FilesThatAreNoArchiveAndFailedWritesAreTold) {
    const QString text = scratchPath("text.zip");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive at all");
    file.close();
    archives::ZipEntries read;
    QString reason;
    EXPECT_EQ(archives::ReadZipEntries(text, 1 << 20, read, reason), ZipReadStatus::NotAnArchive);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(archives::ReadZipEntries(scratchPath("missing.zip"), 1 << 20, read, reason),
              ZipReadStatus::NotAnArchive);

    // A folder that does not exist cannot take the archive; nothing is left behind.
    QString error;
    EXPECT_FALSE(archives::WriteZipEntries(scratchPath("нет/a.zip"), {{"a", "b"}}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QDir(scratchPath("нет")).exists());
}

}  // namespace
