#pragma once

#include <QByteArray>
#include <QString>

namespace net {

// The text in KOI8-R, the Russian mail charset. Characters it lacks are written as their usual
// stand-ins: "№" as "N", typographic quotes as '"', dashes as "-", anything else as "?".
QByteArray ToKoi8r(const QString& text);

}  // namespace net
