#pragma once

#include "common/message_box.h"

namespace cards {

// What a card holding unsaved changes asks before it closes: Yes saves and closes, No closes
// without saving, Cancel keeps the card open.
ui::Answer AskSaveBeforeClosing();

}  // namespace cards
