/*
 * Shows a failed write as a warning box, passing the shared message builder the noun for what was
 * being saved.
 */
#include "store/save_error.h"

#include "common/message_box.h"
#include "common/save_error_message.h"

void ShowDocumentSaveError(const jet::Error& error, bool norm) {
    ui::MsgBox(
        SaveErrorMessage(error, norm ? QStringLiteral("норме") : QStringLiteral("документе")),
        ui::Icon::Warning);
}
