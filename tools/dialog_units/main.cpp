// dialog_units: prints the base units the dialog manager gives "MS Shell Dlg" 8 pt, the program's dialog
// font, as "BASE-X BASE-Y" (pixels per 4 horizontal and 8 vertical dialog units). Built for either
// Windows API, so that scripts/side_by_side.sh can state both builds' figures in dialog units.
#include <windows.h>

#include <cstdio>

namespace {

// An empty dialog in that font, in 16-bit words as a resource compiler writes it: DLGTEMPLATE (style,
// extended style, no items, position, size), then no menu, the default class, no title, the point size
// and the typeface.
struct alignas(4) FontTemplate {
    WORD header[13];
    WORD typeface[13];
};

FontTemplate MakeTemplate() {
    const DWORD style = DS_SETFONT | WS_POPUP;
    FontTemplate t{{LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 10, 10, 0, 0, 0, 8}, {}};
    const char face[] = "MS Shell Dlg";
    for (int i = 0; face[i]; ++i)
        t.typeface[i] = static_cast<WORD>(face[i]);
    return t;
}

INT_PTR CALLBACK MeasureProc(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG)
        return FALSE;
    RECT units{0, 0, 4, 8};
    MapDialogRect(hDlg, &units);
    std::printf("%ld %ld\n", static_cast<long>(units.right), static_cast<long>(units.bottom));
    std::fflush(stdout);
    EndDialog(hDlg, IDOK); // ended before it is shown
    return TRUE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    const FontTemplate t = MakeTemplate();
    return DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(&t), nullptr, MeasureProc,
                                   0) == IDOK
               ? 0
               : 1;
}
