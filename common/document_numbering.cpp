/*
 * Proposes a number by reading the newest row of the current year, incrementing its number as text
 * and querying the table until a candidate is free. The public functions choose the table and its
 * columns, and NextNumber does the search. IncrementNumberText makes the first candidate and each
 * later one, while DatedInYearOf limits both queries to the same year.
 */
#include "common/document_numbering.h"

#include <QDate>

#include "common/app_database.h"
#include "common/query_helpers.h"
#include "common/table_registry.h"
#include "common/sql_identifier.h"

namespace {

// ASCII digits alone, because the carry in IncrementNumberText compares with '9' and adds one to
// the character code.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The next number of `table`: the last one given this year, increased past every number
// already taken this year. Candidates only grow, so the search ends after at most one step
// more than the year has documents.
QString NextNumber(jet::Database& database, const QString& table, const QString& numberField,
                   const QString& dateField) {
    const QString quotedTable = SqlIdentifier(table);
    const QString quotedNumber = SqlIdentifier(numberField);
    const QString year = DatedInYearOf(SqlIdentifier(dateField), QDate::currentDate());
    // Newest by id, not by number: if 7 was entered after 12, the first candidate is 8.
    QString last =
        LookupValue(database, QStringLiteral("SELECT ") + quotedNumber + QStringLiteral(",id From ") +
                        quotedTable + QStringLiteral(" where ") + year +
                        QStringLiteral(" ORDER BY id DESC;"),
                    numberField)
            .toString()
            .trimmed();
    // No document this year, or a blank number on the newest one: counting starts at "1".
    if (last.isEmpty()) {
        last = QStringLiteral("0");
    }
    QString candidate = IncrementNumberText(last);
    for (;;) {
        const double takenBy =
            LookupValue(database,
                        QStringLiteral("select * from ") + quotedTable + QStringLiteral(" where ") +
                            quotedNumber + QStringLiteral("=") + SqlLiteral(candidate) +
                            QStringLiteral(" and ") + year + QStringLiteral(";"),
                        QStringLiteral("id"))
                .toDouble();
        // Whatever is not a positive id counts as free, so a lookup that finds nothing has to
        // convert to 0.
        if (!(takenBy > 0)) {
            return candidate;
        }
        QString taken = candidate;
        candidate = IncrementNumberText(taken);
    }
}

QString DocumentDateField(int kind) {
    switch (kind) {
        case 28:
            return QStringLiteral("odate");
        case 24:
            return QStringLiteral("rdate");
        case 26:
            return QStringLiteral("ddate");
        default:
            return QStringLiteral("wdate");
    }
}

}  // namespace

// For a date in 2024 this gives >= #01/01/2024# and < #01/01/2025#. 1 January reads the same
// whether the day or the month comes first.
QString DatedInYearOf(const QString& dateField, const QDate& date) {
    const int year = date.year();
    return dateField + QStringLiteral(" >= #01/01/") + QString::number(year) +
           QStringLiteral("# and ") + dateField + QStringLiteral(" < #01/01/") +
           QString::number(year + 1) + QStringLiteral("#");
}

QString NextDayMenuNumber() {
    return NextNumber(AppDatabase(), QStringLiteral("day_menu"), QStringLiteral("nom"),
                      QStringLiteral("ddate"));
}

QString NextDocumentNumber(int kind) {
    return NextDocumentNumber(AppDatabase(), kind);
}

QString NextDocumentNumber(jet::Database& database, int kind) {
    // An expense is numbered in the table of its header.
    const int tableKind = kind == 22 ? 26 : kind;
    const QString table = ModeTable(tableKind);
    // The date column follows `tableKind` too: kind 22 itself would fall to the default "wdate",
    // though its header is dated by "ddate".
    return NextNumber(database, table, QStringLiteral("№docum"), DocumentDateField(tableKind));
}

// Works on characters, so a long number cannot overflow. "199б" splits into "199" and "б", both 9s
// turn to 0, the 1 becomes 2, and the result is "200б".
QString IncrementNumberText(QString& text) {
    qsizetype digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        ++digits;
    }
    const QString tail = text.mid(digits);
    text = digits > 0 ? text.left(digits) : QStringLiteral("0");
    QString number = text;
    // Add one in place: trailing 9s become 0s and carry into the digit before them.
    qsizetype position = number.size() - 1;
    while (position >= 0 && number[position] == QLatin1Char('9')) {
        number[position] = QLatin1Char('0');
        --position;
    }
    // Every digit was a 9: "99" has become "00" and gets its 1 in front.
    if (position < 0) {
        number.prepend(QLatin1Char('1'));
    } else {
        number[position] = QChar(number[position].unicode() + 1);
    }
    return number + tail;
}
