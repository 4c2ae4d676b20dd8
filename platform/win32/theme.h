// Whether controls take the themed look: the program's manifest (RT_MANIFEST 1) declares a dependency
// on Microsoft.Windows.Common-Controls version 6, as Windows requires for visual styles.
#pragma once

#include <string_view>

namespace win32::detail {

bool VisualStylesEnabled();
// True when the manifest text has a dependentAssembly on common controls 6.x.
bool DeclaresCommonControls6(std::string_view manifest);
// Tests choose a look: 1 themed, 0 classic, -1 back to what the manifest says.
void SetVisualStylesForTesting(int mode);

} // namespace win32::detail
