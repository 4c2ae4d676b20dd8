// Until the resource loader provides icons: no icon has pixels. Weak, so the real one replaces it.
#include "win32/icon_internal.h"

namespace win32::detail {
__attribute__((weak)) bool GetIconImage(HICON, IconImage&) {
    return false;
}
} // namespace win32::detail
