// GDI text: logical fonts, text metrics, measuring and drawing text on 32-bpp targets.
// Offers: LOGFONTW, TEXTMETRICW, CreateFontIndirectW, CreateFontW, GetTextMetricsW, GetTextExtentPoint32W,
// DrawTextW (left and top by default; DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_SINGLELINE,
// DT_WORDBREAK, DT_CALCRECT, DT_NOPREFIX, DT_NOCLIP), MulDiv, SetTextColor, SetBkMode,
// SetBkColor, and the stock fonts SYSTEM_FONT and DEFAULT_GUI_FONT through
// GetStockObject; fonts are deleted with DeleteObject. Glyphs are anti-aliased and blended onto the target.
// Leaves out: lfWidth, escapement and orientation, text alignment modes (text is placed by its top-left
// corner), GetObjectW of fonts, character sets (a font covers what its file covers), TextOutW, ExtTextOutW.
// tmAveCharWidth is the advance of 'x' (the OS/2 table is not read).
#pragma once

#include "wingdi.h"

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700

#define DEFAULT_CHARSET 1

#define FF_SWISS 0x20

// Stock fonts (GetStockObject)
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// DrawTextW formats
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf);
HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                         LPCWSTR pszFaceName);
BOOL WINAPI GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm);
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
int WINAPI SetBkMode(HDC hdc, int mode);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);
