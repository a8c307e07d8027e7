/*
 * Implements a spreadsheet workbook and the lightweight handles through which callers reach its
 * sheets. The workbook owns its data through a shared pointer, while a sheet handle holds a weak
 * reference that its methods lock before they touch the sheet, so a handle to a sheet that is gone
 * gives an empty or false result. Callers count sheets from 1, the stored data from 0, and the
 * conversion happens here. Opening picks a reader by the file's first bytes and its name and
 * replaces the data only after success; saving fits rows to their text, then writes. Both leave
 * the reason for a failure in the shared last error.
 */
#include "platform/sheet/workbook.h"

#include <QFileInfo>
#include <new>
#include <stdexcept>

#include "platform/sheet/c_numbers.h"
#include "platform/sheet/row_fit.h"
#include "platform/sheet/sheet_data.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sheet/xlsx_reader.h"
#include "platform/sheet/xlsx_writer.h"
#include "platform/shell/open_document.h"

namespace sheet {
namespace {

const QString kSheetBaseName = QStringLiteral("Лист");

// Tries numbers upward from 1 and takes the first free one, so gaps are reused: with Лист1 and
// Лист3 present the result is Лист2.
QString FreeSheetName(const WorkbookData& book) {
    for (int n = 1;; ++n) {
        const QString name = kSheetBaseName + QString::number(n);
        if (book.isFreeSheetName(name, nullptr)) {
            return name;
        }
    }
}

}  // namespace

bool Worksheet::isValid() const {
    return lock() != nullptr;
}

QString Worksheet::name() const {
    const auto sheet = lock();
    return sheet ? sheet->name : QString();
}

bool Worksheet::setName(const QString& name) {
    const auto sheet = lock();
    // The sheet is passed along with the name so that the check can tell its own present name from
    // one held by another sheet; for new sheets nullptr is passed instead.
    if (!sheet || sheet->book() == nullptr || !sheet->book()->isFreeSheetName(name, sheet.get())) {
        return false;
    }
    sheet->name = name;
    return true;
}

// The position counted from 1, as Worksheets(index) takes it; 0 means the sheet is gone or no
// longer belongs to a book.
int Worksheet::index() const {
    const auto sheet = lock();
    return sheet && sheet->book() != nullptr ? sheet->book()->indexOf(sheet.get()) + 1 : 0;
}

// The range is built from the weak reference without locking it, so this succeeds even when the
// sheet is gone; isValid() tells the difference.
sheet::Range Worksheet::Cells(int row, int column) const {
    return sheet::Range(sheet_, CellRect::Cell(row, column));
}

sheet::Range Worksheet::Range(int row1, int column1, int row2, int column2) const {
    return sheet::Range(sheet_, CellRect::Spanning(row1, column1, row2, column2));
}

sheet::Range Worksheet::Range(const sheet::Range& corner1, const sheet::Range& corner2) const {
    // Both corners must lie on this very sheet. A handle whose sheet is gone equals nothing,
    // itself included, so such corners also end here with an empty range.
    if (!(corner1.worksheet() == *this) || !(corner2.worksheet() == *this)) {
        return sheet::Range();
    }
    return sheet::Range(sheet_, corner1.rect().united(corner2.rect()));
}

sheet::Range Worksheet::Range(const QString& address) const {
    CellRect rect;
    return ParseRectAddress(address, &rect) ? sheet::Range(sheet_, rect) : sheet::Range();
}

sheet::Range Worksheet::Rows(int first, int last) const {
    return sheet::Range(sheet_, CellRect::Spanning(first, 1, last, kMaxColumns));
}

sheet::Range Worksheet::Columns(int first, int last) const {
    return sheet::Range(sheet_, CellRect::Spanning(1, first, kMaxRows, last));
}

sheet::Range Worksheet::LastCell() const {
    const auto sheet = lock();
    if (!sheet) {
        return sheet::Range();
    }
    const auto [row, column] = sheet->lastCell();
    return Cells(row, column);
}

sheet::Range Worksheet::LastPrintedCell() const {
    const auto sheet = lock();
    if (!sheet) {
        return sheet::Range();
    }
    const auto [row, column] = sheet->lastPrintedCell();
    return Cells(row, column);
}

// Visits cells that have content, row by row, with row and column counted from 1. The callback
// should only read the sheet, because the loop is walking the rows and their cells while it runs.
void Worksheet::ForEachFilledCell(
    int lastColumn,
    const std::function<void(int row, int column, const CellStyle& style)>& visit) const {
    const auto sheet = lock();
    if (!sheet) {
        return;
    }
    for (auto line = sheet->rows.begin(); line != sheet->rows.end(); ++line) {
        if (line.index() >= sheet->rows.size()) {
            break;
        }
        for (const CellLine::Entry& entry : (*line).cells) {
            // Stopping here instead of skipping relies on a row's entries being kept in ascending
            // column order.
            if (entry.column > lastColumn) {
                break;
            }
            if (entry.cell.hasContent()) {
                // The row index counts from 0 and is shifted, while the entry's column is passed
                // as it is. The style is resolved through the row and column, not taken from the
                // entry itself.
                visit(line.index() + 1, entry.column,
                      sheet->styles().at(sheet->styleOf(*line, entry.column)));
            }
        }
    }
}

void Worksheet::FollowMovedCells(const std::vector<CellMove>& moves) {
    if (const auto sheet = lock()) {
        sheet->followMoves(moves);
    }
}

PageSetup Worksheet::pageSetup() const {
    const auto sheet = lock();
    return sheet ? sheet->page : PageSetup();
}

bool Worksheet::setPageSetup(const PageSetup& page) {
    const auto sheet = lock();
    if (!sheet) {
        return false;
    }
    sheet->page = page;
    return true;
}

bool Worksheet::FitRowsToText() {
    const auto data = lock();
    return data && sheet::FitRowsToText(*data);
}

std::optional<double> Worksheet::TextHeight(const CellRect& area) const {
    const auto data = lock();
    if (!data) {
        return std::nullopt;
    }
    return sheet::TextHeightOf(*data, area);
}

bool Worksheet::Select() {
    const auto sheet = lock();
    if (!sheet || sheet->book() == nullptr) {
        return false;
    }
    sheet->book()->activeSheet = sheet->book()->indexOf(sheet.get());
    return true;
}

bool Worksheet::Delete() {
    const auto sheet = lock();
    WorkbookData* book = sheet ? sheet->book() : nullptr;
    // The last remaining sheet can't be deleted, since Workbook::Selection indexes the sheet list
    // without checking for an empty one.
    if (book == nullptr || book->sheets.size() < 2) {
        return false;
    }
    const int index = book->indexOf(sheet.get());
    book->sheets.erase(book->sheets.begin() + index);
    // Keeps the active index on the same sheet where possible. With three sheets and index 2
    // active, deleting index 0 moves it to 1, still the same sheet. Deleting the active sheet at
    // index 1 leaves 1, now the following sheet; deleting it at index 2 gives 1, the new last one.
    if (book->activeSheet > index || book->activeSheet >= static_cast<int>(book->sheets.size())) {
        book->activeSheet = std::max(0, book->activeSheet - 1);
    }
    sheet->detach();
    return true;
}

// Compares which sheet object the weak references share, without locking them. Two empty or
// expired handles are not equal, so equality also means that the sheet still exists.
bool Worksheet::operator==(const Worksheet& other) const {
    return !sheet_.owner_before(other.sheet_) && !other.sheet_.owner_before(sheet_) &&
           !sheet_.expired();
}

Workbook::Workbook() : data_(std::make_shared<WorkbookData>()) {
    data_->addSheet(FreeSheetName(*data_), 0);
}

Workbook::~Workbook() {
    // The pointer is null after the workbook has been moved from.
    if (data_) {
        for (const auto& sheet : data_->sheets) {
            sheet->detach();
        }
    }
}

Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

bool Workbook::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("Не удалось открыть файл ") + path;
        return false;
    }
    const QByteArray magic = file.read(4);
    file.close();
    // A file of neither kind is named by the kind its name promises, not by the reader tried last.
    const bool zip = magic.startsWith("PK");
    // Without the ZIP mark, a file goes to the xls reader if it starts with these bytes or is
    // merely named .xls, so that the reader's own message explains what is wrong with it.
    if (!zip && magic != QByteArray("\xD0\xCF\x11\xE0", 4) &&
        !path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
        lastError_ = QStringLiteral("Файл не является книгой xlsx (это не архив ZIP): ") + path;
        return false;
    }
    // Reading fills a separate object, so a failure at any point below leaves the current book and
    // its handles untouched.
    std::shared_ptr<WorkbookData> loaded;
    bool read = false;
    try {
        loaded = std::make_shared<WorkbookData>();
        const CNumbers numbers;
        read = zip ? ReadXlsx(path, loaded.get(), &lastError_)
                   : ReadXls(path, loaded.get(), &lastError_);
    } catch (const std::bad_alloc&) {
        // The limits of the readers keep ordinary files far from this; a file that still
        // exhausts memory is refused like any unreadable one.
        lastError_ = QStringLiteral("Недостаточно памяти, чтобы прочитать книгу ") + path;
        return false;
    } catch (const std::length_error&) {
        lastError_ = QStringLiteral("Недостаточно памяти, чтобы прочитать книгу ") + path;
        return false;
    }
    if (!read || loaded->sheets.empty()) {
        // A failed reader was given lastError_ to fill; only a successful read without sheets
        // needs its message set here.
        if (read) {
            lastError_ = QStringLiteral("В книге нет листов");
        }
        return false;
    }
    // The old sheets are cut loose before their book is replaced, as a lock held elsewhere may
    // keep one alive longer than the book.
    for (const auto& sheet : data_->sheets) {
        sheet->detach();
    }
    loaded->path = QFileInfo(path).absoluteFilePath();
    data_ = std::move(loaded);
    lastError_.clear();
    return true;
}

// The row fitting changes the open book itself, not a copy, and stays in effect even if writing
// then fails. The path changes only after a successful write.
bool Workbook::SaveAs(const QString& path) {
    const bool asTemplate = path.endsWith(QLatin1String(".xltx"), Qt::CaseInsensitive);
    if (!asTemplate) {
        // Rows grow with their text as the spreadsheet program would fit them; merged areas it
        // never fits. A template keeps its heights for the printout that fills it, and without
        // a font to measure with (a tool without a GUI) the heights stay as they are.
        for (const auto& sheet : data_->sheets) {
            FitRowsToText(*sheet);
        }
    }
    bool written = false;
    {
        const CNumbers numbers;
        written = WriteXlsx(*data_, path, asTemplate, &lastError_);
    }
    if (!written) {
        return false;
    }
    data_->path = QFileInfo(path).absoluteFilePath();
    lastError_.clear();
    return true;
}

QStringList Workbook::cutCells() const {
    return data_->cutCells;
}

QString Workbook::path() const {
    return data_->path;
}

// Opens the file on disk, so changes made since the last open or save don't appear in it.
bool Workbook::Show() const {
    return !data_->path.isEmpty() && QFileInfo::exists(data_->path) &&
           shell::OpenDocument(data_->path);
}

int Workbook::sheetCount() const {
    return static_cast<int>(data_->sheets.size());
}

Worksheet Workbook::Worksheets(int index) const {
    if (index < 1 || index > sheetCount()) {
        return Worksheet();
    }
    return Worksheet(data_->sheets[index - 1]);
}

Worksheet Workbook::Worksheets(const QString& name) const {
    return Worksheet(data_->find(name));
}

Worksheet Workbook::ActiveSheet() const {
    return Worksheets(data_->activeSheet + 1);
}

Range Workbook::Selection() const {
    // Needs at least one sheet and an active index within the list: the constructor adds a sheet,
    // open refuses a book without any, and Delete keeps the last.
    const auto& sheet = data_->sheets[data_->activeSheet];
    return Range(sheet, sheet->selection);
}

Worksheet Workbook::AddSheet(const QString& name) {
    const QString sheetName = name.isEmpty() ? FreeSheetName(*data_) : name;
    if (!data_->isFreeSheetName(sheetName, nullptr)) {
        return Worksheet();
    }
    return Worksheet(data_->addSheet(sheetName, sheetCount()));
}

// Places the copy right after its source. The source must belong to this workbook, and unlike in
// AddSheet the name has to be given, as none is generated.
Worksheet Workbook::CopySheet(const Worksheet& sheet, const QString& name) {
    const auto source = sheet.lock();
    if (!source || source->book() != data_.get() || !data_->isFreeSheetName(name, nullptr)) {
        return Worksheet();
    }
    const auto copy = data_->addSheet(name, data_->indexOf(source.get()) + 1);
    // The assignment below overwrites the name along with everything else, so the copy's own name
    // is saved first and put back.
    const QString keptName = copy->name;
    *copy = *source;
    copy->name = keptName;
    return Worksheet(copy);
}

bool Workbook::setStandardFont(const QString& name, double size) {
    // Works only while the style table holds nothing but the default, so call it before cells get
    // styles of their own. The size test is written as a negated range so that NaN is refused too.
    if (data_->styles->size() != 1 || name.trimmed().isEmpty() || !(size >= 1 && size <= 409)) {
        return false;
    }
    CellStyle standard = data_->styles->at(0);
    standard.fontName = name.trimmed();
    standard.fontSize = size;
    data_->styles->setDefault(standard);
    // Heights measured in the old standard font no longer hold.
    for (const auto& sheet : data_->sheets) {
        sheet->textHeights.clear();
    }
    return true;
}

}  // namespace sheet
