#pragma once

#include "common/message_box.h"

// What an editor holding unsaved changes asks before it closes: Yes saves, No drops the
// changes, Cancel keeps the editor open.
inline ui::Answer AskToSaveChanges() {
    return ui::MsgBox(QStringLiteral("Сохранить изменения?"), ui::Icon::Warning,
                      ui::Buttons::YesNoCancel);
}
