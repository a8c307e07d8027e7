#pragma once

#include <QString>
#include <exception>

// Messages that several schema passes show when a file cannot be brought up to date; each
// shows one message box without a title of its own.

// A failure of the file or the disk under it is told by its own sentence, which says what to do.
void ShowCreationError(const std::exception& error);
// A step of a new database's fill failed: "Произошла ошибка при создании файла базы данных.
// Ошибка: " with the failure's number and description and "."; a failure of the file or the
// disk under it by its own sentence, which says what to do, without a number.
void ShowFillFailed(const std::exception& error);
// The same for a failure the program tells in a sentence of its own, without a number.
void ShowFillFailed(const QString& sentence);
void ShowMissingTable(const QString& table);
// Each of the three below tells a failure of the file or the disk under it (full, failing, held
// by another program) as such, with what to do, instead of its own text about the file's format.
void ShowUnexpectedCheckError(const std::exception& error);
void ShowTableCreationFailed(const QString& table, const std::exception& error);
void ShowTableUpdateFailed(const QString& table, const std::exception& error);
