#include "xlsx_difference.h"

#include <QtMath>
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/sheet/workbook.h"

namespace {

// Sizes are kept in the file as decimal texts.
bool SameSize(double a, double b) {
    return qAbs(a - b) <= 0.01;
}

// A cell's look with the file's untouched look read as the templates' plain one.
sheet::CellStyle Normalised(const sheet::CellStyle& style, const sheet::CellStyle& untouched) {
    if (style == untouched) {
        sheet::CellStyle plain;
        plain.fontName = QStringLiteral("Arial");
        plain.fontSize = 10;
        return plain;
    }
    return style;
}

QString PageDifference(const sheet::PageSetup& a, const sheet::PageSetup& b) {
    if (a.landscape != b.landscape || a.paperSize != b.paperSize) {
        return QStringLiteral("orientation or paper");
    }
    if (a.marginLeft != b.marginLeft || a.marginRight != b.marginRight ||
        a.marginTop != b.marginTop || a.marginBottom != b.marginBottom ||
        a.marginFooter != b.marginFooter) {
        return QStringLiteral("margins");
    }
    if (a.repeatRows != b.repeatRows || a.repeatColumns != b.repeatColumns) {
        return QStringLiteral("repeated rows or columns");
    }
    if (a.footer != b.footer || a.header != b.header) {
        return QStringLiteral("header or footer");
    }
    if (a.fitToPages != b.fitToPages || a.fitWidth != b.fitWidth || a.fitHeight != b.fitHeight) {
        return QStringLiteral("fitting");
    }
    if (a.rowBreaks != b.rowBreaks) {
        return QStringLiteral("page breaks");
    }
    return QString();
}

QString CellDifference(const sheet::Range& x, const sheet::Range& y, const sheet::CellStyle& plainX,
                       const sheet::CellStyle& plainY, const XlsxCheck& check) {
    const sheet::CellRect merge = x.MergeArea().rect();
    const bool shown = merge.top == x.row() && merge.left == x.column();
    if ((shown || check.valuesUnderMerges) && !(x.value() == y.value())) {
        return QStringLiteral(": \"%1\" against \"%2\"").arg(x.text(), y.text());
    }
    if (!check.layout) {
        return QString();
    }
    if (merge != y.MergeArea().rect()) {
        return QStringLiteral(": merge");
    }
    const sheet::CellStyle p = x.style();
    const sheet::CellStyle q = y.style();
    if (p.numberFormat != q.numberFormat || p.bold != q.bold) {
        return QStringLiteral(": format %1 against %2").arg(p.numberFormat, q.numberFormat);
    }
    for (const sheet::CellEdge edge : {sheet::CellEdge::Left, sheet::CellEdge::Top,
                                       sheet::CellEdge::Bottom, sheet::CellEdge::Right}) {
        if (p.border(edge) != q.border(edge)) {
            return QStringLiteral(": border %1").arg(static_cast<int>(edge));
        }
    }
    if (check.wholeLooks && !(Normalised(p, plainX) == Normalised(q, plainY))) {
        return QStringLiteral(": look");
    }
    return QString();
}

}  // namespace

QString XlsxDifference(const QString& programPath, const QString& handPath,
                       const XlsxCheck& check) {
    sheet::Workbook program;
    sheet::Workbook hand;
    if (programPath.isEmpty() || !program.open(programPath) || !hand.open(handPath)) {
        return QStringLiteral("a file does not read back");
    }
    if (program.sheetCount() != hand.sheetCount()) {
        return QStringLiteral("%1 sheets against %2")
            .arg(program.sheetCount())
            .arg(hand.sheetCount());
    }
    for (int s = 1; s <= program.sheetCount(); ++s) {
        const sheet::Worksheet a = program.Worksheets(s);
        const sheet::Worksheet b = hand.Worksheets(s);
        const QString where = a.name() + QLatin1Char('!');
        if (a.name() != b.name()) {
            return QStringLiteral("name of sheet %1").arg(s);
        }
        if (const QString page = PageDifference(a.pageSetup(), b.pageSetup());
            check.layout && !page.isEmpty()) {
            return where + page;
        }
        const int rows = std::max(a.LastCell().row(), b.LastCell().row());
        const int columns = std::max(a.LastCell().column(), b.LastCell().column());
        for (int c = 1; c <= columns; ++c) {
            if (check.layout &&
                (!SameSize(a.Columns(c).columnWidth(), b.Columns(c).columnWidth()) ||
                 a.Columns(c).hidden() != b.Columns(c).hidden())) {
                return where + QStringLiteral("width of column %1").arg(c);
            }
        }
        const sheet::CellStyle plainA = a.Cells(rows + 10, columns + 10).style();
        const sheet::CellStyle plainB = b.Cells(rows + 10, columns + 10).style();
        for (int r = 1; r <= rows; ++r) {
            if (check.layout && !SameSize(a.Rows(r).rowHeight(), b.Rows(r).rowHeight())) {
                return where + QStringLiteral("height of row %1").arg(r);
            }
            for (int c = 1; c <= columns; ++c) {
                const sheet::Range x = a.Cells(r, c);
                if (const QString cell = CellDifference(x, b.Cells(r, c), plainA, plainB, check);
                    !cell.isEmpty()) {
                    return where + x.address() + cell;
                }
            }
        }
    }
    return QString();
}

std::set<QString> ShownValues(const QString& path) {
    sheet::Workbook book;
    if (!book.open(path)) {
        return {QStringLiteral("unreadable")};
    }
    const sheet::Worksheet ws = book.Worksheets(1);
    std::set<QString> values;
    ws.ForEachFilledCell(ws.LastCell().column(), [&](int row, int column, const sheet::CellStyle&) {
        const sheet::CellValue value = ws.Cells(row, column).value();
        if (value.isNumber()) {
            values.insert(QStringLiteral("number ") + QString::number(value.number(), 'g', 12));
        } else if (value.isText() && !value.text().isEmpty()) {
            values.insert(QStringLiteral("text ") + value.text());
        }
    });
    return values;
}

QString ShownValuesDifference(const QString& programPath, const QString& handPath,
                              bool templateCaptions) {
    const std::set<QString> program = ShownValues(programPath);
    const std::set<QString> hand = ShownValues(handPath);
    std::vector<QString> onlyProgram;
    std::vector<QString> onlyHand;
    std::set_difference(program.begin(), program.end(), hand.begin(), hand.end(),
                        std::back_inserter(onlyProgram));
    if (templateCaptions) {
        std::erase_if(onlyProgram, [](const QString& value) {
            return value.startsWith(QStringLiteral("text "));
        });
    }
    std::set_difference(hand.begin(), hand.end(), program.begin(), program.end(),
                        std::back_inserter(onlyHand));
    QString difference;
    const auto list = [&difference](const char* side, const std::vector<QString>& values) {
        for (std::size_t i = 0; i < values.size() && i < 10; ++i) {
            difference += QStringLiteral("\n  only %1: %2").arg(QLatin1String(side), values[i]);
        }
        if (values.size() > 10) {
            difference += QStringLiteral("\n  only %1: … %2 in all")
                              .arg(QLatin1String(side))
                              .arg(values.size());
        }
    };
    list("the program's", onlyProgram);
    list("by hand", onlyHand);
    return difference;
}
