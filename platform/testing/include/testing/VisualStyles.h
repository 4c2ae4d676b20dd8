// Test hook: which look the controls take, whatever the program's manifest says.
#pragma once

namespace win32::detail {

// The themed look, or the classic one, whatever the manifest says.
void ForceVisualStylesForTesting(bool themed);
// Back to what the manifest says.
void UseManifestVisualStylesForTesting();

} // namespace win32::detail
