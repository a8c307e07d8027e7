#include "platform/sheet/text_width.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cmath>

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

// The metrics of the style's font at 96 dots per inch, as the spreadsheet program lays out a
// sheet; none without a GUI application object.
std::optional<QFontMetricsF> MetricsOf(const CellStyle& style) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);  // 96 dots per inch
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QFont font(style.fontName);
    font.setPointSizeF(style.fontSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return QFontMetricsF(font, &device);
}

double WidestLine(const QFontMetricsF& metrics, const QStringList& lines) {
    double pixels = 0.0;
    for (const QString& line : lines) {
        pixels = std::max(pixels, metrics.horizontalAdvance(line));
    }
    return pixels;
}

// The pieces a line may break after: words with the spaces or hyphen that end them.
QStringList BreakPieces(const QString& paragraph) {
    QStringList pieces;
    QString piece;
    for (const QChar c : paragraph) {
        if (c != QLatin1Char(' ') && !piece.isEmpty() &&
            (piece.back() == QLatin1Char(' '))) {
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
int ParagraphLines(const QFontMetricsF& metrics, const QString& paragraph, double room) {
    int lines = 1;
    QString line;
    for (const QString& piece : BreakPieces(paragraph)) {
        const QString joined = line + piece;
        if (line.isEmpty() || metrics.horizontalAdvance(joined.trimmed()) <= room) {
            line = joined;
        } else {
            ++lines;
            line = piece;
        }
        // A word wider than the cell is broken where the cell ends.
        while (line.size() > 1 && metrics.horizontalAdvance(line.trimmed()) > room) {
            qsizetype fits = 1;
            while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= room) {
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
    const std::optional<QFontMetricsF> metrics = MetricsOf(style);
    if (!metrics) {
        return std::nullopt;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double pixels = std::abs(style.rotation) == 90 ? metrics->height() * lines.size()
                                                         : WidestLine(*metrics, lines);
    const double characters = (std::ceil(pixels) + kTextMargin - kColumnPadding) / kDigitPixels;
    return std::ceil(characters * 100.0) / 100.0;
}

double ColumnPixels(double characters) {
    if (characters < 1.0) {
        return std::round(characters * (kDigitPixels + kColumnPadding));
    }
    return std::round(characters * kDigitPixels) + kColumnPadding;
}

double TextRoom(double cellPixels) {
    return std::max(1.0, cellPixels - kTextMargin);
}

double CellPixelsFor(double textPixels) {
    return textPixels + kTextMargin;
}

std::optional<double> TextPixels(const QString& text, const CellStyle& style) {
    const std::optional<QFontMetricsF> metrics = MetricsOf(style);
    if (!metrics) {
        return std::nullopt;
    }
    return WidestLine(*metrics, text.split(QLatin1Char('\n')));
}

std::optional<double> LongestWordPixels(const QString& text, const CellStyle& style) {
    const std::optional<QFontMetricsF> metrics = MetricsOf(style);
    if (!metrics) {
        return std::nullopt;
    }
    double pixels = 0.0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        for (const QString& piece : BreakPieces(paragraph)) {
            pixels = std::max(pixels, metrics->horizontalAdvance(piece.trimmed()));
        }
    }
    return pixels;
}

std::optional<int> WrappedLineCount(const QString& text, const CellStyle& style,
                                    double cellPixels) {
    const std::optional<QFontMetricsF> metrics = MetricsOf(style);
    if (!metrics) {
        return std::nullopt;
    }
    const double room = TextRoom(cellPixels);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        lines += ParagraphLines(*metrics, paragraph, room);
    }
    return lines;
}

std::optional<double> RowHeightForLines(const CellStyle& style, int lines) {
    const std::optional<QFontMetricsF> metrics = MetricsOf(style);
    if (!metrics) {
        return std::nullopt;
    }
    const double pixels = lines * std::ceil(metrics->height()) + kRowPadding;
    return pixels * kPointsPerPixel;
}

}  // namespace sheet
