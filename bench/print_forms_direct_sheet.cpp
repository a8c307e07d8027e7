/*
 * Turns a JSON description of a form into captions with sizes and looks, and writes captions,
 * data, formulas and table borders to a worksheet through libxlsxwriter. LoadTemplate yields the
 * captions, and Sheet::caption writes one at a time at the position its caller chooses. The drawn
 * tables are shared state: Sheet::table records an area, and later cell writes ask inTable whether
 * to add its lines. Tables therefore have to be drawn before their contents. Positions count from
 * 1 up to the library calls, which count from 0, so each of those subtracts one.
 */
#include "print_forms_direct_sheet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace direct {
namespace {

// Reads the letters as base 26 digits running from A=1 to Z=26, so "AB" gives 1*26+2 = 28. No
// letters give 0, which marks a range of whole rows. Only capitals A to Z fit this arithmetic.
int ColumnOf(const QString& letters) {
    int column = 0;
    for (QChar c : letters) {
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column;
}

// "B1:H1", "Q3", "D:G", "12:19".
Rect RectOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    Rect rect{0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        QString letters, digits;
        for (QChar c : parts[i]) {
            (c.isDigit() ? digits : letters) += c;
        }
        const int row = digits.toInt();
        const int column = ColumnOf(letters);
        if (i == 0) {
            // The first part sets both corners, so "Q3" alone becomes row 3, column 17 on all
            // sides; a second part then moves only the bottom right corner. "D:G" has no digits
            // and leaves rows 0 with columns 4 to 7, while "12:19" leaves columns 0.
            rect = {row, column, row, column};
        } else {
            rect.bottom = row;
            rect.right = column;
        }
    }
    return rect;
}

uint8_t Horizontal(const QString& name) {
    return name == QLatin1String("left")     ? LXW_ALIGN_LEFT
           : name == QLatin1String("center") ? LXW_ALIGN_CENTER
           : name == QLatin1String("right")  ? LXW_ALIGN_RIGHT
                                             : LXW_ALIGN_NONE;
}

uint8_t Vertical(const QString& name) {
    return name == QLatin1String("top")      ? LXW_ALIGN_VERTICAL_TOP
           : name == QLatin1String("center") ? LXW_ALIGN_VERTICAL_CENTER
                                             : LXW_ALIGN_NONE;
}

// A missing key arrives as an empty string and so means no line, which lets a description name
// only the borders it wants.
Line LineOf(const QJsonValue& value) {
    return value.toString() == QLatin1String("medium") ? kMedium
           : value.toString() == QLatin1String("thin") ? kThin
                                                       : kNone;
}

}  // namespace

Template LoadTemplate(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QJsonObject sheet =
        QJsonDocument::fromJson(file.readAll()).object().value("sheets").toArray()[0].toObject();
    Template result;
    for (const QJsonValue& entry : sheet.value("columns").toArray()) {
        const QString columns = entry.toObject().value("columns").toString();
        const Rect rect = RectOf(columns.contains(':') ? columns : columns + ':' + columns);
        result.columnWidths.push_back({rect, entry.toObject().value("width").toDouble()});
    }
    for (const QJsonValue& entry : sheet.value("rows").toArray()) {
        const QString rows = entry.toObject().value("rows").toString();
        const Rect rect = RectOf(rows.contains(':') ? rows : rows + ':' + rows);
        result.rowHeights.push_back({rect, entry.toObject().value("height").toDouble()});
    }
    for (const QJsonValue& value : sheet.value("cells").toArray()) {
        const QJsonObject entry = value.toObject();
        Caption caption;
        caption.cells = RectOf(entry.value("range").toString());
        // Going through a variant keeps values that JSON stores as numbers; a plain toString on
        // the JSON value would return an empty string for them.
        caption.text = entry.value("value").toVariant().toString().toUtf8();
        caption.merge = entry.value("merge").toBool();
        caption.look.bold = entry.value("bold").toBool();
        caption.look.size = entry.value("size").toDouble(8);
        caption.look.horizontal = Horizontal(entry.value("horizontal").toString());
        caption.look.vertical = Vertical(entry.value("vertical").toString());
        caption.look.wrap = entry.value("wrap").toBool();
        caption.look.rotation = entry.value("rotation").toInt();
        caption.look.numberFormat = entry.value("format").toString().toStdString();
        const QJsonObject borders = entry.value("borders").toObject();
        caption.outline = LineOf(borders.value("outline"));
        caption.inside = LineOf(borders.value("inside"));
        caption.bottom = LineOf(borders.value("bottom"));
        bool isNumber = false;
        const double number = caption.text.toDouble(&isNumber);
        // The "@" format marks a cell as text, so digits under it stay a string. An empty text
        // fails the conversion and stays a look only.
        if (isNumber && caption.look.numberFormat != "@") {
            caption.number = number;
        }
        result.captions.push_back(caption);
    }
    // Looks without a text first: over captions they would blank them.
    std::stable_sort(
        result.captions.begin(), result.captions.end(),
        [](const Caption& a, const Caption& b) { return a.text.isEmpty() && !b.text.isEmpty(); });
    return result;
}

Sheet::Sheet(lxw_workbook* book, const char* name)
    : ws_(workbook_add_worksheet(book, name)), looks_(book) {}

lxw_format* Sheet::format(const Look& look) {
    return looks_(look);
}

// The table's thin lines replace whatever borders the look came with, medium ones included. The
// look is a copy, so the caller's own is unchanged. The first table found settles it, since each
// would give the same lines.
Look Sheet::inTable(int row, int column, Look look) const {
    for (const Rect& table : tables_) {
        if (table.contains(row, column)) {
            return look.boxed();
        }
    }
    return look;
}

void Sheet::table(int top, int left, int bottom, int right) {
    // A table without rows or columns is neither drawn nor recorded, so later cells there get no
    // lines.
    if (bottom < top || right < left) {
        return;
    }
    tables_.push_back({top, left, bottom, right});
    lxw_format* boxed = format(Look().boxed());
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // This replaces whatever was written to the cell before, so the contents must come
            // after the table.
            worksheet_write_blank(ws_, r - 1, c - 1, boxed);
        }
    }
}

void Sheet::text(int row, int column, const QByteArray& text, const Look& look) {
    worksheet_write_string(ws_, row - 1, column - 1, text.constData(),
                           format(inTable(row, column, look)));
}

void Sheet::number(int row, int column, double value, const Look& look) {
    worksheet_write_number(ws_, row - 1, column - 1, value, format(inTable(row, column, look)));
}

void Sheet::formula(int row, int column, const std::string& formula, double value,
                    const Look& look) {
    // The library doesn't calculate formulas; it stores this value as the result shown until a
    // spreadsheet program recalculates.
    worksheet_write_formula_num(ws_, row - 1, column - 1, formula.c_str(),
                                format(inTable(row, column, look)), value);
}

// The top left cell alone decides whether the whole area gets table lines.
void Sheet::merge(const Rect& a, const Look& look) {
    worksheet_merge_range(ws_, a.top - 1, a.left - 1, a.bottom - 1, a.right - 1, "",
                          format(inTable(a.top, a.left, look)));
}

void Sheet::mergedText(const Rect& a, const QByteArray& value, const Look& look) {
    // Merging comes first because it writes the area's cells itself, an empty text and blanks, and
    // would wipe values written earlier.
    merge(a, look);
    for (int r = a.top; r <= a.bottom; ++r) {
        for (int c = a.left; c <= a.right; ++c) {
            text(r, c, value, look);
        }
    }
}

void Sheet::mergedNumber(const Rect& a, double value, const Look& look) {
    merge(a, look);
    for (int r = a.top; r <= a.bottom; ++r) {
        for (int c = a.left; c <= a.right; ++c) {
            number(r, c, value, look);
        }
    }
}

void Sheet::caption(const Caption& caption, const std::function<Rect(const Rect&)>& place) {
    const Rect at = place(caption.cells);
    // A place without a real row or column drops the whole caption, not just part of it.
    if (at.top == 0 || at.left < 1) {
        return;
    }
    // The library refuses to merge a single cell, and place may have changed the size of the area.
    if (caption.merge && (at.top != at.bottom || at.left != at.right)) {
        worksheet_merge_range(ws_, at.top - 1, at.left - 1, at.bottom - 1, at.right - 1, "",
                              format(caption.look));
    }
    for (int r = at.top; r <= at.bottom; ++r) {
        for (int c = at.left; c <= at.right; ++c) {
            Look look = caption.look;
            // Sides on the rim of the area take the outline, the others the inside line. For B2:D3
            // with a medium outline and thin inside, C2 gets a medium top and thin left, right and
            // bottom.
            const auto edge = [&](bool outer) { return outer ? caption.outline : caption.inside; };
            look.left = edge(c == at.left);
            look.right = edge(c == at.right);
            look.top = edge(r == at.top);
            // A separate bottom line overrides the outline on the last row only.
            look.bottom =
                r == at.bottom && caption.bottom != kNone ? caption.bottom : edge(r == at.bottom);
            if (caption.number) {
                worksheet_write_number(ws_, r - 1, c - 1, *caption.number,
                                       format(inTable(r, c, look)));
            } else if (caption.text.isEmpty()) {
                worksheet_write_blank(ws_, r - 1, c - 1, format(inTable(r, c, look)));
            } else {
                worksheet_write_string(ws_, r - 1, c - 1, caption.text.constData(),
                                       format(inTable(r, c, look)));
            }
        }
    }
}

void Sheet::page(bool fitToWidth) {
    worksheet_set_landscape(ws_);
    worksheet_set_paper(ws_, 9);
    worksheet_set_margins(ws_, 0.8, 0.4, 0.8, 0.8);
    lxw_header_footer_options footer{};
    footer.margin = 0.3;
    // The codes centre the footer and insert the page number and the page count.
    worksheet_set_footer_opt(ws_, "&CЛист &P из &N", &footer);
    if (fitToWidth) {
        // One page wide; the 0 leaves the height free, so long forms run over as many pages as
        // they need.
        worksheet_fit_to_pages(ws_, 1, 0);
    }
}

}  // namespace direct
