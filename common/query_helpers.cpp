#include "common/query_helpers.h"

#include <QDir>
#include <utility>

#include "common/app_database.h"
#include "common/skipped_error.h"
#include "platform/jet/querydefs.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"

namespace {

constexpr int kSavedQueryLimit = 7300;
const QString kUnionAll = QStringLiteral("union all");
const QString kUnionAllJoin = QStringLiteral(" union all ");

}  // namespace

jet::Value LookupValue(const QString& sql, const QString& field) {
    try {
        return LookupValue(AppDatabase(), sql, field);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return jet::Value(QString());
    }
}

namespace {

// The named field of the first row that `open` gives, or the empty text after logging why not.
template <typename Open>
jet::Value FirstRowField(Open&& open, const QString& field) {
    try {
        jet::Recordset rows = open();
        if (!rows.EOF_()) {
            return rows.value(field);
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    return jet::Value(QString());
}

}  // namespace

jet::Value LookupValue(jet::Database& database, const QString& sql, const QString& field) {
    return FirstRowField([&] { return database.OpenRecordset(sql, jet::RecordsetType::Snapshot); },
                         field);
}

jet::Value LookupValue(jet::Database& database, const QString& sql,
                       const std::vector<jet::Value>& parameters, const QString& field) {
    return FirstRowField(
        [&] { return database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot); },
        field);
}

int CountRecords(const QString& sql) {
    try {
        return CountRecords(AppDatabase(), sql);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return 0;
    }
}

int CountRecords(jet::Database& database, const QString& sql) {
    try {
        jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return 0;
        }
        rows.MoveLast();
        return rows.RecordCount();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return 0;
    }
}

void CloseRecordset(jet::Recordset& recordset) {
    try {
        recordset.Close();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    recordset = jet::Recordset();
}

void CloseDatabase() {
    CloseAppDatabase();
}

QString SqlQuote(QString& text, bool cutAtNumberSign) {
    if (cutAtNumberSign) {
        const qsizetype sign = text.indexOf(u'№');
        if (sign >= 1) {
            text.truncate(sign - 1);
        }
    }
    return SqlQuote(std::as_const(text));
}

QString SqlQuote(const QString& text) {
    return QString(text).replace(u'"', QStringLiteral("\"\""));
}

QString SqlLiteral(const QString& text) {
    return QLatin1Char('"') + SqlQuote(text) + QLatin1Char('"');
}

void SplitUnionQuery(const QString& sql, int& counter) {
    auto save = [&counter](const QString& text) {
        ++counter;
        try {
            AppDatabase().queryDefs().ReplaceTemporary(QStringLiteral("zapr%1").arg(counter), text);
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
    };
    QString rest = sql;
    while (!rest.isEmpty()) {
        if (rest.size() <= kSavedQueryLimit) {
            save(rest);
            return;
        }
        const QStringList branches = rest.split(kUnionAll);
        QString piece;
        QString remainder;
        for (qsizetype i = 0; i < branches.size(); ++i) {
            if (remainder.isEmpty() && piece.size() <= kSavedQueryLimit) {
                piece += (i == 0 ? QStringLiteral(" ") : kUnionAllJoin) + branches.at(i);
            } else {
                remainder += kUnionAllJoin + branches.at(i);
            }
        }
        save(piece);
        rest = remainder.mid(kUnionAllJoin.size());
    }
}

bool MaterializeCardTable(jet::Database& database) {
    try {
        try {
            if (database.tableDefs().exists(QStringLiteral("ccTable"))) {
                database.Execute(QStringLiteral("DROP TABLE ccTable"));
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
        database.tableDefs().SelectIntoTemporary(
            QStringLiteral("select cc.* into ccTable from cc"));
        return true;
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return false;
    }
}

void MaterializeCardTable() {
    try {
        MaterializeCardTable(AppDatabase());
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
}

void StripLineBreaksFromNames() {
    static const char* const kNameFields[][2] = {
        {"products", "pname"},
        {"card_recipes", "cname"},
        {"type_eating", "ename"},
        {"type_eating", "shname"},
    };
    const QString lineBreak = QStringLiteral("\r\n");
    for (const auto& [table, field] : kNameFields) {
        const QString fieldName = QString::fromLatin1(field);
        try {
            jet::Recordset rows =
                AppDatabase().OpenRecordset(QStringLiteral("select * from ") + table);
            for (; !rows.EOF_(); rows.MoveNext()) {
                const QString name = rows.value(fieldName).toString();
                if (!name.contains(lineBreak)) {
                    continue;
                }
                // A row that cannot be written keeps its text; the others are still rewritten.
                try {
                    rows.Edit();
                    rows.setValue(fieldName, QString(name).replace(lineBreak, QStringLiteral(" ")));
                    rows.Update();
                } catch (const jet::Error&) {
                    try {
                        rows.CancelUpdate();
                    } catch (const jet::Error& error) {
                        LogSkippedError(error);
                    }
                }
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
    }
}

bool ChangeDirectory(const QString& path) {
    return path.isEmpty() || QDir::setCurrent(path);
}

QString MainCurrencyShortName(jet::Database& database) {
    return LookupValue(database, QStringLiteral("select * from valuta where status=-1"),
                       QStringLiteral("shnamev"))
        .toString();
}
