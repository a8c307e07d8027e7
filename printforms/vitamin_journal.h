#pragma once

#include <QDate>
#include <QString>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kVitaminJournal = QStringLiteral("Журнал витаминизации");

// The journal of vitaminised third and sweet dishes from `start` to `end`, both days in, by
// date, time of adding and row. Refused when the period holds no row.
FormFill FillVitaminJournal(jet::Database& database, sheet::Workbook& book, const QDate& start,
                            const QDate& end);
