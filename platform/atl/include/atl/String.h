// CString: a wide string with ATL's interface, over std::wstring.
// Offers: construction from a wide C string (null gives the empty string), concatenation (+, +=) with
// CString and wide C strings, and the implicit conversion to LPCWSTR that Windows calls take.
// Leaves out: narrow strings and conversions, characters, comparisons, length and indexing, Format,
// searching, resource strings, buffer access.
#pragma once

#include <string>

#include <windows.h>

class CString {
public:
    CString(LPCWSTR psz) : m_str(psz ? psz : L"") {}

    operator LPCWSTR() const noexcept { return m_str.c_str(); }

    CString& operator+=(const CString& str) {
        m_str += str.m_str;
        return *this;
    }
    CString& operator+=(LPCWSTR psz) {
        if (psz)
            m_str += psz;
        return *this;
    }
    friend CString operator+(CString lhs, const CString& rhs) { return lhs += rhs; }
    friend CString operator+(CString lhs, LPCWSTR rhs) { return lhs += rhs; }

private:
    std::wstring m_str;
};
