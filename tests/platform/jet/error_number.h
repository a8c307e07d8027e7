#pragma once

#include "platform/jet/error.h"

// The number of the database error `action` throws, 0 when it throws none.
template <typename Action>
int ErrorNumberOf(Action&& action) {
    try {
        action();
    } catch (const jet::Error& error) {
        return error.number();
    }
    return 0;
}
