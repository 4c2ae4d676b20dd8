// Dialog templates read from memory: DLGTEMPLATEEX (dlgVer 1, signature 0xFFFF) and the classic
// DLGTEMPLATE, with every field bounds-checked against the size the caller vouches for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "windef.h"

namespace win32::detail {

// A template's "name or ordinal" field: nothing, a 16-bit ordinal, or a string.
struct NameOrOrdinal {
    bool present = false;
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring name;
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal windowClass; // ordinal 0x0080 Button, 0x0082 Static, ...
    NameOrOrdinal title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::wstring caption;
    bool hasFont = false; // DS_SETFONT
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<DialogItemTemplate> items;
};

// False when the bytes are not a whole template: a field runs past `size`, a string has no terminator
// within it, or an extended template has another version than 1.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out);

} // namespace win32::detail
