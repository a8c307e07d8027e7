/*
 * Turns a failed SQLite call into an Error with a number and a text for the user. CheckSqlite
 * throws what ErrorFromSqlite returns, which is DescribedError's reading of the failure, passed
 * through the owning Connection if there is one. DescribedError goes from the specific to the
 * general: an error carried in the message, the extended code, the primary code with SQLite's
 * wording, the sentences for storage and request failures, and last a bare number with the details
 * logged. SQLite keeps only the latest call's message and extended code, so a failure must be
 * described before the connection is used again.
 */
#include "platform/jet/sqlite_errors.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "platform/jet/connection.h"
#include "platform/jet/error_texts.h"
#include "platform/jet/file_check.h"
#include "platform/jet/functions.h"
#include "platform/jet/schema_mapping.h"

namespace jet::detail {
namespace {

// The name after a prefix such as "no such table: ", without a schema qualifier.
QString NameAfter(const QString& message, const QString& prefix) {
    QString name = message.mid(prefix.size()).trimmed();
    // SQLite may qualify the name: "no such table: main.Orders" leaves "main.Orders" here, and
    // dropping five characters gives "Orders".
    if (name.startsWith(QLatin1String("main."))) {
        name = name.mid(5);
    }
    return name;
}

// One handler for the whole process, made on first use. It is returned by reference so that the
// setter can assign it; an empty function tests false and means that nobody listens.
std::function<void(const QString&)>& FileGoneHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<void(const QString&)>& EngineTextLog() {
    static std::function<void(const QString&)> log;
    return log;
}

// What a failure of the storage engine means to the user and what they can do; empty for the
// failures only a fault of the program causes, whose SQLite text is kept for support.
QString EngineFailureText(int extended) {
    // Tested before the code is masked: 1032 & 0xff is 8, plain SQLITE_READONLY, whose text would
    // advise allowing writes to a file that is no longer there.
    if (extended == SQLITE_READONLY_DBMOVED) {
        return QStringLiteral(
            "Файл базы данных удален или перемещен, пока программа работала с ним, и изменения в "
            "него не записываются. Сохраните копию базы данных командой \"Сохранить базу данных "
            "как\", чтобы не потерять данные.");
    }
    // The primary code of SQLITE_IOERR_NOMEM (3082) is 10, SQLITE_IOERR, so without this a lack of
    // memory would be told as a disk fault.
    if (extended == SQLITE_IOERR_NOMEM) {
        extended = SQLITE_NOMEM;
    }
    // The low byte of an extended code is its primary code, so one case serves a whole family:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (extended & 0xff) {
        case SQLITE_FULL:
            return QStringLiteral(
                "На диске нет места для записи. Освободите место на диске и повторите действие.");
        case SQLITE_CORRUPT:
            return QStringLiteral(
                "Файл базы данных поврежден. Восстановите базу данных из архивной копии.");
        case SQLITE_READONLY:
            return QStringLiteral(
                "Файл базы данных доступен только для чтения, и изменения в него не "
                "записываются. Разрешите запись в файл и его папку.");
        case SQLITE_IOERR:
            return QStringLiteral(
                "Ошибка чтения или записи на диске. Проверьте диск и повторите действие.");
        case SQLITE_CANTOPEN:
            return QStringLiteral(
                "Не удалось открыть файл базы данных или его временный файл. Проверьте, что "
                "папка файла существует и доступна для записи.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
            return QStringLiteral(
                "Файл базы данных занят другой программой или другой копией этой программы. "
                "Закройте ее и повторите действие.");
        case SQLITE_NOMEM:
            return QStringLiteral(
                "Недостаточно памяти. Закройте другие программы и повторите действие.");
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return QStringLiteral("Нет доступа к файлу базы данных.");
        case SQLITE_NOLFS:
            return QStringLiteral(
                "Файл базы данных стал слишком велик для диска, на котором он лежит. Перенесите "
                "базу данных на другой диск.");
        case SQLITE_TOOBIG:
            return QStringLiteral("Значение слишком велико для записи в базу данных.");
        default:
            return {};
    }
}

// What a refused or interrupted request means to the user; empty for the failures only a fault
// of the program causes.
QString RequestFailureText(int extended) {
    // These constraint codes need the full number: 787 (foreign key) and 3091 (datatype) both mask
    // to 19 and would otherwise get the general constraint sentence below.
    switch (extended) {
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return QStringLiteral(
                "Изменения не внесены: запись связана с записями другой таблицы.");
        case SQLITE_CONSTRAINT_DATATYPE:
            return MakeError(kTypeMismatch).description();
        default:
            break;
    }
    switch (extended & 0xff) {
        // Also takes the constraints DescribedError could not name more closely, such as a CHECK
        // with neither of the known constraint names.
        case SQLITE_CONSTRAINT:
            return QStringLiteral(
                "Изменения не внесены: значение не подходит к правилам этой таблицы.");
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return QStringLiteral("Действие прервано, и его изменения отменены.");
        case SQLITE_SCHEMA:
            return QStringLiteral(
                "Таблицы базы данных изменились во время действия. Повторите действие.");
        default:
            return {};
    }
}

}  // namespace

Error DescribedError(sqlite3* connection, int resultCode) {
    const char* raw = connection != nullptr ? sqlite3_errmsg(connection) : nullptr;
    // An error found in the message text wins over the result code and returns at once, before any
    // damage is noted or a handler is called. The message is null here when there is no
    // connection.
    if (std::optional<Error> functionError = FunctionErrorFromMessage(raw)) {
        return *functionError;
    }
    // Copied into a QString at once, because SQLite's own buffer may be overwritten by the next
    // call on the connection.
    const QString message =
        raw != nullptr ? QString::fromUtf8(raw) : QString::fromUtf8(sqlite3_errstr(resultCode));
    const int extended = connection != nullptr ? sqlite3_extended_errcode(connection) : resultCode;
    // Whatever the caller makes of it, the run has met a damaged file.
    if (connection != nullptr &&
        ((resultCode & 0xff) == SQLITE_CORRUPT || (resultCode & 0xff) == SQLITE_NOTADB)) {
        // Done ahead of the switches, since the SQLITE_NOTADB case returns early.
        NoteDamage(connection);
    }

    // Unique, primary key and rowid violations (2067, 1555, 2579) share primary code 19 with the
    // other constraints, so only the extended code tells a duplicate key from a missing value.
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return MakeError(kDuplicateKey);
        case SQLITE_CONSTRAINT_CHECK:
            // SQLite puts the failed constraint's name in its message, and that name tells a too
            // long value from a number out of range. Any other CHECK falls through to the general
            // constraint sentence.
            if (message.contains(QLatin1String(kSizeConstraintName))) {
                return MakeError(kFieldTooSmall);
            }
            if (message.contains(QLatin1String(kRangeConstraintName))) {
                return MakeError(kNumericFieldOverflow);
            }
            break;
        case SQLITE_CONSTRAINT_NOTNULL:
            // The message ends in table and column, as in "NOT NULL constraint failed:
            // Orders.Customer"; the part after the last full stop, "Customer", is the field to
            // name.
            return MakeError(kNullInRequired, message.section(QLatin1Char('.'), -1));
        case SQLITE_CONSTRAINT_TRIGGER:
            // A trigger's refusal is told in the words its author gave it.
            if (raw != nullptr) {
                return Error(kEngineError, message);
            }
            break;
        default:
            break;
    }
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB: {
            // The file was damaged or replaced under the program.
            const QString description =
                connection != nullptr
                    ? MakeError(kNotADatabase,
                                QString::fromUtf8(sqlite3_db_filename(connection, "main")))
                          .description()
                    : QStringLiteral("Файл не является файлом базы данных или повреждён.");
            return Error(kNotADatabase, description, Error::Cause::Storage);
        }
        case SQLITE_MISMATCH:
            return MakeError(kTypeMismatch);
        // SQLITE_ERROR covers many unrelated failures, so here SQLite's English wording decides.
        // The patterns must match that wording exactly; a text that fits none goes on to the
        // logged, unexpected error.
        case SQLITE_ERROR: {
            static const QString kNoTable = QStringLiteral("no such table: ");
            static const QString kNoColumn = QStringLiteral("no such column: ");
            if (message.startsWith(kNoTable)) {
                return MakeError(kTableNotFound, NameAfter(message, kNoTable));
            }
            if (message.startsWith(kNoColumn)) {
                // As in Jet, a name that matches no column counts as a parameter that was given no
                // value.
                return MakeError(kTooFewParameters);
            }
            if (message.startsWith(QLatin1String("duplicate column name: "))) {
                return MakeError(kFieldExists,
                                 NameAfter(message, QStringLiteral("duplicate column name: ")));
            }
            static const QRegularExpression kExists(
                QStringLiteral("^(?:table|view) (.+) already exists$"));
            // SQLite repeats the name as the statement wrote it, so the capture from: table
            // "Orders" already exists, still has its quotation marks, and they are removed.
            if (QRegularExpressionMatch match = kExists.match(message); match.hasMatch()) {
                return MakeError(kTableExists, match.captured(1).remove(QLatin1Char('"')));
            }
            if (message.contains(QLatin1String("syntax error")) ||
                message.startsWith(QLatin1String("incomplete input")) ||
                message.startsWith(QLatin1String("unrecognized token"))) {
                return MakeError(kSyntaxErrorInStatement);
            }
            break;
        }
        default:
            break;
    }
    // The connection's last error may be another call's than the failure being told.
    int code = (extended & 0xff) == (resultCode & 0xff) ? extended : resultCode;
    // Left as 531, this code would mask to 19 and be told as a value breaking the table's rules.
    // As 1032 it reaches both the handler and the text about the moved file.
    if (code == SQLITE_CONSTRAINT_COMMITHOOK) {
        // The connection refuses commits only to a file deleted or moved while open.
        code = SQLITE_READONLY_DBMOVED;
    }
    if (code == SQLITE_READONLY_DBMOVED && connection != nullptr && FileGoneHandler()) {
        FileGoneHandler()(QString::fromUtf8(sqlite3_db_filename(connection, "main")));
    }
    if (const QString text = EngineFailureText(code); !text.isEmpty()) {
        // A value over SQLite's size limit is the fault of the request, not of the file or disk,
        // so it alone here does not count as a storage failure.
        return Error(
            kEngineError, text,
            (code & 0xff) == SQLITE_TOOBIG ? Error::Cause::Request : Error::Cause::Storage);
    }
    if (const QString text = RequestFailureText(code); !text.isEmpty()) {
        return Error(kEngineError, text);
    }
    // A failure no sound run meets: the user gets its number, whoever looks into it the
    // engine's own words.
    const QString logged = QStringLiteral("Ошибка SQLite %1: %2").arg(code).arg(message);
    if (EngineTextLog()) {
        EngineTextLog()(logged);
    } else {
        // The text is passed as an argument, not as the format, so a percent sign in SQLite's
        // message is printed as it stands.
        qWarning("%s", qUtf8Printable(logged));
    }
    return Error(kEngineError,
                 QStringLiteral("Непредвиденная ошибка базы данных (код %1). Сведения о ней "
                                "записаны в журнал программы.")
                     .arg(code));
}

Error ErrorFromSqlite(sqlite3* connection, int resultCode) {
    Error error = DescribedError(connection, resultCode);
    // A handle that belongs to no Connection has no transaction record to consult, so its error is
    // returned as described.
    if (Connection* owner = Connection::Of(connection)) {
        return owner->Failure(std::move(error));
    }
    return error;
}

// SQLITE_ROW (100) and SQLITE_DONE (101) are successes of sqlite3_step although they are not zero,
// so a test against SQLITE_OK alone would throw on normal stepping.
void CheckSqlite(sqlite3* connection, int resultCode) {
    if (resultCode != SQLITE_OK && resultCode != SQLITE_ROW && resultCode != SQLITE_DONE) {
        throw ErrorFromSqlite(connection, resultCode);
    }
}

}  // namespace jet::detail

namespace jet {

// Throws nothing itself, but takes the same path as a thrown error, so damage is noted and the
// handlers are called here too.
QString FailureText(sqlite3* connection, int resultCode) {
    return detail::ErrorFromSqlite(connection, resultCode).description();
}

// Replaces the previous handler; an empty function turns the notice off.
void SetFileGoneHandler(std::function<void(const QString& path)> handler) {
    detail::FileGoneHandler() = std::move(handler);
}

void SetEngineTextLog(std::function<void(const QString& text)> log) {
    detail::EngineTextLog() = std::move(log);
}

}  // namespace jet
