#pragma once

#include <QString>
#include <exception>

// Messages that several schema passes show when a file cannot be brought up to date; each
// shows one message box without a title of its own.

// "<number> <description>" of a failure, as the messages append it.
QString ErrorNumberAndDescription(const std::exception& error);

void ShowCreationError(const std::exception& error);
void ShowMissingTable(const QString& table);
// Each of the three below tells a failure of the file or the disk under it (full, failing, held
// by another program) as such, with what to do, instead of its own text about the file's format.
void ShowUnexpectedCheckError(const std::exception& error);
void ShowTableCreationFailed(const QString& table, const std::exception& error);
void ShowTableUpdateFailed(const QString& table, const std::exception& error);
