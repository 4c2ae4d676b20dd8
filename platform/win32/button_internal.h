// The "Button" control: its class, its painting, and the hover tracking the dialog loop feeds.
#pragma once

#include "win32/dialog.h"

namespace win32::detail {

void RegisterButtonClass();

// Called for every mouse move the dialog loop sees: the button that shows the hover look loses it
// when the mouse is over another window.
void TrackButtonHover(HWND under);

struct ButtonLook {
    bool pushed = false;
    bool focused = false;
    bool hot = false; // the mouse is over it
    bool isDefault = false;
    bool enabled = true;
    bool themed = false;
};
void PaintButton(HDC hdc, const RECT& rc, const ButtonLook& look, HFONT font, const WCHAR* text);

} // namespace win32::detail
