// Wide text (UTF-32 in wchar_t here) to UTF-8, for the libraries the backend passes text to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

// Whether c is a character: neither a surrogate nor past U+10FFFF.
inline bool IsCharacter(std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Appends c as UTF-8; a value that is no character is appended as U+FFFD and the result is false.
inline bool AppendUtf8(std::string& out, std::uint32_t c) {
    const bool valid = IsCharacter(c);
    if (!valid)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return valid;
}

inline std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

} // namespace backend
