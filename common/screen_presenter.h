#pragma once

#include "common/message_box.h"

namespace ui {

// Questions and messages as message boxes on the screen, captioned with the application
// title, over the active window. The program's windows put it in force for the whole run
// (ScopedPresenter in main).
MessagePresenter& ScreenPresenter();

}  // namespace ui
