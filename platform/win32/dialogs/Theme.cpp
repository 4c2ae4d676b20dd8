// The themed-look decision, read once from the program's manifest.
#include "dialogs/Internal.h"

#include <string>

#include "winbase.h"
#include "winresrc.h"

namespace win32::detail {

ForcedLook g_forcedLook = ForcedLook::None;

namespace {

// The value of attribute `name` in the element text `element`, or empty.
std::string_view Attribute(std::string_view element, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = element.find(name, pos)) != std::string_view::npos) {
        const bool startsWord = pos > 0 && (element[pos - 1] == ' ' || element[pos - 1] == '\t' ||
                                            element[pos - 1] == '\n' || element[pos - 1] == '\r');
        std::size_t at = pos + name.size();
        while (at < element.size() && element[at] == ' ')
            ++at;
        if (startsWord && at < element.size() && element[at] == '=') {
            ++at;
            while (at < element.size() && element[at] == ' ')
                ++at;
            if (at < element.size() && (element[at] == '"' || element[at] == '\'')) {
                const std::size_t end = element.find(element[at], at + 1);
                if (end != std::string_view::npos)
                    return element.substr(at + 1, end - at - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

bool ManifestAsksForThemes() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(CREATEPROCESS_MANIFEST_RESOURCE_ID), RT_MANIFEST);
    if (!found)
        return false;
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return text && DeclaresCommonControls6(std::string_view(text, SizeofResource(module, found)));
}

} // namespace

bool DeclaresCommonControls6(std::string_view manifest) {
    std::size_t pos = manifest.find("dependentAssembly");
    while (pos != std::string_view::npos) {
        const std::size_t identity = manifest.find("assemblyIdentity", pos);
        if (identity == std::string_view::npos)
            return false;
        const std::size_t end = manifest.find('>', identity);
        const std::string_view element =
            manifest.substr(identity, end == std::string_view::npos ? end : end - identity);
        if (Attribute(element, "name") == "Microsoft.Windows.Common-Controls" &&
            Attribute(element, "version").substr(0, 2) == "6.")
            return true;
        pos = manifest.find("dependentAssembly", identity);
    }
    return false;
}

bool VisualStylesEnabled() {
    static const bool fromManifest = ManifestAsksForThemes();
    return g_forcedLook == ForcedLook::None ? fromManifest : g_forcedLook == ForcedLook::Themed;
}

} // namespace win32::detail
