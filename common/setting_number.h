#pragma once

#include <QString>
#include <optional>

// The number a setting's text begins with, as Val reads it. A hand-edited value past the range
// of a double gives nothing, and the action log names the value passed over, so that a damaged
// settings file never ends the program; the caller takes its default.
std::optional<double> SettingNumber(const QString& text);
