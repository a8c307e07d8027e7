/*
 * Checks the action log and the norms change log on real files in a program folder set up for the
 * test. LogAction adds a dated entry and then moves the log over its single backup if the size,
 * rounded to hundredths of a megabyte, has passed 15.00. LogNormsSwitch writes plain entries, and
 * its flag chooses between appending and starting anew.
 */
#include "common/action_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/settings/program_folder.h"
#include "tests/support/test_environment.h"

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// A file that cannot be opened reads as empty, so tests that care about its existence check that
// separately. Without the text flag, line ends come back byte for byte.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ActionLogTest : public ProgramFolderTest {
protected:
    QString logPath() const { return settings::ProgramPath(kActionLogFile); }
    QString backupPath() const { return settings::ProgramPath(kActionLogBackupFile); }

    // A log of `bytes` bytes, less the entry about to be written, so that the entry brings it
    // to `bytes` (within a byte or two of the clock's width).
    void FillLog(qint64 bytes, qint64 entryBytes) {
        QFile file(logPath());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing megabytes of data; opening for writing has already
        // emptied any earlier log.
        ASSERT_TRUE(file.resize(bytes - entryBytes));
    }
};

TEST_F(ActionLogTest, EntriesCarryDateAndTimeAndEndInLfCrLf) {
    EXPECT_FALSE(QFile::exists(logPath()));
    LogAction(QStringLiteral("Открыто главное окно"));
    // An empty text still gives a full entry with date and time.
    LogAction(QString());
    LogAction(QStringLiteral("две\nстроки"));

    const QString text = QString::fromUtf8(ReadAll(logPath()));
    static const QRegularExpression entries(
        QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \(\d{1,2}:\d\d:\d\d\): Открыто главное окно\n\r\n)"
                       R"(\d\d\.\d\d\.\d{4} \(\d{1,2}:\d\d:\d\d\): \n\r\n)"
                       R"(\d\d\.\d\d\.\d{4} \(\d{1,2}:\d\d:\d\d\): две\nстроки\n\r\n$)"));
    EXPECT_TRUE(entries.match(text).hasMatch()) << text.toStdString();
}

TEST_F(ActionLogTest, MovesTheLogOverTheBackupOncePastFifteenMegabytes) {
    const QString text = QStringLiteral("Импорт данных");
    // 23 bytes of date and time, 25 of text (12 Cyrillic letters of two bytes and a space) and 3
    // of line end make 51; an hour of one digit makes 50.
    const qint64 entryBytes =
        QByteArray("01.01.2026 (10:00:00): ").size() + text.toUtf8().size() + 3;
    // 15.004 MB reads as 15.00 and stays.
    FillLog(qint64(15.004 * kMegabyte), entryBytes);
    LogAction(text);
    EXPECT_FALSE(QFile::exists(backupPath()));
    const qint64 kept = QFileInfo(logPath()).size();
    EXPECT_NEAR(kept, qint64(15.004 * kMegabyte), 2);

    // 15.006 MB reads as 15.01: the log replaces an existing backup and starts anew.
    QFile stale(backupPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old backup");
    // Closed so that the content is on disk and no open handle stands in the way of replacing the
    // file.
    stale.close();
    FillLog(qint64(15.006 * kMegabyte), entryBytes);
    LogAction(text);
    // The entry that passes the limit goes into the backup with the rest, and no new log exists
    // until the next action.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_NEAR(QFileInfo(backupPath()).size(), qint64(15.006 * kMegabyte), 2);
    EXPECT_TRUE(ReadAll(backupPath()).endsWith((text + QStringLiteral("\n\r\n")).toUtf8()));

    LogAction(QStringLiteral("Окончание Импорт данных"));
    // The new log holds just this entry, about 70 bytes.
    EXPECT_LT(QFileInfo(logPath()).size(), 100);
}

TEST_F(ActionLogTest, KeepsTheLogWhenTheBackupCannotBeWritten) {
    // A folder with content in the backup's place cannot be replaced by the log.
    ASSERT_TRUE(QDir().mkpath(backupPath() + QStringLiteral("/inner")));
    // With an entry size of 0 the log is past the limit even before the entry is written.
    FillLog(16 * kMegabyte, 0);
    LogAction(QStringLiteral("Письмо в ТП"));
    // The entry was still added, so a failed move loses nothing.
    EXPECT_GT(QFileInfo(logPath()).size(), 16 * kMegabyte);
    EXPECT_TRUE(QFileInfo(backupPath()).isDir());
}

TEST_F(ActionLogTest, NormsChangeLogAppendsOrStartsAnew) {
    const QString path = settings::ProgramPath(kNormsChangeLogFile);
    LogNormsSwitch(QStringLiteral("Редактирование справочника Замены:"), false);
    LogNormsSwitch(QStringLiteral("Добавлена новая строка"), false);
    EXPECT_EQ(ReadAll(path),
              QStringLiteral("Редактирование справочника Замены:\n\r\nДобавлена новая строка\n\r\n")
                  .toUtf8());

    // With true the two earlier entries are gone and only the new one is left.
    LogNormsSwitch(QStringLiteral("Значение отредактировано"), true);
    EXPECT_EQ(ReadAll(path), QStringLiteral("Значение отредактировано\n\r\n").toUtf8());
}

}  // namespace
