// Font objects, text metrics and extents, the DC's text state, MulDiv.
#include "gdi/Internal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <memory>
#include <string>

#include "backend/Fonts.h"
#include "HandleTable.h"

namespace win32::detail {
namespace {

// What a font handle stands for: the request as the caller gave it, and the face found for it
// once, at creation. Both are kept because GetTextMetricsW takes sizes from the face but weight,
// style flags and character set from `lf`.
struct Font {
    LOGFONTW lf{};
    // Not owned: removing a Font drops the pointer and leaves the face to the backend.
    backend::FontFace* face = nullptr;
    bool stock = false;
};

struct FontTable {
    HandleTable<Font> fonts{kHandleFont};
    // The two stock handles stay null until StockFont is first asked for them.
    HFONT systemFont = nullptr;
    HFONT guiFont = nullptr;
};

FontTable& Fonts() {
    static FontTable* table = new FontTable; // handles may be used during static teardown
    return *table;
}

Font* FindFont(HGDIOBJ h) {
    return Fonts().fonts.Find(HandleValue(h));
}

// Compares whole names without regard to case. The loop stops at the shorter name's end, so both
// must end there: "Tahoma Bold" against "Tahoma" stops at the space and gives false.
bool SameName(const WCHAR* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != static_cast<wint_t>(std::tolower(*b)))
            return false;
    return *a == 0 && *b == 0;
}

// The dialog font is Tahoma, as on Wine, where a Tahoma-compatible face is installed; it and the other
// Windows UI typefaces otherwise stand for the system's default sans.
std::string FamilyFor(const WCHAR* face) {
    for (const char* alias : {"MS Shell Dlg", "MS Shell Dlg 2", "Tahoma"})
        if (SameName(face, alias))
            return "Tahoma,sans-serif";
    for (const char* alias : {"", "MS Sans Serif", "System", "Segoe UI"})
        if (SameName(face, alias))
            return "sans-serif";
    // Any other name goes to the backend as asked for, with one '?' for each unit outside ASCII,
    // since the family is a narrow string.
    std::string family;
    for (; *face; ++face)
        family += *face < 0x80 ? static_cast<char>(*face) : '?';
    return family;
}

backend::FontFace* ResolveFace(const LOGFONTW& lf) {
    WCHAR name[LF_FACESIZE + 1]{};
    std::copy_n(lf.lfFaceName, LF_FACESIZE, name); // a face name that fills the array has no terminator
    backend::FontRequest request;
    request.family = FamilyFor(name);
    if (lf.lfHeight == 0) {
        request.pixelHeight = 12;
    } else if (lf.lfHeight < 0) {
        // -lfHeight is the character height; guard the one value whose negation overflows.
        request.pixelHeight =
            lf.lfHeight == std::numeric_limits<LONG>::min() ? std::numeric_limits<int>::max() : -lf.lfHeight;
    } else {
        // A positive height measures the whole character cell, a negative one the characters
        // alone, so the backend must be told which it gets. The stock fonts use both: 16 is a cell
        // height, -11 a character height of 11.
        request.pixelHeight = lf.lfHeight;
        request.cellHeight = true;
    }
    request.pixelHeight = std::min(request.pixelHeight, 1000); // beyond this the rasteriser gives up anyway
    // Weight comes down to two choices: 500 still gives the regular face, 600 and above the bold
    // one.
    request.bold = lf.lfWeight >= FW_SEMIBOLD;
    request.italic = lf.lfItalic != 0;
    request.underline = lf.lfUnderline != 0;
    request.strikeOut = lf.lfStrikeOut != 0;
    return backend::OpenFont(request);
}

// The one place where fonts enter the table. It gives up before adding anything when no face
// opens, so a live Font has a face and callers need not test for it again.
HFONT AddFont(const LOGFONTW& lf, bool stock) {
    backend::FontFace* face = ResolveFace(lf);
    if (!face)
        return nullptr;
    auto font = std::make_unique<Font>();
    font->lf = lf;
    font->face = face;
    font->stock = stock;
    return MakeHandle<HFONT>(Fonts().fonts.Add(std::move(font)));
}

LOGFONTW MakeLogFont(LONG height, LONG weight, const WCHAR* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // At most LF_FACESIZE - 1 characters are copied into a zeroed array, so a longer name is cut
    // and still ends in a null.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The font a DC draws with: its selected one, or the system font when it has none (or a deleted one).
// Null for a handle that is not a DC.
const Font* FontOfDC(HDC hdc) {
    DCTextState* state = TextStateOf(hdc);
    if (!state)
        return nullptr;
    if (const Font* f = FindFont(state->font))
        return f;
    // This may create the system font on first use, so even a measuring call can add an entry to
    // the font table.
    return FindFont(static_cast<HFONT>(StockFont(SYSTEM_FONT)));
}

} // namespace

// Each stock font is made on first request and its handle reused. The stock flag makes DeleteFont
// leave it in place, so the cached handle does not go stale. If creation fails the handle stays
// null and the next call tries again.
HGDIOBJ StockFont(int index) {
    FontTable& t = Fonts();
    if (index == SYSTEM_FONT) {
        if (!t.systemFont)
            t.systemFont = AddFont(MakeLogFont(16, FW_BOLD, L"System"), true);
        return t.systemFont;
    }
    if (index == DEFAULT_GUI_FONT) {
        if (!t.guiFont)
            t.guiFont = AddFont(MakeLogFont(-11, FW_NORMAL, L"MS Shell Dlg"), true);
        return t.guiFont;
    }
    return nullptr;
}

// DCs that still have the font selected are not visited; their stale handle is noticed in
// FontOfDC, which then falls back to the system font.
bool DeleteFont(HGDIOBJ object) {
    Font* font = FindFont(object);
    if (!font)
        return false;
    if (!font->stock) // deleting a stock object is allowed and does nothing
        Fonts().fonts.Remove(HandleValue(object));
    return true;
}

backend::FontFace* FaceOfFont(HFONT font) {
    Font* f = FindFont(font);
    return f ? f->face : nullptr;
}

backend::FontFace* FaceOfDC(HDC hdc) {
    const Font* f = FontOfDC(hdc);
    return f ? f->face : nullptr;
}

// Stock fonts live in the same table as the caller's own.
void CountFontHandles(LiveHandles& counts) {
    counts.fonts = Fonts().fonts.LiveCount();
}

} // namespace win32::detail

using namespace win32::detail;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddFont(*lplf, false);
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                         LPCWSTR pszFaceName) {
    LOGFONTW lf = MakeLogFont(cHeight, cWeight, pszFaceName ? pszFaceName : L"");
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    // Compared with zero before narrowing: a flag of 0x100 cast straight to BYTE would become 0
    // and lose the style.
    lf.lfItalic = static_cast<BYTE>(bItalic != 0);
    lf.lfUnderline = static_cast<BYTE>(bUnderline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    return AddFont(lf, false);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, TEXTMETRICW* lptm) {
    const Font* font = FontOfDC(hdc);
    if (!font || !lptm)
        return FALSE;
    const LOGFONTW& lf = font->lf;
    const backend::FontMetrics& m = backend::MetricsOf(font->face);
    *lptm = TEXTMETRICW{};
    lptm->tmHeight = m.height;
    lptm->tmAscent = m.ascent;
    lptm->tmDescent = m.descent;
    // The part of the cell above the em height: a cell of 16 with an em of 13 gives 3. Both
    // leadings stop at 0 for faces whose em or cell is the larger.
    lptm->tmInternalLeading = std::max(0, m.height - m.emHeight);
    lptm->tmExternalLeading = std::max(0, m.lineSkip - m.height);
    lptm->tmAveCharWidth = m.averageWidth;
    lptm->tmMaxCharWidth = m.maxWidth;
    // A font created without a weight reports the normal one, not 0.
    lptm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFFFC;
    lptm->tmDefaultChar = 0x1F;
    lptm->tmBreakChar = 0x20;
    lptm->tmItalic = lf.lfItalic;
    lptm->tmUnderlined = lf.lfUnderline;
    lptm->tmStruckOut = lf.lfStrikeOut;
    // The lowest bit, TMPF_FIXED_PITCH, means the reverse of its name: set, it marks variable
    // pitch.
    lptm->tmPitchAndFamily = FF_SWISS | 0x07; // variable pitch, vector, TrueType
    lptm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    backend::FontFace* face = FaceOfDC(hdc);
    // A null string is accepted when the count is 0; the height is then still that of a full line.
    // A negative count must be refused here, as the cast below would turn it into a huge length.
    if (!face || !psizl || c < 0 || (c > 0 && !lpString))
        return FALSE;
    psizl->cx = backend::TextWidth(face, lpString, static_cast<std::size_t>(c));
    psizl->cy = backend::MetricsOf(face).height;
    return TRUE;
}

// Works on magnitudes and puts the sign back at the end. MulDiv(-7, 1, 2) takes p = 7 and d = 2,
// so q = (7 + 1) / 2 = 4 and the result is -4. The product of two ints always fits in 64 bits.
// Failure gives -1, which is also a possible true result.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{nNumber} * nNumerator;
    const bool negative = (product < 0) != (nDenominator < 0);
    const std::uint64_t p = product < 0 ? 0 - static_cast<std::uint64_t>(product) : product;
    // Widened before negation, so that INT_MIN becomes 2147483648 and does not overflow.
    const std::uint64_t d = nDenominator < 0 ? 0 - static_cast<std::uint64_t>(std::int64_t{nDenominator})
                                             : static_cast<std::uint64_t>(nDenominator);
    const std::uint64_t q = (p + d / 2) / d; // rounded half away from zero
    // The negative side reaches one further: a magnitude of 2147483648 is returned as INT_MIN when
    // negative, but is an overflow when positive.
    if (q > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int>(0 - static_cast<std::int64_t>(q)) : static_cast<int>(q);
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DCTextState* state = TextStateOf(hdc);
    if (!state)
        return CLR_INVALID;
    const COLORREF previous = state->textColor;
    // With the top byte cleared, a colour stored here cannot be mistaken for CLR_INVALID when a
    // later call returns it as the previous one.
    state->textColor = color & 0xFFFFFF;
    return previous;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    DCTextState* state = TextStateOf(hdc);
    // An unknown mode leaves the state as it was. The 0 returned is neither TRANSPARENT (1) nor
    // OPAQUE (2), so it cannot pass for a previous mode.
    if (!state || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = state->bkMode;
    state->bkMode = mode;
    return previous;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DCTextState* state = TextStateOf(hdc);
    if (!state)
        return CLR_INVALID;
    const COLORREF previous = state->bkColor;
    // Stored whatever the background mode is; DrawLine paints it behind the text only while the
    // mode is OPAQUE.
    state->bkColor = color & 0xFFFFFF;
    return previous;
}
