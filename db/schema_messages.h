#pragma once

#include <QString>
#include <exception>

// Messages that several schema passes show when a file cannot be brought up to date; each
// shows one message box without a title of its own.

// "<number> <description>" of a failure, as the messages append it.
QString ErrorNumberAndDescription(const std::exception& error);

void ShowUnexpectedCheckError();
void ShowCreationError(const std::exception& error);
void ShowMissingTable(const QString& table);
void ShowTableCreationFailed(const QString& table);
void ShowTableUpdateFailed(const QString& table);
