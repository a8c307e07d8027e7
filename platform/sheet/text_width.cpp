#include "platform/sheet/text_width.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <cmath>
#include <map>
#include <tuple>

namespace sheet {
namespace {

// The standard font's digit is 7 pixels wide; a column of w characters is w * 7 + 5 pixels,
// and a cell keeps a few pixels clear on each side of its text.
constexpr double kDigitPixels = 7.0;
constexpr double kColumnPadding = 5.0;
constexpr double kTextMargin = 7.0;
// A row keeps a pixel below its last line; a point is 4/3 pixels at 96 dots per inch.
constexpr double kRowPadding = 1.0;
constexpr double kPointsPerPixel = 0.75;

// What a font has measured: the widths of its texts and its line height.
struct FontWidths {
    QHash<QString, double> widths;
    std::optional<double> height;
};

// A font at 96 dots per inch, as the spreadsheet program lays out a sheet, with what it has
// measured before: shaping a text costs far more than looking it up, and a workbook measures
// the same numbers and headings in many cells and on every sheet. The font itself is only
// looked for when something is measured anew.
class FontMeasure {
public:
    FontMeasure(const CellStyle& style, FontWidths& known) : style_(style), known_(known) {}

    double advance(const QString& text) {
        const auto known = known_.widths.constFind(text);
        if (known != known_.widths.constEnd()) {
            return known.value();
        }
        // The texts of a few workbooks are kept; a long run of them starts again.
        if (known_.widths.size() >= kKeptWidths) {
            known_.widths.clear();
        }
        const double pixels = metrics().horizontalAdvance(text);
        known_.widths.insert(text, pixels);
        return pixels;
    }
    double height() {
        if (!known_.height) {
            known_.height = metrics().height();
        }
        return *known_.height;
    }

private:
    static constexpr qsizetype kKeptWidths = 100000;

    const QFontMetricsF& metrics() {
        if (!metrics_) {
            static QImage device = [] {
                QImage image(1, 1, QImage::Format_ARGB32);
                image.setDotsPerMeterX(3780);  // 96 dots per inch
                image.setDotsPerMeterY(3780);
                return image;
            }();
            QFont font(style_.fontName);
            font.setPointSizeF(style_.fontSize);
            font.setBold(style_.bold);
            font.setItalic(style_.italic);
            metrics_.emplace(font, &device);
        }
        return *metrics_;
    }

    const CellStyle& style_;
    FontWidths& known_;
    std::optional<QFontMetricsF> metrics_;
};

// The measure of the style's font; none without a GUI application object. Only what it
// measured outlives the call: the font's metrics belong to the application.
std::optional<FontMeasure> MeasureOf(const CellStyle& style) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    thread_local std::map<std::tuple<QString, double, bool, bool>, FontWidths> fonts;
    return std::optional<FontMeasure>(
        std::in_place, style, fonts[{style.fontName, style.fontSize, style.bold, style.italic}]);
}

double WidestLine(FontMeasure& measure, const QStringList& lines) {
    double pixels = 0.0;
    for (const QString& line : lines) {
        pixels = std::max(pixels, measure.advance(line));
    }
    return pixels;
}

// The pieces a line may break after: words with the spaces or hyphen that end them.
QStringList BreakPieces(const QString& paragraph) {
    QStringList pieces;
    QString piece;
    for (const QChar c : paragraph) {
        if (c != QLatin1Char(' ') && !piece.isEmpty() && (piece.back() == QLatin1Char(' '))) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
        if (c == QLatin1Char('-') && piece.size() > 1) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) {
        pieces << piece;
    }
    return pieces;
}

// The lines one paragraph takes `room` pixels wide.
int ParagraphLines(FontMeasure& measure, const QString& paragraph, double room) {
    int lines = 1;
    QString line;
    for (const QString& piece : BreakPieces(paragraph)) {
        const QString joined = line + piece;
        if (line.isEmpty() || measure.advance(joined.trimmed()) <= room) {
            line = joined;
        } else {
            ++lines;
            line = piece;
        }
        // A word wider than the cell is broken where the cell ends.
        while (line.size() > 1 && measure.advance(line.trimmed()) > room) {
            qsizetype fits = 1;
            while (fits < line.size() && measure.advance(line.left(fits + 1)) <= room) {
                ++fits;
            }
            line = line.mid(fits);
            ++lines;
        }
    }
    return lines;
}

}  // namespace

std::optional<double> ColumnWidthForText(const QString& text, const CellStyle& style) {
    std::optional<FontMeasure> measure = MeasureOf(style);
    if (!measure) {
        return std::nullopt;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double pixels = std::abs(style.rotation) == 90 ? measure->height() * lines.size()
                                                         : WidestLine(*measure, lines);
    const double characters = (std::ceil(pixels) + kTextMargin - kColumnPadding) / kDigitPixels;
    return std::ceil(characters * 100.0) / 100.0;
}

double ColumnPixels(double characters) {
    if (characters < 1.0) {
        return std::round(characters * (kDigitPixels + kColumnPadding));
    }
    return std::round(characters * kDigitPixels) + kColumnPadding;
}

double StoredColumnWidth(double characters) {
    constexpr double kStoredFraction = 256.0;
    return std::floor(ColumnPixels(characters) / kDigitPixels * kStoredFraction) / kStoredFraction;
}

double ColumnCharactersOfStored(double stored) {
    const double pixels = std::round(stored * kDigitPixels);
    // A column narrower than one character has no padding of its own.
    const double narrowest = kDigitPixels + kColumnPadding;
    const double characters =
        pixels > narrowest ? (pixels - kColumnPadding) / kDigitPixels : pixels / narrowest;
    return std::round(characters * 100.0) / 100.0;
}

std::optional<int> DigitTwips(const CellStyle& style) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    // Measured at 1440 dots per inch, a pixel a twip: the font's own advances, unhinted.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(56693);
        image.setDotsPerMeterY(56693);
        return image;
    }();
    thread_local std::map<std::tuple<QString, double, bool, bool>, int> known;
    const auto key = std::tuple{style.fontName, style.fontSize, style.bold, style.italic};
    const auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    QFont font(style.fontName);
    font.setPointSizeF(style.fontSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    const QFontMetricsF metrics(font, &device);
    double widest = 0.0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    }
    const int twips = static_cast<int>(std::lround(widest));
    known.emplace(key, twips);
    return twips;
}

double TextRoom(double cellPixels) {
    return std::max(1.0, cellPixels - kTextMargin);
}

double CellPixelsFor(double textPixels) {
    return textPixels + kTextMargin;
}

std::optional<double> TextPixels(const QString& text, const CellStyle& style) {
    std::optional<FontMeasure> measure = MeasureOf(style);
    if (!measure) {
        return std::nullopt;
    }
    return WidestLine(*measure, text.split(QLatin1Char('\n')));
}

std::optional<double> LongestWordPixels(const QString& text, const CellStyle& style) {
    std::optional<FontMeasure> measure = MeasureOf(style);
    if (!measure) {
        return std::nullopt;
    }
    double pixels = 0.0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        for (const QString& piece : BreakPieces(paragraph)) {
            pixels = std::max(pixels, measure->advance(piece.trimmed()));
        }
    }
    return pixels;
}

std::optional<int> WrappedLineCount(const QString& text, const CellStyle& style,
                                    double cellPixels) {
    std::optional<FontMeasure> measure = MeasureOf(style);
    if (!measure) {
        return std::nullopt;
    }
    const double room = TextRoom(cellPixels);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        lines += ParagraphLines(*measure, paragraph, room);
    }
    return lines;
}

std::optional<double> RowHeightForLines(const CellStyle& style, int lines) {
    std::optional<FontMeasure> measure = MeasureOf(style);
    if (!measure) {
        return std::nullopt;
    }
    const double pixels = lines * std::ceil(measure->height()) + kRowPadding;
    return pixels * kPointsPerPixel;
}

std::optional<double> UprightLinesPixels(const CellStyle& style, int lines) {
    const std::optional<double> points = RowHeightForLines(style, lines);
    return points ? std::optional<double>(*points / kPointsPerPixel) : std::nullopt;
}

}  // namespace sheet
