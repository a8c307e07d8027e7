#pragma once

#include <QString>
#include <functional>

namespace sheet {
class Workbook;
}

// The frame every printed form runs in: its template, the refusal of an empty form and the
// save step of the reference printouts.

inline const QString kNoDataToPrint = QStringLiteral("Нет данных для печати.");

// What filling a form leaves for the frame: the base name of the file to save, or the message
// that says why nothing is printed.
struct FormFill {
    QString baseName;
    QString refusal;

    static FormFill Saved(const QString& baseName) { return {baseName, QString()}; }
    static FormFill Refused(const QString& message) { return {QString(), message}; }
};

// "<name> (шаблон)": the template of a form named `name`, without folder and extension.
QString FormTemplateName(const QString& name);

// Opens the template of the form `name` into `book`. False when it is missing or cannot be
// read, with the message that says so (the template's file, and on a new line the reason).
bool OpenFormTemplate(sheet::Workbook& book, const QString& name, QString* message);

// Prints a form: opens the template of `name`, fills it by `fill` and saves the workbook under
// the base name the fill gives (told and opened by the save step). A missing template or a
// refused fill is told and makes nothing. True when a file was saved.
bool PrintForm(const QString& name, const std::function<FormFill(sheet::Workbook&)>& fill);
