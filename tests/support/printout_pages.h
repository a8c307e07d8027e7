#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>

#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"

// What a reader of a printed workbook finds on its pages, as the office suite printed them and
// poppler read them back, each sheet checked against its own pages:
// - every page that carries figures names its rows: it holds one of the labels of the rows;
// - the sheet's first page holds the head (every text above the table's heading: the
//   institution, the title, the date, a form's code box), each whole;
// - the texts below the table's last row (the signature block, a sum in words) stand whole on
//   one page, the one that holds the table's last row; where such a text also stands above that
//   row (a responsible person named in the head and signing), only its copies below it count;
// - no text prints smaller than about 5,5 pt, and no word is cut.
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

// The size a word prints at, in points: poppler's box of a word is as tall as the face's
// ascent and descent, 1,3 times its size in the faces the tests print with, across its line,
// whether the line runs along the page or upwards (a column's heading turned on its side). Along
// its line, a word of four letters or more is longer than that, one of up to three letters is
// shorter.
inline double PrintedSize(const PdfWord& word) {
    constexpr double kBoxPerPoint = 1.3;
    const double width = word.box.width();
    const double height = word.box.height();
    return (word.text.size() >= 4 ? std::min(width, height) : std::max(width, height)) /
           kBoxPerPoint;
}

// Text smaller than 5,5 pt is hard to read on paper; the measure reads a size that exact
// within a twentieth of a point.
constexpr double kSmallestPrintedSize = 5.45;

// The faults of `pages` [first, end) of one sheet read as `table`, numbered among all the
// pages of the workbook, `where` naming the sheet.
inline void SheetPageFaults(const Table& table, const std::vector<PrintedPage>& pages, int first,
                            int end, const QString& where, QStringList* faults) {
    QStringList squeezed;
    for (int p = first; p < end; ++p) {
        squeezed << Squeezed(pages[std::size_t(p)].text);
    }
    if (table.labels.isEmpty() || squeezed.isEmpty()) {
        return;
    }
    // A label long enough to tell a row, short enough to stay within a line of a wrapped cell's.
    const auto holdsLabel = [&](int page, const QString& label) {
        return squeezed[page].contains(label.left(24));
    };
    const auto name = [&](int page) {
        return where + QStringLiteral("page %1").arg(first + page + 1);
    };
    for (int p = 0; p < squeezed.size(); ++p) {
        const bool named = std::any_of(table.labels.begin(), table.labels.end(),
                                       [&](const QString& label) { return holdsLabel(p, label); });
        if (CarriesFigures(pages[std::size_t(first + p)].text) && !named) {
            *faults << name(p) + QStringLiteral(": figures without the names of their rows");
        }
    }
    for (const QString& text : table.head) {
        if (!squeezed.front().contains(text)) {
            *faults << name(0) + QStringLiteral(": no «%1»").arg(text.left(60));
        }
    }
    for (const QString& text : table.after) {
        QStringList found, alone;
        for (int p = 0; p < squeezed.size(); ++p) {
            if (squeezed[p].contains(text)) {
                found << QString::number(first + p + 1);
                if (!holdsLabel(p, table.labels.back())) {
                    alone << QString::number(first + p + 1);
                }
            }
        }
        // Each copy standing above the last row may print on a page of its own.
        const auto above = std::count_if(table.above.begin(), table.above.end(),
                                         [&](const QString& t) { return t.contains(text); });
        if (found.size() == alone.size() || alone.size() > above) {
            *faults << where + QStringLiteral(
                                   "«%1» on pages {%2}, of which {%3} hold no table's last row")
                                   .arg(text.left(60), found.join(u','), alone.join(u','));
        }
    }
}

// The faults of one printed page whatever its sheet: text too small to read, words a clip
// cuts (a merged cell's text cut at the edge of the strip it stands on).
inline void PrintedPageFaults(const PrintedPage& page, int number, QStringList* faults) {
    const PdfWord* smallest = nullptr;
    for (const PdfWord& word : page.words) {
        if (std::any_of(word.text.begin(), word.text.end(),
                        [](QChar c) { return c.isLetterOrNumber(); }) &&
            (smallest == nullptr || PrintedSize(word) < PrintedSize(*smallest))) {
            smallest = &word;
        }
    }
    if (smallest != nullptr && PrintedSize(*smallest) < kSmallestPrintedSize) {
        *faults << QStringLiteral("page %1: «%2» printed at %3 pt")
                       .arg(number)
                       .arg(smallest->text)
                       .arg(PrintedSize(*smallest), 0, 'f', 1);
    }
    QStringList cut;
    for (const QRectF& clip : page.cuts) {
        for (const PdfWord& word : page.words) {
            const double middle = word.box.center().y();
            const auto crosses = [&](double x) {
                return word.box.left() < x - 0.5 && word.box.right() > x + 0.5;
            };
            if (middle > clip.top() && middle < clip.bottom() &&
                ((office_pdf::Fractional(clip.left()) && crosses(clip.left())) ||
                 (office_pdf::Fractional(clip.right()) && crosses(clip.right()))) &&
                !cut.contains(word.text)) {
                cut << word.text;
            }
        }
    }
    if (!cut.isEmpty()) {
        *faults << QStringLiteral("page %1: cut «%2»")
                       .arg(number)
                       .arg(cut.join(QStringLiteral("», «")));
    }
}

}  // namespace printout_pages

// The faults a reader finds on the pages the office suite printed of `book`, its sheets one
// after another; one line each: "page N: why". Each sheet is checked against its own pages:
// every page carrying figures names its rows, the sheet's first page holds its head, the texts
// below its last row stand whole on the pages holding that row. Every page's text prints at a
// readable size and no word on it is cut.
inline QStringList PrintoutPageFaults(const sheet::Workbook& book, const PrintedPdf& pdf) {
    using namespace printout_pages;
    QStringList faults;
    const int count = static_cast<int>(pdf.pages.size());
    for (int s = 1; s <= book.sheetCount(); ++s) {
        const sheet::Worksheet ws = book.Worksheets(s);
        const Table table = ReadTable(ws);
        int first = -1;
        int end = count;
        for (const auto& [name, page] : pdf.sheetStarts) {
            if (name == ws.name()) {
                first = page;
            }
        }
        for (const auto& [name, page] : pdf.sheetStarts) {
            if (page > first && page < end) {
                end = page;
            }
        }
        if (pdf.sheetStarts.empty() && book.sheetCount() == 1) {
            first = 0;
        }
        if (first < 0) {
            if (!table.labels.isEmpty()) {
                faults << QStringLiteral("sheet «%1»: no pages of its own").arg(ws.name());
            }
            continue;
        }
        const QString where =
            book.sheetCount() > 1 ? QStringLiteral("«%1» ").arg(ws.name()) : QString();
        SheetPageFaults(table, pdf.pages, first, end, where, &faults);
    }
    for (int p = 0; p < count; ++p) {
        PrintedPageFaults(pdf.pages[std::size_t(p)], p + 1, &faults);
    }
    return faults;
}
