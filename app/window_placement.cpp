#include "app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

#include "platform/settings/settings.h"

namespace {

constexpr long kMargin = 120;

QScreen* ScreenNearest(const QRect& pixels) {
    QScreen* nearest = QGuiApplication::primaryScreen();
    long best = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(pixels);
        const long area = shared.isEmpty() ? 0 : long(shared.width()) * shared.height();
        if (area > best) {
            best = area;
            nearest = screen;
        }
    }
    if (best <= 0) {
        // Off every screen: the one whose centre is closest.
        long closest = -1;
        for (QScreen* screen : QGuiApplication::screens()) {
            const QPoint d = screen->geometry().center() - pixels.center();
            const long distance = long(d.x()) * d.x() + long(d.y()) * d.y();
            if (closest < 0 || distance < closest) {
                closest = distance;
                nearest = screen;
            }
        }
    }
    return nearest;
}

EdgeRect FromQRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

double TwipsPerPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? 1440.0 / screen->logicalDotsPerInchX() : 15.0;
}

double TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? 1440.0 / screen->logicalDotsPerInchY() : 15.0;
}

// A stored single-precision number; nullopt when missing, an exception when not a number.
struct NotANumber {};
std::optional<double> StoredNumber(const char* key) {
    const QString text = settings::ReadSettingText(settings::kSettingsSection, QLatin1String(key));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const float value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    if (!ok) {
        throw NotANumber{};
    }
    return value;
}

MainPlacement DefaultPlacement(const EdgeRect& area) {
    return {area.left + 0.1 * double(area.right - area.left),
            area.top + 0.1 * double(area.bottom - area.top),
            std::abs(double(area.right - area.left)) * 0.8,
            std::abs(double(area.bottom - area.top)) * 0.8, 0};
}

}  // namespace

bool RectInsideWorkArea(const EdgeRect& w, const EdgeRect& a) {
    const auto across = [&](long x) { return a.left - kMargin <= x && x <= a.right + kMargin; };
    const auto down = [&](long y) { return a.top - kMargin <= y && y <= a.bottom + kMargin; };
    return across(w.left) && down(w.top) && across(w.right) && down(w.bottom);
}

EdgeRect GetWorkAreaRect(bool primary, const QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!primary && window != nullptr && QGuiApplication::screens().size() > 1) {
        screen = ScreenNearest(window->frameGeometry());
    }
    return screen ? FromQRect(screen->availableGeometry()) : EdgeRect{};
}

EdgeRect RectPixelsToTwips(const EdgeRect& p) {
    const double x = TwipsPerPixelX();
    const double y = TwipsPerPixelY();
    return {std::lround(p.left * x), std::lround(p.top * y), std::lround(p.right * x),
            std::lround(p.bottom * y)};
}

MainPlacement PlacementFromSettings(const EdgeRect& primaryArea,
                                    const std::function<EdgeRect(const QRect&)>& nearestArea) {
    try {
        const MainPlacement fallback = DefaultPlacement(primaryArea);
        MainPlacement placement;
        placement.left = StoredNumber("MainLeft").value_or(fallback.left);
        placement.top = StoredNumber("MainTop").value_or(fallback.top);
        placement.width = StoredNumber("MainWidth").value_or(fallback.width);
        placement.height = StoredNumber("MainHeight").value_or(fallback.height);
        // A first start opens maximised: the document windows get the whole screen.
        const std::optional<double> state = StoredNumber("MainState");
        placement.state = state ? int(*state) : 2;
        if (placement.state == 1) {
            placement.state = 0;
        }
        const QRect twips(int(std::lround(placement.left)), int(std::lround(placement.top)),
                          int(std::lround(placement.width)), int(std::lround(placement.height)));
        const EdgeRect area = nearestArea(twips);
        const EdgeRect window{twips.left(), twips.top(), twips.left() + twips.width(),
                              twips.top() + twips.height()};
        if (!RectInsideWorkArea(window, area)) {
            placement = DefaultPlacement(area);
        }
        return placement;
    } catch (const NotANumber&) {
        return {1000, 1000, 10000, 7000, 0};
    }
}

void RestoreMainWindowPlacement(QWidget* window) {
    const double x = TwipsPerPixelX();
    const double y = TwipsPerPixelY();
    const MainPlacement placement = PlacementFromSettings(
        RectPixelsToTwips(GetWorkAreaRect(true, window)), [&](const QRect& twips) {
            if (QGuiApplication::screens().size() <= 1) {
                return RectPixelsToTwips(GetWorkAreaRect(true, window));
            }
            const QRect pixels(int(twips.left() / x), int(twips.top() / y), int(twips.width() / x),
                               int(twips.height() / y));
            QScreen* screen = ScreenNearest(pixels);
            return RectPixelsToTwips(FromQRect(screen->availableGeometry()));
        });
    window->setGeometry(int(std::lround(placement.left / x)), int(std::lround(placement.top / y)),
                        int(std::lround(placement.width / x)),
                        int(std::lround(placement.height / y)));
    window->setWindowState(placement.state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void SaveMainWindowPlacement(const QWidget* window) {
    const int state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    if (state != 1) {
        const double x = TwipsPerPixelX();
        const double y = TwipsPerPixelY();
        const QRect rect = window->geometry();
        const auto write = [](const char* key, double twips) {
            settings::WriteSetting(settings::kSettingsSection, QLatin1String(key),
                                   QString::number(float(twips)));
        };
        write("MainLeft", rect.left() * x);
        write("MainTop", rect.top() * y);
        write("MainWidth", rect.width() * x);
        write("MainHeight", rect.height() * y);
    }
    settings::WriteSetting(settings::kSettingsSection, QStringLiteral("MainState"),
                           QString::number(state));
}
