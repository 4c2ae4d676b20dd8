// What the text drawing code and the controls need of font objects beyond the public calls.
#pragma once

#include "win32/gdi_text.h"

namespace backend {
struct FontFace;
}

namespace win32::detail {

// The face behind a font handle; null for a stale or foreign handle.
backend::FontFace* FaceOfFont(HFONT font);
// The face a DC draws with: its selected font, or the system font when it has none (or a deleted one).
backend::FontFace* FaceOfDC(HDC hdc);

} // namespace win32::detail
