#include "platform/sheet/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/archive/xml_text.h"
#include "platform/sheet/cell_text.h"
#include "platform/sheet/formula_evaluator.h"
#include "platform/sheet/sheet_data.h"
#include "platform/sheet/zip_archive.h"

namespace sheet {
namespace {

constexpr double kDefaultColumnWidth = 8.43;

uint8_t HorizontalCode(HAlign alignment) {
    switch (alignment) {
        case HAlign::Left:
            return LXW_ALIGN_LEFT;
        case HAlign::Center:
            return LXW_ALIGN_CENTER;
        case HAlign::Right:
            return LXW_ALIGN_RIGHT;
        case HAlign::Fill:
            return LXW_ALIGN_FILL;
        case HAlign::Justify:
            return LXW_ALIGN_JUSTIFY;
        case HAlign::CenterAcrossSelection:
            return LXW_ALIGN_CENTER_ACROSS;
        case HAlign::Distributed:
            return LXW_ALIGN_DISTRIBUTED;
        case HAlign::General:
            break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t VerticalCode(VAlign alignment) {
    switch (alignment) {
        case VAlign::Top:
            return LXW_ALIGN_VERTICAL_TOP;
        case VAlign::Center:
            return LXW_ALIGN_VERTICAL_CENTER;
        case VAlign::Justify:
            return LXW_ALIGN_VERTICAL_JUSTIFY;
        case VAlign::Distributed:
            return LXW_ALIGN_VERTICAL_DISTRIBUTED;
        case VAlign::Bottom:
            break;
    }
    return LXW_ALIGN_NONE;
}

// Turns the model's styles into the writer's formats, each once.
class Formats {
public:
    Formats(lxw_workbook* workbook, const StyleTable& styles)
        : workbook_(workbook), styles_(styles) {}

    // The format of a style; none for the writer's own default look.
    lxw_format* get(std::uint32_t id) {
        if (id == kInheritedStyle || (id == 0 && styles_.at(0) == CellStyle())) {
            return nullptr;
        }
        if (const auto found = formats_.constFind(id); found != formats_.constEnd()) {
            return *found;
        }
        lxw_format* format = make(styles_.at(id));
        formats_.insert(id, format);
        return format;
    }
    // A format for a cell that must be written without any look of its own.
    lxw_format* plain() {
        if (plain_ == nullptr) {
            plain_ = make(styles_.at(0));
        }
        return plain_;
    }

private:
    lxw_format* make(const CellStyle& style) {
        lxw_format* format = workbook_add_format(workbook_);
        format_set_font_name(format, style.fontName.toUtf8().constData());
        format_set_font_size(format, style.fontSize);
        if (style.bold) {
            format_set_bold(format);
        }
        if (style.italic) {
            format_set_italic(format);
        }
        if (style.fontColor != kAutomaticFontColor) {
            format_set_font_color(format, static_cast<lxw_color_t>(style.fontColor));
        }
        if (style.underline) {
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        }
        if (const uint8_t code = HorizontalCode(style.horizontal); code != LXW_ALIGN_NONE) {
            format_set_align(format, code);
        }
        if (const uint8_t code = VerticalCode(style.vertical); code != LXW_ALIGN_NONE) {
            format_set_align(format, code);
        }
        if (style.wrapText) {
            format_set_text_wrap(format);
        }
        if (style.rotation != 0) {
            format_set_rotation(format, static_cast<int16_t>(style.rotation));
        }
        if (style.numberFormat != QLatin1String("General")) {
            format_set_num_format(format, style.numberFormat.toUtf8().constData());
        }
        const auto line = [&style](CellEdge edge) {
            return static_cast<uint8_t>(style.border(edge));
        };
        format_set_left(format, line(CellEdge::Left));
        format_set_right(format, line(CellEdge::Right));
        format_set_top(format, line(CellEdge::Top));
        format_set_bottom(format, line(CellEdge::Bottom));
        const uint8_t down = line(CellEdge::DiagonalDown);
        const uint8_t up = line(CellEdge::DiagonalUp);
        if (down != 0 || up != 0) {
            format_set_diag_type(format, down != 0 && up != 0 ? LXW_DIAGONAL_BORDER_UP_DOWN
                                         : up != 0            ? LXW_DIAGONAL_BORDER_UP
                                                              : LXW_DIAGONAL_BORDER_DOWN);
            format_set_diag_border(format, std::max(down, up));
        }
        return format;
    }

    lxw_workbook* workbook_;
    const StyleTable& styles_;
    QHash<std::uint32_t, lxw_format*> formats_;
    lxw_format* plain_ = nullptr;
};

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

void WriteColumns(lxw_worksheet* worksheet, const SheetData& sheet, Formats& formats) {
    const int count = static_cast<int>(sheet.columns.size());
    const auto same = [](const ColumnData& a, const ColumnData& b) {
        return a.width == b.width && a.hidden == b.hidden && a.style == b.style;
    };
    for (int first = 1; first <= count;) {
        const ColumnData& column = sheet.columns[first - 1];
        int last = first;
        while (last < count && same(sheet.columns[last], column)) {
            ++last;
        }
        const bool plain = column.width == 0.0 && !column.hidden && column.style == kInheritedStyle;
        if (!plain || sheet.defaultColumnWidth != kDefaultColumnWidth) {
            lxw_row_col_options options{};
            options.hidden = column.hidden ? 1 : 0;
            worksheet_set_column_opt(worksheet, first - 1, last - 1,
                                     column.width > 0.0 ? column.width : sheet.defaultColumnWidth,
                                     formats.get(column.style), &options);
        }
        first = last + 1;
    }
    if (sheet.defaultColumnWidth != kDefaultColumnWidth && count < kMaxColumns) {
        worksheet_set_column(worksheet, count, kMaxColumns - 1, sheet.defaultColumnWidth, nullptr);
    }
}

// Every row to the last the sheet holds gets a height of its own in the file, one at the sheet's
// default included: an office program sizes a row without one by its face's line height, which
// differs between the faces that share Arial's widths, and the pages would break elsewhere in
// each.
void WriteRows(lxw_worksheet* worksheet, const SheetData& sheet, Formats& formats) {
    if (sheet.defaultRowHeight != LXW_DEF_ROW_HEIGHT) {
        worksheet_set_default_row(worksheet, sheet.defaultRowHeight, LXW_FALSE);
    }
    for (int r = 1; r <= static_cast<int>(sheet.rows.size()); ++r) {
        const RowData& row = sheet.rows[r - 1];
        double height = row.height > 0.0 ? row.height : sheet.defaultRowHeight;
        // The writer leaves out a height equal to its own default of 15 points; the next double
        // up is written, and read, as "15".
        if (height == LXW_DEF_ROW_HEIGHT) {
            height = std::nextafter(height, 2 * height);
        }
        lxw_row_col_options options{};
        options.hidden = row.hidden ? 1 : 0;
        worksheet_set_row_opt(worksheet, r - 1, height, formats.get(row.style), &options);
    }
}

// A cell whose value is an error: the writer knows no error type, so such cells are written
// as formulas with a text result and their type is set afterwards (see MarkErrorCells).
// A cell's text as the file can hold it: without the characters XML cannot hold, and no
// longer than a cell takes. What is left out is logged.
QByteArray CellText(const QString& text, int row, int column) {
    const QString address = CellAddress(row, column);
    int dropped = 0;
    const QString kept = archives::XmlText(text, &dropped);
    if (dropped > 0) {
        qWarning("В ячейку %s не вошли символы, недопустимые в XML: %d", qUtf8Printable(address),
                 dropped);
    }
    return CellTextWithinLimit(kept, address).toUtf8();
}

struct ErrorCell {
    int row;
    int column;
    bool plain;  // a value, not a formula: its stand-in formula is dropped
};

lxw_error WriteCell(lxw_worksheet* worksheet, int row, int column, const Cell& cell,
                    lxw_format* format, FormulaEvaluator& evaluator,
                    std::vector<ErrorCell>& errors) {
    const lxw_row_t r = row - 1;
    const lxw_col_t c = column - 1;
    if (cell.formula) {
        const QByteArray text = Utf8(QLatin1Char('=') + cell.formula->toFileText());
        const CellValue result = evaluator.cellValue(row, column);
        if (result.isError()) {
            errors.push_back({row, column, false});
        }
        if (result.isText() || result.isError()) {
            return worksheet_write_formula_str(worksheet, r, c, text.constData(), format,
                                               CellText(result.text(), row, column).constData());
        }
        return worksheet_write_formula_num(worksheet, r, c, text.constData(), format,
                                           result.number());
    }
    const CellValue& value = cell.value;
    switch (value.type()) {
        case CellValue::Type::Number:
            return worksheet_write_number(worksheet, r, c, value.number(), format);
        case CellValue::Type::Text:
            if (value.text().isEmpty()) {
                break;
            }
            return worksheet_write_string(worksheet, r, c,
                                          CellText(value.text(), row, column).constData(), format);
        case CellValue::Type::Boolean:
            return worksheet_write_boolean(worksheet, r, c, value.boolean() ? 1 : 0, format);
        case CellValue::Type::Error: {
            errors.push_back({row, column, true});
            const QByteArray code = Utf8(value.text());
            return worksheet_write_formula_str(worksheet, r, c, code.constData(), format,
                                               code.constData());
        }
        case CellValue::Type::Empty:
            break;
    }
    return format != nullptr ? worksheet_write_blank(worksheet, r, c, format) : LXW_NO_ERROR;
}

// Gives the error cells of one sheet's part the error type ("e"), and drops the stand-in
// formula of plain error values. False when a cell is not where the writer put it.
bool MarkErrorCells(QByteArray& part, const std::vector<ErrorCell>& errors) {
    for (const ErrorCell& error : errors) {
        const QByteArray start = "<c r=\"" + CellAddress(error.row, error.column).toLatin1() + '"';
        const qsizetype begin = part.indexOf(start);
        const qsizetype end = begin < 0 ? -1 : part.indexOf("</c>", begin);
        if (end < 0) {
            return false;
        }
        QByteArray element = part.mid(begin, end - begin);
        element.replace(" t=\"str\"", " t=\"e\"");
        if (error.plain) {
            const qsizetype formula = element.indexOf("<f>");
            const qsizetype formulaEnd = element.indexOf("</f>");
            if (formula >= 0 && formulaEnd > formula) {
                element.remove(formula, formulaEnd + 4 - formula);
            }
        }
        part.replace(begin, end - begin, element);
    }
    return true;
}

lxw_error WriteCells(lxw_worksheet* worksheet, const SheetData& sheet, Formats& formats,
                     std::vector<ErrorCell>& errors) {
    // Merged areas first: the writer fills them with the top-left look, which the cells of
    // another look written next replace with their own.
    for (const CellRect& area : sheet.merges.areas()) {
        lxw_format* const merged = formats.get(sheet.styleOf(area.top, area.left));
        const lxw_error error = worksheet_merge_range(worksheet, area.top - 1, area.left - 1,
                                                      area.bottom - 1, area.right - 1, "", merged);
        if (error != LXW_NO_ERROR) {
            return error;
        }
        for (int r = area.top; r <= area.bottom; ++r) {
            const RowData& line = sheet.rows[r - 1];
            for (int c = area.left; c <= area.right; ++c) {
                lxw_format* format = formats.get(sheet.styleOf(line, c));
                if (format == nullptr) {
                    format = formats.plain();
                }
                if ((r != area.top || c != area.left) && format != merged) {
                    worksheet_write_blank(worksheet, r - 1, c - 1, format);
                }
            }
        }
    }
    FormulaEvaluator evaluator(sheet);
    for (int r = 1; r <= static_cast<int>(sheet.rows.size()); ++r) {
        const RowData& line = sheet.rows[r - 1];
        if (line.cells.empty()) {
            continue;
        }
        // The inner cells of merged areas have their looks already: the blank ones are done.
        std::vector<CellRect> areas = sheet.merges.touching({r, 1, r, kMaxColumns});
        std::sort(areas.begin(), areas.end(),
                  [](const CellRect& a, const CellRect& b) { return a.left < b.left; });
        auto area = areas.cbegin();
        for (const CellLine::Entry& entry : line.cells) {
            const int c = entry.column;
            const Cell& cell = entry.cell;
            if (!cell.hasContent() && cell.style == kInheritedStyle) {
                continue;
            }
            while (area != areas.cend() && area->right < c) {
                ++area;
            }
            const bool inner =
                area != areas.cend() && area->left <= c && (r != area->top || c != area->left);
            if (inner && !cell.hasContent()) {
                continue;
            }
            // A cell with a look of its own gives it without a second search of its row.
            lxw_format* format =
                formats.get(cell.style != kInheritedStyle ? cell.style : sheet.styleOf(line, c));
            if (format == nullptr && cell.style == 0) {
                // The writer would give a cell without a format its row's or column's look.
                format = formats.plain();
            }
            const lxw_error error = WriteCell(worksheet, r, c, cell, format, evaluator, errors);
            if (error != LXW_NO_ERROR) {
                return error;
            }
        }
    }
    return LXW_NO_ERROR;
}

void WritePageSetup(lxw_worksheet* worksheet, const PageSetup& page) {
    if (page.landscape) {
        worksheet_set_landscape(worksheet);
    }
    if (page.paperSize > 0) {
        worksheet_set_paper(worksheet, static_cast<uint8_t>(page.paperSize));
    }
    worksheet_set_margins(worksheet, page.marginLeft, page.marginRight, page.marginTop,
                          page.marginBottom);
    if (!page.header.isEmpty() || page.marginHeader != PageSetup().marginHeader) {
        lxw_header_footer_options header{};
        header.margin = page.marginHeader;
        worksheet_set_header_opt(worksheet, Utf8(page.header).constData(), &header);
    }
    if (!page.footer.isEmpty() || page.marginFooter != PageSetup().marginFooter) {
        lxw_header_footer_options footer{};
        footer.margin = page.marginFooter;
        worksheet_set_footer_opt(worksheet, Utf8(page.footer).constData(), &footer);
    }
    if (page.fitToPages) {
        worksheet_fit_to_pages(worksheet, static_cast<uint16_t>(page.fitWidth),
                               static_cast<uint16_t>(page.fitHeight));
    } else if (page.scale != 100 && page.scale >= 10 && page.scale <= 400) {
        worksheet_set_print_scale(worksheet, static_cast<uint16_t>(page.scale));
    }
    if (page.centerHorizontally) {
        worksheet_center_horizontally(worksheet);
    }
    if (page.centerVertically) {
        worksheet_center_vertically(worksheet);
    }
    if (page.printGridlines) {
        worksheet_gridlines(worksheet, LXW_SHOW_ALL_GRIDLINES);
    }
    if (page.printArea) {
        const CellRect& area = *page.printArea;
        worksheet_print_area(worksheet, area.top - 1, area.left - 1, area.bottom - 1,
                             area.right - 1);
    }
    if (page.repeatRows) {
        worksheet_repeat_rows(worksheet, page.repeatRows->top - 1, page.repeatRows->bottom - 1);
    }
    if (page.repeatColumns) {
        worksheet_repeat_columns(worksheet, page.repeatColumns->left - 1,
                                 page.repeatColumns->right - 1);
    }
    // The writer takes 0-terminated lists of the 0-based lines after which a page ends.
    const auto breaks = [](const std::vector<int>& starts, auto* kind) {
        std::vector<std::remove_pointer_t<decltype(kind)>> ends;
        for (int start : starts) {
            if (start > 1) {
                ends.push_back(start - 1);
            }
        }
        if (!ends.empty()) {
            ends.push_back(0);
        }
        return ends;
    };
    if (auto rows = breaks(page.rowBreaks, static_cast<lxw_row_t*>(nullptr)); !rows.empty()) {
        worksheet_set_h_pagebreaks(worksheet, rows.data());
    }
    if (auto columns = breaks(page.columnBreaks, static_cast<lxw_col_t*>(nullptr));
        !columns.empty()) {
        worksheet_set_v_pagebreaks(worksheet, columns.data());
    }
}

void WriteSelection(lxw_worksheet* worksheet, const SheetData& sheet) {
    const CellRect& s = sheet.selection;
    // The writer makes the first corner given the active cell.
    const bool activeAtEnd =
        sheet.activeRow == s.bottom && sheet.activeColumn == s.right && !s.isSingleCell();
    if (activeAtEnd) {
        worksheet_set_selection(worksheet, s.bottom - 1, s.right - 1, s.top - 1, s.left - 1);
    } else {
        worksheet_set_selection(worksheet, s.top - 1, s.left - 1, s.bottom - 1, s.right - 1);
    }
}

// Makes the default font (font 0, which every cell without a font of its own shows) the
// workbook's standard font instead of the writer's fixed Calibri 11 of the theme, on the
// writer's default format (the first it holds), so that the written file needs no second pass.
void SetDefaultFont(lxw_workbook* workbook, const CellStyle& standard) {
    if (standard.fontName == CellStyle().fontName && standard.fontSize == CellStyle().fontSize) {
        return;
    }
    lxw_format* defaultFormat = STAILQ_FIRST(workbook->formats);
    format_set_font_name(defaultFormat, Utf8(standard.fontName).constData());
    format_set_font_size(defaultFormat, standard.fontSize);
}

// What the writer cannot say itself, set in the written parts: error cells and the content type
// of a template.
bool FinishParts(const QString& path, const std::vector<std::vector<ErrorCell>>& errors,
                 bool asTemplate, QString* error) {
    const bool anyError =
        std::any_of(errors.begin(), errors.end(), [](const auto& cells) { return !cells.empty(); });
    if (!anyError && !asTemplate) {
        return true;
    }
    std::map<QString, QByteArray> entries;
    if (!ReadZipEntries(path, &entries, error)) {
        return false;
    }
    const auto fail = [error](const QString& part) {
        *error = QStringLiteral("Не удалось записать книгу: ") + part;
        return false;
    };
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (errors[i].empty()) {
            continue;
        }
        const QString name = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        const auto part = entries.find(name);
        if (part == entries.end() || !MarkErrorCells(part->second, errors[i])) {
            return fail(name);
        }
    }
    if (asTemplate) {
        // A template differs from a workbook only in the content type of its main part.
        QByteArray& types = entries[QStringLiteral("[Content_Types].xml")];
        types.replace("spreadsheetml.sheet.main+xml", "spreadsheetml.template.main+xml");
    }
    return WriteZipEntries(path, entries, error);
}

// A sheet's name as the file keeps it: a control character, which no sheet name may hold,
// becomes "_".
QByteArray FileSheetName(const QString& name) {
    QString kept = name;
    for (QChar& c : kept) {
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            c = QLatin1Char('_');
        }
    }
    if (kept != name) {
        qWarning("Имя листа \"%s\" записано как \"%s\"", qUtf8Printable(name),
                 qUtf8Printable(kept));
    }
    return kept.toUtf8();
}

// Quotes the sheet's name wherever the writer names it in a formula (the print area and the
// repeated rows and columns): the writer leaves a name of digits and periods, as a month's
// "03.2024", bare, and the spreadsheet programs then drop the reference. A quoted name is
// read by all of them, whatever it holds.
void QuoteSheetNameInReferences(lxw_worksheet* worksheet) {
    const QByteArray quoted = '\'' + QByteArray(worksheet->name).replace('\'', "''") + '\'';
    free(worksheet->quoted_name);
    worksheet->quoted_name = lxw_strdup(quoted.constData());
}

bool WriteFile(const WorkbookData& book, const QString& path, bool asTemplate, QString* error) {
    lxw_workbook_options options{};
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (workbook == nullptr) {
        *error = QStringLiteral("Не удалось создать файл ") + path;
        return false;
    }
    SetDefaultFont(workbook, book.styles->at(0));
    Formats formats(workbook, *book.styles);
    lxw_error status = LXW_NO_ERROR;
    std::vector<std::vector<ErrorCell>> errors(book.sheets.size());
    for (int i = 0; i < static_cast<int>(book.sheets.size()) && status == LXW_NO_ERROR; ++i) {
        const SheetData& sheet = *book.sheets[i];
        lxw_worksheet* worksheet =
            workbook_add_worksheet(workbook, FileSheetName(sheet.name).constData());
        if (worksheet == nullptr) {
            status = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        QuoteSheetNameInReferences(worksheet);
        WriteColumns(worksheet, sheet, formats);
        WriteRows(worksheet, sheet, formats);
        status = WriteCells(worksheet, sheet, formats, errors[i]);
        WriteSelection(worksheet, sheet);
        WritePageSetup(worksheet, sheet.page);
        if (i == book.activeSheet) {
            worksheet_activate(worksheet);
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR) {
        status = closed;
    }
    if (status != LXW_NO_ERROR) {
        *error =
            QStringLiteral("Не удалось записать книгу: ") + QString::fromUtf8(lxw_strerror(status));
        return false;
    }
    return FinishParts(path, errors, asTemplate, error);
}

}  // namespace

bool WriteXlsx(const WorkbookData& book, const QString& path, bool asTemplate, QString* error) {
    const QFileInfo target(path);
    const QString partial =
        target.dir().filePath(QStringLiteral(".~") + target.fileName() + QStringLiteral(".part"));
    QFile::remove(partial);
    if (!WriteFile(book, partial, asTemplate, error)) {
        QFile::remove(partial);
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        *error = QStringLiteral("Не удалось сохранить файл ") + path;
        return false;
    }
    return true;
}

}  // namespace sheet
