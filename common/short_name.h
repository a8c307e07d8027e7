#pragma once

#include <QString>

#include "platform/jet/value.h"

// A signatory's short name "Фамилия И. О.": the surname as stored, a blank, the given name's
// initial and "." and, only after it, `betweenInitials` (a blank unless a form says otherwise)
// and the patronymic's initial and ".". Only Null counts as missing: a Null surname gives an
// empty name, a Null given name leaves the initials out, an empty text still writes its ".".
QString SignatoryShortName(const jet::Value& surname, const jet::Value& givenName,
                           const jet::Value& patronymic,
                           const QString& betweenInitials = QStringLiteral(" "));
