// Modal dialogs: the owner is disabled for the run, the thread's one queue is pumped through
// IsDialogMessageW (so every window's timers keep firing), and EndDialog ends the loop.
#include <cstdint>

#include "dialogs/Internal.h"
#include "winbase.h"

namespace win32::detail {

INT_PTR RunModalDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC proc,
                       LPARAM param) {
    if (owner && !IsWindow(owner)) { // documented to fail with 0 rather than -1
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr)
        owner = root; // a child cannot own a top-level window: its top-level window does
    // The owner is disabled before the dialog exists, so that nothing the dialog does while it
    // initialises (a message box, say) lets the owner take input again.
    const bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);

    HWND hDlg = CreateDialogFromTemplate(instance, data, size, owner, proc, param);
    if (!hDlg) {
        if (disabledOwner)
            EnableWindow(owner, TRUE);
        return -1;
    }
    DialogState* state = DialogStateOf(hDlg);
    if (state && !state->ended)
        ShowDialog(hDlg);

    bool quit = false;
    WPARAM quitCode = 0;
    while ((state = DialogStateOf(hDlg)) && !state->ended) {
        MSG msg{};
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got < 0)
            break;
        if (!IsDialogMessageW(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Waiting for a message runs handlers (of the input it takes in) that may have destroyed the dialog.
    state = DialogStateOf(hDlg);
    const INT_PTR result = state ? state->result : 0;

    // The owner comes back before the dialog goes, so activation returns to it rather than elsewhere.
    if (disabledOwner)
        EnableWindow(owner, TRUE);
    if (owner && IsWindowVisible(owner))
        SetActiveWindow(owner);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode)); // the loop that owns WM_QUIT must see it too
    return result;
}

} // namespace win32::detail

using namespace win32::detail;

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HRSRC found = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    if (!found)
        return -1;
    const void* data = LockResource(LoadResource(hInstance, found));
    if (!data)
        return -1;
    return RunModalDialog(hInstance, data, SizeofResource(hInstance, found), hWndParent, lpDialogFunc,
                          dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    // A template given by address is trusted to be whole, as Windows trusts it; templates from the
    // resources are bounded by their resource size (DialogBoxParamW).
    return RunModalDialog(hInstance, hDialogTemplate, SIZE_MAX, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    DialogState* state = DialogStateOf(hDlg);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = nResult;
    ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}
