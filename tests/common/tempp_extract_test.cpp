/*
 * Runs ExtractToTempp on archives made on the spot and checks what lands in the Tempp folder, what
 * it returns and what the user is told. Messages go to a recording presenter that the fixture
 * installs, so a test can count them. Files and messages pile up over the calls within one test,
 * so the later expectations depend on the order of the earlier calls.
 */
#include "common/tempp_extract.h"

#include <QDir>
#include <QFile>

#include "common/message_box.h"
#include "tests/platform/archive/archive_builder.h"
#include "tests/support/test_environment.h"

namespace {

class TemppExtractTest : public ProgramFolderTest {
protected:
    void put(const QString& relative) {
        const QString path = TemppFolder() + QLatin1Char('/') + relative;
        // Opening a file for writing does not create missing folders, so the path is made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Sorted by name, so the result can be compared with a fixed list whatever order the files
    // were written in.
    QStringList tempp(QDir::Filters filters = QDir::Files) const {
        return QDir(TemppFolder()).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString packageArchive() {
        const QString path = scratchPath("package.zip");
        ZipBuilder(path)
            .File(QStringLiteral("Пакет/Нормы/norms.xml"), "<norms/>")
            .File(QStringLiteral("Пакет/readme.txt"), "text");
        return path;
    }

    ui::RecordingPresenter presenter_;
    // Declared after the presenter it refers to: members are destroyed in reverse order, so the
    // redirection ends while the presenter still exists.
    ui::ScopedPresenter scoped_{presenter_};
};

TEST_F(TemppExtractTest, UnpacksFlatIntoANewTempp) {
    ExtractToTempp(packageArchive());
    EXPECT_EQ(tempp(), (QStringList{QStringLiteral("norms.xml"), QStringLiteral("readme.txt")}));
    EXPECT_TRUE(presenter_.messages().empty());
}

TEST_F(TemppExtractTest, EmptiesTemppOnlyWhenAnEarlierPackageIsThere) {
    put(QStringLiteral("other.txt"));
    // A lone other.txt does not count as an earlier package, so it survives beside the new files.
    ExtractToTempp(packageArchive());
    EXPECT_EQ(tempp(), (QStringList{QStringLiteral("norms.xml"), QStringLiteral("other.txt"),
                                    QStringLiteral("readme.txt")}));

    put(QStringLiteral("old.xml"));
    put(QStringLiteral("keep/inner.txt"));
    const QString second = scratchPath("second.zip");
    ZipBuilder(second).File(QStringLiteral("new.xml"), "<new/>");
    // Now the first package is there, so the files in the folder go, other.txt included, while the
    // subfolder itself stays.
    ExtractToTempp(second);
    EXPECT_EQ(tempp(), QStringList{QStringLiteral("new.xml")});
    EXPECT_EQ(tempp(QDir::Dirs), QStringList{QStringLiteral("keep")});
}

TEST_F(TemppExtractTest, ReportsRefusedEntriesAndDamagedArchives) {
    const QString crafted = scratchPath("crafted.zip");
    ZipBuilder(crafted)
        .File(QStringLiteral("../../evil.xml"), "x")
        .File(QStringLiteral("good.xml"), "<g/>");
    // One refused entry does not stop the rest: good.xml is still unpacked, and the refusal
    // accounts for the first message below.
    ExtractToTempp(crafted);
    EXPECT_EQ(tempp(), QStringList{QStringLiteral("good.xml")});
    EXPECT_FALSE(QFile::exists(scratchPath("evil.xml")));

    const QString damaged = scratchPath("damaged.zip");
    {
        // The block closes the file, which flushes the buffered bytes before the archive is read.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(500, 'x'));
    }
    EXPECT_FALSE(ExtractToTempp(damaged));
    // A missing archive counts as success and adds no message, so the total stays at two.
    EXPECT_TRUE(ExtractToTempp(scratchPath("missing.zip")));

    ASSERT_EQ(presenter_.messages().size(), 2u);
    EXPECT_EQ(presenter_.messages()[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(presenter_.messages()[0].text.startsWith(
        QStringLiteral("При создании ZIP-архива произошла некритическая ошибка.")));
    EXPECT_EQ(presenter_.messages()[1].text,
              QStringLiteral("Архив %1 поврежден или не является архивом, и справочные пакеты "
                             "из него не прочитаны. Замените его исправной копией из "
                             "установочного пакета программы.")
                  .arg(QDir::toNativeSeparators(damaged)));
}

// Within one scope (a start-up, a new database) a refused archive is refused again without a
// second message or a second unpacking, and an archive past the limits is refused like a damaged
// one; after the scope a later command tells the fault anew.
TEST_F(TemppExtractTest, AFaultIsToldOnceWhileAScopeLives) {
    const QString damaged = scratchPath("damaged.zip");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(500, 'x'));
    }
    const QString many = scratchPath("many.zip");
    {
        ZipBuilder builder(many, "UTF-8", true);
        // The bound is inclusive: 0 to 10000 makes 10001 files, one more than the limit named in
        // the message.
        for (int i = 0; i <= 10000; ++i) {
            builder.File(QStringLiteral("%1.xml").arg(i), QByteArray());
        }
    }
    {
        // It needs a name to live to the end of the block; an unnamed temporary would be gone
        // after this statement.
        const ExtractionFaultsToldOnce scope;
        // Three rounds over two archives make six refusals but only two messages, one for each
        // archive.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(ExtractToTempp(damaged));
            EXPECT_FALSE(ExtractToTempp(many));
        }
        // Nothing of the oversized archive is left behind, not even the files within the limit.
        EXPECT_TRUE(tempp().isEmpty());
        ASSERT_EQ(presenter_.messages().size(), 2u);
        EXPECT_EQ(presenter_.messages()[1].text,
                  QStringLiteral("Архив %1 не принят: он содержит больше 10000 файлов. Справочные "
                                 "пакеты из него не прочитаны. Замените его исправной копией из "
                                 "установочного пакета программы.")
                      .arg(QDir::toNativeSeparators(many)));
    }
    // The scope has ended, so the same archive is reported again and the count rises from two to
    // three.
    EXPECT_FALSE(ExtractToTempp(damaged));
    EXPECT_EQ(presenter_.messages().size(), 3u);
}

}  // namespace
