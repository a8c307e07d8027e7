// jetsql: runs statements of the engine's SQL dialect on a database file, for trying the
// database layer by hand and from scripts.
//
//   jetsql [--create] DATABASE [SQL ...]
//   jetsql --new-database PATH
//
// Each SQL argument is one statement, run in order on one exclusive connection; without SQL
// arguments the statements are read from standard input, one per line. Rows are printed one per
// line with the fields separated by a tab; a failing statement prints "error N: description"
// on standard error and ends the run with exit status 1. --new-database makes a complete new
// database as the program does, answering its questions and printing its messages; a database
// the shipped packages brought no product to is not made (exit status 1).

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/program_switches.h"
#include "db/new_database_without_windows.h"
#include "packages/shipped_fill.h"
#include "platform/jet/database.h"
#include "platform/jet/translator.h"
#include "platform/locale/numeric_locale.h"
#include "requirement/sample_documents.h"

namespace {

void Write(FILE* stream, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stream);
}

QString FieldText(const jet::Value& value) {
    switch (value.type()) {
        case jet::ValueType::Null:
            return QStringLiteral("NULL");
        case jet::ValueType::Date: {
            const QDateTime moment = value.toDateTime();
            return moment.time() == QTime(0, 0)
                       ? moment.date().toString(QStringLiteral("yyyy-MM-dd"))
                       : moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        default:
            return value.toString();
    }
}

bool ReturnsRows(const QString& sql) {
    const jet::detail::StatementKind kind = jet::detail::Translate(sql).kind;
    return kind == jet::detail::StatementKind::Select ||
           kind == jet::detail::StatementKind::Transform;
}

void Run(jet::Database& database, const QString& sql) {
    if (!ReturnsRows(sql)) {
        database.Execute(sql, jet::ExecuteOption::FailOnError);
        return;
    }
    jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
    const int fields = rows.fieldCount();
    for (; !rows.EOF_(); rows.MoveNext()) {
        QStringList line;
        for (int i = 0; i < fields; ++i) {
            line << FieldText(rows.value(i));
        }
        Write(stdout, line.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
    std::fflush(stdout);
}

int Usage() {
    Write(stderr, QStringLiteral("usage: jetsql [--create] DATABASE [SQL ...]\n"
                                 "       jetsql --new-database PATH\n"));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.front() == QLatin1String("--new-database")) {
        if (arguments.size() != 2) {
            return Usage();
        }
        QTextStream out(stdout);
        return RunNewDatabaseWithoutWindows(
            arguments.at(1), out,
            {FillReferencesFromShippedPackagesOrRefuse, SeedSampleDocuments,
             ShippedCollectionHasPlans});
    }
    const bool create = !arguments.isEmpty() && arguments.front() == QLatin1String("--create");
    if (create) {
        arguments.removeFirst();
    }
    if (arguments.isEmpty()) {
        return Usage();
    }
    const QString path = arguments.takeFirst();
    try {
        std::unique_ptr<jet::Database> database =
            create ? jet::Database::Create(path) : jet::Database::Open(path);
        if (!arguments.isEmpty()) {
            for (const QString& sql : arguments) {
                Run(*database, sql);
            }
            return 0;
        }
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString sql = QString::fromStdString(line).trimmed();
            if (!sql.isEmpty()) {
                Run(*database, sql);
            }
        }
        return 0;
    } catch (const jet::Error& error) {
        Write(stderr,
              QStringLiteral("error %1: %2\n").arg(error.number()).arg(error.description()));
        return 1;
    }
}
