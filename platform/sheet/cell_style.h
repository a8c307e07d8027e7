#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet {

// Alignment codes are the numbers of the spreadsheet program's automation interface, so a
// printout can pass the codes it is written with.
enum class HAlign : int {
    General = 1,
    Left = -4131,
    Center = -4108,
    Right = -4152,
    Fill = 5,
    Justify = -4130,
    CenterAcrossSelection = 7,
    Distributed = -4117,
};
enum class VAlign : int {
    Top = -4160,
    Center = -4108,
    Bottom = -4107,
    Justify = -4130,
    Distributed = -4117,
};

// Border line styles and weights as the automation interface names them.
enum class LineStyle : int {
    None = -4142,
    Continuous = 1,
    Dash = -4115,
    Dot = -4118,
    Double = -4119,
    DashDot = 4,
    DashDotDot = 5,
    SlantDashDot = 13,
};
enum class BorderWeight : int { Hairline = 1, Thin = 2, Medium = -4138, Thick = 4 };
// Which lines of a range a border setting draws.
enum class BorderIndex : int {
    DiagonalDown = 5,
    DiagonalUp = 6,
    EdgeLeft = 7,
    EdgeTop = 8,
    EdgeBottom = 9,
    EdgeRight = 10,
    InsideVertical = 11,
    InsideHorizontal = 12,
};
// The automatic font colour of CellStyle::fontColor.
constexpr std::int32_t kAutomaticFontColor = -1;
// The only border colour kept: the automatic one.
constexpr int kAutomaticColorIndex = -4105;

// A border line as the file stores it: style and weight in one (the file format's order).
enum class BorderLine : std::uint8_t {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot,
};
BorderLine CombineBorder(LineStyle style, BorderWeight weight);
LineStyle BorderLineStyle(BorderLine line);
BorderWeight BorderLineWeight(BorderLine line);

// The four edges and two diagonals of one cell.
enum class CellEdge { Left, Top, Bottom, Right, DiagonalDown, DiagonalUp };
constexpr int kCellEdgeCount = 6;

// Everything the printouts set on a cell. The default is the look of an untouched cell.
struct CellStyle {
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The font's colour as 0xRRGGBB; kAutomaticFontColor for the automatic one.
    std::int32_t fontColor = -1;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrapText = false;
    // Text rotation in degrees, -90 to 90 (90: read upwards).
    int rotation = 0;
    std::array<BorderLine, kCellEdgeCount> borders{};
    // "General", "@" (text), "0.00", "dd.mm.yyyy", ...
    QString numberFormat = QStringLiteral("General");

    BorderLine border(CellEdge edge) const { return borders[static_cast<int>(edge)]; }
    void setBorder(CellEdge edge, BorderLine line) { borders[static_cast<int>(edge)] = line; }
    bool operator==(const CellStyle&) const = default;
};

struct CellStyleHash {
    std::size_t operator()(const CellStyle& style) const;
};

// The distinct styles of one workbook; cells refer to them by number. Number 0 is the
// default style.
class StyleTable {
public:
    StyleTable();
    std::uint32_t intern(const CellStyle& style);
    // Makes `style` the default style 0 (a workbook read from a file brings its own);
    // only before other styles are added.
    void setDefault(const CellStyle& style);
    const CellStyle& at(std::uint32_t id) const { return styles_[id]; }
    // Whether style `id`'s number format shows a number as a date, reckoned once per style:
    // every value read asks it.
    bool isDate(std::uint32_t id) const { return dates_[id]; }
    std::size_t size() const { return styles_.size(); }

private:
    std::vector<CellStyle> styles_;
    std::vector<bool> dates_;  // by id, as styles_
    std::unordered_map<CellStyle, std::uint32_t, CellStyleHash> ids_;
};

}  // namespace sheet
