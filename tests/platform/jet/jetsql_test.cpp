#include <QFileInfo>
#include <QProcess>

#include "platform/jet/database.h"
#include "tests/support/test_environment.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class JetsqlTest : public ProgramFolderTest {
protected:
    QString path() const { return scratchPath("nutk.mdb"); }

    ToolRun jetsql(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.start(QStringLiteral(JETSQL_PATH), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(JetsqlTest, PrintsRowsInItsTextFormat) {
    const ToolRun run = jetsql(
        {"--create", path(),
         "CREATE TABLE t ([id] COUNTER, [name] STRING(20), [qty] DOUBLE, [ok] BIT, [d] DATETIME)",
         "INSERT INTO t (name, qty, ok, d) VALUES ('001', 55.5, True, #03/15/2024#)",
         "INSERT INTO t (name, qty, ok, d) VALUES ('Хлеб', 2, False, #03/15/2024 10:30:05#)",
         "INSERT INTO t (name, qty) VALUES (Null, -3)",
         "SELECT id, name, qty, ok, d FROM t ORDER BY id", "SELECT count(*) FROM t WHERE id > 9"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "1\t001\t55.5\t-1\t2024-03-15\n"
              "2\tХлеб\t2\t0\t2024-03-15 10:30:05\n"
              "3\tNULL\t-3\t0\tNULL\n"
              "0\n");
    EXPECT_TRUE(run.err.isEmpty());
}

TEST_F(JetsqlTest, ReadsStatementsFromStandardInputAndStopsAtTheFirstError) {
    const ToolRun run = jetsql({"--create", path()},
                               "CREATE TABLE t (x INTEGER)\n\nINSERT INTO t VALUES (1)\n"
                               "SELECT x FROM t\nSELECT * FROM nosuch\nINSERT INTO t VALUES (2)\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.err, "error 3078: Не найдена входная таблица или запрос «nosuch».\n");
    EXPECT_EQ(jetsql({path(), "SELECT count(*) FROM t"}).out, "1\n");

    const ToolRun exists = jetsql({"--create", path()});
    EXPECT_EQ(exists.exitCode, 1);
    EXPECT_TRUE(exists.err.startsWith("error 3204: ")) << exists.err.toStdString();
}

// The exclusive open, checked against a real second process both ways.
TEST_F(JetsqlTest, AFileHeldByOneProcessIsRefusedToAnother) {
    {
        auto database = jet::Database::Create(path());
        const ToolRun refused = jetsql({path(), "SELECT 1"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, QStringLiteral("error 3045: Файл «%1» уже используется: он открыт "
                                              "другим пользователем или программой в монопольном "
                                              "режиме.\n")
                                   .arg(path()));
    }

    QProcess holder;
    holder.start(QStringLiteral(JETSQL_PATH), {path()});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("SELECT 42\n");
    // Once it has answered, the other process holds the file.
    while (!holder.canReadLine()) {
        ASSERT_TRUE(holder.waitForReadyRead(30000));
    }
    EXPECT_EQ(holder.readLine(), "42\n");
    try {
        jet::Database::Open(path());
        ADD_FAILURE() << "the file was opened while another process held it";
    } catch (const jet::Error& error) {
        EXPECT_EQ(error.number(), jet::kFileInUse);
    }
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_NO_THROW(jet::Database::Open(path()));
}

}  // namespace

// Without the shipped packages the new database would hold no product: it is not made.
TEST_F(JetsqlTest, ANewDatabaseWithoutItsPackagesIsNotMade) {
    const ToolRun run = jetsql({"--new-database", path()});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("База данных будет создана с параметрами"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("в новой базе данных нет ни одного продукта. База данных не "
                                 "создана."))
        << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path()));
}
