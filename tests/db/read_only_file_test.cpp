#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "tests/db/database_fixture.h"

namespace {

class ReadOnlyFileTest : public DatabaseTest {
protected:
    // Opens `path` as a user who is not the files' owner (an administrator writes anything), and
    // exits 0 when the open was refused with a message holding `reason`.
    void OpenAsAnotherUser(const QString& path, const QString& reason) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(2);
        }
        const bool opened = OpenAndUpgradeDatabase(path, OpenMode::Open);
        const QStringList shown = messages();
        const bool named = shown.size() == 1 && shown[0].contains(reason) &&
                           shown[0].contains(QDir::toNativeSeparators(path));
        _exit(!opened && named ? 0 : 1);
    }
};

// A file the program cannot write is refused at open with the reason, not opened to fail at
// every save; the file stays as it was.
TEST_F(ReadOnlyFileTest, AFileOrFolderThatCannotBeWrittenIsRefusedWithTheReason) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs to change to another user";
    }
    ASSERT_TRUE(QDir().mkpath(scratchPath(QStringLiteral("locked"))));
    const QString path = MakeDatabase(QStringLiteral("locked/base.mdb"));
    const QString folder = QFileInfo(path).absolutePath();
    // The temporary folders above stay open to the other user; only the file or its folder is
    // closed to writing. The temporary root may be private to the test run: it is only made
    // passable, its other bits (a shared root's sticky bit) kept.
    const QString tempRoot = QDir(QDir::tempPath()).absolutePath();
    for (QDir up(folder); !up.isRoot() && up.absolutePath() != tempRoot; up.cdUp()) {
        ::chmod(QFile::encodeName(up.absolutePath()).constData(), 0755);
    }
    struct stat root {};
    if (::stat(QFile::encodeName(tempRoot).constData(), &root) == 0) {
        ::chmod(QFile::encodeName(tempRoot).constData(), (root.st_mode & 07777) | 0111);
    }
    const QByteArray before = Bytes(path);

    ::chmod(QFile::encodeName(path).constData(), 0644);
    EXPECT_EXIT(OpenAsAnotherUser(path, QStringLiteral("файл доступен только для чтения")),
                ::testing::ExitedWithCode(0), "");

    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    EXPECT_EXIT(OpenAsAnotherUser(path, QStringLiteral("доступна только для чтения")),
                ::testing::ExitedWithCode(0), "");
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    EXPECT_EQ(Bytes(path), before);
}

}  // namespace
