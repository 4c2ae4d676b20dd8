// The themed look is chosen by the program's manifest.
#include <gtest/gtest.h>

#include "dialogs/Internal.h"
#include "testing/VisualStyles.h"

namespace {

TEST(DialogTheme, ManifestDependencyOnCommonControls6) {
    struct Case {
        const char* manifest;
        bool themed;
    };
    const Case cases[] = {
        {R"(<assembly><dependency><dependentAssembly><assemblyIdentity type="win32"
             name="Microsoft.Windows.Common-Controls" version="6.0.0.0" language="*"/></dependentAssembly>
             </dependency></assembly>)",
         true},
        {"<dependentAssembly><assemblyIdentity version='6.0.0.0' name = "
         "'Microsoft.Windows.Common-Controls'/>",
         true},
        {"<dependentAssembly><assemblyIdentity name='Microsoft.Windows.Common-Controls' version='5.82.0.0'/>",
         false},
        {"<dependentAssembly><assemblyIdentity name='Microsoft.Windows.GdiPlus' version='6.0.0.0'/>", false},
        {"<assemblyIdentity name='Microsoft.Windows.Common-Controls' version='6.0.0.0'/>",
         false}, // own identity
        {"<dependentAssembly><assemblyIdentity myname='Microsoft.Windows.Common-Controls' version='6.0'",
         false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::detail::DeclaresCommonControls6(c.manifest), c.themed) << c.manifest;
}

TEST(DialogTheme, TheTestProgramsManifestAsksForThemes) {
    EXPECT_TRUE(win32::detail::VisualStylesEnabled());
    win32::detail::ForceVisualStylesForTesting(false);
    EXPECT_FALSE(win32::detail::VisualStylesEnabled());
    win32::detail::UseManifestVisualStylesForTesting();
    EXPECT_TRUE(win32::detail::VisualStylesEnabled());
}

} // namespace
