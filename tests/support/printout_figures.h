#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/sheet/number_format.h"
#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"

// What a reader finds of a sheet's figures on its printed pages: every figure prints as the
// sheet shows it, at its decimals. An office program rounds a figure under the general format
// to fit a narrow column, and nothing warns the reader.
namespace printout_figures {

// The figures with a fraction the office suite wrote on a page, under its decimal separator or
// the other, each as the sheet shows it (a decimal comma).
inline QSet<QString> PrintedFigures(const QString& page) {
    static const QRegularExpression figure(QStringLiteral("(?<![\\d.,])\\d+[.,]\\d+"));
    QSet<QString> figures;
    for (QRegularExpressionMatchIterator it = figure.globalMatch(page); it.hasNext();) {
        figures.insert(it.next().captured().replace(u'.', u','));
    }
    return figures;
}

// Whether `text`, a figure the sheet shows, stands in `page` whole: not the end of a longer
// number. Poppler reads two figures close together as one word, so a figure may start where
// another ends.
inline bool Holds(const QString& page, const QString& text) {
    // Each side of the comma escaped apart: the escaped comma would not match a comma.
    QStringList sides = text.split(u',');
    for (QString& side : sides) {
        side = QRegularExpression::escape(side);
    }
    const QString pattern = sides.join(QStringLiteral("[.,]"));
    return QRegularExpression(QStringLiteral("(?<!\\d)") + pattern).match(page).hasMatch() ||
           QRegularExpression(QStringLiteral("\\d[.,]\\d+") + pattern).match(page).hasMatch();
}

// The shorter forms of a figure a narrow column rounds it to: fewer decimals, none at last.
inline QStringList ShorterForms(double number, int decimals) {
    QStringList forms;
    for (int d = decimals - 1; d >= 0; --d) {
        forms << sheet::FormatCellValue(sheet::CellValue::Number(number), sheet::FixedFormat(d));
    }
    return forms;
}

// The figures of `ws` (numbers that are no dates, shown with a fraction, in the rows and
// columns that print) missing from its pages [first, end), each told in one line with how
// the page printed it where a shorter form stands there.
inline void FigureFaults(const sheet::Worksheet& ws, const std::vector<PrintedPage>& pages,
                         int first, int end, const QString& where, QStringList* faults) {
    if (first >= end) {
        return;
    }
    QString printed;
    QSet<QString> figures;
    for (int p = first; p < end; ++p) {
        printed += pages[std::size_t(p)].text + u'\n';
        figures.unite(PrintedFigures(pages[std::size_t(p)].text));
    }
    const sheet::PageSetup page = ws.pageSetup();
    const sheet::Range last = ws.LastCell();
    const sheet::CellRect area =
        page.printArea ? *page.printArea : sheet::CellRect{1, 1, last.row(), last.column()};
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{00a0}\\x{202f}]"));
    QStringList shorter, missing;
    for (int r = area.top; r <= area.bottom; ++r) {
        if (ws.Rows(r).hidden()) {
            continue;
        }
        for (int c = area.left; c <= area.right; ++c) {
            const sheet::Range cell = ws.Cells(r, c);
            const sheet::CellRect merged = cell.MergeArea().rect();
            const sheet::CellValue value = cell.value();
            if (merged.top != r || merged.left != c || ws.Columns(c).hidden() ||
                !value.isNumber() || value.isDate()) {
                continue;
            }
            QString text = cell.text().trimmed();
            text.remove(blanks);
            const qsizetype comma = text.indexOf(u',');
            if (comma < 0 || !text.at(text.size() - 1).isDigit() || figures.contains(text) ||
                Holds(printed, text)) {
                continue;
            }
            const int decimals = int(text.size() - comma - 1);
            QString as;
            for (const QString& form : ShorterForms(value.number(), decimals)) {
                if (form.contains(u',') ? figures.contains(form) : Holds(printed, form)) {
                    as = form;
                    break;
                }
            }
            const QString told = QStringLiteral("«%1» (%2)").arg(text, cell.address());
            if (!as.isEmpty()) {
                shorter << told + QStringLiteral(" as «%1»").arg(as);
            } else {
                missing << told;
            }
        }
    }
    const auto tell = [&](const QStringList& found, const QString& what) {
        if (!found.isEmpty()) {
            *faults << where + what + QStringLiteral(": ") +
                           QStringList(found.mid(0, 6)).join(QStringLiteral(", ")) +
                           (found.size() > 6 ? QStringLiteral(" … (%1 in all)").arg(found.size())
                                             : QString());
        }
    };
    tell(shorter, QStringLiteral("figures printed shorter than the sheet shows them"));
    tell(missing, QStringLiteral("figures the sheet shows on no page"));
}

}  // namespace printout_figures
