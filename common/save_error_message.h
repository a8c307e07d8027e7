#pragma once

#include <QString>

#include "platform/jet/error.h"

// The message of a save that failed. A failure of the file or the disk under it (a full disk, a
// file gone or damaged) is told by its own sentence alone, which says what the user can do;
// any other failure after the hint what to check: "Возникла ошибка при сохранении данных.
// Проверьте, изменились ли данные в " + `place` + ". Ошибка: " + its number and description.
QString SaveErrorMessage(const jet::Error& error, const QString& place);
