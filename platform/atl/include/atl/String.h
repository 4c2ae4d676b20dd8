// CString: a wide string with ATL's interface, over std::wstring.
// Offers: construction from a wide C string (null gives the empty string) or a character count,
// concatenation (+, +=) with CString, wide C strings and characters, the implicit conversion to LPCWSTR
// that Windows calls take, GetLength, IsEmpty, Empty, GetString, indexing, ordering and equality.
// Leaves out: narrow strings and conversions, Format, searching, resource strings, buffer access.
#pragma once

#include <compare>
#include <string>

#include <windows.h>

class CString {
public:
    CString() = default;
    CString(LPCWSTR psz) : m_str(psz ? psz : L"") {}
    CString(LPCWSTR pch, int nLength) : m_str(pch ? std::wstring(pch, nLength > 0 ? nLength : 0) : L"") {}
    explicit CString(WCHAR ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}

    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }
    LPCWSTR GetString() const noexcept { return m_str.c_str(); }
    operator LPCWSTR() const noexcept { return m_str.c_str(); }
    WCHAR GetAt(int iChar) const { return m_str.at(static_cast<std::size_t>(iChar)); }
    WCHAR operator[](int iChar) const { return GetAt(iChar); }

    CString& operator=(LPCWSTR psz) {
        m_str = psz ? psz : L"";
        return *this;
    }
    CString& operator+=(const CString& str) {
        m_str += str.m_str;
        return *this;
    }
    CString& operator+=(LPCWSTR psz) {
        if (psz)
            m_str += psz;
        return *this;
    }
    CString& operator+=(WCHAR ch) {
        m_str += ch;
        return *this;
    }

    friend CString operator+(CString lhs, const CString& rhs) { return lhs += rhs; }
    friend CString operator+(CString lhs, LPCWSTR rhs) { return lhs += rhs; }
    friend CString operator+(LPCWSTR lhs, const CString& rhs) { return CString(lhs) += rhs; }
    friend CString operator+(CString lhs, WCHAR rhs) { return lhs += rhs; }

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCWSTR b) noexcept { return a.m_str == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept {
        return a.m_str <=> b.m_str;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCWSTR b) noexcept {
        return a.m_str <=> std::wstring_view(b ? b : L"");
    }

private:
    std::wstring m_str;
};
