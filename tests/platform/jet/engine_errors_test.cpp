/*
 * Checks how SQLite result codes become the sentence and cause a jet::Error carries. One test
 * hands codes straight to DescribedError without a connection; the other makes statements fail on
 * a real database file and catches what Database throws. Both compare with the same Russian
 * constants. The fixture collects the text sent to the engine log, so the tests can tell what the
 * user reads from what is merely recorded.
 */
#include <sqlite3.h>

#include <QRegularExpression>
#include <functional>

#include "platform/jet/database.h"
#include "platform/jet/sqlite_errors.h"
#include "tests/support/test_environment.h"

using namespace jet;

namespace {

// The expected sentences are written out in full and compared letter for letter, so a change of
// wording in the error texts has to be repeated here.
const QString kFull = QStringLiteral(
    "На диске нет места для записи. Освободите место на диске и повторите действие.");
const QString kDisk =
    QStringLiteral("Ошибка чтения или записи на диске. Проверьте диск и повторите действие.");
const QString kDamaged =
    QStringLiteral("Файл базы данных поврежден. Восстановите базу данных из архивной копии.");
// Spelled with "ё" where kDamaged has "е"; the comparison is exact, so the two spellings cannot be
// swapped.
const QString kNotADatabaseFile =
    QStringLiteral("Файл не является файлом базы данных или повреждён.");
const QString kReadOnly = QStringLiteral(
    "Файл базы данных доступен только для чтения, и изменения в него не записываются. Разрешите "
    "запись в файл и его папку.");
const QString kCantOpen = QStringLiteral(
    "Не удалось открыть файл базы данных или его временный файл. Проверьте, что папка файла "
    "существует и доступна для записи.");
const QString kBusy = QStringLiteral(
    "Файл базы данных занят другой программой или другой копией этой программы. Закройте ее и "
    "повторите действие.");
const QString kMemory =
    QStringLiteral("Недостаточно памяти. Закройте другие программы и повторите действие.");
const QString kNoAccess = QStringLiteral("Нет доступа к файлу базы данных.");
const QString kTooBig = QStringLiteral("Значение слишком велико для записи в базу данных.");
const QString kTooLargeFile = QStringLiteral(
    "Файл базы данных стал слишком велик для диска, на котором он лежит. Перенесите базу данных "
    "на другой диск.");
const QString kDuplicate = QStringLiteral(
    "Изменения не внесены: они создали бы повторяющиеся значения в индексе или первичном ключе.");
const QString kLinked =
    QStringLiteral("Изменения не внесены: запись связана с записями другой таблицы.");
const QString kRefused =
    QStringLiteral("Изменения не внесены: значение не подходит к правилам этой таблицы.");
const QString kTypes = QStringLiteral("Несоответствие типов.");
const QString kInterrupted = QStringLiteral("Действие прервано, и его изменения отменены.");
const QString kSchema =
    QStringLiteral("Таблицы базы данных изменились во время действия. Повторите действие.");

// Carries the number in place of the engine's words: for SQLITE_ERROR, which is 1, the sentence
// holds "(код 1)".
QString Unexpected(int code) {
    return QStringLiteral(
               "Непредвиденная ошибка базы данных (код %1). Сведения о ней записаны в журнал "
               "программы.")
        .arg(code);
}

// Whether `text` holds a word in Latin letters: the engine's own English.
bool HasLatinWord(const QString& text) {
    // Static, so the pattern is compiled once for all calls. Two letters in a row are needed for a
    // match; a lone Latin letter is let through.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    return latin.match(text).hasMatch();
}

// Gathers engine log text for the length of one test, on top of the scratch folder that its base
// class provides.
class EngineErrorsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The callback holds `this`, so it must not stay installed longer than the fixture lives;
        // TearDown takes it away.
        SetEngineTextLog([this](const QString& text) { logged_ << text; });
    }
    void TearDown() override {
        // An empty function replaces the callback while logged_ still exists. Left in place, the
        // callback would append to a destroyed list the next time something is logged.
        SetEngineTextLog({});
        ProgramFolderTest::TearDown();
    }

    std::unique_ptr<Database> create() {
        auto database = Database::Create(scratchPath(QStringLiteral("nutk.mdb")));
        database->Execute("CREATE TABLE products ([id] COUNTER, [pname] STRING(50))");
        // This primary index is what makes a second row with id 1 fail in the duplicate key case.
        database->Execute("CREATE INDEX PrimaryKey ON products (id) WITH PRIMARY");
        return database;
    }

    // One entry for each call of the log callback, in order. GoogleTest builds a new fixture for
    // each test, so the list starts empty.
    QStringList logged_;
};

// Every result code the engine can give reaches the user as a Russian sentence: what the state of
// the file or disk is and what to do, or, for a code no sound run meets, its number.
TEST_F(EngineErrorsTest, EveryResultCodeIsToldInRussian) {
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR. The low byte alone does not settle the sentence, though:
    // SQLITE_IOERR_NOMEM shares it yet tells of memory, and the constraint codes split into four
    // sentences. A mapping has to look at the extended code first.
    const struct {
        int code;
        QString told;
        // Storage marks trouble with the file, disk, memory or access; Request covers refused
        // values, interrupted work, a changed schema and the unexpected codes.
        Error::Cause cause;
    } cases[] = {
        {SQLITE_FULL, kFull, Error::Cause::Storage},
        {SQLITE_IOERR, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_WRITE, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_READ, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_SHORT_READ, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_FSYNC, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_TRUNCATE, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_LOCK, kDisk, Error::Cause::Storage},
        {SQLITE_IOERR_NOMEM, kMemory, Error::Cause::Storage},
        {SQLITE_CORRUPT, kDamaged, Error::Cause::Storage},
        {SQLITE_CORRUPT_INDEX, kDamaged, Error::Cause::Storage},
        {SQLITE_NOTADB, kNotADatabaseFile, Error::Cause::Storage},
        {SQLITE_READONLY, kReadOnly, Error::Cause::Storage},
        {SQLITE_READONLY_ROLLBACK, kReadOnly, Error::Cause::Storage},
        {SQLITE_CANTOPEN, kCantOpen, Error::Cause::Storage},
        {SQLITE_CANTOPEN_ISDIR, kCantOpen, Error::Cause::Storage},
        {SQLITE_BUSY, kBusy, Error::Cause::Storage},
        {SQLITE_BUSY_TIMEOUT, kBusy, Error::Cause::Storage},
        {SQLITE_LOCKED, kBusy, Error::Cause::Storage},
        {SQLITE_PROTOCOL, kBusy, Error::Cause::Storage},
        {SQLITE_NOMEM, kMemory, Error::Cause::Storage},
        {SQLITE_PERM, kNoAccess, Error::Cause::Storage},
        {SQLITE_AUTH, kNoAccess, Error::Cause::Storage},
        {SQLITE_NOLFS, kTooLargeFile, Error::Cause::Storage},
        {SQLITE_TOOBIG, kTooBig, Error::Cause::Request},
        {SQLITE_CONSTRAINT_UNIQUE, kDuplicate, Error::Cause::Request},
        {SQLITE_CONSTRAINT_PRIMARYKEY, kDuplicate, Error::Cause::Request},
        {SQLITE_CONSTRAINT_FOREIGNKEY, kLinked, Error::Cause::Request},
        {SQLITE_CONSTRAINT_DATATYPE, kTypes, Error::Cause::Request},
        {SQLITE_CONSTRAINT, kRefused, Error::Cause::Request},
        {SQLITE_CONSTRAINT_CHECK, kRefused, Error::Cause::Request},
        {SQLITE_CONSTRAINT_TRIGGER, kRefused, Error::Cause::Request},
        {SQLITE_MISMATCH, kTypes, Error::Cause::Request},
        {SQLITE_INTERRUPT, kInterrupted, Error::Cause::Request},
        {SQLITE_ABORT, kInterrupted, Error::Cause::Request},
        {SQLITE_SCHEMA, kSchema, Error::Cause::Request},
        {SQLITE_ERROR, Unexpected(SQLITE_ERROR), Error::Cause::Request},
        {SQLITE_INTERNAL, Unexpected(SQLITE_INTERNAL), Error::Cause::Request},
        {SQLITE_MISUSE, Unexpected(SQLITE_MISUSE), Error::Cause::Request},
        {SQLITE_RANGE, Unexpected(SQLITE_RANGE), Error::Cause::Request},
        {SQLITE_FORMAT, Unexpected(SQLITE_FORMAT), Error::Cause::Request},
        {SQLITE_NOTFOUND, Unexpected(SQLITE_NOTFOUND), Error::Cause::Request},
        {SQLITE_EMPTY, Unexpected(SQLITE_EMPTY), Error::Cause::Request},
    };
    for (const auto& c : cases) {
        // Adds the code to failure messages, since the rows share the same three checks.
        SCOPED_TRACE(c.code);
        // With a null handle there is no connection to ask for a message, so the sentence has to
        // follow from the code alone.
        const Error error = detail::DescribedError(nullptr, c.code);
        EXPECT_EQ(error.description(), c.told);
        // Guards the expected constants too: an English word present in both the constant and the
        // result would pass the equality check above.
        EXPECT_FALSE(HasLatinWord(error.description())) << error.description().toStdString();
        EXPECT_EQ(error.cause(), c.cause);
    }
    // The engine's own words of the unexpected ones are kept, in the log only.
    EXPECT_EQ(logged_.size(), 7);
    // SQLITE_RANGE is 25, and the words after the colon are SQLite's fixed text for that code, as
    // no connection was given. The seven entries match the seven rows built with Unexpected.
    EXPECT_TRUE(logged_.contains(QStringLiteral("Ошибка SQLite 25: column index out of range")))
        << logged_.join('\n').toStdString();
}

// The codes provoked on a real file: each failing statement tells its sentence, and the
// engine's own text of an unexpected one reaches the log and nothing else.
TEST_F(EngineErrorsTest, FailuresOfARealFileAreToldInRussian) {
    auto database = create();
    sqlite3* handle = database->handle();
    // The trigger raises its own message, and the user must see that message instead of kRefused,
    // which the bare SQLITE_CONSTRAINT_TRIGGER code gives in the test above.
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE limited (n INTEGER CHECK (n > 0)); "
                           "CREATE TABLE parent (id INTEGER PRIMARY KEY); "
                           "CREATE TABLE child (id_parent INTEGER REFERENCES parent (id)); "
                           "CREATE TABLE guarded (n INTEGER); "
                           "CREATE TRIGGER guard BEFORE INSERT ON guarded "
                           "BEGIN SELECT RAISE(ABORT, 'Строки сюда не добавляются.'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The tables above were created on the raw handle, past Database, so whatever it remembers of
    // the schema has to be dropped before its statements name them.
    database->ForgetCachedSchema();
    // Returns a closure, so nothing runs while the table of cases is built. `sql` is captured by
    // value because the parameter is gone by the time the closure is called; the literal it points
    // to lives on.
    const auto execute = [&](const char* sql) {
        return [&database, sql] { database->Execute(QString::fromUtf8(sql)); };
    };
    // The recordset is discarded, so the error has to come from opening it.
    const auto read = [&](const char* sql) {
        return [&database, sql] { database->OpenRecordset(QString::fromUtf8(sql)); };
    };
    // `prepare` puts the connection in the state that makes `fail` throw, and is left empty where
    // the tables and rows already suffice.
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> fail;
        QString told;
    } cases[] = {
        {"a check", {}, execute("INSERT INTO limited (n) VALUES (-1)"), kRefused},
        {"a trigger, in its own words",
         {},
         execute("INSERT INTO guarded (n) VALUES (1)"),
         QStringLiteral("Строки сюда не добавляются.")},
        {"a foreign key",
         [&] { sqlite3_exec(handle, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr); },
         execute("INSERT INTO child (id_parent) VALUES (7)"), kLinked},
        {"a duplicate key",
         {},
         execute("INSERT INTO products (id, pname) VALUES (1, 'Молоко')"),
         kDuplicate},
        {"a value past the length limit", [&] { sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 100); },
         [&] {
             // The literal has 500 digits against the limit of 100 bytes set just before, so the
             // value is refused for its length before the CHECK could matter.
             database->Execute(QStringLiteral("INSERT INTO limited (n) VALUES ('") +
                               QString(500, QLatin1Char('7')) + QStringLiteral("')"));
         },
         kTooBig},
        {"a file refusing writes",
         [&] { sqlite3_exec(handle, "PRAGMA query_only = 1", nullptr, nullptr, nullptr); },
         execute("INSERT INTO limited (n) VALUES (1)"), kReadOnly},
        {"an interrupted statement",
         [&] {
             // Called after each virtual machine instruction; a non-zero return makes SQLite stop
             // the statement with SQLITE_INTERRUPT.
             sqlite3_progress_handler(
                 handle, 1, [](void*) { return 1; }, nullptr);
         },
         execute("INSERT INTO limited (n) VALUES (2)"), kInterrupted},
        {"a statement the engine cannot prepare",
         {},
         read("SELECT id, pname FROM products ORDER BY 5"),
         Unexpected(SQLITE_ERROR)},
    };
    // Takes id 1 before the loop starts, so that the duplicate key case collides with an existing
    // row.
    database->Execute("INSERT INTO products (id, pname) VALUES (1, 'Хлеб')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty std::function tests false, and calling it would throw std::bad_function_call.
        if (c.prepare) {
            c.prepare();
        }
        try {
            c.fail();
            // Reached when the expected error did not come; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "the statement went through";
        } catch (const Error& error) {
            EXPECT_EQ(error.description(), c.told);
        }
        // These settings belong to the connection and outlast the statement. Without the reset,
        // query_only would turn the later INSERT into a read-only error.
        sqlite3_exec(handle, "PRAGMA foreign_keys = OFF; PRAGMA query_only = 0", nullptr, nullptr,
                     nullptr);
        // Lifts the 100 byte limit again, so later statements are not refused for their length.
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1000000000);
        // A null handler removes the callback; otherwise it would go on interrupting whatever runs
        // next on this connection.
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    }
    // Of the eight cases one reaches the log: ORDER BY 5 names a fifth column in a two-column
    // SELECT, which SQLite reports with its generic code 1. The others have sentences of their
    // own.
    ASSERT_EQ(logged_.size(), 1);
    EXPECT_TRUE(logged_[0].startsWith(QStringLiteral("Ошибка SQLite 1: ")))
        << logged_[0].toStdString();
    EXPECT_TRUE(HasLatinWord(logged_[0]));
}

}  // namespace
