/*
 * Checks the listing of a folder's files by name ending and depth. Each test gets a small tree of
 * empty files, and the results are compared as sorted paths relative to its root.
 */
#include "common/folder_files.h"

#include <QDir>
#include <QFile>

#include "tests/support/test_environment.h"

namespace {

class FolderFilesTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        root_ = scratchPath("root");
        for (const char* name :
             {"a.xml", "b.XML", "c.zip", "xml", "sub/d.xml", "sub/deeper/e.xml", "Сборник 2.zip"}) {
            const QString path = root_ + QLatin1Char('/') + QString::fromUtf8(name);
            // Opening a file for writing does not create its folder, so the folder is made first.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    QStringList list(const QString& mask, int depth) const {
        QStringList relative;
        for (const QString& path : ListFolderFiles(root_, mask, depth)) {
            relative << QDir(root_).relativeFilePath(path);
        }
        // Sorting keeps the comparison independent of the order in which files are found.
        relative.sort();
        return relative;
    }

    QString root_;
};

TEST_F(FolderFilesTest, ListsByNameEndingAndDepth) {
    // Depth 1 is the root alone, 2 adds its direct subfolders and 0 sets no limit. The file named
    // "xml" has no dot and never matches.
    EXPECT_EQ(list(QStringLiteral(".xml"), 1), QStringList{QStringLiteral("a.xml")});
    EXPECT_EQ(list(QStringLiteral(".xml"), 2),
              (QStringList{QStringLiteral("a.xml"), QStringLiteral("sub/d.xml")}));
    EXPECT_EQ(list(QStringLiteral(".xml"), 0),
              (QStringList{QStringLiteral("a.xml"), QStringLiteral("sub/d.xml"),
                           QStringLiteral("sub/deeper/e.xml")}));
    // Letter case counts in the ending. In the next mask "#" stands for a digit, so "Сборник
    // 2.zip" matches and "c.zip" does not.
    EXPECT_EQ(list(QStringLiteral(".XML"), 1), QStringList{QStringLiteral("b.XML")});
    EXPECT_EQ(list(QStringLiteral(" #.zip"), 1), QStringList{QStringLiteral("Сборник 2.zip")});
    EXPECT_TRUE(ListFolderFiles(scratchPath("missing"), QStringLiteral(".xml"), 1).isEmpty());
}

}  // namespace
