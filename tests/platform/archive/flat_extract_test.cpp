#include "platform/archive/flat_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/platform/archive/archive_builder.h"
#include "tests/support/test_environment.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FlatExtractTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        target_ = scratchPath("work/target");
        ASSERT_TRUE(QDir().mkpath(target_));
    }
    QStringList targetFiles() const {
        return QDir(target_).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    QString target_;
};

TEST_F(FlatExtractTest, UnpacksFilesFlatAndRefusesEntriesThatLeaveTheFolder) {
    const QString outside = scratchPath("work/outside.txt");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // An earlier file and a planted link in the names the archive brings.
    {
        QFile file(target_ + QStringLiteral("/top.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("stale");
    }
    ASSERT_TRUE(QFile::link(outside, target_ + QStringLiteral("/same.txt")));

    const QString zip = scratchPath("crafted.zip");
    ZipBuilder(zip)
        .File(QStringLiteral("../evil.xml"), "up")
        .File(QStringLiteral("/tmp/absolute-evil.xml"), "abs")
        .File(QStringLiteral("a/../../evil2.xml"), "up2")
        .Symlink(QStringLiteral("link.xml"), outside)
        .Folder(QStringLiteral("Пакеты/"))
        .File(QStringLiteral("Пакеты/Вложенная/Сборник рецептур.xml"), "<x/>")
        .File(QStringLiteral("top.xml"), "new top")
        .File(QStringLiteral("a/same.txt"), "first")
        .File(QStringLiteral("b/same.txt"), "second");

    const archives::ExtractResult result = archives::ExtractFlat(zip, target_);

    EXPECT_EQ(result.status, archives::ExtractStatus::SomeEntriesSkipped);
    EXPECT_EQ(result.refused,
              (QStringList{QStringLiteral("../evil.xml"), QStringLiteral("/tmp/absolute-evil.xml"),
                           QStringLiteral("a/../../evil2.xml"), QStringLiteral("link.xml")}));
    EXPECT_EQ(targetFiles(), (QStringList{QStringLiteral("same.txt"), QStringLiteral("top.xml"),
                                          QStringLiteral("Сборник рецептур.xml")}));
    EXPECT_EQ(ReadAll(target_ + QStringLiteral("/top.xml")), QByteArray("new top"));
    EXPECT_EQ(ReadAll(target_ + QStringLiteral("/same.txt")), QByteArray("second"));
    EXPECT_FALSE(QFileInfo(target_ + QStringLiteral("/same.txt")).isSymLink());
    EXPECT_EQ(ReadAll(outside), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(scratchPath("work/evil.xml")));
    EXPECT_FALSE(QFile::exists(scratchPath("evil2.xml")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolute-evil.xml")));
}

TEST_F(FlatExtractTest, ReadsNamesWrittenInTheDosCyrillicCodePage) {
    const QString zip = scratchPath("dos.zip");
    ZipBuilder(zip, "CP866").File(QStringLiteral("папка/Нормы СанПиН.xml"), "<n/>");
    const archives::ExtractResult result = archives::ExtractFlat(zip, target_);
    EXPECT_EQ(result.status, archives::ExtractStatus::Ok);
    EXPECT_EQ(targetFiles(), QStringList{QStringLiteral("Нормы СанПиН.xml")});
}

TEST_F(FlatExtractTest, MissingOrDamagedArchivesAreUnreadable) {
    EXPECT_EQ(archives::ExtractFlat(scratchPath("none.zip"), target_).status,
              archives::ExtractStatus::Unreadable);
    const QString damaged = scratchPath("damaged.zip");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2000, 'z'));
    }
    const archives::ExtractResult result = archives::ExtractFlat(damaged, target_);
    EXPECT_EQ(result.status, archives::ExtractStatus::Unreadable);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(targetFiles().isEmpty());
}

TEST_F(FlatExtractTest, ArchiveUnpackingPastItsLimitsIsRefusedWhole) {
    const QByteArray zeros(3 << 20, '\0');
    struct Case {
        const char* name;
        archives::ExtractLimits limits;
        archives::ExtractStatus status;
    };
    const Case cases[] = {
        {"within the limits", {qint64(8) << 20, qint64(64) << 20, 100, 3},
         archives::ExtractStatus::Ok},
        {"past the entries", {qint64(8) << 20, qint64(64) << 20, 100, 2},
         archives::ExtractStatus::TooLarge},
        {"past the total", {qint64(4) << 20, qint64(64) << 20, 100},
         archives::ExtractStatus::TooLarge},
        // A few kilobytes of archive unpacking to megabytes.
        {"past the ratio", {qint64(1) << 30, qint64(1) << 20, 100},
         archives::ExtractStatus::TooLarge},
    };
    const QString zip = scratchPath("bomb.zip");
    ZipBuilder(zip).File(QStringLiteral("small.xml"), "<x/>")
        .File(QStringLiteral("first.bin"), zeros)
        .File(QStringLiteral("second.bin"), zeros);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const archives::ExtractResult result = archives::ExtractFlat(zip, target_, c.limits);
        EXPECT_EQ(result.status, c.status);
        if (c.status == archives::ExtractStatus::Ok) {
            EXPECT_EQ(targetFiles(), (QStringList{QStringLiteral("first.bin"),
                                                  QStringLiteral("second.bin"),
                                                  QStringLiteral("small.xml")}));
            for (const QString& name : targetFiles()) {
                QFile::remove(target_ + u'/' + name);
            }
        } else {
            // Nothing of the archive stays, not even what came before the limit.
            EXPECT_TRUE(targetFiles().isEmpty());
            EXPECT_TRUE(result.written.isEmpty());
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
}

TEST_F(FlatExtractTest, AnArchiveOfMoreThanTenThousandEntriesIsRefusedWhole) {
    const QString zip = scratchPath("many.zip");
    {
        ZipBuilder builder(zip, "UTF-8", true);
        for (int i = 0; i <= 10000; ++i) {
            builder.File(QStringLiteral("%1.txt").arg(i), QByteArray());
        }
    }
    const archives::ExtractResult result = archives::ExtractFlat(zip, target_);
    EXPECT_EQ(result.status, archives::ExtractStatus::TooLarge);
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_TRUE(targetFiles().isEmpty());
}

}  // namespace
