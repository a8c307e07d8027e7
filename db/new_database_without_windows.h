#pragma once

#include <QString>
#include <QTextStream>

#include "db/new_database.h"

// Makes a new database at `path` without any window, for scripts: the questionnaire is
// answered as it opens (its first edition, week and stay, the meal pair ЗАВТРАК/ОБЕД), every
// message is printed to `out` instead of shown (questions are answered "OK"/"Yes"), and the
// file is then opened once more to store the program's version. Returns the exit status: 0 when
// the database is ready, 1 otherwise.
int RunNewDatabaseWithoutWindows(const QString& path, QTextStream& out,
                                 const NewDatabaseFill& fill);
