#pragma once

#include <QString>
#include <exception>

// How a failure is told to the user. A failure of the file or the disk under it (a full disk, a
// file gone or damaged) is told by its own sentence alone, which says what the user can do; an
// engine's number before it would only stand in its way. Any other engine error is told by its
// number and description, anything else by its own text.
QString EngineErrorText(const std::exception& error);

// "Произошла непредвиденная ошибка: " and the failure's text; a failure of the file or the disk
// by its own sentence alone, since a full disk is nothing unexpected.
QString UnexpectedErrorMessage(const std::exception& error);
