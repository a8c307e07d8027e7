/*
 * Runs one printed form from template to saved file. `PrintForm` opens the template, hands the
 * workbook to the caller's `fill` and passes the result to `SavePrintout`; a failed opening or a
 * refusal stops it earlier with a message box and a status text.
 */
#include "printforms/form_frame.h"

#include <QFileInfo>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "platform/sheet/workbook.h"
#include "refprint/print_save.h"

QString FormTemplateName(const QString& name) {
    return name + QStringLiteral(" (шаблон)");
}

bool OpenFormTemplate(sheet::Workbook& book, const QString& name, QString* message) {
    const QString templateName = FormTemplateName(name);
    const QString path = TemplatePath(templateName);
    QString reason;
    // An absent file gets a reason of its own, because `open` is not called for it and `lastError`
    // would have nothing to tell.
    if (!QFileInfo(path).isFile()) {
        reason = QStringLiteral("Файл отсутствует.");
    } else if (!book.open(path)) {
        reason = book.lastError();
    } else {
        return true;
    }
    *message = QStringLiteral("Шаблон \"") + templateName +
               QStringLiteral(".xltx\" не найден в папке \"Шаблоны\". Печать невозможна.\n") +
               reason;
    return false;
}

bool PrintForm(const QString& name, const std::function<FormFill(sheet::Workbook&)>& fill) {
    sheet::Workbook book;
    QString message;
    if (!OpenFormTemplate(book, name, &message)) {
        ui::MsgBox(message, ui::Icon::Warning);
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Печатная форма не создана."));
        return false;
    }
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет создание печатной формы."));
    const FormFill filled = fill(book);
    // A non-empty `refusal` is the sole sign of refusal, so `FormFill::Refused` with an empty text
    // would go on to the save.
    if (!filled.refusal.isEmpty()) {
        ui::MsgBox(filled.refusal, ui::Icon::Information);
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Печатная форма не создана."));
        return false;
    }
    return SavePrintout(book, filled.baseName, QString());
}
