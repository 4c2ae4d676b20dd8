// The program's embedded resource file: parsing it, finding resources and handing out their bytes.
#include "winbase.h"

#include <cstring>

#include "module/Internal.h"

// Defined by the assembly file that embeds the compiled resources (cmake/Resources.cmake). Weak, so that a
// program without resources links and simply has none.
extern "C" {
extern const unsigned char ondavel_resources_begin[] __attribute__((weak));
extern const unsigned char ondavel_resources_end[] __attribute__((weak));
}

namespace win32::detail {
namespace {

constexpr WORD kLangEnglishUS = 0x0409;
constexpr WORD kLangNeutral = 0x0000;
constexpr std::size_t kFixedHeaderTail = 16; // DataVersion, MemoryFlags, LanguageId, Version, Characteristics

std::size_t AlignUp4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// Reads a type or name field (0xFFFF + ordinal, or a zero-terminated UTF-16 string) inside [p, end).
// Returns the offset just past it, or 0 when the field runs past `end`.
std::size_t ReadId(const std::uint8_t* base, std::size_t at, std::size_t end, std::uint16_t& id,
                   bool& isString) {
    if (end - at < 2)
        return 0;
    if (ReadU16(base + at) == 0xFFFF) {
        if (end - at < 4)
            return 0;
        id = ReadU16(base + at + 2);
        isString = false;
        return at + 4;
    }
    for (std::size_t i = at; end - i >= 2; i += 2)
        if (ReadU16(base + i) == 0) {
            id = 0;
            isString = true;
            return i + 2;
        }
    return 0;
}

struct Module {
    std::vector<ResourceEntry> entries;
    Module() {
        const auto begin = reinterpret_cast<std::uintptr_t>(ondavel_resources_begin);
        const auto end = reinterpret_cast<std::uintptr_t>(ondavel_resources_end);
        if (begin && end > begin)
            ParseResourceFile(ondavel_resources_begin, end - begin, entries);
    }
};

const Module& TheModule() {
    static const Module module;
    return module;
}

bool IsOurModule(HMODULE h) {
    return h == nullptr || h == ModuleHandle();
}

const ResourceEntry* Find(WORD type, WORD name, const WORD* languages, int languageCount) {
    const auto& entries = ModuleResources();
    bool typeSeen = false, nameSeen = false;
    for (int l = 0; l < languageCount; ++l)
        for (const ResourceEntry& e : entries) {
            if (e.typeIsString || e.type != type)
                continue;
            typeSeen = true;
            if (e.nameIsString || e.name != name)
                continue;
            nameSeen = true;
            if (e.language == languages[l])
                return &e;
        }
    SetLastError(!typeSeen   ? ERROR_RESOURCE_TYPE_NOT_FOUND
                 : !nameSeen ? ERROR_RESOURCE_NAME_NOT_FOUND
                             : ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
}

HRSRC HandleOf(const ResourceEntry* e) {
    if (!e)
        return nullptr;
    const auto index = static_cast<std::uintptr_t>(e - ModuleResources().data());
    return reinterpret_cast<HRSRC>(index + 1);
}

} // namespace

bool ParseResourceFile(const std::uint8_t* data, std::size_t size, std::vector<ResourceEntry>& entries) {
    entries.clear();
    std::vector<ResourceEntry> found;
    std::size_t at = 0;
    bool first = true;
    while (at < size) {
        if (size - at < 8)
            return false;
        const std::uint32_t dataSize = ReadU32(data + at);
        const std::uint32_t headerSize = ReadU32(data + at + 4);
        if (headerSize < 8 + 4 + 4 + kFixedHeaderTail || headerSize > size - at)
            return false;
        const std::size_t headerEnd = at + headerSize;
        ResourceEntry e;
        std::size_t p = ReadId(data, at + 8, headerEnd, e.type, e.typeIsString);
        if (p)
            p = ReadId(data, p, headerEnd, e.name, e.nameIsString);
        if (!p)
            return false;
        p = AlignUp4(p);
        if (p > headerEnd || headerEnd - p < kFixedHeaderTail)
            return false;
        e.language = ReadU16(data + p + 6);
        const std::size_t dataAt = AlignUp4(headerEnd);
        if (dataAt > size || dataSize > size - dataAt)
            return false;
        e.data = data + dataAt;
        e.size = dataSize;
        if (first) {
            // The file starts with an empty resource of type 0 and name 0: that is how the format is told.
            if (dataSize != 0 || e.typeIsString || e.nameIsString || e.type != 0 || e.name != 0)
                return false;
            first = false;
        } else {
            found.push_back(e);
        }
        at = dataAt + dataSize;
        if (at < size)
            at = AlignUp4(at);
    }
    if (first)
        return false;
    entries = std::move(found);
    return true;
}

const std::vector<ResourceEntry>& ModuleResources() {
    return TheModule().entries;
}

HMODULE ModuleHandle() {
    // Any stable, non-null value will do: nothing reads through it.
    static const char anchor = 0;
    return reinterpret_cast<HMODULE>(const_cast<char*>(&anchor));
}

const ResourceEntry* EntryOf(HRSRC h) {
    const auto value = reinterpret_cast<std::uintptr_t>(h);
    const auto& entries = ModuleResources();
    if (value == 0 || value > entries.size())
        return nullptr;
    return &entries[value - 1];
}

} // namespace win32::detail

using namespace win32::detail;

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (lpModuleName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ModuleHandle();
}

HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
    if (!IsOurModule(hModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!lpType || !IS_INTRESOURCE(lpType)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!lpName || !IS_INTRESOURCE(lpName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const WORD type = LOWORD(lpType), name = LOWORD(lpName);
    // A neutral request means "the program's language", which is US English here, then neutral data.
    static const WORD preferred[] = {kLangEnglishUS, kLangNeutral};
    const ResourceEntry* e =
        wLanguage == kLangNeutral ? Find(type, name, preferred, 2) : Find(type, name, &wLanguage, 1);
    return HandleOf(e);
}

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    return FindResourceExW(hModule, lpType, lpName, kLangNeutral);
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* e = IsOurModule(hModule) ? EntryOf(hResInfo) : nullptr;
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The bytes are read-only, as a loaded resource is on Windows.
    return const_cast<std::uint8_t*>(e->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* e = IsOurModule(hModule) ? EntryOf(hResInfo) : nullptr;
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return e->size;
}
