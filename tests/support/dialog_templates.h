// Helpers for the dialog, button, message-box and text tests: in-memory dialog templates (and the canvas).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/canvas.h"

namespace testing_support {

struct ItemLayout {
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
    WORD classOrdinal; // 0x0080 Button, 0x0082 Static; 0 means `className`
    std::wstring title;
    std::wstring className = L"";
};

struct DialogLayout {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    short x = 0, y = 0, cx = 200, cy = 100;
    std::wstring caption = L"Test";
    WORD pointSize = 8;
    std::wstring typeface = L"MS Shell Dlg";
    std::vector<ItemLayout> items;
};

class Bytes {
public:
    void Word(WORD w) { Put(&w, 2); }
    void DWord(DWORD d) { Put(&d, 4); }
    void Short(short s) { Put(&s, 2); }
    void Byte(BYTE b) { Put(&b, 1); }
    void String(const std::wstring& s) { // UTF-16, as the resource compiler writes it
        for (wchar_t c : s) {
            // Where wchar_t is UTF-32, characters past U+FFFF become surrogate pairs.
            const std::uint32_t code = static_cast<std::uint32_t>(c);
            if (code > 0xFFFF) {
                const std::uint32_t v = code - 0x10000;
                Word(static_cast<WORD>(0xD800 + (v >> 10)));
                Word(static_cast<WORD>(0xDC00 + (v & 0x3FF)));
            } else {
                Word(static_cast<WORD>(c));
            }
        }
        Word(0);
    }
    void Align4() {
        while (m_data.size() % 4)
            m_data.push_back(0);
    }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    void Put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    std::vector<std::uint8_t> m_data;
};

// The tail both layouts give a control: its class (ordinal or name), its title, no creation data.
inline void ClassTitleAndNoData(Bytes& b, const ItemLayout& item) {
    if (item.classOrdinal) {
        b.Word(0xFFFF);
        b.Word(item.classOrdinal);
    } else {
        b.String(item.className);
    }
    b.String(item.title);
    b.Word(0);
}

// An extended template (DLGTEMPLATEEX) as the resource compiler lays it out.
inline std::vector<std::uint8_t> BuildTemplateEx(const DialogLayout& layout) {
    Bytes b;
    b.Word(1);
    b.Word(0xFFFF);
    b.DWord(0); // help id
    b.DWord(0); // extended style
    b.DWord(layout.style);
    b.Word(static_cast<WORD>(layout.items.size()));
    b.Short(layout.x);
    b.Short(layout.y);
    b.Short(layout.cx);
    b.Short(layout.cy);
    b.Word(0); // no menu
    b.Word(0); // the dialog class
    b.String(layout.caption);
    if (layout.style & DS_SETFONT) {
        b.Word(layout.pointSize);
        b.Word(400);
        b.Byte(0);
        b.Byte(1);
        b.String(layout.typeface);
    }
    for (const ItemLayout& item : layout.items) {
        b.Align4();
        b.DWord(0); // help id
        b.DWord(0); // extended style
        b.DWord(item.style);
        b.Short(item.x);
        b.Short(item.y);
        b.Short(item.cx);
        b.Short(item.cy);
        b.DWord(item.id);
        ClassTitleAndNoData(b, item);
    }
    return b.data();
}

// The classic layout (DLGTEMPLATE), which message boxes and older scripts use.
inline std::vector<std::uint8_t> BuildClassicTemplate(const DialogLayout& layout) {
    Bytes b;
    b.DWord(layout.style);
    b.DWord(0);
    b.Word(static_cast<WORD>(layout.items.size()));
    b.Short(layout.x);
    b.Short(layout.y);
    b.Short(layout.cx);
    b.Short(layout.cy);
    b.Word(0);
    b.Word(0);
    b.String(layout.caption);
    if (layout.style & DS_SETFONT) {
        b.Word(layout.pointSize);
        b.String(layout.typeface);
    }
    for (const ItemLayout& item : layout.items) {
        b.Align4();
        b.DWord(item.style);
        b.DWord(0);
        b.Short(item.x);
        b.Short(item.y);
        b.Short(item.cx);
        b.Short(item.cy);
        b.Word(static_cast<WORD>(item.id));
        ClassTitleAndNoData(b, item);
    }
    return b.data();
}

// The three-button dialog the tests drive: OK (default), Cancel, and a third button with id 100.
inline DialogLayout ThreeButtons() {
    DialogLayout layout;
    layout.cx = 317;
    layout.cy = 95;
    layout.caption = L"Three";
    layout.items = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 74, 50, 14, IDOK, 0x0080, L"OK"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 260, 74, 50, 14, IDCANCEL, 0x0080, L"Cancel"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 117, 74, 74, 14, 100, 0x0080, L"Another"},
    };
    return layout;
}

} // namespace testing_support
