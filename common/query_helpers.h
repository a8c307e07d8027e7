#pragma once

#include <QString>
#include <concepts>
#include <iterator>
#include <ranges>
#include <vector>

#include "platform/jet/database.h"

// Small helpers every window and module reads and writes the database with. None of them shows
// a message: a failing statement shows only as the fallback result described for each.

// The named field of the first row of the query, Null included, or the empty text when the
// query cannot be run, gives no row or lacks the field. The first form reads AppDatabase.
jet::Value LookupValue(const QString& sql, const QString& field);
jet::Value LookupValue(jet::Database& database, const QString& sql, const QString& field);
// The same with the query's "?" bound to `parameters` in order.
jet::Value LookupValue(jet::Database& database, const QString& sql,
                       const std::vector<jet::Value>& parameters, const QString& field);

// The short name of the main currency; empty when none is marked.
QString MainCurrencyShortName(jet::Database& database);

// The number of rows of the query; 0 when it cannot be run.
int CountRecords(const QString& sql);
int CountRecords(jet::Database& database, const QString& sql);

// Closes the recordset, whatever state it is in.
void CloseRecordset(jet::Recordset& recordset);
// Closes the working database.
void CloseDatabase();

// The text ready to stand between double quotes in SQL: every double quote doubled. With
// `cutAtNumberSign` the caller's text is first cut before its "№" and the one character just
// in front of it ("Котлета №5" becomes "Котлета"); a text that starts with "№" is not cut.
QString SqlQuote(QString& text, bool cutAtNumberSign);
QString SqlQuote(const QString& text);
// The text as a complete literal between double quotes, ready to stand in SQL as it is.
QString SqlLiteral(const QString& text);

// The upper bound (size - 1) of a container, or of its elements' containers for a dimension
// above 1 (the first element tells); -1 when empty or when there is no such dimension.
template <typename Container>
int SafeUBound(const Container& container, int dimension = 1) {
    if (dimension < 1) {
        return -1;
    }
    const auto size = static_cast<int>(std::ranges::size(container));
    if (dimension == 1) {
        return size - 1;
    }
    using Element = std::ranges::range_value_t<Container>;
    if constexpr (std::ranges::sized_range<Element> && !std::same_as<Element, QString>) {
        return size == 0 ? -1 : SafeUBound(*std::ranges::begin(container), dimension - 1);
    } else {
        return -1;
    }
}

// Saves a union query that may be too long for one saved query as "zapr<n>" queries, cutting
// it at its "union all" branches into pieces of about 7300 characters; `counter` is advanced
// once per saved query and ends at the last number used. A query of the same name is replaced.
// The pieces are queries of the connection, never written into the file.
void SplitUnionQuery(const QString& sql, int& counter);

// Rebuilds the work table ccTable from the rows of the saved query cc, as a table of the
// connection that is never written into the file.
void MaterializeCardTable();
// The same on a given database; false when cc could not be copied (ccTable is then absent).
bool MaterializeCardTable(jet::Database& database);

// Replaces every line break (CR LF) in the names of products, dishes and types of eaters by a
// blank.
void StripLineBreaksFromNames();

// Makes `path` the process's current directory; true when it was empty or the change worked.
bool ChangeDirectory(const QString& path);
