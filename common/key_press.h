#pragma once

#include <Qt>

class QKeyEvent;

// Enter is either key that gives it: the main one (Return) or the keypad's.
bool IsEnterKey(const QKeyEvent* event);

// The modifiers the program's key commands tell apart: Shift, Ctrl and Alt. The keypad's mark
// is not one of them, so the keypad's Enter acts as the main one.
Qt::KeyboardModifiers CommandModifiers(const QKeyEvent* event);
