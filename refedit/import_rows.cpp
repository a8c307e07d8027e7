#include "refedit/import_rows.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/figure_bounds.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/skipped_error.h"
#include "common/unseen_characters.h"
#include "platform/jet/error.h"
#include "platform/jet/functions.h"
#include "platform/jet/recordset.h"
#include "platform/jet/statistics.h"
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

// Texts ordered as the database compares them, so that equal means what "=" means there.
struct DatabaseTextOrder {
    bool operator()(const QByteArray& a, const QByteArray& b) const {
        return jet::detail::CompareTextUtf8(a, b) < 0;
    }
};

// The values of the columns of level 2 that the target table holds (within the menu type for
// planned days), read once per pass and joined by the rows the pass stores: asking the table
// for each row would read it whole for every row.
class StoredValues {
public:
    StoredValues(jet::Database& database, const ImportTarget& target) {
        for (std::size_t j = 0; j < target.layout.size(); ++j) {
            if (target.layout[j].requirement != 2) {
                continue;
            }
            QString sql = QStringLiteral("select ") + target.layout[j].field +
                          QStringLiteral(" from ") + target.table;
            std::vector<jet::Value> parameters;
            if (target.mode == ref_mode::PlanDays) {
                sql += QStringLiteral(" where id_type_menu=?");
                parameters.emplace_back(target.menuTypeId);
            }
            Column& column = columns_[j];
            try {
                jet::Recordset rows =
                    database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
                for (; !rows.EOF_(); rows.MoveNext()) {
                    Add(column, rows.value(0));
                }
            } catch (const jet::Error&) {
                // The test cannot be made: every filled cell of the column fails it.
                column.readable = false;
            }
        }
    }

    bool Contains(std::size_t j, const jet::Value& value) const {
        const auto column = columns_.find(j);
        if (column == columns_.end() || value.isNull()) {
            return false;
        }
        if (!column->second.readable) {
            return true;
        }
        return value.isNumeric() ? column->second.numbers.contains(value.toDouble())
                                 : column->second.texts.contains(value.text().toUtf8());
    }

    // The values of a row just stored.
    void AddRow(const ImportTarget& target, const QStringList& cells) {
        for (auto& [j, column] : columns_) {
            const int type = j < target.fields.size() ? target.fields[j].type : 0;
            Add(column, Converted(cells.value(static_cast<qsizetype>(j)).trimmed(), type));
        }
    }

private:
    struct Column {
        bool readable = true;
        std::set<double> numbers;
        std::set<QByteArray, DatabaseTextOrder> texts;
    };

    static void Add(Column& column, const jet::Value& value) {
        if (value.isNull()) {
            return;
        }
        if (value.isNumeric()) {
            column.numbers.insert(value.toDouble());
        } else {
            column.texts.insert(value.text().toUtf8());
        }
    }

    std::map<std::size_t, Column> columns_;
};

const QString kUnseenCharactersReason =
    QStringLiteral("содержит невидимые или управляющие символы");

// Why the field of `type` does not take the cell's text; empty when it does. Numbers and dates
// must read as such, a figure lie within its kind's range and a date within the program's years,
// a text hold no character that is not seen.
QString RefusalReason(const ImportColumn& column, int type, const jet::Value& converted) {
    if (type == jet::dbText || type == jet::dbMemo) {
        // A name would be stored with characters nobody sees, or shown turned around.
        return HoldsUnseenCharacters(converted.toString(), type == jet::dbMemo
                                                              ? LineBreaks::Allowed
                                                              : LineBreaks::Refused)
                   ? kUnseenCharactersReason
                   : QString();
    }
    if (type == jet::dbBoolean || type == 0) {
        return {};
    }
    if (converted.isNull()) {
        return type == jet::dbDate ? QStringLiteral("не дата") : QStringLiteral("не число");
    }
    if (type == jet::dbDate) {
        return DateWithinBounds(converted.toDate())
                   ? QString()
                   : QStringLiteral("допустима дата ") + DateBoundsText();
    }
    if (column.figure && !FigureWithinBounds(*column.figure, converted.toDouble())) {
        return QStringLiteral("допустимо число ") + FigureBoundsText(*column.figure);
    }
    return {};
}

// Whether every filled cell of the row is taken by its field, and a lot is sold by no date
// before its delivery (it would come expired, and no expense would issue it); the cells that
// are not taken are added to `refusals` when given. Reads nothing from the database.
bool ValuesTaken(const ImportTarget& target, const ImportListRow& row,
                 std::vector<ImportRefusal>* refusals) {
    bool taken = true;
    std::optional<std::size_t> sellByColumn;
    QDate sellBy;
    QDate delivery;
    for (std::size_t j = 0; j < target.layout.size(); ++j) {
        const ImportColumn& column = target.layout[j];
        const int type = j < target.fields.size() ? target.fields[j].type : 0;
        const QString value = row.cells.value(static_cast<qsizetype>(j)).trimmed();
        if (value.isEmpty() || !column.lookupField.isEmpty()) {
            continue;
        }
        const jet::Value converted = Converted(value, type);
        const QString reason = RefusalReason(column, type, converted);
        if (reason.isEmpty()) {
            if (type == jet::dbDate && column.field == QLatin1String("date_realization")) {
                sellByColumn = j;
                sellBy = converted.toDate();
            } else if (type == jet::dbDate && column.field == QLatin1String("rddate")) {
                delivery = converted.toDate();
            }
            continue;
        }
        taken = false;
        if (refusals != nullptr) {
            refusals->push_back({row.sheetRow, column.caption, value, reason});
        }
    }
    if (target.mode == ref_mode::Stock && sellByColumn && delivery.isValid() && sellBy < delivery) {
        taken = false;
        if (refusals != nullptr) {
            refusals->push_back({row.sheetRow, target.layout[*sellByColumn].caption,
                                 row.cells.value(static_cast<qsizetype>(*sellByColumn)).trimmed(),
                                 QStringLiteral("раньше даты поставки")});
        }
    }
    return taken;
}

// The fields of a row that passes every test; none when a test fails. A look-up or unique
// test that cannot be made fails the row. A cell its field cannot take is added to `refusals`.
std::optional<Assignments> TestRow(jet::Database& database, const ImportTarget& target,
                                   const ImportListRow& row, LookupCache& lookups,
                                   const StoredValues& stored,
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
            if (passed && column.requirement == 2 && stored.Contains(j, Converted(value, type))) {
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

// The main window's progress bar over a pass of `count` rows, moved on every hundredth row
// (moving it on every row would cost more than the row) and emptied at the end.
class RowProgress {
public:
    explicit RowProgress(int count) : port_(CurrentMainWindowPort()) {
        port_.SetProgress(0, count, 0);
    }
    ~RowProgress() { port_.SetProgress(0, 1, 0); }
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    void Step() {
        if (++done_ % 100 == 0) {
            port_.SetProgressValue(done_);
        }
    }

private:
    MainWindowPort& port_;
    int done_ = 0;
};

}  // namespace

QString ImportRefusalsMessage(const QString& sheetName,
                              const std::vector<ImportRefusal>& refusals) {
    QStringList lines;
    for (const ImportRefusal& refusal : refusals) {
        lines << QStringLiteral("лист \"%1\", строка %2, столбец \"%3\": \"%4\" — %5")
                     .arg(sheetName)
                     .arg(refusal.sheetRow)
                     .arg(refusal.column, ui::Echoed(UnseenCharactersShown(refusal.value)),
                          refusal.why);
    }
    return QStringLiteral("Значения не подходят к своим столбцам:\n") +
           lines.join(QLatin1Char('\n'));
}

int CheckImportRows(jet::Database& database, const ImportTarget& target,
                    std::vector<ImportListRow>& rows, std::vector<ImportRefusal>* refusals) {
    RowProgress progress(static_cast<int>(rows.size()));
    LookupCache lookups;
    const StoredValues stored(database, target);
    for (ImportListRow& row : rows) {
        if (!TestRow(database, target, row, lookups, stored, refusals)) {
            row.mark = kRemoveMark;
        }
        progress.Step();
    }
    RemoveMarked(rows);
    // Of rows equal in a column of level 2 the first one stays: a row repeats a kept row, as
    // the database compares names (trimmed, without regard to letter case).
    std::map<std::size_t, QSet<QString>> kept;
    for (std::size_t j = 0; j < target.layout.size(); ++j) {
        if (target.layout[j].requirement == 2) {
            kept[j];
        }
    }
    for (ImportListRow& row : rows) {
        const auto repeats = [&](const auto& column) {
            return column.second.contains(
                row.cells.value(static_cast<qsizetype>(column.first)).trimmed().toCaseFolded());
        };
        if (std::any_of(kept.begin(), kept.end(), repeats)) {
            row.mark = kRemoveMark;
            continue;
        }
        for (auto& [j, names] : kept) {
            names.insert(row.cells.value(static_cast<qsizetype>(j)).trimmed().toCaseFolded());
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
    RowProgress progress(static_cast<int>(rows.size()));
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
    StoredValues stored(database, target);
    for (const ImportListRow& row : rows) {
        progress.Step();
        if (!taken(row)) {
            continue;
        }
        const std::optional<Assignments> fields =
            TestRow(database, target, row, lookups, stored, nullptr);
        if (!fields) {
            continue;
        }
        database.BeginTrans();
        try {
            Insert(database, target.table, *fields);
            database.CommitTrans();
            ++outcome.stored;
            stored.AddRow(target, row.cells);
        } catch (const jet::Error& error) {
            database.Rollback();
            // A row the table refuses is left out; a disk or file that fails fails the import
            // whole, as the rows after it would fail or be stored without the ones before.
            if (error.cause() == jet::Error::Cause::Storage) {
                throw;
            }
            ++outcome.refused;
        }
    }
    transaction.Commit();
    // Many rows at once may leave the table far from the size its query statistics tell; they
    // only speed queries up, so failing to refresh them fails nothing.
    if (outcome.stored > 0) {
        SkipSpeedUpStep([&] { jet::UpdateStatistics(database); });
    }
    return outcome;
}

}  // namespace refedit
