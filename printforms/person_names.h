#pragma once

#include <QString>
#include <QStringList>

#include "platform/jet/recordset.h"

// "Фамилия И. О." of the person whose parts the INF row keeps as fam<suffix>, Im<suffix>,
// Otch<suffix> (suffix "Dir", "B", "K", "P", "MS", "Mat"); a part without a value is left out.
QString PersonShortName(const jet::Recordset& inf, const QString& suffix);
