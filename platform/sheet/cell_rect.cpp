/*
 * Converts between cell coordinates counted from 1 and addresses such as "B7:D9". Writing goes
 * through one buffer-based routine for the letters, which AppendCellAddress() extends with dollar
 * signs and the row. Reading splits the text at the colon, parses each end on its own and uses 0
 * for a missing row or column, from which ParseRectAddress() recognises whole rows and whole
 * columns.
 */
#include "platform/sheet/cell_rect.h"

#include <QStringList>
#include <charconv>

namespace sheet {
namespace {

// Reads "$B$7", "B7", "B" or "7" from `text` at `pos`; a missing part stays 0.
bool ParseCellPart(const QString& text, int* row, int* column) {
    int pos = 0;
    *row = 0;
    *column = 0;
    if (pos < text.size() && text[pos] == QLatin1Char('$')) {
        ++pos;
    }
    int letters = 0;
    while (pos < text.size() && text[pos].isLetter() && text[pos].toLatin1() != 0) {
        const char letter = static_cast<char>(text[pos].toUpper().toLatin1());
        // Three letters at most keep the number small: "ZZZ" is 18278, which the final check
        // against kMaxColumns rejects. "AB" gives 1 * 26 + 2 = 28.
        if (letter < 'A' || letter > 'Z' || ++letters > 3) {
            return false;
        }
        *column = *column * 26 + (letter - 'A' + 1);
        ++pos;
    }
    if (pos < text.size() && text[pos] == QLatin1Char('$')) {
        ++pos;
    }
    int digits = 0;
    while (pos < text.size() && text[pos].isDigit()) {
        // Seven digits are enough for kMaxRows and cannot overflow an int.
        if (++digits > 7) {
            return false;
        }
        *row = *row * 10 + text[pos].digitValue();
        ++pos;
    }
    // Any character not consumed above, such as a letter after the digits, makes the whole part
    // fail.
    return pos == text.size() && (letters > 0 || digits > 0) && *row <= kMaxRows &&
           *column <= kMaxColumns;
}

// Writes the column's letters at `out` (room for 8), returning how many.
int WriteColumnLetters(int column, char* out) {
    char reversed[8];
    int count = 0;
    while (column > 0 && count < 8) {
        // There is no zero digit, hence the column - 1. For 28 the remainder 27 % 26 = 1 gives 'B'
        // and leaves 1, which gives 'A'; reversed, that is "AB". A column of 0 or less writes
        // nothing.
        reversed[count++] = static_cast<char>('A' + (column - 1) % 26);
        column = (column - 1) / 26;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = reversed[count - 1 - i];
    }
    return count;
}

}  // namespace

QString ColumnLetters(int column) {
    char letters[8];
    // The buffer has no terminating zero, so the length must be passed.
    return QString::fromLatin1(letters, WriteColumnLetters(column, letters));
}

void AppendCellAddress(QString& out, int row, int column, bool absoluteRow, bool absoluteColumn) {
    // Built in one buffer: formulas of long printouts print thousands of addresses.
    char text[32];
    int length = 0;
    if (absoluteColumn) {
        text[length++] = '$';
    }
    length += WriteColumnLetters(column, text + length);
    if (absoluteRow) {
        text[length++] = '$';
    }
    // to_chars, not a formatted print: its parsing of a format was most of an address's cost.
    length = static_cast<int>(std::to_chars(text + length, text + sizeof(text), row).ptr - text);
    out += QLatin1String(text, length);
}

QString CellAddress(int row, int column, bool absoluteRow, bool absoluteColumn) {
    QString address;
    AppendCellAddress(address, row, column, absoluteRow, absoluteColumn);
    return address;
}

// Whole rows are written out with both corners: rows 3 to 5 give "A3:XFD5", not "3:5".
QString RectAddress(const CellRect& rect) {
    const QString first = CellAddress(rect.top, rect.left);
    return rect.isSingleCell() ? first
                               : first + QLatin1Char(':') + CellAddress(rect.bottom, rect.right);
}

bool ParseRectAddress(const QString& text, CellRect* rect) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 2) {
        return false;
    }
    int rows[2];
    int columns[2];
    for (int i = 0; i < parts.size(); ++i) {
        if (!ParseCellPart(parts[i], &rows[i], &columns[i])) {
            return false;
        }
    }
    if (parts.size() == 1) {
        // A single address needs both parts; "B" or "7" alone is accepted only as one end of a
        // range.
        if (rows[0] == 0 || columns[0] == 0) {
            return false;
        }
        *rect = CellRect::Cell(rows[0], columns[0]);
        return true;
    }
    // Whole rows ("3:5") or whole columns ("B:D"); both ends must be of one kind.
    if ((rows[0] == 0) != (rows[1] == 0) || (columns[0] == 0) != (columns[1] == 0)) {
        return false;
    }
    // The missing parts are widened to the full sheet: "3:5" gets columns 1 to kMaxColumns.
    // Corners may come in any order, since Spanning() sorts them, so "D9:B7" equals "B7:D9".
    if (rows[0] == 0) {
        rows[0] = 1;
        rows[1] = kMaxRows;
    }
    if (columns[0] == 0) {
        columns[0] = 1;
        columns[1] = kMaxColumns;
    }
    *rect = CellRect::Spanning(rows[0], columns[0], rows[1], columns[1]);
    return rect->isValid();
}

}  // namespace sheet
