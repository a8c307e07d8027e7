/*
 * Saves a finished workbook and reports the outcome in a message and in the status line; the
 * workbook is shown only after a successful save.
 */
#include "refprint/print_save.h"

#include <QFileInfo>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "common/sheet_helpers.h"
#include "platform/sheet/workbook.h"

bool SavePrintout(sheet::Workbook& book, QString baseName, const QString& kindWord) {
    // The name is cleaned before the path is built, so the folder part does not go through the
    // cleaning.
    const QString path = FreeDocumentPath(CleanFileName(baseName));
    const QString form = QStringLiteral("Печатная форма ") + kindWord;
    if (!book.SaveAs(path)) {
        ui::MsgBox(form + QStringLiteral("выполнена, но не сохранена в файле."),
                   ui::Icon::Information);
        CurrentMainWindowPort().SetStatusText(form + QStringLiteral("выполнена, но не сохранена."));
        return false;
    }
    ui::MsgBox(form + QStringLiteral("выполнена и сохранена в файле \"") +
                   QFileInfo(path).fileName() + QStringLiteral("\"."),
               ui::Icon::Information);
    CurrentMainWindowPort().SetStatusText(form + QStringLiteral("выполнена."));
    // Called before Show, so it runs before the workbook opens.
    TellCutCells(book);
    book.Show();
    return true;
}
