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

}  // namespace

std::optional<double> ColumnWidthForText(const QString& text, const CellStyle& style) {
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
    const QFontMetricsF metrics(font, &device);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double pixels = 0.0;
    if (std::abs(style.rotation) == 90) {
        pixels = metrics.height() * lines.size();
    } else {
        for (const QString& line : lines) {
            pixels = std::max(pixels, metrics.horizontalAdvance(line));
        }
    }
    const double characters = (std::ceil(pixels) + kTextMargin - kColumnPadding) / kDigitPixels;
    return std::ceil(characters * 100.0) / 100.0;
}

}  // namespace sheet
