#include "platform/archive/zip_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <memory>

#include "platform/archive/flat_extract.h"
#include "tests/support/test_environment.h"

namespace {

class ZipWriterTest : public ProgramFolderTest {
protected:
    QStringList folderFiles() const {
        return QDir(scratchPath("Архив")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Gives `data` in pieces of 1000 bytes, failing before the piece at `failAt`.
    static archives::ChunkReader Pieces(const QByteArray& data, qint64 failAt = -1) {
        auto offset = std::make_shared<qint64>(0);
        return [=](QByteArray& chunk) {
            if (failAt >= 0 && *offset >= failAt) {
                return false;
            }
            chunk = data.mid(*offset, 1000);
            *offset += chunk.size();
            return true;
        };
    }
};

TEST_F(ZipWriterTest, OnlyACompleteArchiveTakesItsName) {
    ASSERT_TRUE(QDir().mkpath(scratchPath("Архив")));
    const QString zip = scratchPath("Архив/nutk 2026-12-12 14-05-00.zip");
    const QByteArray data = QByteArray("0123456789").repeated(500);
    const QDateTime when(QDate(2026, 12, 12), QTime(14, 5));

    // A read failing part-way, and data shorter than the size announced.
    EXPECT_FALSE(archives::WriteZip(zip, "nutk.mdb", data.size(), when, Pieces(data, 2000)));
    EXPECT_FALSE(archives::WriteZip(zip, "nutk.mdb", data.size() + 1, when, Pieces(data)));
    EXPECT_TRUE(folderFiles().isEmpty());

    ASSERT_TRUE(archives::WriteZip(zip, "nutk.mdb", data.size(), when, Pieces(data)));
    EXPECT_EQ(folderFiles(), QStringList{"nutk 2026-12-12 14-05-00.zip"});
    // A later failure leaves the complete archive as it was, and so does a complete archive of
    // the same name: an archive never replaces another.
    EXPECT_FALSE(archives::WriteZip(zip, "nutk.mdb", data.size(), when, Pieces(data, 0)));
    const QByteArray other = QByteArray("other").repeated(10);
    EXPECT_FALSE(archives::WriteZip(zip, "nutk.mdb", other.size(), when, Pieces(other)));
    EXPECT_EQ(folderFiles(), QStringList{"nutk 2026-12-12 14-05-00.zip"});
    const QString unpacked = scratchPath("unpacked");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_EQ(archives::ExtractFlat(zip, unpacked).status, archives::ExtractStatus::Ok);
    QFile file(unpacked + "/nutk.mdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);
}

}  // namespace
