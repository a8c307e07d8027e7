/*
 * Reads the styles part of a package and enters its cell formats into the workbook's style table.
 * Number formats, fonts and borders are collected into lists first, because a cell format only
 * points into them by id or position. Each cell format is then assembled into one complete
 * CellStyle and interned, and the ids are returned in file order. That order is the contract with
 * the sheet reader, which looks styles up by position, so no list may skip an entry.
 */
#include "platform/sheet/xlsx_styles.h"

#include <QHash>
#include <array>

#include "platform/sheet/sheet_data.h"

namespace sheet {
namespace {

using namespace xlsx_xml;

// Formats with these ids are not spelled out in the file, which refers to them by number alone. A
// definition in the file takes precedence, see the lookup in ReadXlsxStyles.
QString BuiltInNumberFormat(int id) {
    switch (id) {
        case 1:
            return QStringLiteral("0");
        case 2:
            return QStringLiteral("0.00");
        case 3:
            return QStringLiteral("#,##0");
        case 4:
            return QStringLiteral("#,##0.00");
        case 9:
            return QStringLiteral("0%");
        case 10:
            return QStringLiteral("0.00%");
        case 11:
            return QStringLiteral("0.00E+00");
        case 12:
            return QStringLiteral("# ?/?");
        case 13:
            return QStringLiteral("# ?\?/?\?");
        // 14 is the user's short date, which for a Russian user reads dd.mm.yyyy.
        case 14:
            return DefaultDateFormat();
        case 15:
            return QStringLiteral("d-mmm-yy");
        case 16:
            return QStringLiteral("d-mmm");
        case 17:
            return QStringLiteral("mmm-yy");
        case 18:
            return QStringLiteral("h:mm AM/PM");
        case 19:
            return QStringLiteral("h:mm:ss AM/PM");
        case 20:
            return QStringLiteral("h:mm");
        case 21:
            return QStringLiteral("h:mm:ss");
        case 22:
            return DefaultDateFormat() + QStringLiteral(" h:mm");
        case 37:
            return QStringLiteral("#,##0 ;(#,##0)");
        case 38:
            return QStringLiteral("#,##0 ;[Red](#,##0)");
        case 39:
            return QStringLiteral("#,##0.00;(#,##0.00)");
        case 40:
            return QStringLiteral("#,##0.00;[Red](#,##0.00)");
        case 45:
            return QStringLiteral("mm:ss");
        case 46:
            return QStringLiteral("[h]:mm:ss");
        case 47:
            return QStringLiteral("mm:ss.0");
        case 48:
            return QStringLiteral("##0.0E+0");
        case 49:
            return QStringLiteral("@");
        // Covers 0, the general format, and ids that are neither listed here nor defined in the
        // file.
        default:
            return QStringLiteral("General");
    }
}

// The position of a name in the list is the numeric value of its BorderLine, so "double", at index
// 6, becomes the line with value 6. The list must follow the enum's order, and the loop's bound
// must match its length. The writer passes the same numbers on to libxlsxwriter. A missing edge
// has an empty style and gives None.
BorderLine ReadBorderLine(const pugi::xml_node& edge) {
    static const char* const kNames[] = {"none",
                                         "thin",
                                         "medium",
                                         "dashed",
                                         "dotted",
                                         "thick",
                                         "double",
                                         "hair",
                                         "mediumDashed",
                                         "dashDot",
                                         "mediumDashDot",
                                         "dashDotDot",
                                         "mediumDashDotDot",
                                         "slantDashDot"};
    const char* style = edge.attribute("style").value();
    for (int i = 0; i < 14; ++i) {
        if (std::strcmp(style, kNames[i]) == 0) {
            return static_cast<BorderLine>(i);
        }
    }
    return BorderLine::None;
}

// An absent or unknown value gives General, where the alignment depends on the kind of value in
// the cell.
HAlign ReadHorizontal(const char* value) {
    static const std::pair<const char*, HAlign> kValues[] = {
        {"left", HAlign::Left},
        {"center", HAlign::Center},
        {"right", HAlign::Right},
        {"fill", HAlign::Fill},
        {"justify", HAlign::Justify},
        {"centerContinuous", HAlign::CenterAcrossSelection},
        {"distributed", HAlign::Distributed}};
    for (const auto& [name, alignment] : kValues) {
        if (std::strcmp(value, name) == 0) {
            return alignment;
        }
    }
    return HAlign::General;
}

// Bottom is the file format's default, so files usually leave it out. Absent and unknown values
// both end there.
VAlign ReadVertical(const char* value) {
    static const std::pair<const char*, VAlign> kValues[] = {{"top", VAlign::Top},
                                                             {"center", VAlign::Center},
                                                             {"justify", VAlign::Justify},
                                                             {"distributed", VAlign::Distributed}};
    for (const auto& [name, alignment] : kValues) {
        if (std::strcmp(value, name) == 0) {
            return alignment;
        }
    }
    return VAlign::Bottom;
}

}  // namespace

std::vector<std::uint32_t> ReadXlsxStyles(const xlsx_xml::Entries& entries, const QString& part,
                                          WorkbookData* book) {
    pugi::xml_document document;
    std::vector<std::uint32_t> ids;
    // With no ids returned, the sheet reader gives its cells kInheritedStyle, and the workbook is
    // still read.
    if (part.isEmpty() || !Parse(entries, part, &document)) {
        return ids;
    }
    const pugi::xml_node root = document.document_element();
    QHash<int, QString> formats;
    ForChildren(Child(root, "numFmts"), "numFmt", [&](const pugi::xml_node& node) {
        formats.insert(node.attribute("numFmtId").as_int(), Text(node.attribute("formatCode")));
    });
    // CellStyle serves here as a holder for the font fields alone. The rest of each entry stays at
    // its defaults and is not used.
    std::vector<CellStyle> fonts;
    ForChildren(Child(root, "fonts"), "font", [&](const pugi::xml_node& node) {
        CellStyle font;
        if (const pugi::xml_node name = Child(node, "name")) {
            font.fontName = Text(name.attribute("val"));
        }
        if (const pugi::xml_node size = Child(node, "sz")) {
            font.fontSize = size.attribute("val").as_double(11.0);
        }
        font.bold = ElementFlag(node, "b");
        font.italic = ElementFlag(node, "i");
        const pugi::xml_node underline = Child(node, "u");
        // An underline element without a value means a single underline, so only an explicit
        // "none" turns it off. Double and accounting underlines read as a plain one.
        font.underline = underline && std::strcmp(underline.attribute("val").value(), "none") != 0;
        // An "AARRGGBB" colour; theme and indexed colours read as the automatic one.
        if (const pugi::xml_node color = Child(node, "color")) {
            bool ok = false;
            // The mask drops the alpha byte: "FF3366CC" becomes 0x3366CC. A colour given by theme
            // or index has no "rgb", the conversion of the empty text fails, and the default
            // colour stays.
            const unsigned argb = Text(color.attribute("rgb")).toUInt(&ok, 16);
            if (ok) {
                font.fontColor = static_cast<std::int32_t>(argb & 0xFFFFFFU);
            }
        }
        fonts.push_back(font);
    });
    std::vector<std::array<BorderLine, kCellEdgeCount>> borders;
    ForChildren(Child(root, "borders"), "border", [&](const pugi::xml_node& node) {
        std::array<BorderLine, kCellEdgeCount> lines{};
        // "start"/"end" are the newer names of left/right.
        const pugi::xml_node left =
            Child(node, "left") ? Child(node, "left") : Child(node, "start");
        const pugi::xml_node right =
            Child(node, "right") ? Child(node, "right") : Child(node, "end");
        lines[static_cast<int>(CellEdge::Left)] = ReadBorderLine(left);
        lines[static_cast<int>(CellEdge::Right)] = ReadBorderLine(right);
        lines[static_cast<int>(CellEdge::Top)] = ReadBorderLine(Child(node, "top"));
        lines[static_cast<int>(CellEdge::Bottom)] = ReadBorderLine(Child(node, "bottom"));
        // A border has one diagonal line style, and the two flags say in which directions it is
        // drawn. Without a flag the line is not kept, even if it has a style.
        const BorderLine diagonal = ReadBorderLine(Child(node, "diagonal"));
        if (Flag(node, "diagonalDown")) {
            lines[static_cast<int>(CellEdge::DiagonalDown)] = diagonal;
        }
        if (Flag(node, "diagonalUp")) {
            lines[static_cast<int>(CellEdge::DiagonalUp)] = diagonal;
        }
        borders.push_back(lines);
    });
    bool first = true;
    // Cells refer to the formats in cellXfs by position, so each entry yields one id.
    ForChildren(Child(root, "cellXfs"), "xf", [&](const pugi::xml_node& node) {
        CellStyle style;
        // A missing id reads as 0, the first font. One past the end of the list leaves the font at
        // CellStyle's defaults, and borders work the same way.
        const std::size_t font = node.attribute("fontId").as_uint();
        if (font < fonts.size()) {
            // The font fields are copied one by one, so a new font property must be added here as
            // well as in the reading of fonts above.
            style.fontName = fonts[font].fontName;
            style.fontSize = fonts[font].fontSize;
            style.bold = fonts[font].bold;
            style.italic = fonts[font].italic;
            style.underline = fonts[font].underline;
            style.fontColor = fonts[font].fontColor;
        }
        const std::size_t border = node.attribute("borderId").as_uint();
        if (border < borders.size()) {
            style.borders = borders[border];
        }
        const int format = node.attribute("numFmtId").as_int();
        // The file's own definition wins, and the built-in table is the fallback for ids the file
        // does not define.
        style.numberFormat = formats.value(format, BuiltInNumberFormat(format));
        if (const pugi::xml_node alignment = Child(node, "alignment")) {
            style.horizontal = ReadHorizontal(alignment.attribute("horizontal").value());
            style.vertical = ReadVertical(alignment.attribute("vertical").value());
            style.wrapText = Flag(alignment, "wrapText");
            const int rotation = alignment.attribute("textRotation").as_int();
            // The file stores downward angles as 91 to 180, and the model as negative degrees: 45
            // stays 45, 120 becomes -30 and 180 becomes -90. Greater values, such as 255 for
            // stacked letters, are no angle and give 0.
            style.rotation = rotation <= 90 ? rotation : (rotation <= 180 ? 90 - rotation : 0);
        }
        // The first cell format is the workbook's default look. It is given to the table before
        // this or any later format is interned.
        if (first) {
            book->styles->setDefault(style);
            first = false;
        }
        ids.push_back(book->styles->intern(style));
    });
    return ids;
}

}  // namespace sheet
