/*
 * Keeps the assistant window's position, size and state in the settings, along with the choice
 * whether it opens at start. Loading checks each stored value against the current client area,
 * because the main window may have been larger when the values were saved. Saving leaves the
 * stored geometry alone while the window is minimised.
 */
#include "services/assistant_placement.h"

#include <QString>
#include <cmath>
#include <optional>

#include "common/setting_number.h"
#include "platform/settings/settings.h"

namespace services {
namespace {

// Serves both as the smallest accepted width or height and as the room kept between the left or
// top edge and the far side of the client area.
constexpr double kMargin = 400;

QString Section() {
    return QString::fromLatin1(settings::kSettingsSection);
}

// The stored number, or nothing when the text is absent or not a number.
std::optional<double> StoredNumber(const char* key) {
    // A comma is accepted as the decimal sign: "12,5" reads as 12.5.
    const QString text =
        settings::ReadSettingText(Section(), QLatin1String(key)).trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void ReadPlacement(const char* key, double& target) {
    if (const std::optional<double> value = StoredNumber(key)) {
        target = *value;
    }
}

void Write(const char* key, double value) {
    // Seven significant digits are kept: 1234.5678 is stored as 1234.568.
    settings::WriteSetting(Section(), QLatin1String(key), QString::number(value, 'g', 7));
}

}  // namespace

AssistantPlacement LoadAssistantPlacement(double clientWidth, double clientHeight) {
    AssistantPlacement placement;
    if (const std::optional<double> state = StoredNumber("BrowserState")) {
        const double rounded = std::nearbyint(*state);
        // The range is checked before the conversion, as a huge double does not fit an int.
        if (rounded >= 0 && rounded <= kMaximisedState) {
            placement.state = int(rounded);
        }
    }
    // A window stored as minimised opens in state 0 instead.
    if (placement.state == kMinimisedState) {
        placement.state = 0;
    }
    ReadPlacement("BrowserLeft", placement.left);
    // With a client width of 1280, a left edge from 0 to 880 is kept and anything else becomes 0.
    // A width is kept from 400 to 1280 and otherwise becomes 880.
    if (placement.left < 0 || placement.left > clientWidth - kMargin) {
        placement.left = 0;
    }
    ReadPlacement("BrowserTop", placement.top);
    if (placement.top < 0 || placement.top > clientHeight - kMargin) {
        placement.top = 0;
    }
    ReadPlacement("BrowserWidth", placement.width);
    if (placement.width > clientWidth || placement.width < kMargin) {
        placement.width = clientWidth - kMargin;
    }
    ReadPlacement("BrowserHeight", placement.height);
    if (placement.height > clientHeight || placement.height < kMargin) {
        placement.height = clientHeight - kMargin;
    }
    return placement;
}

void SaveAssistantPlacement(const AssistantPlacement& placement) {
    if (placement.state != kMinimisedState) {
        Write("BrowserLeft", placement.left);
        Write("BrowserTop", placement.top);
        Write("BrowserWidth", placement.width);
        Write("BrowserHeight", placement.height);
    }
    settings::WriteSetting(Section(), QStringLiteral("BrowserState"),
                           QString::number(placement.state));
}

bool AssistantOpensAtStart() {
    const QString section = QString::fromLatin1(settings::kUserSection);
    QString choice = settings::ReadSettingText(section, QStringLiteral("IsOurHelp"));
    // The first call stores the default of "1", so reading the choice can also write it.
    if (choice.isEmpty()) {
        choice = QStringLiteral("1");
        settings::WriteSetting(section, QStringLiteral("IsOurHelp"), choice);
    }
    // Text that is not a number counts as 0, so the assistant stays closed.
    return SettingNumber(choice).value_or(0) == 1;
}

void SetAssistantOpensAtStart(bool opens) {
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection), QStringLiteral("IsOurHelp"),
                           opens ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace services
