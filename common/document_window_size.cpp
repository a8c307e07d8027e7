/*
 * Keeps window sizes and places as comma-separated twips in the user settings and works out the
 * size a document window opens at. Pixels are converted at the caller's resolution on writing and
 * on reading, so a window keeps its physical size when the resolution changes. The functions
 * taking a mode build a key from it; sizes then go through the functions taking a key, while
 * places are parsed here on their own.
 */
#include "common/document_window_size.h"

#include <QStringList>
#include <QWidget>

#include "common/list_column_layout.h"
#include "platform/settings/settings.h"

namespace {

QString SizeKey(int mode) { return QStringLiteral("DocWindow") + QString::number(mode); }
QString PlaceKey(int mode) {
    return QStringLiteral("DocPlace") + QString::number(mode);
}

// Below this a window shows its toolbar and hardly a row of its lists: a window closed
// smaller opens this big.
constexpr int kLeastWidthTwips = 6000;
// At 96 dots per inch the two limits are 400 by 200 pixels.
constexpr int kLeastHeightTwips = 3000;

int Dpi(const QWidget* window) {
    const int dpi = window->logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

}  // namespace

std::optional<QSize> RememberedDocumentWindowSize(int mode, int dotsPerInch) {
    return RememberedWindowSize(SizeKey(mode), dotsPerInch);
}

void RememberDocumentWindowSize(int mode, const QSize& size, int dotsPerInch) {
    RememberWindowSize(SizeKey(mode), size, dotsPerInch);
}

std::optional<QSize> RememberedWindowSize(const QString& key, int dotsPerInch) {
    const QStringList parts =
        settings::ReadSettingText(settings::kUserSection, key).split(QLatin1Char(','));
    // Empty text splits into one part, so it ends here as well.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts[0].trimmed().toInt(&widthOk);
    const int height = parts[1].trimmed().toInt(&heightOk);
    // A hand-edited or damaged value is not used.
    if (!widthOk || !heightOk || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return QSize(TwipsToPixels(width, dotsPerInch), TwipsToPixels(height, dotsPerInch));
}

void RememberWindowSize(const QString& key, const QSize& size, int dotsPerInch) {
    // A size without width or height is not written, and the value stored before stays.
    if (size.isEmpty()) {
        return;
    }
    settings::WriteSetting(settings::kUserSection, key,
                           QString::number(PixelsToTwips(size.width(), dotsPerInch)) +
                               QLatin1Char(',') +
                               QString::number(PixelsToTwips(size.height(), dotsPerInch)));
}

std::optional<DocumentWindowPlace> RememberedDocumentWindowPlace(int mode, int dotsPerInch) {
    const QStringList parts =
        settings::ReadSettingText(settings::kUserSection, PlaceKey(mode)).split(QLatin1Char(','));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    bool leftOk = false;
    bool topOk = false;
    bool stateOk = false;
    const int left = parts[0].trimmed().toInt(&leftOk);
    const int top = parts[1].trimmed().toInt(&topOk);
    const int state = parts[2].trimmed().toInt(&stateOk);
    // Unlike a size, a corner may be zero or negative, as when a window was dragged partly past
    // the left or top edge.
    if (!leftOk || !topOk || !stateOk) {
        return std::nullopt;
    }
    // A state other than 2 reads as not maximised.
    return DocumentWindowPlace{
        QPoint(TwipsToPixels(left, dotsPerInch), TwipsToPixels(top, dotsPerInch)), state == 2};
}

void RememberDocumentWindowPlace(int mode, const DocumentWindowPlace& place, int dotsPerInch) {
    settings::WriteSetting(settings::kUserSection, PlaceKey(mode),
                           QString::number(PixelsToTwips(place.topLeft.x(), dotsPerInch)) +
                               QLatin1Char(',') +
                               QString::number(PixelsToTwips(place.topLeft.y(), dotsPerInch)) +
                               QLatin1Char(',') + QString::number(place.maximised ? 2 : 0));
}

QSize OpeningDocumentWindowSize(const QWidget* window, int mode, const QSize& area) {
    const int dpi = Dpi(window);
    QSize size;
    if (const std::optional<QSize> remembered = RememberedDocumentWindowSize(mode, dpi)) {
        size = *remembered;
    } else if (window->testAttribute(Qt::WA_Resized)) {
        size = window->size();
    } else {
        // An area of 1000 by 700 gives 800 by 560.
        size = area * 4 / 5;
    }
    // The limits below are applied in rising priority, so their order matters. With an area of 300
    // by 150 at 96 dots per inch, the least size of 400 by 200 is cut to 300 by 150, and a layout
    // minimum of 350 by 180 then raises it to that.
    size = size.expandedTo(
        QSize(TwipsToPixels(kLeastWidthTwips, dpi), TwipsToPixels(kLeastHeightTwips, dpi)));
    // An area with no extent would cut the window down to nothing, so it sets no limit.
    if (area.isValid() && !area.isEmpty()) {
        size = size.boundedTo(area);
    }
    QSize minimum = window->minimumSizeHint();
    if (!minimum.isValid()) {
        minimum = QSize(0, 0);
    }
    return size.expandedTo(minimum).expandedTo(window->minimumSize());
}
