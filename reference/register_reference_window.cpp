#include "reference/register_reference_window.h"

#include "common/shared_state.h"
#include "common/window_opener.h"
#include "reference/frm_sprav.h"
#include "reference/reference_modes.h"

void RegisterReferenceWindow() {
    RegisterDefaultWindowClass([]() -> QWidget* {
        return IsReferenceMode(RefKind) ? new frmSprav : nullptr;
    });
}
