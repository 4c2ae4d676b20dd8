// Test hook: the dialog manager reads the forced look before the manifest's.
#include "testing/VisualStyles.h"

#include "dialogs/Internal.h"

namespace win32::detail {

void ForceVisualStylesForTesting(bool themed) {
    g_forcedLook = themed ? ForcedLook::Themed : ForcedLook::Classic;
}

void UseManifestVisualStylesForTesting() {
    g_forcedLook = ForcedLook::None;
}

} // namespace win32::detail
