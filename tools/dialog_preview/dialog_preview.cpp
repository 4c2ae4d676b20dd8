// A dialog to look at: three push buttons and a line of text, themed by its manifest.
//   dialog_preview [--classic | --themed] [--message]
// --classic and --themed choose the look regardless of the manifest; --message opens a message box
// at once. Prints which button ended the dialog ("result 1" for OK) and exits with that id.
#include <cstdio>
#include <cwchar>

#include <windows.h>
#include "testing/VisualStyles.h"

namespace {

const int kPreviewDialog = 100;
const int kMessageButton = 101;
bool g_messageAtStart = false;

void ShowMessage(HWND owner) {
    const int answer = MessageBoxW(owner,
                                   L"The text of a message box, wrapped to its width when it is long enough "
                                   L"to need more than one line.",
                                   L"Preview", MB_OKCANCEL);
    std::printf("message box %d\n", answer);
    std::fflush(stdout);
}

INT_PTR CALLBACK PreviewProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        if (g_messageAtStart)
            PostMessageW(hDlg, WM_COMMAND, kMessageButton, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(hDlg, LOWORD(wParam));
        else if (LOWORD(wParam) == kMessageButton)
            ShowMessage(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
    if (std::wcsstr(lpCmdLine, L"--classic"))
        win32::detail::ForceVisualStylesForTesting(false);
    else if (std::wcsstr(lpCmdLine, L"--themed"))
        win32::detail::ForceVisualStylesForTesting(true);
    g_messageAtStart = std::wcsstr(lpCmdLine, L"--message") != nullptr;
    const INT_PTR result =
        DialogBoxParamW(hInstance, MAKEINTRESOURCEW(kPreviewDialog), nullptr, PreviewProc, 0);
    std::printf("result %d\n", static_cast<int>(result));
    return static_cast<int>(result);
}
