/*
 * Translates border settings to the single line code a style stores and back, and numbers the
 * distinct styles of a workbook. StyleTable looks a style up by value through CellStyleHash, so
 * equal styles share one number, which is the index into both styles_ and dates_. Entries are
 * never removed, so numbers held by cells stay valid; only setDefault() changes what a number
 * means, and only while 0 is the sole one.
 */
#include "platform/sheet/cell_style.h"

#include <QHash>

#include "platform/sheet/number_format.h"

namespace sheet {

// Dot, Double and SlantDashDot have one line each, so their weight is dropped. A thick Double
// therefore reads back through BorderLineWeight() as Thin.
BorderLine CombineBorder(LineStyle style, BorderWeight weight) {
    const bool heavy = weight == BorderWeight::Medium || weight == BorderWeight::Thick;
    switch (style) {
        case LineStyle::None:
            return BorderLine::None;
        case LineStyle::Continuous:
            switch (weight) {
                case BorderWeight::Hairline:
                    return BorderLine::Hair;
                case BorderWeight::Thin:
                    return BorderLine::Thin;
                case BorderWeight::Medium:
                    return BorderLine::Medium;
                case BorderWeight::Thick:
                    return BorderLine::Thick;
            }
            // Reached only by a weight outside the enumeration, which ends as Thin, as an unknown
            // style does.
            break;
        case LineStyle::Dash:
            return heavy ? BorderLine::MediumDashed : BorderLine::Dashed;
        case LineStyle::Dot:
            return BorderLine::Dotted;
        case LineStyle::Double:
            return BorderLine::Double;
        case LineStyle::DashDot:
            return heavy ? BorderLine::MediumDashDot : BorderLine::DashDot;
        case LineStyle::DashDotDot:
            return heavy ? BorderLine::MediumDashDotDot : BorderLine::DashDotDot;
        case LineStyle::SlantDashDot:
            return BorderLine::SlantDashDot;
    }
    return BorderLine::Thin;
}

LineStyle BorderLineStyle(BorderLine line) {
    switch (line) {
        case BorderLine::None:
            return LineStyle::None;
        case BorderLine::Dashed:
        case BorderLine::MediumDashed:
            return LineStyle::Dash;
        case BorderLine::Dotted:
            return LineStyle::Dot;
        case BorderLine::Double:
            return LineStyle::Double;
        case BorderLine::DashDot:
        case BorderLine::MediumDashDot:
            return LineStyle::DashDot;
        case BorderLine::DashDotDot:
        case BorderLine::MediumDashDotDot:
            return LineStyle::DashDotDot;
        case BorderLine::SlantDashDot:
            return LineStyle::SlantDashDot;
        // Thin, Medium, Thick and Hair differ in weight alone, so all four are continuous.
        default:
            return LineStyle::Continuous;
    }
}

BorderWeight BorderLineWeight(BorderLine line) {
    switch (line) {
        case BorderLine::Hair:
            return BorderWeight::Hairline;
        case BorderLine::Medium:
        case BorderLine::MediumDashed:
        case BorderLine::MediumDashDot:
        case BorderLine::MediumDashDotDot:
        case BorderLine::SlantDashDot:
            return BorderWeight::Medium;
        case BorderLine::Thick:
            return BorderWeight::Thick;
        default:
            return BorderWeight::Thin;
    }
}

// Must use only fields that CellStyle's equality compares, or equal styles could hash apart and be
// stored twice. Mixing is order-dependent, so the same line on another edge usually gives another
// hash.
std::size_t CellStyleHash::operator()(const CellStyle& style) const {
    std::size_t seed = qHash(style.fontName);
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(std::hash<double>()(style.fontSize));
    // Each flag has its own bit: bold with wrapped text gives 1 | 8 = 9.
    mix((style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0) |
        (style.wrapText ? 8 : 0));
    // The offsets here and below lift the negative codes to zero or more before the cast: the
    // automatic colour -1 becomes 0, and VAlign::Top becomes -4160 + 5000 = 840.
    mix(static_cast<std::size_t>(style.fontColor + 1));
    mix(static_cast<std::size_t>(static_cast<int>(style.horizontal) + 5000));
    mix(static_cast<std::size_t>(static_cast<int>(style.vertical) + 5000));
    mix(static_cast<std::size_t>(style.rotation + 180));
    for (BorderLine line : style.borders) {
        mix(static_cast<std::size_t>(line));
    }
    mix(qHash(style.numberFormat));
    return seed;
}

StyleTable::StyleTable() {
    // Takes number 0, so the table is never empty.
    intern(CellStyle());
}

void StyleTable::setDefault(const CellStyle& style) {
    // Once a second style exists the call does nothing and reports nothing.
    if (styles_.size() != 1) {
        return;
    }
    // The old default must lose its entry, or interning it later would return 0 and show the new
    // default instead. It now gets a number of its own.
    ids_.clear();
    styles_[0] = style;
    dates_[0] = IsDateFormat(style.numberFormat);
    ids_.emplace(style, 0);
}

std::uint32_t StyleTable::intern(const CellStyle& style) {
    const auto found = ids_.find(style);
    if (found != ids_.end()) {
        return found->second;
    }
    const auto id = static_cast<std::uint32_t>(styles_.size());
    // Both vectors grow together to stay aligned by number. Growth may move the styles, so a
    // reference from at() must not be kept across a call that adds one.
    styles_.push_back(style);
    dates_.push_back(IsDateFormat(style.numberFormat));
    ids_.emplace(style, id);
    return id;
}

}  // namespace sheet
