#include "refedit/import_rows.h"

#include <QHash>
#include <QPair>
#include <optional>
#include <utility>

#include "common/ref_mode.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/jet/value.h"

namespace refedit {
namespace {

using Assignments = std::vector<std::pair<QString, jet::Value>>;
// Keys found in one pass, by layout column and cell text: the passes never write the look-up
// tables, and names such as units repeat on most rows.
using LookupCache = QHash<QPair<std::size_t, QString>, std::int32_t>;

// Text as the field's type takes it; Null when it does not convert (the field stays unset).
jet::Value Converted(const QString& text, int type) {
    switch (type) {
        case jet::dbByte:
        case jet::dbInteger:
        case jet::dbLong:
        case jet::dbCurrency:
        case jet::dbSingle:
        case jet::dbDouble: {
            double number = 0;
            if (!jet::ParseNumber(text, &number)) {
                return {};
            }
            return type == jet::dbByte || type == jet::dbInteger || type == jet::dbLong
                       ? jet::Value(static_cast<std::int64_t>(jet::RoundHalfEven(number)))
                       : jet::Value(number);
        }
        case jet::dbDate: {
            double serial = 0;
            return jet::ParseDateText(text, &serial) ? jet::Value::Date(serial) : jet::Value();
        }
        default:
            return jet::Value(text);
    }
}

bool YesText(const QString& text) {
    const QString upper = text.toUpper();
    return upper == QStringLiteral("ДА") || text == QStringLiteral("1") ||
           upper == QStringLiteral("TRUE");
}

jet::Value First(jet::Database& database, const QString& sql,
                 const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? jet::Value() : rows.value(0);
}

// Whether the value is stored already (within the menu type for planned days).
bool Stored(jet::Database& database, const ImportTarget& target, const QString& field,
            const jet::Value& value) {
    QString sql = QStringLiteral("select count(*) from ") + target.table +
                  QStringLiteral(" where ") + field + QStringLiteral("=?");
    std::vector<jet::Value> parameters{value};
    if (target.mode == ref_mode::PlanDays) {
        sql += QStringLiteral(" and id_type_menu=?");
        parameters.emplace_back(target.menuTypeId);
    }
    return First(database, sql, parameters).toDouble() > 0;
}

// Whether the field of `type` takes the cell's text: numbers and dates must read as such, and
// the stock's quantities and prices may not be negative.
bool ValueTaken(const ImportTarget& target, const ImportColumn& column, int type,
                const jet::Value& converted) {
    if (type == jet::dbBoolean || type == jet::dbText || type == jet::dbMemo || type == 0) {
        return true;
    }
    if (converted.isNull()) {
        return false;
    }
    return !(target.mode == ref_mode::Stock && column.numeric && converted.toDouble() < 0);
}

// Whether every filled cell of the row is taken by its field; those that are not are added to
// `refusals` when given. Reads nothing from the database.
bool ValuesTaken(const ImportTarget& target, const ImportListRow& row,
                 std::vector<ImportRefusal>* refusals) {
    bool taken = true;
    for (std::size_t j = 0; j < target.layout.size(); ++j) {
        const ImportColumn& column = target.layout[j];
        const int type = j < target.fields.size() ? target.fields[j].type : 0;
        const QString value = row.cells.value(static_cast<qsizetype>(j)).trimmed();
        if (value.isEmpty() || !column.lookupField.isEmpty() ||
            ValueTaken(target, column, type, Converted(value, type))) {
            continue;
        }
        taken = false;
        if (refusals != nullptr) {
            refusals->push_back({row.sheetRow, column.caption, value});
        }
    }
    return taken;
}

// The fields of a row that passes every test; none when a test fails. A look-up or unique
// test that cannot be made fails the row. A cell its field cannot take is added to `refusals`.
std::optional<Assignments> TestRow(jet::Database& database, const ImportTarget& target,
                                   const ImportListRow& row, LookupCache& lookups,
                                   std::vector<ImportRefusal>* refusals) {
    if (!ValuesTaken(target, row, refusals)) {
        return std::nullopt;
    }
    const QStringList& cells = row.cells;
    Assignments fields;
    bool passed = true;
    for (std::size_t j = 0; j < target.layout.size(); ++j) {
        const ImportColumn& column = target.layout[j];
        const int type = j < target.fields.size() ? target.fields[j].type : 0;
        const QString value = cells.value(static_cast<qsizetype>(j)).trimmed();
        try {
            if (value.isEmpty()) {
                passed = passed && column.requirement == 0;
                continue;
            }
            if (!column.lookupField.isEmpty()) {
                const QPair<std::size_t, QString> cacheKey(j, value);
                auto cached = lookups.constFind(cacheKey);
                if (cached == lookups.constEnd()) {
                    cached = lookups.insert(
                        cacheKey, First(database,
                                        QStringLiteral("select id from ") + column.lookupTable +
                                            QStringLiteral(" where ") + column.lookupField +
                                            QStringLiteral("=?"),
                                        {jet::Value(value)})
                                      .toInt());
                }
                const std::int32_t key = *cached;
                fields.emplace_back(column.field, jet::Value(key));
                passed = passed && key != 0;
            } else if (type == jet::dbBoolean) {
                fields.emplace_back(column.field, jet::Value(YesText(value)));
            } else if (jet::Value converted = Converted(value, type); !converted.isNull()) {
                fields.emplace_back(column.field, converted);
            }
            if (passed && column.requirement == 2 &&
                Stored(database, target, column.field, Converted(value, type))) {
                passed = false;
            }
        } catch (const jet::Error&) {
            passed = false;
        }
    }
    if (!passed) {
        return std::nullopt;
    }
    if (target.mode == ref_mode::Stock) {
        fields.emplace_back(QStringLiteral("status"), jet::Value(-1));
        fields.emplace_back(QStringLiteral("IDSS"), jet::Value(target.storeId));
    } else if (target.mode == ref_mode::PlanDays) {
        fields.emplace_back(QStringLiteral("id_type_menu"), jet::Value(target.menuTypeId));
    }
    return fields;
}

void Insert(jet::Database& database, const QString& table, const Assignments& fields) {
    QStringList names;
    QStringList marks;
    std::vector<jet::Value> values;
    for (const auto& [name, value] : fields) {
        names << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    database.Execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                         marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                     values, jet::ExecuteOption::FailOnError);
}

void RemoveMarked(std::vector<ImportListRow>& rows) {
    std::erase_if(rows, [](const ImportListRow& row) { return row.mark == kRemoveMark; });
}

// Cells equal as the database compares names: trimmed, without regard to letter case.
bool SameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ImportRefusalsMessage(const QString& sheetName,
                              const std::vector<ImportRefusal>& refusals) {
    QStringList lines;
    for (const ImportRefusal& refusal : refusals) {
        lines << QStringLiteral("лист \"%1\", строка %2, столбец \"%3\": \"%4\"")
                     .arg(sheetName)
                     .arg(refusal.sheetRow)
                     .arg(refusal.column, refusal.value);
    }
    return QStringLiteral(
               "Значения не подходят к своим столбцам (числа и даты должны читаться "
               "как числа и даты, количество и цена — не меньше нуля):\n") +
           lines.join(QLatin1Char('\n'));
}

int CheckImportRows(jet::Database& database, const ImportTarget& target,
                    std::vector<ImportListRow>& rows, std::vector<ImportRefusal>* refusals) {
    LookupCache lookups;
    for (ImportListRow& row : rows) {
        if (!TestRow(database, target, row, lookups, refusals)) {
            row.mark = kRemoveMark;
        }
    }
    RemoveMarked(rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].mark == kRemoveMark) {
            continue;
        }
        for (std::size_t s = r + 1; s < rows.size(); ++s) {
            for (std::size_t j = 0; j < target.layout.size() && rows[s].mark.isEmpty(); ++j) {
                const auto k = static_cast<qsizetype>(j);
                if (target.layout[j].requirement == 2 &&
                    SameName(rows[r].cells.value(k), rows[s].cells.value(k))) {
                    rows[s].mark = kRemoveMark;
                }
            }
        }
    }
    RemoveMarked(rows);
    return static_cast<int>(rows.size());
}

ImportOutcome AppendImportRows(jet::Database& database, const ImportTarget& target,
                               const std::vector<ImportListRow>& rows) {
    const bool selectedOnly =
        std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.selected; }) >= 2;
    ImportOutcome outcome;
    LookupCache lookups;
    const auto taken = [&](const ImportListRow& row) { return !selectedOnly || row.selected; };
    for (const ImportListRow& row : rows) {
        if (taken(row)) {
            ValuesTaken(target, row, &outcome.refusedValues);
        }
    }
    if (!outcome.refusedValues.empty()) {
        return outcome;
    }
    jet::Transaction transaction(database);
    for (const ImportListRow& row : rows) {
        if (!taken(row)) {
            continue;
        }
        const std::optional<Assignments> fields = TestRow(database, target, row, lookups, nullptr);
        if (!fields) {
            continue;
        }
        database.BeginTrans();
        try {
            Insert(database, target.table, *fields);
            database.CommitTrans();
            ++outcome.stored;
        } catch (const jet::Error&) {
            database.Rollback();
            ++outcome.refused;
        }
    }
    transaction.Commit();
    return outcome;
}

}  // namespace refedit
