#include "platform/shell/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/test_environment.h"

namespace {

class DurableFileTest : public ProgramFolderTest {};

TEST_F(DurableFileTest, LeftoversOfInterruptedWritesBeforeTheStartAreRemoved) {
    const QString folder = scratchPath("Архив");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime start = QDateTime::currentDateTime();
    struct Case {
        QString name;
        bool old;      // last changed before the start
        bool removed;
    };
    const QString made = QFileInfo(shell::TemporaryPathBeside(folder + "/nutk.mdb")).fileName();
    const Case cases[] = {
        {made, true, true},
        {made + "-journal", true, true},
        {".nutk 2026-12-12 14-05-00.zip.0a1b2c3d.partial", true, true},
        // Under way in this run.
        {".nutk.mdb.0a1b2c3d.partial", false, false},
        // Not named as the program names its unfinished files.
        {"nutk.mdb", true, false},
        {"nutk 2026-12-12 14-05-00.zip", true, false},
        {".nutk.mdb.partial", true, false},
        {".nutk.mdb.0A1B2C3D.partial", true, false},
        {".nutk.mdb.0a1b2c3.partial", true, false},
        {"nutk.mdb.0a1b2c3d.partial", true, false},
        {".nutk.mdb.0a1b2c3d.partial.txt", true, false},
    };
    for (const Case& c : cases) {
        QFile file(folder + '/' + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name.toStdString();
        file.write("data");
        file.flush();  // before the time is set, which a later write would change
        ASSERT_TRUE(file.setFileTime(start.addSecs(c.old ? -3600 : 5),
                                     QFileDevice::FileModificationTime));
    }
    shell::RemoveLeftovers(folder, start);
    for (const Case& c : cases) {
        EXPECT_EQ(QFileInfo::exists(folder + '/' + c.name), !c.removed) << c.name.toStdString();
    }
    // A missing folder is nothing to clean.
    shell::RemoveLeftovers(scratchPath("нет"), start);
}

}  // namespace
