#pragma once

#include <string>

// The hand-written sides' reads of the expense and write-off totals the file keeps per lot,
// as the program reads them for every lot at once: a lot whose counted documents all lie before
// `upTo` (a date serial) takes its total, any other sums its own lines. Each text selects
// (lot, q) for every lot with a document before `upTo`.

// With `excludedDocument` (an expence_docum id, 0 for none) that document's lines are taken
// off the totals of the lots whose dates span its date, and left out of the sums.
inline std::string KeptExpenseSql(const std::string& upTo, int excludedDocument = 0) {
    std::string total = "t.total";
    std::string otherDocuments;
    if (excludedDocument != 0) {
        const std::string document = std::to_string(excludedDocument);
        const std::string date = "(select d.ddate from expence_docum d where d.id = " + document +
                                 " and d.status = -1)";
        total = "t.total - case when t.first_date <= " + date + " and t.last_date >= " + date +
                " then coalesce((select sum(l.quantity) from expense l where "
                "l.id_expence_docum = " +
                document + " and l.id_storage = t.id_storage), 0) else 0 end";
        otherDocuments = " and d.id <> " + document;
    }
    return "select t.id_storage as lot, case when t.last_date < " + upTo + " then " + total +
           " else (select sum(l.quantity) from expense l join expence_docum d on d.id = "
           "l.id_expence_docum where d.status = -1 and d.ddate < " +
           upTo + otherDocuments +
           " and l.id_storage = t.id_storage) end as q from __lot_expense_totals t where "
           "t.first_date < " +
           upTo;
}

inline std::string KeptWriteOffSql(const std::string& upTo) {
    return "select t.id_storage as lot, case when t.last_date < " + upTo +
           " then t.total else (select sum(l.quantity) from spisanie_point l join spisanie d on "
           "d.id = l.id_spisanie where d.status = -1 and d.wdate < " +
           upTo +
           " and l.id_storage = t.id_storage) end as q from __lot_writeoff_totals t where "
           "t.first_date < " +
           upTo;
}
