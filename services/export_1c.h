#pragma once

#include <QString>

#include "platform/jet/database.h"
#include "services/export_1c_settings.h"

// The export for the accounting system: one XML file (UTF-8) holding the approved store
// documents of each chosen kind dated within the period, with their lines (product, unit,
// quantity, price, sum), and, when chosen, each product's balance at the start of the period.
// A menu-requirement's lines are those of the expense it was written off by.
namespace services {

// "Экспорт в 1С <from>-<to>.xml" (dd.MM.yyyy), or the first " (n)" name free in `folder`.
QString ExportFileName(const QString& folder, const ExportParameters& parameters);

// Writes the file into `folder` (made when missing) under a temporary name renamed into place;
// its path, or an empty text with the reason in `error`. Database errors go to the caller.
QString WriteExportTo1C(jet::Database& database, const ExportParameters& parameters,
                        const QString& folder, QString* error);

}  // namespace services
