/*
 * Checks for a print template before the work starts and opens it afterwards; the two steps are
 * separate so that the user can still decline before a workbook exists.
 */
#include "refprint/print_templates.h"

#include <QFileInfo>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "platform/sheet/workbook.h"
#include "refprint/print_modes.h"

bool ConfirmPrintTemplate(int mode, const QString& templateName, bool* missing) {
    *missing = !QFileInfo(TemplatePath(templateName)).isFile();
    // The flag is already set here, so the caller can read it whichever way the function returns.
    if (!*missing) {
        return true;
    }
    return ui::MsgBox(QStringLiteral("Шаблон ") + PrintKindWord(mode) +
                          QStringLiteral("не найден! Он должен находиться в файле \"") +
                          templateName +
                          QStringLiteral(".xltx\" в папке \"Шаблоны\". Выполнить печать без "
                                         "шаблона?"),
                      ui::Icon::Warning, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

void OpenPrintTemplate(sheet::Workbook& book, const QString& templateName) {
    // A failed opening does not stop the printout: the caller gets no result and goes on with the
    // workbook.
    if (!book.open(TemplatePath(templateName))) {
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Создаем рабочий лист"));
    }
}
