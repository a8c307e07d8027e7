#pragma once

#include <QString>
#include <QStringList>

namespace jet {

class Database;

// Saved queries: named SQL texts that later SQL uses as tables.
class QueryDefs {
public:
    explicit QueryDefs(Database& database);

    QStringList names() const;
    bool exists(const QString& name) const;
    // The saved text as it was given.
    QString sql(const QString& name) const;
    // kObjectExists when the name is taken by a query or a table.
    void Create(const QString& name, const QString& sql);
    // Creates the query or replaces the one of that name (a temporary one of the name goes).
    void Replace(const QString& name, const QString& sql);
    // The same for a query that lives only as long as the connection and is never written
    // into the file: for the queries a routine rebuilds right before it reads them. While it
    // lives it hides a stored query of the same name; names, exists, sql and Delete see it.
    void ReplaceTemporary(const QString& name, const QString& sql);
    // kObjectNotFound when missing.
    void Delete(const QString& name);

private:
    Database& database_;
};

}  // namespace jet
