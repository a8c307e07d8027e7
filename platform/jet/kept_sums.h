#pragma once

#include <QString>

namespace jet {

class Database;

// Sums of the lines of approved documents per key, kept by SQLite itself. Triggers on the
// lines and on their documents count a key's lines anew whenever one of them or one of their
// documents changes, inside the change's own transaction, so the sums are never behind the
// data. Each row of the table holds the key, the total of its counted amounts and the earliest
// and latest date of the documents counted: up to a date after the latest one a reader takes
// the total as it stands, instead of summing every line of history. A line counts when its
// document exists, is approved (-1) and has a date.
struct KeptSumsDefinition {
    QString table;  // the table of sums: key, "total", "first_date", "last_date"
    QString lines;
    QString key;
    QString amount;
    QString lineDocument;  // the line's field holding its document's "id"
    QString documents;
    QString date;
    QString approved;
};

// Makes the table and its triggers where any of them is missing or differs from the
// definition, and counts every key, all in one transaction. Errors go to the caller; the file
// then stays as it was.
void EnsureKeptSums(Database& database, const KeptSumsDefinition& definition);

// Whether the table and all its triggers are in the file, so that its sums can be trusted.
bool KeptSumsPresent(Database& database, const KeptSumsDefinition& definition);

}  // namespace jet
