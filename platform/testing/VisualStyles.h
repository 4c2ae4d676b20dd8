// Test hook: which look the controls take, whatever the program's manifest says.
#pragma once

namespace win32::detail {

// 1 themed, 0 classic, -1 back to what the manifest says.
void SetVisualStylesForTesting(int mode);

} // namespace win32::detail
