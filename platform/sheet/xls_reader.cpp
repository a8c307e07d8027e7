/*
 * Turns a legacy .xls workbook into sheets of an in-memory WorkbookData, keeping values and
 * whether a number is a date, but no formulas and no other formatting. ReadXls pulls the workbook
 * stream out of the compound file, ReadGlobals collects what the sheets share, and then one
 * SheetReader per listed sheet jumps to that sheet's offset and stores its cells. RecordStream
 * cuts the stream into records and Reader decodes the fields of one record across its CONTINUE
 * segments. The globals must be complete first, because cells refer to shared strings and cell
 * formats by index. One cell counter runs through all sheets, so the size limit holds for the
 * whole book.
 */
#include "platform/sheet/xls_reader.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/sheet/compound_stream.h"
#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_data.h"

// A legacy workbook is a stream of BIFF8 records (type, length, data) inside a compound file:
// the workbook's globals (shared strings, number formats, cell formats, the sheets' places),
// then one run of records per sheet. A formula cell keeps its last result in its own record,
// a text result in the STRING record right after it. Every read is checked against the end of
// its record, so a damaged file ends in a refusal, never in a read outside the data.

namespace sheet {
namespace {

constexpr qint64 kMaxStreamBytes = 256LL * 1024 * 1024;

// Record types the reader acts on. A record of another type falls into the default branch of the
// loops below and is passed over, so support for a new one needs an entry here and a case there.
enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kXf = 0x00E0,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// One record with its own data and that of its continuations kept apart. They must not be joined
// into one block: a text crossing the boundary has an extra options byte there, which would then
// be read as a character.
struct Record {
    quint16 type = 0;
    QByteArray data;
    // The data of the CONTINUE records that follow, each a segment of its own: a text that
    // runs on into one starts it with a fresh options byte.
    std::vector<QByteArray> continued;
};

// The records of the stream from `offset` on, one at a time.
class RecordStream {
public:
    // Keeps a reference to the stream, which must outlive this object; the data of the records
    // handed out is taken out with mid().
    RecordStream(const QByteArray& stream, qint64 offset) : stream_(stream), offset_(offset) {}

    // False at the end of the stream or at a record that runs past it.
    bool next(Record* record) {
        if (!header(&record->type, &record->data)) {
            return false;
        }
        record->continued.clear();
        for (;;) {
            // Looks one header ahead. A record that is no CONTINUE belongs to the next call, so
            // the offset goes back to its start; without that, the record after each one read
            // would be lost.
            const qint64 saved = offset_;
            quint16 type = 0;
            QByteArray data;
            if (!header(&type, &data) || type != kContinue) {
                offset_ = saved;
                return true;
            }
            record->continued.push_back(data);
        }
    }

private:
    bool header(quint16* type, QByteArray* data) {
        if (offset_ < 0 || offset_ + 4 > stream_.size()) {
            return false;
        }
        const auto* bytes = reinterpret_cast<const uchar*>(stream_.constData()) + offset_;
        *type = qFromLittleEndian<quint16>(bytes);
        const quint16 length = qFromLittleEndian<quint16>(bytes + 2);
        // The length comes from the file, so it is checked before the data is taken. The offset
        // moves only once the whole record is known to fit, which leaves it unchanged after a
        // failure.
        if (offset_ + 4 + length > stream_.size()) {
            return false;
        }
        *data = stream_.mid(offset_ + 4, length);
        offset_ += 4 + length;
        return true;
    }

    const QByteArray& stream_;
    qint64 offset_;
};

// Reads little-endian values and texts from a record and the CONTINUE segments after it.
class Reader {
public:
    // Holds a reference to the record and a pointer into it, so the record must not be refilled by
    // RecordStream::next() while this reader is in use. The loops below make a new Reader after
    // each next().
    explicit Reader(const Record& record) : record_(record), segment_(&record.data) {}

    // Once false it stays false, and later reads give 0 or an empty text. Callers can therefore
    // read several fields in a row and test once, before using any of them.
    bool ok() const { return ok_; }
    bool atEnd() const {
        return position_ >= segment_->size() && next_ >= record_.continued.size();
    }

    quint8 u8() { return static_cast<quint8>(take(1)); }
    quint16 u16() { return static_cast<quint16>(take(2)); }
    quint32 u32() { return static_cast<quint32>(take(4)); }
    double f64() {
        // take() builds the 64 bits by value, lowest byte first in the file, so copying them into
        // a double gives the stored number without regard to the alignment of the data.
        const quint64 bits = take(8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void skip(qint64 count) {
        while (count > 0 && ok_) {
            // Asking for a single byte moves on to the next segment when this one is used up, so a
            // long skip can cross several segments, a part in each.
            if (!ensure(1)) {
                return;
            }
            const qint64 step = std::min<qint64>(count, segment_->size() - position_);
            position_ += step;
            count -= step;
        }
    }

    // A text of `length` characters with its options byte read first; where it runs on into
    // the next segment, that segment begins with an options byte of its own.
    QString characters(int length, quint8 options) {
        QString text;
        text.reserve(std::min(length, 65535));
        while (length > 0 && ok_) {
            if (position_ >= segment_->size()) {
                if (!nextSegment()) {
                    return text;
                }
                // nextSegment() stops only at a segment that holds data, so this byte exists. It
                // replaces the options because the width can change at the boundary: of a text of
                // 10 characters, 6 may be stored in one byte each and the remaining 4, in the next
                // segment, in two bytes each.
                options = static_cast<quint8>((*segment_)[position_]);
                ++position_;
                continue;
            }
            const bool wide = (options & 0x01) != 0;
            // Whole characters left in this segment. A single byte left over from a two-byte
            // character gives 0 and fails the read, since a character is not split between
            // segments.
            const qint64 available = (segment_->size() - position_) / (wide ? 2 : 1);
            if (available == 0) {
                ok_ = false;
                return text;
            }
            const int count = static_cast<int>(std::min<qint64>(available, length));
            const auto* bytes = reinterpret_cast<const uchar*>(segment_->constData()) + position_;
            for (int i = 0; i < count; ++i) {
                text += wide ? QChar(qFromLittleEndian<quint16>(bytes + 2 * i)) : QChar(bytes[i]);
            }
            position_ += count * (wide ? 2 : 1);
            length -= count;
        }
        return text;
    }

    // XLUnicodeRichExtendedString (shared strings): length, options, runs, extension.
    QString richString() {
        const quint16 length = u16();
        const quint8 options = u8();
        // The two counts are present only when their option bits are set, and both stand before
        // the characters although the data they measure comes after them.
        const quint16 runs = (options & 0x08) != 0 ? u16() : 0;
        const quint32 extension = (options & 0x04) != 0 ? u32() : 0;
        if (!ok_) {
            return {};
        }
        QString text = characters(length, options);
        // Formatting runs take 4 bytes each. They and the extension are unused but must be passed
        // over exactly, as the next shared string starts right behind them: 3 runs and an
        // extension of 20 bytes mean 32 bytes to skip.
        skip(qint64(runs) * 4);
        skip(extension);
        return text;
    }
    // XLUnicodeString (labels, formula texts, format codes) with a 16-bit length.
    QString unicodeString() {
        const quint16 length = u16();
        const quint8 options = u8();
        return ok_ ? characters(length, options) : QString();
    }
    // ShortXLUnicodeString (sheet names) with an 8-bit length.
    QString shortString() {
        const quint8 length = u8();
        const quint8 options = u8();
        return ok_ ? characters(length, options) : QString();
    }

private:
    // Moves to the next segment that holds data.
    bool nextSegment() {
        while (next_ < record_.continued.size()) {
            segment_ = &record_.continued[next_++];
            position_ = 0;
            if (!segment_->isEmpty()) {
                return true;
            }
        }
        ok_ = false;
        return false;
    }
    bool ensure(qint64 bytes) {
        if (position_ + bytes <= segment_->size()) {
            return true;
        }
        // A value must lie whole within one segment. With no bytes left the read moves to the next
        // segment; with 3 left and 4 wanted it fails instead of putting the value together from
        // both.
        if (position_ >= segment_->size() && nextSegment() && bytes <= segment_->size()) {
            return true;
        }
        ok_ = false;
        return false;
    }
    quint64 take(int bytes) {
        if (!ok_ || !ensure(bytes)) {
            return 0;
        }
        quint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            // Goes from the last byte to the first, so the first ends up lowest: the bytes 34 12
            // give 0x1234.
            value = (value << 8) | static_cast<uchar>((*segment_)[position_ + i]);
        }
        position_ += bytes;
        return value;
    }

    const Record& record_;
    const QByteArray* segment_;
    qint64 position_ = 0;
    std::size_t next_ = 0;
    bool ok_ = true;
};

// Unpacks a number stored in 32 bits. Bit 1 chooses between a signed 30-bit integer and the upper
// 30 bits of a double, whose other bits are zero; bit 0 says the result is to be divided by 100.
// For example 49383 is 12345 * 4 + 3, so it is an integer to be divided and gives 123.45, while
// 0x3FF00000 has both bits clear and gives 1.0.
double RkNumber(quint32 rk) {
    double number = 0;
    if ((rk & 0x02) != 0) {
        // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE
        // gives -1.
        number = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&number, &bits, sizeof number);
    }
    return (rk & 0x01) != 0 ? number / 100.0 : number;
}

// Serves both BOOLERR records and formula results. A code without a case of its own reads as #N/A,
// so a cell with an error never turns up as a number or as empty.
QString ErrorCode(quint8 code) {
    switch (code) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            return QStringLiteral("#N/A");
    }
}

// The built-in number formats that show dates or times.
bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

// What ReadGlobals gathers for the sheets. The positions in `strings` and `dateXfs` are the
// indexes that cell records use, so neither list may be sorted or thinned out. A sheet's offset
// counts from the start of the stream.
struct Globals {
    QStringList strings;
    std::vector<bool> dateXfs;  // by cell format index: shows a date or a time
    bool from1904 = false;
    struct Sheet {
        QString name;
        qint64 offset;
    };
    std::vector<Sheet> sheets;
};

bool ReadGlobals(const QByteArray& stream, Globals* globals, QString* error) {
    RecordStream records(stream, 0);
    Record record;
    // The size is tested before the version is read from the first two bytes. Only 0x0600, BIFF8,
    // goes on, because the record layouts below hold for that version.
    if (!records.next(&record) || record.type != kBof || record.data.size() < 4 ||
        qFromLittleEndian<quint16>(record.data.constData()) != 0x0600) {
        *error = QStringLiteral("книга старого формата или повреждена");
        return false;
    }
    QHash<int, bool> dateFormats;
    std::vector<int> xfFormats;
    while (records.next(&record) && record.type != kEof) {
        Reader in(record);
        switch (record.type) {
            case kSst: {
                // The first number, a count of uses, is passed over; the second is the count of
                // strings stored.
                in.u32();
                const quint32 count = in.u32();
                if (count > kMaxWorkbookStrings) {
                    *error = QStringLiteral("слишком много общих строк");
                    return false;
                }
                // The count is only an upper bound here: the loop also ends when the data does. A
                // cell pointing at a string that was not there is caught later, in SheetReader.
                for (quint32 i = 0; i < count && in.ok() && !in.atEnd(); ++i) {
                    const QString text = in.richString();
                    if (in.ok()) {
                        globals->strings << text;
                    }
                }
                if (!in.ok()) {
                    *error = QStringLiteral("повреждены общие строки");
                    return false;
                }
                break;
            }
            case kFormat: {
                const int id = in.u16();
                const QString code = in.unicodeString();
                if (in.ok()) {
                    dateFormats.insert(id, IsDateFormat(code));
                }
                break;
            }
            case kXf: {
                in.u16();
                const int format = in.u16();
                if (in.ok()) {
                    xfFormats.push_back(format);
                }
                break;
            }
            case kDateMode:
                globals->from1904 = in.u16() != 0;
                break;
            case kBoundSheet: {
                // Only kind 0, a worksheet, is kept, so charts and macro sheets are left out. The
                // byte before it, the sheet's visibility, is passed over: hidden sheets are read
                // like the others.
                const quint32 offset = in.u32();
                in.u8();
                const quint8 kind = in.u8();
                const QString name = in.shortString();
                if (in.ok() && kind == 0) {
                    globals->sheets.push_back({name, offset});
                }
                break;
            }
            default:
                break;
        }
    }
    // Resolved after the loop, so the order of FORMAT and XF records does not matter. A format
    // code given in the file decides first and the built-in numbers fill in: number 14 without a
    // FORMAT record counts as a date, number 164 without one does not.
    for (int format : xfFormats) {
        globals->dateXfs.push_back(dateFormats.value(format, IsBuiltInDateFormat(format)));
    }
    return true;
}

// The cells of one sheet, from its BOF record to its EOF.
class SheetReader {
public:
    SheetReader(const Globals& globals, WorkbookData* book, SheetData* sheet,
                std::size_t* cells)
        : globals_(globals), book_(book), sheet_(sheet), cells_(cells) {}

    // Reads from the sheet's BOF on. Cells are stored as they are met, so after a false return the
    // sheet may be partly filled.
    bool read(const QByteArray& stream, qint64 offset, QString* error) {
        RecordStream records(stream, offset);
        Record record;
        if (!records.next(&record) || record.type != kBof) {
            *error = QStringLiteral("лист не найден");
            return false;
        }
        std::optional<std::pair<int, int>> pendingText;  // a formula waiting for its STRING
        while (records.next(&record) && record.type != kEof) {
            Reader in(record);
            // The waiting cell is taken over and cleared on each record, so a text can go only to
            // the formula directly before it and not to an older one.
            const std::optional<std::pair<int, int>> textOf = pendingText;
            pendingText.reset();
            if (record.type == kString) {
                const QString text = in.unicodeString();
                if (textOf && in.ok()) {
                    put(textOf->first, textOf->second, CellValue::Text(text), 0);
                }
                continue;
            }
            // Cell records begin with row and column counted from 0, while the model counts from
            // 1. The two are read for other records too; that does no harm, as those end in the
            // default branch and the next record gets a new Reader.
            const int row = in.u16() + 1;
            const int column = in.u16() + 1;
            switch (record.type) {
                case kNumber: {
                    const int xf = in.u16();
                    const double number = in.f64();
                    if (in.ok()) {
                        put(row, column, CellValue::Number(number), xf);
                    }
                    break;
                }
                case kRk: {
                    const int xf = in.u16();
                    const quint32 rk = in.u32();
                    if (in.ok()) {
                        put(row, column, CellValue::Number(RkNumber(rk)), xf);
                    }
                    break;
                }
                case kMulRk:
                    // Row, first column, six bytes a cell, last column.
                    for (int c = column; in.ok() && c < column + (record.data.size() - 6) / 6;
                         ++c) {
                        const int xf = in.u16();
                        const quint32 rk = in.u32();
                        if (in.ok()) {
                            put(row, c, CellValue::Number(RkNumber(rk)), xf);
                        }
                    }
                    break;
                case kLabelSst: {
                    in.u16();
                    const quint32 index = in.u32();
                    if (in.ok() && index < quint32(globals_.strings.size())) {
                        put(row, column, CellValue::Text(globals_.strings[int(index)]), 0);
                    } else if (in.ok()) {
                        // An index without a string does not stop the reading at once; the sheet
                        // is refused after its last record, so no cell is silently left empty.
                        damaged_ = true;
                    }
                    break;
                }
                case kLabel: {
                    in.u16();
                    const QString text = in.unicodeString();
                    if (in.ok()) {
                        put(row, column, CellValue::Text(text), 0);
                    }
                    break;
                }
                case kBoolErr: {
                    in.u16();
                    const quint8 value = in.u8();
                    const quint8 isError = in.u8();
                    if (in.ok()) {
                        put(row, column,
                            isError != 0 ? CellValue::Error(ErrorCode(value))
                                         : CellValue::Boolean(value != 0),
                            0);
                    }
                    break;
                }
                case kFormula: {
                    const int xf = in.u16();
                    quint8 result[8];
                    for (quint8& byte : result) {
                        byte = in.u8();
                    }
                    if (!in.ok()) {
                        break;
                    }
                    // Both top bytes 0xFF mark a result that is no number; as a double that
                    // pattern would be a NaN. The first byte then tells the kind: 0 a text that
                    // follows in a STRING record, 1 a boolean and 2 an error, both with their
                    // value in byte 2. Another kind stores nothing.
                    if (result[6] != 0xFF || result[7] != 0xFF) {
                        double number = 0;
                        std::memcpy(&number, result, sizeof number);
                        put(row, column, CellValue::Number(number), xf);
                    } else if (result[0] == 0x00) {
                        pendingText = std::pair(row, column);
                    } else if (result[0] == 0x01) {
                        put(row, column, CellValue::Boolean(result[2] != 0), 0);
                    } else if (result[0] == 0x02) {
                        put(row, column, CellValue::Error(ErrorCode(result[2])), 0);
                    }
                    break;
                }
                default:
                    break;
            }
            // The counter also holds the cells of the sheets read before, so many middling sheets
            // together can reach the limit just as one huge sheet can.
            if (*cells_ > kMaxWorkbookCells) {
                *error = QStringLiteral("больше %1 ячеек").arg(kMaxWorkbookCells);
                return false;
            }
        }
        if (damaged_) {
            *error = QStringLiteral("повреждены общие строки");
            return false;
        }
        return true;
    }

private:
    // Stores one cell, with row and column counted from 1. The format index matters only for
    // numbers, so callers pass 0 for texts, booleans and errors. Cells beyond the model's limits
    // are dropped without an error and are not counted.
    void put(int row, int column, const CellValue& value, int xf) {
        if (row > kMaxRows || column > kMaxColumns) {
            return;
        }
        ++*cells_;
        // A format index outside the table counts as no date, and the number is stored plain.
        const bool date = value.isNumber() && xf >= 0 &&
                          xf < static_cast<int>(globals_.dateXfs.size()) && globals_.dateXfs[xf];
        if (!date) {
            sheet_->setValue(row, column, value);
            return;
        }
        // Workbooks counting from 1904 start 1462 days later than the usual count. The shift makes
        // their serials mean the same day in the model: 0 becomes 1462, which is 1 January 1904.
        const double serial = value.number() + (globals_.from1904 ? 1462.0 : 0.0);
        const double whole = std::floor(serial);
        CellStyle style;
        // The file's own format code is not carried over; the style follows from the number. 0.5
        // has no whole days and shows as a time, 45000 as a date, and 45000.25 as a date with
        // hours and minutes.
        style.numberFormat = whole == 0.0     ? QStringLiteral("h:mm:ss")
                             : serial != whole ? DefaultDateFormat() + QStringLiteral(" h:mm")
                                               : DefaultDateFormat();
        sheet_->setValue(row, column, CellValue::Number(serial));
        sheet_->ensureCell(row, column).style = book_->styles->intern(style);
    }

    const Globals& globals_;
    WorkbookData* book_;
    SheetData* sheet_;
    std::size_t* cells_;
    bool damaged_ = false;
};

}  // namespace

// Fills `book` sheet by sheet. After a failure it may hold some of the sheets, so the caller
// should pass one it can discard. `error` gets a message that names the file when the globals or a
// sheet cannot be read; a failure to get the stream is reported by ReadCompoundStream.
bool ReadXls(const QString& path, WorkbookData* book, QString* error) {
    QByteArray stream;
    if (!ReadCompoundStream(path, {QStringLiteral("Workbook"), QStringLiteral("Book")},
                            kMaxStreamBytes, &stream, error)) {
        return false;
    }
    QString reason;
    Globals globals;
    if (!ReadGlobals(stream, &globals, &reason)) {
        *error = QStringLiteral("Не удалось прочитать книгу %1: %2").arg(path, reason);
        return false;
    }
    // Declared outside the loop because each SheetReader adds to the same count.
    std::size_t cells = 0;
    for (const Globals::Sheet& place : globals.sheets) {
        // Each sheet goes in at the current end of the list, which keeps the order of the file.
        const auto sheet = book->addSheet(place.name, book->sheets.size());
        SheetReader reader(globals, book, sheet.get(), &cells);
        if (!reader.read(stream, place.offset, &reason)) {
            *error = QStringLiteral("Не удалось прочитать лист \"%1\" книги %2: %3")
                         .arg(place.name, path, reason);
            return false;
        }
    }
    book->activeSheet = 0;
    return true;
}

}  // namespace sheet
