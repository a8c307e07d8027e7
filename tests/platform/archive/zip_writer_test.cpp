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

TEST_F(ZipWriterTest, GivesACompleteArchiveOrFails) {
    const QByteArray data = QByteArray("0123456789").repeated(500);
    const QDateTime when(QDate(2026, 12, 12), QTime(14, 5));
    QByteArray zip;
    // Takes up to `room` bytes, then refuses.
    const auto into = [&](qint64 room) -> archives::ChunkWriter {
        zip.clear();
        return [&zip, room](const char* bytes, qint64 size) {
            if (zip.size() + size > room) {
                return false;
            }
            zip.append(bytes, size);
            return true;
        };
    };

    // A read failing part-way, data shorter than the size announced, a writer that refuses.
    EXPECT_FALSE(
        archives::WriteZip(into(1 << 20), "nutk.mdb", data.size(), when, Pieces(data, 2000)));
    EXPECT_FALSE(
        archives::WriteZip(into(1 << 20), "nutk.mdb", data.size() + 1, when, Pieces(data)));
    for (const qint64 room : {0, 40, 100}) {
        EXPECT_FALSE(archives::WriteZip(into(room), "nutk.mdb", data.size(), when, Pieces(data)))
            << room;
    }

    ASSERT_TRUE(archives::WriteZip(into(1 << 20), "nutk.mdb", data.size(), when, Pieces(data)));
    const QString path = scratchPath("nutk.zip");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zip);
    }
    const QString unpacked = scratchPath("unpacked");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_EQ(archives::ExtractFlat(path, unpacked).status, archives::ExtractStatus::Ok);
    QFile file(unpacked + "/nutk.mdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);
    EXPECT_EQ(QDir(unpacked).entryList(QDir::Files), QStringList{"nutk.mdb"});
}

}  // namespace
