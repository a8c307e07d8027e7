#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>

#include "platform/sheet/workbook.h"

// What a reader of a printed workbook finds on its pages, as the office suite printed them and
// pdftotext read them back, checked against the workbook's first sheet:
// - every page that carries figures names its rows: it holds one of the labels of the rows;
// - page 1 holds the head (every text above the table's heading: the institution, the title,
//   the date, a form's code box), each whole;
// - the texts below the table's last row (the signature block, a sum in words) stand whole on
//   one page, the one that holds the table's last row; where such a text also stands above that
//   row (a responsible person named in the head and signing), only its copies below it count.
// The rows of the table are those holding a figure (a number that is no date); their labels,
// the texts of the column that holds most texts beside figures.
namespace printout_pages {

// The text with all white space taken out: a cell's text wraps on paper where its width ends,
// and pdftotext reads its lines with their breaks.
inline QString Squeezed(const QString& text) {
    QString squeezed;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            squeezed += c;
        }
    }
    return squeezed;
}

inline bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A figure as the office suite shows it: digits with a fraction, under either decimal separator,
// which no date or heading number has.
inline bool CarriesFigures(const QString& page) {
    static const QRegularExpression figure(
        QStringLiteral("(?<![\\d.,])\\d+[.,]\\d{1,3}(?![\\d.,])"));
    return page.contains(figure);
}

struct Table {
    int headTop = 1;     // the first row of the sheet's head
    int headingTop = 0;  // the first row of the table's heading: the head ends above it
    int lastRow = 0;     // the table's last row with a figure
    QStringList labels;  // of the table's rows, in order
    QStringList head;    // the texts above the heading
    QStringList above;   // the texts above the last row, the head's among them
    QStringList after;   // the texts below the last row
};

inline Table ReadTable(const sheet::Worksheet& ws) {
    Table table;
    const sheet::PageSetup page = ws.pageSetup();
    const sheet::Range last = ws.LastCell();
    const int top = page.printArea ? page.printArea->top : 1;
    const int bottom = page.printArea ? page.printArea->bottom : last.row();
    const int left = page.printArea ? page.printArea->left : 1;
    const int right = page.printArea ? page.printArea->right : last.column();
    const auto shown = [&](int r, int c) {
        const sheet::Range cell = ws.Cells(r, c);
        const sheet::CellRect area = cell.MergeArea().rect();
        return !ws.Rows(r).hidden() && !ws.Columns(c).hidden() && area.top == r && area.left == c;
    };
    std::vector<int> figureRows;
    std::map<int, int> textsBesideFigures;
    for (int r = top; r <= bottom; ++r) {
        bool figure = false;
        for (int c = left; c <= right && !figure; ++c) {
            const sheet::CellValue value = ws.Cells(r, c).value();
            figure = shown(r, c) && value.isNumber() && !value.isDate();
        }
        if (!figure || (page.repeatRows && r <= page.repeatRows->bottom)) {
            continue;
        }
        figureRows.push_back(r);
        for (int c = left; c <= right; ++c) {
            if (shown(r, c) && HasLetters(ws.Cells(r, c).text())) {
                ++textsBesideFigures[c];
            }
        }
    }
    if (figureRows.empty()) {
        return table;
    }
    int column = 0;
    for (const auto& [c, count] : textsBesideFigures) {
        if (column == 0 || count > textsBesideFigures[column]) {
            column = c;
        }
    }
    for (const int r : figureRows) {
        const QString label = Squeezed(ws.Cells(r, column).text());
        if (HasLetters(label)) {
            table.labels << label;
        }
    }
    table.headTop = top;
    table.headingTop = page.repeatRows ? page.repeatRows->top : figureRows.front();
    table.lastRow = figureRows.back();
    const auto textsOf = [&](int from, int to) {
        QStringList texts;
        for (int r = from; r <= to; ++r) {
            for (int c = left; c <= right; ++c) {
                const QString text = Squeezed(ws.Cells(r, c).text());
                if (shown(r, c) && HasLetters(text)) {
                    texts << text;
                }
            }
        }
        return texts;
    };
    table.head = textsOf(top, table.headingTop - 1);
    table.above = textsOf(top, table.lastRow);
    table.after = textsOf(table.lastRow + 1, bottom);
    return table;
}

}  // namespace printout_pages

// The faults a reader finds on `pages`, the printed text of `book`'s sheets one after another;
// one line each: "page N: why". A block below a table may stand on several pages (a sheet
// printed in strips repeats its row-label columns, sheets may sign alike), each of which must
// hold the last row of a table that block ends.
inline QStringList PrintoutPageFaults(const sheet::Workbook& book, const QStringList& pages) {
    using namespace printout_pages;
    QStringList faults;
    std::vector<Table> tables;
    QStringList labels;
    for (int s = 1; s <= book.sheetCount(); ++s) {
        tables.push_back(ReadTable(book.Worksheets(s)));
        labels << tables.back().labels;
    }
    if (labels.isEmpty() || pages.isEmpty()) {
        return faults;
    }
    QStringList squeezed;
    for (const QString& page : pages) {
        squeezed << Squeezed(page);
    }
    // A label long enough to tell a row, short enough to stay within a line of a wrapped cell's.
    const auto holdsLabel = [&](int page, const QString& label) {
        return squeezed[page].contains(label.left(24));
    };
    for (int p = 0; p < pages.size(); ++p) {
        const bool named = std::any_of(labels.begin(), labels.end(),
                                       [&](const QString& label) { return holdsLabel(p, label); });
        if (CarriesFigures(pages[p]) && !named) {
            faults << QStringLiteral("page %1: figures without the names of their rows").arg(p + 1);
        }
    }
    for (const QString& text : tables.front().head) {
        if (!squeezed.front().contains(text)) {
            faults << QStringLiteral("page 1: no «%1»").arg(text.left(60));
        }
    }
    for (const Table& table : tables) {
        for (const QString& text : table.after) {
            QStringList found, alone;
            for (int p = 0; p < squeezed.size(); ++p) {
                if (!squeezed[p].contains(text)) {
                    continue;
                }
                found << QString::number(p + 1);
                const bool ending = std::any_of(tables.begin(), tables.end(), [&](const Table& t) {
                    return !t.labels.isEmpty() && t.after.contains(text) &&
                           holdsLabel(p, t.labels.back());
                });
                if (!ending) {
                    alone << QString::number(p + 1);
                }
            }
            // Each copy standing above the last row may print on a page of its own.
            const auto above = std::count_if(table.above.begin(), table.above.end(),
                                             [&](const QString& t) { return t.contains(text); });
            if (found.size() == alone.size() || alone.size() > above) {
                faults << QStringLiteral(
                              "«%1» on pages {%2}, of which {%3} hold no table's last row")
                              .arg(text.left(60), found.join(u','), alone.join(u','));
            }
        }
    }
    return faults;
}
