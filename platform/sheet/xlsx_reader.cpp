/*
 * Turns the unzipped parts of a workbook package into the model's sheets. ReadXlsx parses the
 * workbook part, follows its relationships to the styles and shared strings, and loads both before
 * the sheets, because cells refer to them by index. ReadSheet then walks one worksheet part at a
 * time and hands each cell to ReadCell. A ReadState shared by all sheets carries the running cell
 * count and the damage flags, which ReadXlsx checks once the sheet list is done. Defined names
 * come last, since they write into the page set-up of sheets that must already exist.
 */
#include "platform/sheet/xlsx_reader.h"

#include <pugixml.hpp>

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_data.h"
#include "platform/sheet/text_width.h"
#include "platform/sheet/xlsx_styles.h"
#include "platform/sheet/xlsx_xml.h"
#include "platform/sheet/zip_archive.h"

namespace sheet {
namespace {

using namespace xlsx_xml;

// What reading has met so far across the workbook's sheets.
struct ReadState {
    // Cells counted towards kMaxWorkbookCells, summed over the sheets, so the limit holds for the
    // workbook and not for one sheet.
    std::size_t cells = 0;
    bool tooManyCells = false;
    // Set when a cell names a shared string that does not exist. Reading goes on, and ReadXlsx
    // refuses the whole workbook at the end.
    bool badStringIndex = false;
};

// Occurrences of an element's start tag in a part, counted before the part is parsed.
std::size_t CountElements(const QByteArray& part, const char* name) {
    const QByteArray bare = QByteArray("<") + name;
    std::size_t count = 0;
    for (qsizetype at = part.indexOf(bare); at >= 0; at = part.indexOf(bare, at + 1)) {
        // The character after the name tells the element from longer names that begin alike: for
        // "c", `<c r="A1">` counts, while `<cols>` does not, because an "o" follows. At the end of
        // the data '\0' stands in, which does not count.
        const char next = at + bare.size() < part.size() ? part[at + bare.size()] : '\0';
        count += next == '>' || next == ' ' || next == '/' || next == '\t' || next == '\n' ||
                 next == '\r';
    }
    return count;
}

// Relationship targets of a part by id, as paths inside the archive.
QHash<QString, QString> Relationships(const Entries& entries, const QString& part,
                                      QHash<QString, QString>* types = nullptr) {
    // For "xl/workbook.xml" the folder is "xl/" and the relationships are looked up in
    // "xl/_rels/workbook.xml.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    const QString folder = part.left(slash + 1);
    const QString relsName =
        folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, QString> targets;
    pugi::xml_document document;
    if (!Parse(entries, relsName, &document)) {
        return targets;
    }
    ForChildren(document.document_element(), "Relationship", [&](const pugi::xml_node& node) {
        QString target = Text(node.attribute("Target"));
        // A leading "/" means a path from the archive's root, and anything else starts at the
        // part's folder. From "xl/workbook.xml", both "/xl/styles.xml" and "styles.xml" give
        // "xl/styles.xml", the form in which entries are looked up.
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
        // Resolve "../" parts.
        QStringList parts;
        for (const QString& piece : target.split(QLatin1Char('/'))) {
            if (piece == QLatin1String("..")) {
                // A ".." with no folder left to drop is ignored, so the path cannot climb above
                // the archive's root.
                if (!parts.isEmpty()) {
                    parts.removeLast();
                }
            } else if (piece != QLatin1String(".")) {
                parts << piece;
            }
        }
        const QString id = Text(node.attribute("Id"));
        targets.insert(id, parts.join(QLatin1Char('/')));
        if (types != nullptr) {
            types->insert(id, Text(node.attribute("Type")));
        }
    });
    return targets;
}

// The shared strings of the workbook; nothing when the part the workbook names is missing,
// malformed or holds more strings than a workbook may.
std::optional<QStringList> SharedStrings(const Entries& entries, const QString& part) {
    QStringList strings;
    // A workbook that names no shared strings part is valid and gets an empty list. The callers
    // treat nullopt, in contrast, as a damaged file.
    if (part.isEmpty()) {
        return strings;
    }
    const auto found = entries.find(part);
    // The strings are counted in the raw bytes first, so that an oversized part is refused before
    // a document tree is built for it.
    if (found == entries.end() || CountElements(found->second, "si") > kMaxWorkbookStrings) {
        return std::nullopt;
    }
    pugi::xml_document document;
    if (!Parse(entries, part, &document) ||
        std::strcmp(LocalNodeName(document.document_element()), "sst") != 0) {
        return std::nullopt;
    }
    ForChildren(document.document_element(), "si", [&](const pugi::xml_node& item) {
        QString text;
        // An item holds either plain text or formatted runs, whose texts are joined without their
        // formatting. Children of other names, such as phonetic hints, add nothing.
        for (pugi::xml_node piece : item.children()) {
            if (std::strcmp(LocalNodeName(piece), "t") == 0) {
                text += QString::fromUtf8(piece.child_value());
            } else if (std::strcmp(LocalNodeName(piece), "r") == 0) {
                text += QString::fromUtf8(Child(piece, "t").child_value());
            }
        }
        // An item without text is appended too: cells refer to strings by position, and a skipped
        // item would shift all those after it.
        strings << text;
    });
    return strings;
}

// "A1" to (row, column); a missing reference continues from `fallbackColumn`.
bool ReadCellReference(const char* text, int* row, int* column) {
    CellRect rect;
    if (!ParseRectAddress(QString::fromLatin1(text), &rect) || !rect.isSingleCell()) {
        return false;
    }
    *row = rect.top;
    *column = rect.left;
    return true;
}

// Translates a cell format index of the file into a style id of the book. The attribute itself is
// tested because a missing one converts to 0, which would wrongly pick the first format. An index
// past the end gives kInheritedStyle, as does any index when the styles could not be read.
std::uint32_t StyleId(const std::vector<std::uint32_t>& styles, const pugi::xml_attribute& index) {
    const std::size_t i = index.as_uint();
    return index && i < styles.size() ? styles[i] : kInheritedStyle;
}

// The formula that a group of cells shares, with the 1-based cell where its text stands. The other
// cells of the group derive theirs from the distance to that cell.
struct SharedFormula {
    Formula formula;
    int row;
    int column;
};

// Reads the stored value by the cell's type, then the formula, then the style, and creates the
// cell only if one of them is worth keeping. `row` and `column` are 1-based and must already lie
// within the sheet. `shared` lives as long as one sheet, as shared formula indexes are looked up
// within a sheet only.
void ReadCell(const pugi::xml_node& node, int row, int column, SheetData* sheet,
              const QStringList& strings, const std::vector<std::uint32_t>& styles,
              QHash<int, SharedFormula>* shared, ReadState* state) {
    const char* type = node.attribute("t").value();
    const pugi::xml_node value = Child(node, "v");
    const QString raw = QString::fromUtf8(value.child_value());
    CellValue stored;
    if (std::strcmp(type, "s") == 0) {
        bool number = false;
        const int index = raw.toInt(&number);
        // A cell of this type without a value element is merely empty. A value that is not a
        // number or lies outside the list is damage.
        if (value && number && index >= 0 && index < strings.size()) {
            stored = CellValue::Text(strings[index]);
        } else if (value) {
            // A text that is not in the shared strings: the file is damaged.
            state->badStringIndex = true;
        }
    } else if (std::strcmp(type, "inlineStr") == 0) {
        QString text;
        const pugi::xml_node is = Child(node, "is");
        for (pugi::xml_node piece : is.children()) {
            text += QString::fromUtf8(std::strcmp(LocalNodeName(piece), "t") == 0
                                          ? piece.child_value()
                                          : Child(piece, "t").child_value());
        }
        stored = CellValue::Text(text);
    } else if (std::strcmp(type, "str") == 0) {
        stored = CellValue::Text(raw);
    } else if (std::strcmp(type, "b") == 0) {
        stored = CellValue::Boolean(raw == QLatin1String("1"));
    } else if (std::strcmp(type, "e") == 0) {
        // The error's code, such as "#DIV/0!", is kept as text.
        stored = CellValue::Error(raw);
    } else if (value) {
        // Cells with no type or one not handled above are read as numbers. Text that is no number
        // leaves the stored value empty.
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (ok) {
            stored = CellValue::Number(number);
        }
    }
    const std::uint32_t style = StyleId(styles, node.attribute("s"));
    const pugi::xml_node formulaNode = Child(node, "f");
    std::optional<Formula> formula;
    if (formulaNode) {
        const QString text = QString::fromUtf8(formulaNode.child_value());
        const bool isShared = std::strcmp(formulaNode.attribute("t").value(), "shared") == 0;
        const int sharedIndex = formulaNode.attribute("si").as_int(-1);
        // The first cell of a shared group carries the text and the others only the index, so a
        // cell with text must come before those that use it. With the text in C2, a cell in C5
        // gets the formula moved by 3 rows and 0 columns. If the text cannot be parsed, nothing is
        // remembered and the whole group keeps just its stored values.
        if (!text.isEmpty()) {
            formula = Formula::ParseFile(text);
            if (formula && isShared) {
                shared->insert(sharedIndex, {*formula, row, column});
            }
        } else if (isShared && shared->contains(sharedIndex)) {
            const SharedFormula& master = shared->value(sharedIndex);
            formula = master.formula.movedBy(row - master.row, column - master.column);
        }
    }
    // Cells with no value, formula or style are neither created nor counted.
    if (stored.isEmpty() && !formula && style == kInheritedStyle) {
        return;
    }
    // Counting comes before the comparison, so exactly kMaxWorkbookCells cells are accepted and
    // the next one sets the flag.
    if (++state->cells > kMaxWorkbookCells) {
        state->tooManyCells = true;
        return;
    }
    Cell& cell = sheet->ensureCell(row, column);
    cell.value = stored;
    if (formula) {
        cell.formula = std::make_shared<const Formula>(*formula);
        // Rows are numbered from 1 in ensureCell but from 0 in `rows`, hence the subtraction.
        sheet->rows.mark(row - 1);
    }
    cell.style = style;
}

// Takes an address with or without a sheet name. Without "!" lastIndexOf gives -1, so the text is
// taken from position 0, that is, whole. The "$" signs are removed before parsing.
std::optional<CellRect> ReadRange(const QString& text) {
    CellRect rect;
    // Sheet-qualified ("'Лист1'!$A$1:$F$20"): the part after the last "!".
    const QString address =
        text.mid(text.lastIndexOf(QLatin1Char('!')) + 1).remove(QLatin1Char('$'));
    if (!ParseRectAddress(address, &rect)) {
        return std::nullopt;
    }
    return rect;
}

// Fills the page set-up from several children of the worksheet's root. An absent element leaves
// the model's values as they are, and an absent margin keeps its current value. The print area and
// repeated lines are not here but in the workbook part, see ReadDefinedNames.
void ReadPageSetup(const pugi::xml_node& root, SheetData* sheet) {
    PageSetup& page = sheet->page;
    if (const pugi::xml_node margins = Child(root, "pageMargins")) {
        page.marginLeft = margins.attribute("left").as_double(page.marginLeft);
        page.marginRight = margins.attribute("right").as_double(page.marginRight);
        page.marginTop = margins.attribute("top").as_double(page.marginTop);
        page.marginBottom = margins.attribute("bottom").as_double(page.marginBottom);
        page.marginHeader = margins.attribute("header").as_double(page.marginHeader);
        page.marginFooter = margins.attribute("footer").as_double(page.marginFooter);
    }
    if (const pugi::xml_node setup = Child(root, "pageSetup")) {
        page.landscape = std::strcmp(setup.attribute("orientation").value(), "landscape") == 0;
        // 0 stands for no paper size given, and the writer then sets none.
        page.paperSize = setup.attribute("paperSize").as_int(0);
        page.scale = setup.attribute("scale").as_int(100);
        page.fitWidth = setup.attribute("fitToWidth").as_int(1);
        page.fitHeight = setup.attribute("fitToHeight").as_int(1);
    }
    // The switch sits apart from the page counts: fitToWidth and fitToHeight may be present while
    // the sheet still prints by scale.
    page.fitToPages = Flag(Child(Child(root, "sheetPr"), "pageSetUpPr"), "fitToPage");
    if (const pugi::xml_node options = Child(root, "printOptions")) {
        page.centerHorizontally = Flag(options, "horizontalCentered");
        page.centerVertically = Flag(options, "verticalCentered");
        page.printGridlines = Flag(options, "gridLines");
    }
    if (const pugi::xml_node headerFooter = Child(root, "headerFooter")) {
        page.header = QString::fromUtf8(Child(headerFooter, "oddHeader").child_value());
        page.footer = QString::fromUtf8(Child(headerFooter, "oddFooter").child_value());
    }
    // Break ids count from 0; one outside the sheet is dropped.
    ForChildren(Child(root, "rowBreaks"), "brk", [&](const pugi::xml_node& node) {
        const int id = node.attribute("id").as_int(-1);
        if (id >= 0 && id < kMaxRows) {
            // The file names the last row before the break, and the model keeps the first row
            // after it: id 5 is stored as 6, and the writer subtracts one again. An entry without
            // an id reads as -1 and is dropped.
            page.rowBreaks.push_back(id + 1);
        }
    });
    ForChildren(Child(root, "colBreaks"), "brk", [&](const pugi::xml_node& node) {
        const int id = node.attribute("id").as_int(-1);
        if (id >= 0 && id < kMaxColumns) {
            page.columnBreaks.push_back(id + 1);
        }
    });
}

// Reads one worksheet part into `sheet`. Returns false when the part cannot be parsed or has too
// many cells. The limit can also be hit while cells are being stored, in which case the result is
// still true, so the caller must check `tooManyCells` as well.
bool ReadSheet(const Entries& entries, const QString& part, SheetData* sheet,
               const QStringList& strings, const std::vector<std::uint32_t>& styles,
               ReadState* state) {
    const auto found = entries.find(part);
    if (found != entries.end() &&
        state->cells + CountElements(found->second, "c") > kMaxWorkbookCells) {
        // Refused before the part is parsed, which would take many times the file's size.
        state->tooManyCells = true;
        return false;
    }
    pugi::xml_document document;
    if (!Parse(entries, part, &document)) {
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (const pugi::xml_node format = Child(root, "sheetFormatPr")) {
        sheet->defaultRowHeight = format.attribute("defaultRowHeight").as_double(15.0);
        if (const pugi::xml_attribute width = format.attribute("defaultColWidth")) {
            sheet->defaultColumnWidth = ColumnCharactersOfStored(width.as_double());
        } else if (const pugi::xml_attribute base = format.attribute("baseColWidth")) {
            // The base width counts characters without the cell's padding. Adding 5/7 brings it to
            // the form of a stored width, 8 becoming 8.714, which the conversion expects.
            sheet->defaultColumnWidth = ColumnCharactersOfStored(base.as_double() + 5.0 / 7.0);
        }
    }
    ForChildren(Child(root, "cols"), "col", [&](const pugi::xml_node& node) {
        // The run is cut to the sheet's columns. A missing "max" reads as 0, which makes the run
        // empty.
        const int first = std::max(1, node.attribute("min").as_int());
        const int last = std::min(kMaxColumns, node.attribute("max").as_int());
        if (first > last) {
            return;
        }
        ColumnData column;
        if (Flag(node, "customWidth") || node.attribute("width")) {
            column.width = ColumnCharactersOfStored(node.attribute("width").as_double());
        }
        column.hidden = Flag(node, "hidden");
        column.style = StyleId(styles, node.attribute("style"));
        // A width of 0 means no width of its own. A run that sets nothing is skipped, so that the
        // column list does not grow for it.
        if (column.width == 0.0 && !column.hidden && column.style == kInheritedStyle) {
            return;
        }
        // A run reaching far right (a format for the rest of the sheet) is kept for its
        // first 256 columns, more than any printout uses.
        const int stored = std::min(last, first + 255);
        if (static_cast<int>(sheet->columns.size()) < stored) {
            sheet->columns.resize(stored);
        }
        for (int c = first; c <= stored; ++c) {
            sheet->columns[c - 1] = column;
        }
    });
    QHash<int, SharedFormula> shared;
    int row = 0;
    ForChildren(Child(root, "sheetData"), "row", [&](const pugi::xml_node& rowNode) {
        // A row without a number follows the one before; numbers past the sheet are dropped.
        row = rowNode.attribute("r").as_int(std::min(row, kMaxRows) + 1);
        if (row < 1 || row > kMaxRows || state->tooManyCells) {
            return;
        }
        const bool customHeight = Flag(rowNode, "customHeight");
        const bool hidden = Flag(rowNode, "hidden");
        const bool styled = Flag(rowNode, "customFormat");
        if (customHeight || hidden || styled) {
            if (static_cast<int>(sheet->rows.size()) < row) {
                sheet->rows.resize(row);
            }
            RowData& data = sheet->rows.ensure(row - 1);
            // A height not marked as custom is dropped: 0 makes the row use the sheet's default
            // height.
            data.height = customHeight ? rowNode.attribute("ht").as_double() : 0.0;
            data.hidden = hidden;
            data.style = styled ? StyleId(styles, rowNode.attribute("s")) : kInheritedStyle;
        }
        int column = 0;
        ForChildren(rowNode, "c", [&](const pugi::xml_node& cellNode) {
            int cellRow = row;
            // The column carries on from the previous cell. ReadCellReference leaves it untouched
            // on failure, so a cell without a usable reference lands one to the right: after C1
            // comes D. The row always comes from the row element.
            if (!cellNode.attribute("r") ||
                !ReadCellReference(cellNode.attribute("r").value(), &cellRow, &column)) {
                ++column;
            }
            if (column >= 1 && column <= kMaxColumns) {
                ReadCell(cellNode, row, column, sheet, strings, styles, &shared, state);
            }
        });
    });
    ForChildren(Child(root, "mergeCells"), "mergeCell", [&](const pugi::xml_node& node) {
        // One-cell areas are no merges. Of two areas that overlap, the one listed first stays.
        const auto area = ReadRange(Text(node.attribute("ref")));
        // Overlapping areas (a damaged file) would make the saved copy unreadable.
        if (area && !area->isSingleCell() && sheet->merges.touching(*area).empty()) {
            sheet->merges.add(*area);
        }
    });
    const pugi::xml_node view = Child(Child(root, "sheetViews"), "sheetView");
    if (const pugi::xml_node selection = Child(view, "selection")) {
        // Several selected areas are separated by spaces. Only the first is kept, so "A1:B2 D4"
        // selects A1:B2.
        const QString range = Text(selection.attribute("sqref")).section(QLatin1Char(' '), 0, 0);
        if (const auto area = ReadRange(range)) {
            sheet->selection = *area;
        }
        int activeRow = 0;
        int activeColumn = 0;
        if (ReadCellReference(selection.attribute("activeCell").value(), &activeRow,
                              &activeColumn)) {
            sheet->activeRow = activeRow;
            sheet->activeColumn = activeColumn;
        } else {
            sheet->activeRow = sheet->selection.top;
            sheet->activeColumn = sheet->selection.left;
        }
    }
    ReadPageSetup(root, sheet);
    return true;
}

// Takes the print area and the repeated rows and columns from the workbook's names. A localSheetId
// counts positions in the file's sheet list, including sheets that were not kept, so
// `sheetOfLocalId` maps it to an index in the book: for a worksheet, a chart sheet and a worksheet
// it holds 0, -1, 1. Names that belong to no kept sheet are ignored.
void ReadDefinedNames(const pugi::xml_node& workbook, WorkbookData* book,
                      const std::vector<int>& sheetOfLocalId) {
    ForChildren(Child(workbook, "definedNames"), "definedName", [&](const pugi::xml_node& node) {
        const int localId = node.attribute("localSheetId").as_int(-1);
        if (localId < 0 || localId >= static_cast<int>(sheetOfLocalId.size()) ||
            sheetOfLocalId[localId] < 0) {
            return;
        }
        PageSetup& page = book->sheets[sheetOfLocalId[localId]]->page;
        const QString name = Text(node.attribute("name"));
        const QStringList parts = QString::fromUtf8(node.child_value()).split(QLatin1Char(','));
        if (name == QLatin1String("_xlnm.Print_Area") && !parts.isEmpty()) {
            // Only the first area of a print area with several is kept.
            page.printArea = ReadRange(parts.first());
        } else if (name == QLatin1String("_xlnm.Print_Titles")) {
            // Rows and columns to repeat are listed in one name, as in
            // "Sheet1!$A:$B,Sheet1!$1:$2". The shape of each part decides which it is, so their
            // order does not matter.
            for (const QString& part : parts) {
                const auto area = ReadRange(part);
                if (area && area->coversWholeRows()) {
                    page.repeatRows = area;
                } else if (area && area->coversWholeColumns()) {
                    page.repeatColumns = area;
                }
            }
        }
    });
}

}  // namespace

// Returns false with a message in `error` on failure. By then `book` may already hold styles and
// some of the sheets, so it must not be used as a complete workbook.
bool ReadXlsx(const QString& path, WorkbookData* book, QString* error) {
    Entries entries;
    if (!ReadZipEntries(path, &entries, error)) {
        return false;
    }
    const QHash<QString, QString> root = Relationships(entries, QStringLiteral(".rels"));
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const QString& target : root) {
        if (target.endsWith(QLatin1String("workbook.xml"))) {
            workbookPart = target;
        }
    }
    pugi::xml_document workbook;
    if (!Parse(entries, workbookPart, &workbook)) {
        *error = QStringLiteral("В файле нет книги: ") + path;
        return false;
    }
    QHash<QString, QString> types;
    const QHash<QString, QString> targets = Relationships(entries, workbookPart, &types);
    QString stylesPart;
    QString stringsPart;
    // The parts are found by the end of their relationship type, as the beginning of that URI
    // differs between the transitional and strict variants of the format.
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (it.value().endsWith(QLatin1String("/styles"))) {
            stylesPart = targets.value(it.key());
        } else if (it.value().endsWith(QLatin1String("/sharedStrings"))) {
            stringsPart = targets.value(it.key());
        }
    }
    const std::vector<std::uint32_t> styles = ReadXlsxStyles(entries, stylesPart, book);
    const std::optional<QStringList> strings = SharedStrings(entries, stringsPart);
    if (!strings) {
        *error = QStringLiteral("В книге %1 повреждены или слишком велики общие строки (%2)")
                     .arg(path, stringsPart);
        return false;
    }
    ReadState state;
    const pugi::xml_node workbookRoot = workbook.document_element();
    std::vector<int> sheetOfLocalId;
    const int activeTab =
        Child(Child(workbookRoot, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
    bool failed = false;
    int active = 0;
    ForChildren(Child(workbookRoot, "sheets"), "sheet", [&](const pugi::xml_node& node) {
        const QString id = Text(node.attribute("r:id"));
        if (failed || !types.value(id).endsWith(QLatin1String("/worksheet"))) {
            // Each entry of the sheet list adds one element here, whether kept or not, so that
            // positions stay in step with localSheetId and activeTab.
            sheetOfLocalId.push_back(-1);  // chart sheets and the like are not kept
            return;
        }
        // The size is the position of the current entry, as it has not been added yet. If the
        // active tab is a sheet that is not kept, the first sheet stays active.
        if (static_cast<int>(sheetOfLocalId.size()) == activeTab) {
            active = static_cast<int>(book->sheets.size());
        }
        sheetOfLocalId.push_back(static_cast<int>(book->sheets.size()));
        const auto sheet = book->addSheet(Text(node.attribute("name")), book->sheets.size());
        if (!ReadSheet(entries, targets.value(id), sheet.get(), *strings, styles, &state) ||
            state.tooManyCells) {
            *error = QStringLiteral("Не удалось прочитать лист ") + sheet->name;
            failed = true;
        }
    });
    // The specific causes are tested before the general failure, so their messages replace the one
    // about a single sheet.
    if (state.tooManyCells) {
        *error = QStringLiteral("В книге %1 больше %2 ячеек: такую книгу программа не читает")
                     .arg(path)
                     .arg(kMaxWorkbookCells);
        return false;
    }
    if (state.badStringIndex) {
        *error = QStringLiteral("В книге %1 повреждены общие строки (sharedStrings.xml)").arg(path);
        return false;
    }
    if (failed) {
        return false;
    }
    book->activeSheet = active;
    ReadDefinedNames(workbookRoot, book, sheetOfLocalId);
    return true;
}

}  // namespace sheet
