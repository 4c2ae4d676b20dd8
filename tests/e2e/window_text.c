/* Prints a top-level dialog of another process as the system sees it: its window and client rectangles
 * on the screen, then each child control's class, text and rectangle in client coordinates.
 * Usage (Windows build, under wine): window_text.exe TITLE    (the exact title; "" for none)
 * Exit status 1 when no visible dialog has that title. */
#include <windows.h>
#include <stdio.h>

static void PrintUtf8(const wchar_t* text) {
    char utf8[1024];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
        utf8[0] = 0;
    fputs(utf8, stdout);
}

static BOOL CALLBACK PrintChild(HWND child, LPARAM dialog) {
    wchar_t cls[64], text[512];
    RECT rc;
    GetClassNameW(child, cls, 64);
    GetWindowTextW(child, text, 512);
    GetWindowRect(child, &rc);
    MapWindowPoints(NULL, (HWND)dialog, (POINT*)&rc, 2);
    PrintUtf8(cls);
    fputs(" \"", stdout);
    PrintUtf8(text);
    printf("\" %ld %ld %ld %ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fputs("usage: window_text TITLE\n", stderr);
        return 2;
    }
    HWND dialog = FindWindowW(L"#32770", argv[1]);
    if (!dialog || !IsWindowVisible(dialog))
        return 1;
    RECT window, client;
    POINT origin = {0, 0};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    ClientToScreen(dialog, &origin);
    printf("Window %ld %ld %ld %ld\n", window.left, window.top, window.right - window.left,
           window.bottom - window.top);
    printf("Client %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    EnumChildWindows(dialog, PrintChild, (LPARAM)dialog);
    return 0;
}
