#pragma once

#include "platform/jet/error.h"

// The message of a store document (or a norm, `norm` true) whose write failed: what to check,
// then the error's number and description (common/save_error_message.h).
void ShowDocumentSaveError(const jet::Error& error, bool norm = false);
