#include <sqlite3.h>

#include <QDir>
#include <QRegularExpression>

#include "platform/settings/program_folder.h"
#include "platform/shell/open_document.h"
#include "tests/db/database_fixture.h"
#include "tests/support/failing_disk.h"

namespace {

class DamagedFileTest : public DatabaseTest {
protected:
    // The first row of `sql` on the file at `path`, read straight from SQLite, its columns as
    // texts; `name` is bound to the one parameter.
    static QStringList FirstRow(const QString& path, const char* sql, const QString& name) {
        sqlite3* file = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(file, sql, -1, &statement, nullptr);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(statement, 1, utf8.constData(), -1, SQLITE_TRANSIENT);
        QStringList row;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                row << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(file);
        return row;
    }

    // The first page of the table or index `name`, and the file's page size.
    static std::pair<int, int> RootPage(const QString& path, const QString& name) {
        const QStringList row =
            FirstRow(path,
                     "select rootpage, (select page_size from pragma_page_size) from "
                     "sqlite_master where name = ? collate nocase",
                     name);
        return row.size() == 2 ? std::pair{row[0].toInt(), row[1].toInt()} : std::pair{0, 0};
    }

    // Writes `bytes` over the page at `offset` within it.
    static void Overwrite(const QString& path, std::pair<int, int> page, int offset,
                          const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page.first - 1) * page.second + offset));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

// A file with a damaged table or index page is refused at open, before the upgrade pass could
// write into it: the user is told it is damaged and where the archive copies are, and the
// file stays byte for byte as it was.
TEST_F(DamagedFileTest, ADamagedFileIsToldAndNothingIsWrittenToIt) {
    const QString sound = MakeDatabase(QStringLiteral("sound.mdb"));
    const QStringList index = FirstRow(sound,
                                       "select name from sqlite_master where type='index' and "
                                       "tbl_name=? and rootpage > 0 order by name",
                                       QStringLiteral("products"));
    ASSERT_FALSE(index.isEmpty());
    struct Case {
        const char* what;
        QString object;
        int offset;
        QByteArray bytes;
    };
    const int pageSize = 4096;
    const std::vector<Case> cases = {
        {"a products page garbled", QStringLiteral("products"), 0, QByteArray(pageSize, '\x5a')},
        {"a products page partly garbled", QStringLiteral("products"), 0,
         QByteArray(24, '\xff')},
        {"the products root page zeroed", QStringLiteral("products"), 0,
         QByteArray(pageSize, '\0')},
        {"an index page garbled", index.value(0), 0, QByteArray(pageSize, '\x5a')},
        {"the INF root page garbled", QStringLiteral("INF"), 0, QByteArray(pageSize, '\x5a')},
    };
    // The folder of the archive copies holds one.
    const QString archive = settings::ProgramPath(QStringLiteral("Архив"));
    ASSERT_TRUE(QDir().mkpath(archive));
    QFile copy(archive + QStringLiteral("/base 2026-12-14 17-00-00.zip"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    QStringList opened;
    shell::SetOpenWatcher([&](const QString& path) {
        opened << path;
        return true;
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString path = scratchPath(QStringLiteral("base%1.mdb").arg(i));
        ASSERT_TRUE(QFile::copy(sound, path));
        const std::pair<int, int> page = RootPage(path, c.object);
        ASSERT_GT(page.first, 1);
        ASSERT_EQ(page.second, pageSize);
        Overwrite(path, page, c.offset, c.bytes);
        const QByteArray damaged = Bytes(path);

        const std::size_t before = presenter().messages().size();
        presenter().QueueAnswer(ui::Answer::Yes);
        EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        ASSERT_EQ(presenter().messages().size(), before + 1);
        const ui::Message& shown = presenter().messages().back();
        EXPECT_TRUE(shown.text.startsWith(
            QStringLiteral("Файл базы данных %1 поврежден.").arg(QDir::toNativeSeparators(path))))
            << shown.text.toStdString();
        // Russian only in the box, but for the paths; the engine's findings, a few lines,
        // behind its details.
        const QString words = QString(shown.text)
                                  .remove(QDir::toNativeSeparators(path))
                                  .remove(QDir::toNativeSeparators(archive));
        EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            << shown.text.toStdString();
        EXPECT_EQ(shown.buttons, ui::Buttons::YesNo);
        EXPECT_FALSE(shown.details.isEmpty());
        EXPECT_LE(shown.details.count(QLatin1Char('\n')), 5);
        EXPECT_TRUE(Bytes(path) == damaged);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    }
    // Each time the answer Yes opened the folder of the archive copies.
    EXPECT_EQ(opened, QStringList(cases.size(), archive));
    shell::SetOpenWatcher({});
    // Every finding is in the action log.
    QFile log(settings::ProgramPath(QStringLiteral("logger")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(log.readAll()).count(QStringLiteral(" поврежден. Результат проверки: ")),
        qsizetype(cases.size()));
}

// With no copy in the archive folder the message says so and where else a copy may be, and
// offers no empty folder to open.
TEST_F(DamagedFileTest, WithoutArchiveCopiesTheMessageSaysSo) {
    const QString path = MakeDatabase(QStringLiteral("base.mdb"));
    Overwrite(path, RootPage(path, QStringLiteral("products")), 0, QByteArray(4096, '\x5a'));
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    ASSERT_EQ(presenter().messages().size(), 1u);
    const ui::Message& shown = presenter().messages().back();
    EXPECT_EQ(shown.buttons, ui::Buttons::Ok);
    EXPECT_TRUE(shown.text.contains(
        QStringLiteral("В папке архивных копий %1 нет ни одной копии.")
            .arg(QDir::toNativeSeparators(settings::ProgramPath(QStringLiteral("Архив"))))))
        << shown.text.toStdString();
}

// A disk that is full when a sound file opens is told as a full disk; no table is blamed, and
// the file stays as it was.
TEST_F(DamagedFileTest, AnOpenOnAFullDiskBlamesTheDiskNotATable) {
    const QString path = MakeDatabase(QStringLiteral("base.mdb"));
    const QByteArray sound = Bytes(path);
    FailingDisk disk;
    disk.FailWrites(disk.writes() + 1, INT_MAX, FailingDisk::Failure::DiskFull);
    EXPECT_FALSE(OpenAndUpgradeDatabase(path, OpenMode::Open));
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Базу данных не удалось подготовить к работе. На диске нет места "
                              "для записи. Освободите место на диске и повторите действие.")});
    EXPECT_TRUE(Bytes(path) == sound);
}

}  // namespace
