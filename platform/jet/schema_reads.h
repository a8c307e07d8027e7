#pragma once

#include <QSet>
#include <QString>
#include <string_view>

namespace jet::detail {

// The schema objects a statement may read, by name: every identifier of its SQLite text,
// case-folded. Keywords and column names are collected too; a false match only costs a
// statement prepared again after a change of an object of that name.
struct SchemaReads {
    QSet<QString> names;
    // The text is built when the statement runs (a crosstab): it may read anything.
    bool any = false;

    void AddSql(std::string_view utf8Sql);
    void AddName(const QString& name) { names.insert(name.toCaseFolded()); }
    bool ReadsAnyOf(const QSet<QString>& changed) const;
};

}  // namespace jet::detail
