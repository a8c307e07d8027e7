/*
 * Moves a recordset's position to a row found by criteria or by index keys. The four Find methods
 * share one path: the criteria are compiled into a SELECT over a one-row table, that SELECT is run
 * for each row in memory, and the positions that match are kept, so a repeated search only picks
 * another element of the list. Index order and key search ask the stored table instead and are
 * tied back to the rows in memory by rowid. setIndex has to come before Seek, because it records
 * the fields that Seek compares. A search without a match leaves the position alone and sets
 * noMatch.
 */
#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <climits>
#include <numeric>

#include "platform/jet/error_texts.h"
#include "platform/jet/functions.h"
#include "platform/jet/recordset.h"
#include "platform/jet/recordset_impl.h"
#include "platform/jet/schema.h"
#include "platform/jet/schema_mapping.h"
#include "platform/jet/sqlite_errors.h"
#include "platform/jet/sqlite_statement.h"
#include "platform/jet/translator.h"

namespace jet {
namespace {

// Criteria are evaluated by SQLite on one row at a time: the row is handed in as parameters of
// a one-row table named like below, with the recordset's field names and text compared as in
// the tables.
constexpr const char* kRowsName = "findrows";
constexpr const char* kRowNumber = "findrowno";

QString FindSql(detail::Connection& connection, const Recordset::Impl& impl,
                const QString& criteria) {
    // The criteria are translated as the WHERE clause of a whole SELECT, so they go through the
    // same translation as a query; the one-row table is put in front of the result afterwards.
    const detail::Statement statement = connection.Translate(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(QLatin1String(kRowNumber), QLatin1String(kRowsName), criteria));
    // The numbers from ?1 on belong to the row number and the cells, so criteria with parameters
    // of their own are refused, as is text that turns the SELECT into another kind of statement.
    if (statement.kind != detail::StatementKind::Select || statement.parameterCount > 0) {
        throw detail::MakeError(kSyntaxError);
    }
    QStringList columns{QStringLiteral("?1 AS %1").arg(QLatin1String(kRowNumber))};
    for (int i = 0; i < impl.columnCount(); ++i) {
        // Column 0 becomes ?2, column 1 ?3 and so on, since ?1 is the row number; the binding loop
        // in matches() uses the same shift. The collation is spelled out because a bare parameter
        // carries none and would be compared byte by byte.
        columns << QStringLiteral("?%1 COLLATE %2 AS %3")
                       .arg(i + 2)
                       .arg(QLatin1String(detail::kTextCollation),
                            detail::QuoteIdentifier(impl.column(i).name));
    }
    // The translated SQL is appended rather than passed to arg(), so a percent sign in the
    // criteria, as in a pattern, is not taken for a placeholder.
    return QStringLiteral("WITH %1 AS (SELECT %2) ")
               .arg(QLatin1String(kRowsName), columns.join(QLatin1String(", "))) +
           QString::fromStdString(statement.sql);
}

}  // namespace

// The result refers to the list kept in the work, so it holds only until a search with other
// criteria refills it. An empty findCriteria means that nothing is kept, which is how
// rowsChanged() voids the list; empty criteria are therefore evaluated each time.
const std::vector<int>& Recordset::Impl::matches(const QString& criteria) {
    detail::RecordsetWork& kept = work();
    if (!kept.findCriteria.isEmpty() && kept.findCriteria == criteria) {
        return kept.findMatches;
    }
    detail::Connection& connection = live();
    // Prepared once ahead of the loop; each row only binds new values to the same statement.
    const auto query = detail::PrepareAction(connection.handle(), [&] {
        detail::Statement statement;
        statement.sql = FindSql(connection, *this, criteria).toStdString();
        return statement;
    }());
    sqlite3_stmt* handle = query->handle.get();
    kept.findMatches.clear();
    const int rows = rowCount();
    const int width = columnCount();
    for (int r = 0; r < rows; ++r) {
        // Made anew in each pass, because SQLite refuses to bind to a statement that has been
        // stepped and not reset.
        detail::StatementReset reset(handle);
        sqlite3_bind_int(handle, 1, r);
        const Value* values = row(r);
        for (int c = 0; c < width; ++c) {
            detail::BindValue(handle, c + 2, values[c]);
        }
        // One step settles the row: a result row means that it meets the criteria. Criteria that
        // are false or null give no row, and that ordinary end goes through CheckSqlite together
        // with real errors.
        const int rc = sqlite3_step(handle);
        if (rc == SQLITE_ROW) {
            // Rows are visited in ascending order, so the list is sorted, as the binary searches
            // in FindNext and FindPrevious require.
            kept.findMatches.push_back(r);
        } else {
            detail::CheckSqlite(connection.handle(), rc);
        }
    }
    kept.findCriteria = criteria;
    return kept.findMatches;
}

namespace {

// Moves to the match chosen by `pick` among the matches, or leaves the position and sets
// NoMatch.
template <typename Pick>
void MoveToMatch(Recordset::Impl& impl, const QString& criteria, Pick pick) {
    const std::vector<int>& matches = impl.matches(criteria);
    const int found = pick(matches);
    // Without a match only noMatch changes: a pending edit, the deleted mark and the position all
    // stay as they were.
    impl.noMatch = found < 0;
    if (found >= 0) {
        impl.dropEdit();
        impl.currentDeleted = false;
        impl.position = found;
    }
}

// The current position for a forward search: after a delete the next row already sits there.
int NextFrom(const Recordset::Impl& impl) {
    // From position 4 the search starts at 5, or at 4 if row 4 was just deleted; from -1, before
    // the first row, it starts at 0.
    return impl.currentDeleted ? impl.position : impl.position + 1;
}

}  // namespace

void Recordset::FindFirst(const QString& criteria) {
    MoveToMatch(Impl::Of(impl_), criteria, [](const std::vector<int>& matches) {
        return matches.empty() ? -1 : matches.front();
    });
}

void Recordset::FindLast(const QString& criteria) {
    MoveToMatch(Impl::Of(impl_), criteria, [](const std::vector<int>& matches) {
        return matches.empty() ? -1 : matches.back();
    });
}

void Recordset::FindNext(const QString& criteria) {
    Impl& impl = Impl::Of(impl_);
    const int from = NextFrom(impl);
    MoveToMatch(impl, criteria, [from](const std::vector<int>& matches) {
        // With matches 2, 5 and 9 and the position at 5, `from` is 6 and the search lands on 9.
        // From 9 it looks for 10 or more, reaches the end and reports no match.
        const auto found = std::lower_bound(matches.begin(), matches.end(), from);
        return found == matches.end() ? -1 : *found;
    });
}

void Recordset::FindPrevious(const QString& criteria) {
    Impl& impl = Impl::Of(impl_);
    // No shift is needed after a delete: the row now at the position comes after the deleted one,
    // and the search takes only rows before it.
    const int before = impl.position;
    MoveToMatch(impl, criteria, [before](const std::vector<int>& matches) {
        const auto found = std::lower_bound(matches.begin(), matches.end(), before);
        // With matches 2, 5 and 9 and the position at 5, the bound points at 5 and the element
        // before it is 2. At position 2 the bound is the beginning, which also covers an empty
        // list, and nothing may be read before it.
        return found == matches.begin() ? -1 : *(found - 1);
    });
}

// A table recordset set to an index shows its rows in the index's order.
void Recordset::setIndex(const QString& indexName) {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    if (impl.type != RecordsetType::Table) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    detail::Connection& connection = impl.live();
    const detail::TableInfo table = detail::RequireTableInfo(connection, impl.editTable);
    const IndexDef* index = table.definition.index(indexName);
    if (index == nullptr) {
        throw detail::MakeError(kItemNotFound, indexName);
    }
    work.seekFields = detail::IndexFields(index->fields);

    QStringList order;
    for (const auto& [field, descending] : work.seekFields) {
        order << detail::QuoteIdentifier(field) + (descending ? QLatin1String(" DESC") : QString());
    }
    // Only the rowids are read in index order; the cells already in memory are rearranged, not
    // read again.
    const auto query = connection.SqliteSelect(
        QStringLiteral("SELECT rowid FROM %1 ORDER BY %2")
            .arg(detail::QuoteIdentifier(impl.editTable), order.join(QLatin1String(", "))));
    const detail::ResultRows ordered = detail::ReadRows(connection.handle(), *query, {});
    QHash<std::int64_t, int> rank;
    for (std::size_t i = 0; i < ordered.cells.size(); ++i) {
        rank.insert(ordered.cells[i].integer(), static_cast<int>(i));
    }
    std::vector<int> rows(static_cast<std::size_t>(impl.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    // Row numbers are sorted instead of rows, as the cells lie in one flat array. A row whose
    // rowid the table no longer has ranks last, and the stable sort keeps such rows in their
    // former order. With rowids 7, 3, 9 in memory and 9, 7 from the table, the new order is rows
    // 2, 0, 1.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return rank.value(impl.rowids[a], INT_MAX) < rank.value(impl.rowids[b], INT_MAX);
    });
    std::vector<Value> cells;
    std::vector<std::int64_t> rowids;
    cells.reserve(impl.cells.size());
    for (int r : rows) {
        const Value* values = impl.row(r);
        cells.insert(cells.end(), values, values + impl.columnCount());
        rowids.push_back(impl.rowids[r]);
    }
    // Cells and rowids are both addressed by row position, so they are replaced together.
    impl.cells = std::move(cells);
    impl.rowids = std::move(rowids);
    impl.dropEdit();
    impl.currentDeleted = false;
    impl.position = 0;
    // Kept find results are row positions of the old order and must not outlive it.
    impl.rowsChanged();
}

// Seek compares the keys with the first fields of the index, in its order: "=" finds the first
// equal row, ">=" and ">" the first row above, "<=" and "<" the last row below.
void Recordset::Seek(const QString& comparison, const std::vector<Value>& keys) {
    Impl& impl = Impl::Of(impl_);
    detail::RecordsetWork& work = impl.work();
    if (work.seekFields.empty()) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    const QString op = comparison.trimmed();
    static const QStringList kOperators{QStringLiteral("="), QStringLiteral(">="),
                                        QStringLiteral(">"), QStringLiteral("<="),
                                        QStringLiteral("<")};
    // The operator becomes part of the SQL text below, so nothing but these five strings may pass.
    // Fewer keys than index fields are allowed, more are not.
    if (!kOperators.contains(op) || keys.empty() || keys.size() > work.seekFields.size()) {
        throw detail::MakeError(detail::kInvalidOperation);
    }
    const bool backwards = op.startsWith(QLatin1Char('<'));
    QStringList fields;
    QStringList placeholders;
    QStringList order;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [field, descending] = work.seekFields[i];
        // A comparison of several fields in SQL runs in ascending sense for each of them, which
        // does not fit a descending field; equality has no direction and is allowed.
        if (descending && op != QLatin1String("=")) {
            throw detail::MakeError(detail::kInvalidOperation);
        }
        fields << detail::QuoteIdentifier(field);
        placeholders << QStringLiteral("?%1").arg(i + 1);
    }
    // All index fields order the result, also those without a key, to choose among rows with equal
    // keys. On an index over a and b, "<=" with the single key 5 sorts by a DESC, b DESC and so
    // takes the last row in index order where a is 5.
    for (const auto& [field, descending] : work.seekFields) {
        order << detail::QuoteIdentifier(field) +
                     ((descending != backwards) ? QLatin1String(" DESC") : QString());
    }
    detail::Connection& connection = impl.live();
    const auto query = connection.SqliteSelect(
        QStringLiteral("SELECT rowid FROM %1 WHERE (%2) %3 (%4) ORDER BY %5 LIMIT 1")
            .arg(detail::QuoteIdentifier(impl.editTable), fields.join(QLatin1String(", ")), op,
                 placeholders.join(QLatin1String(", ")), order.join(QLatin1String(", "))));
    const detail::ResultRows found = detail::ReadRows(connection.handle(), *query, keys);
    // The search runs on the stored table, so it can find a row that this recordset does not hold
    // in memory; that counts as no match too.
    impl.noMatch = true;
    if (!found.cells.empty()) {
        const auto at = std::find(impl.rowids.begin(), impl.rowids.end(), found.cells[0].integer());
        if (at != impl.rowids.end()) {
            impl.dropEdit();
            impl.currentDeleted = false;
            impl.position = static_cast<int>(at - impl.rowids.begin());
            impl.noMatch = false;
        }
    }
}

}  // namespace jet
