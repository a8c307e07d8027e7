// Makes the layout of a new database at build time: runs the base tables and the upgrade pass on
// an empty file, as every earlier version made new files, opens it once as the program does
// next, and writes the SQLite statements that reproduce that file (objects, rows, the layer's
// records, sequences and statistics) as a C++ source. Refuses when the pass showed a message or
// passed over an error.
//
//   make_new_database_layout OUTPUT.cpp

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "common/message_box.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/locale/numeric_locale.h"

namespace {

QStringList passedOver;

// Database errors the pass went on past; other messages of the libraries are no concern here.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg || type == QtCriticalMsg ||
        text.startsWith(QStringLiteral("Пропущена ошибка"))) {
        passedOver << text;
    }
}

class Rows {
public:
    Rows(sqlite3* handle, const QString& sql) {
        if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement_, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(handle));
        }
    }
    ~Rows() { sqlite3_finalize(statement_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool Next() { return sqlite3_step(statement_) == SQLITE_ROW; }
    int width() const { return sqlite3_column_count(statement_); }
    QString Text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)));
    }
    qint64 Integer(int column) const { return sqlite3_column_int64(statement_, column); }

    // The cell as an SQL literal that reads back as the same value of the same storage class.
    QString Literal(int column) const {
        switch (sqlite3_column_type(statement_, column)) {
            case SQLITE_NULL:
                return QStringLiteral("NULL");
            case SQLITE_INTEGER:
                return QString::number(Integer(column));
            case SQLITE_FLOAT: {
                const double number = sqlite3_column_double(statement_, column);
                QString text = QString::number(number, 'g', 17);
                if (text.contains(QLatin1String("inf"))) {
                    return number < 0 ? QStringLiteral("-9e999") : QStringLiteral("9e999");
                }
                if (!text.contains(u'.') && !text.contains(u'e')) {
                    text += QStringLiteral(".0");
                }
                return text;
            }
            case SQLITE_BLOB: {
                const QByteArray bytes(
                    static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                    sqlite3_column_bytes(statement_, column));
                return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
            }
            default:
                return Quoted(Text(column));
        }
    }

    static QString Quoted(QString text) {
        return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    static QString Identifier(QString name) {
        return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The INSERT statement that gives `table` its rows again, rowids included where they are not
// the table's own key: one statement for all of them, since making every new file parses it.
void AppendRows(sqlite3* handle, const QString& table, QStringList& statements) {
    QStringList columns;
    int keyColumns = 0;
    bool integerKey = false;
    {
        Rows info(handle, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(%1)")
                              .arg(Rows::Quoted(table)));
        while (info.Next()) {
            columns << Rows::Identifier(info.Text(0));
            if (info.Integer(2) > 0) {
                ++keyColumns;
                integerKey =
                    info.Text(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
        }
    }
    const bool rowidAlias = keyColumns == 1 && integerKey;
    const QString names =
        (rowidAlias ? QString() : QStringLiteral("rowid, ")) + columns.join(QLatin1String(", "));
    Rows rows(
        handle,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names, Rows::Identifier(table)));
    QStringList tuples;
    while (rows.Next()) {
        QStringList values;
        for (int i = 0; i < rows.width(); ++i) {
            values << rows.Literal(i);
        }
        tuples << u'(' + values.join(QLatin1String(", ")) + u')';
    }
    if (!tuples.isEmpty()) {
        statements << QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                          .arg(Rows::Identifier(table), names, tuples.join(QLatin1String(", ")));
    }
}

QStringList Names(sqlite3* handle, const QString& sql) {
    QStringList names;
    Rows rows(handle, sql);
    while (rows.Next()) {
        names << rows.Text(0);
    }
    return names;
}

// Tables first, then their rows, then the indexes, triggers and views in the order they were
// made (so the layer lists them as before, and no trigger fires on a copied row), then the
// counters of the auto-increment keys and the statistics as the pass left them.
QStringList LayoutStatements(sqlite3* handle) {
    QStringList statements;
    {
        Rows version(handle, QStringLiteral("PRAGMA user_version"));
        version.Next();
        statements << QStringLiteral("PRAGMA user_version = %1").arg(version.Integer(0));
    }
    const QString own = QStringLiteral("substr(name, 1, 7) <> 'sqlite_'");
    statements << Names(handle, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                               "'table' AND %1 ORDER BY rowid")
                                    .arg(own));
    for (const QString& table :
         Names(handle,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND %1 ORDER "
                              "BY rowid")
                   .arg(own))) {
        AppendRows(handle, table, statements);
    }
    statements << Names(handle, QStringLiteral("SELECT sql FROM sqlite_master WHERE type <> "
                                               "'table' AND sql IS NOT NULL AND %1 ORDER BY rowid")
                                    .arg(own));
    const QStringList system =
        Names(handle, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                     "NOT (%1) ORDER BY rowid")
                          .arg(own));
    // Analysing SQLite's own schema table makes the statistics tables and nothing in them.
    if (!system.filter(QStringLiteral("sqlite_stat")).isEmpty()) {
        statements << QStringLiteral("ANALYZE sqlite_master");
    }
    for (const QString& table : system) {
        statements << QStringLiteral("DELETE FROM %1").arg(Rows::Identifier(table));
        AppendRows(handle, table, statements);
    }
    // Once more, so that the connection plans with the statistics, as after the pass's own.
    if (!system.filter(QStringLiteral("sqlite_stat")).isEmpty()) {
        statements << QStringLiteral("ANALYZE sqlite_master");
    }
    return statements;
}

// A C string literal: quotes, backslashes and every byte outside printable ASCII escaped, the
// latter in octal, whose three digits never run on into the next character.
QByteArray CLiteral(const QString& text) {
    QByteArray literal = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            literal += QByteArray::number(byte, 8).rightJustified(3, '0').prepend('\\');
        } else {
            literal += c;
        }
    }
    return literal + '"';
}

QByteArray Source(const QStringList& statements) {
    QByteArray source =
        "// Made by make_new_database_layout from the base tables and the upgrade pass.\n"
        "#include \"db/new_database_layout.h\"\n\n"
        "namespace {\n\nconstexpr const char* kStatements[] = {\n";
    for (const QString& statement : statements) {
        source += "    " + CLiteral(statement) + ",\n";
    }
    source +=
        "};\n\n}  // namespace\n\n"
        "std::span<const char* const> NewDatabaseLayoutStatements() { return kStatements; }\n";
    return source;
}

int Fail(const QString& text) {
    std::fprintf(stderr, "make_new_database_layout: %s\n", qUtf8Printable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        return Fail(QStringLiteral("usage: make_new_database_layout OUTPUT.cpp"));
    }
    // The pass reads the program folder and settings: those of the build's own, empty ones.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return Fail(QStringLiteral("no temporary folder"));
    }
    qputenv("NUTRICON_HOME", scratch.filePath(QStringLiteral("home")).toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       scratch.filePath(QStringLiteral("config")));
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scoped(presenter);
    qInstallMessageHandler(CollectWarnings);

    QStringList statements;
    try {
        const QString path = scratch.filePath(QStringLiteral("layout.mdb"));
        {
            std::unique_ptr<jet::Database> database = jet::Database::Create(path);
            database->DeferDiskWrites();
            if (!BuildNewDatabaseFile(*database)) {
                return Fail(QStringLiteral("the upgrade pass failed: ") +
                            presenter.texts().join(QLatin1String(" / ")));
            }
        }
        // The pass reaches its settled layout only at a file's second run: two items rename a
        // field the base tables lack only when the first run has made it. Laying out the file
        // as its first open leaves it spares every new file that open's table rebuilds.
        if (!OpenAndUpgradeDatabase(path, OpenMode::Open)) {
            return Fail(QStringLiteral("the first open failed: ") +
                        presenter.texts().join(QLatin1String(" / ")));
        }
        statements = LayoutStatements(jet::Database::Open(path)->handle());
    } catch (const std::exception& error) {
        return Fail(QString::fromUtf8(error.what()));
    }
    if (!presenter.texts().isEmpty() || !passedOver.isEmpty()) {
        return Fail(QStringLiteral("the upgrade pass told: ") +
                    (presenter.texts() + passedOver).join(QLatin1String(" / ")));
    }
    // An unchanged layout leaves the file alone, so nothing built from it is built again.
    const QByteArray source = Source(statements);
    QFile current(arguments.at(1));
    if (current.open(QIODevice::ReadOnly) && current.readAll() == source) {
        return 0;
    }
    QSaveFile output(arguments.at(1));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) < 0 || !output.commit()) {
        return Fail(QStringLiteral("cannot write ") + arguments.at(1));
    }
    return 0;
}
