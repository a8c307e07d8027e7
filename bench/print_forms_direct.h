#pragma once

// The menu-requirement printouts written by hand: the data read with plain SQLite statements
// and the saved file's cells, captions, merges, looks, borders, formulas (with their values),
// page set-up and page breaks written with the xlsx writer. The template descriptions in
// `formsFolder` are read on the first call only.

#include <sqlite3.h>

#include <QString>

#include "hand_request.h"

bool WriteNewTemplateByHand(sqlite3* handle, const QString& formsFolder, const QString& path,
                            const HandFormRequest& request = {});
bool WriteOfficialFormByHand(sqlite3* handle, const QString& formsFolder, const QString& path,
                             const HandFormRequest& request = {});
