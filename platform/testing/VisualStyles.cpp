// Test hook: the dialog manager reads the forced look before the manifest's.
#include "testing/VisualStyles.h"

#include "dialogs/Internal.h"

namespace win32::detail {

void SetVisualStylesForTesting(int mode) {
    g_visualStylesForced = mode;
}

} // namespace win32::detail
