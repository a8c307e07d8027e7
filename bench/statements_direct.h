#pragma once

// What the hand-written sides of the store statements share: the institution's lines, the
// sheet they write with the xlsx writer (one-based rows and columns, the forms' page and
// heading), and the accumulative statement of issues of one store over a period, written from
// plain SQLite reads. Rows of a month's sheet: documents; columns: products.

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>

#include "platform/jet/value.h"

#include "direct_xlsx_looks.h"
#include "hand_statement.h"

namespace direct {

// A day as the engine counts it, from 30.12.1899.
inline int Serial(const QDate& day) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(day));
}

inline double Money(double value) {
    return jet::RoundHalfEven(value, 2);
}
inline double Kilos(double value) {
    return jet::RoundHalfEven(value, 3);
}

inline std::string Utf8(const QString& text) {
    return text.toStdString();
}

inline QString Day(const QDate& day) {
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

struct Institution {
    QString name, unit, okpo, storekeeper, accountant, responsible;
};

// "Фамилия И. О.", the parts that are Null left out: none without a surname.
inline QString ShortName(Statement& inf, int column) {
    if (inf.null(column)) {
        return QString();
    }
    QString name = inf.text(column) + QLatin1Char(' ');
    if (inf.null(column + 1)) {
        return name;
    }
    name += inf.text(column + 1).left(1) + QLatin1Char('.');
    if (!inf.null(column + 2)) {
        name += QLatin1Char(' ') + inf.text(column + 2).left(1) + QLatin1Char('.');
    }
    return name;
}

inline Institution ReadInstitution(sqlite3* h) {
    Statement inf(h,
                  "select naim, struktur, okpo, famK, ImK, OtchK, famB, ImB, OtchB, famMat, "
                  "ImMat, OtchMat from INF");
    Institution result;
    if (inf.step()) {
        result = {inf.text(0),       inf.text(1),       inf.text(2),
                  ShortName(inf, 3), ShortName(inf, 6), ShortName(inf, 9)};
    }
    return result;
}

using Look = CellLook;

// A table's lines on `look` at (row, column): medium round the table, thin inside.
inline Look Framed(Look look, int row, int column, int top, int left, int bottom, int right) {
    look.left = column == left ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.right = column == right ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.top = row == top ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    look.bottom = row == bottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    return look;
}

// One sheet written with one-based rows and columns.
struct StatementSheet {
    lxw_worksheet* ws;
    Looks& looks;
    void text(int row, int column, const QString& value, const Look& look) {
        worksheet_write_string(ws, row - 1, column - 1, Utf8(value).c_str(), looks(look));
    }
    void number(int row, int column, double value, const Look& look) {
        worksheet_write_number(ws, row - 1, column - 1, value, looks(look));
    }
    void date(int row, int column, const QDate& day, const Look& look) {
        lxw_datetime when = {day.year(),
                             static_cast<std::uint8_t>(day.month()),
                             static_cast<std::uint8_t>(day.day()),
                             0,
                             0,
                             0};
        worksheet_write_datetime(ws, row - 1, column - 1, &when, looks(look));
    }
    void blank(int row, int column, const Look& look) {
        worksheet_write_blank(ws, row - 1, column - 1, looks(look));
    }
    void merge(int row1, int column1, int row2, int column2, const QString& value,
               const Look& look) {
        worksheet_merge_range(ws, row1 - 1, column1 - 1, row2 - 1, column2 - 1, Utf8(value).c_str(),
                              looks(look));
    }
    void width(int column, double characters) {
        worksheet_set_column(ws, column - 1, column - 1, characters, nullptr);
    }
    // The forms' page: A4, 20 mm margins, "Лист &P из &N", heading rows on every page.
    void page(bool landscape, int firstRepeated, int lastRepeated) {
        if (landscape) {
            worksheet_set_landscape(ws);
        }
        worksheet_set_paper(ws, 9);
        worksheet_set_margins(ws, 0.8, 0.4, 0.8, 0.8);
        lxw_header_footer_options footer{};
        footer.margin = 0.3;
        worksheet_set_footer_opt(ws, "&CЛист &P из &N", &footer);
        worksheet_repeat_rows(ws, firstRepeated - 1, lastRepeated - 1);
    }
    // Rows 1–3: title, institution, parameters, each merged over the form's width from
    // `firstColumn`.
    void heading(int lastColumn, const QString& title, const QString& institution,
                 const QString& parameters, int firstColumn = 1) {
        worksheet_set_row(ws, 0, 32, nullptr);
        const Look centred{10, false, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
        Look big = centred;
        big.size = 12;
        big.bold = true;
        merge(1, firstColumn, 1, lastColumn, title, big);
        merge(2, firstColumn, 2, lastColumn, institution, centred);
        merge(3, firstColumn, 3, lastColumn, parameters, centred);
    }
    // The signature lines from `column`; merged on to `lastColumn` and wrapped there where one
    // is given, as the reports write them.
    void signatures(int row, const Institution& who, int column = 1, int lastColumn = 0) {
        const QString lines[] = {QStringLiteral("Кладовщик ________ ") + who.storekeeper,
                                 QStringLiteral("Бухгалтер ________ ") + who.accountant};
        for (const QString& line : lines) {
            if (lastColumn > column) {
                Look wrapped;
                wrapped.horizontal = LXW_ALIGN_LEFT;
                wrapped.wrap = true;
                merge(row, column, row, lastColumn, line, wrapped);
            } else {
                text(row, column, line, {});
            }
            row += 2;
        }
    }
};

struct IssuesPeriod {
    QDate start, end;
    int storeId = 0;
    QString storeText;  // as the heading names the store: "склад «…»"
};

// The statement of issues of `period`, a sheet per month, saved to `path`; false when not saved.
bool WriteIssuesByHand(sqlite3* handle, const IssuesPeriod& period, const QString& path);

}  // namespace direct
