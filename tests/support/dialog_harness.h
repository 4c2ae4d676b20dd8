// Running modal dialogs in tests: a dialog procedure that plays a script of steps inside the dialog's
// own loop, one step per posted message, so that what a step posts is handled before the next step.
#pragma once

#include <functional>
#include <vector>

#include "support/window_class.h"
#include <windows.h>

namespace testing_support {

const UINT kStepMessage = WM_APP + 1;
const UINT_PTR kWatchdogTimer = 0x7E57;
const INT_PTR kWatchdogResult = -2; // the dialog did not end by itself

struct Script {
    std::function<void(HWND)> onInit;    // runs inside WM_INITDIALOG
    std::function<void(HWND)> onDestroy; // runs inside WM_DESTROY
    std::vector<std::function<void(HWND)>> steps;
    BOOL initResult = TRUE;
    std::vector<int> commands; // WM_COMMAND ids, in order
    std::vector<HWND> senders; // and the control each came from
    bool endOnCommand = true;  // EndDialog(id) for every command
    std::size_t next = 0;
};

inline INT_PTR CALLBACK ScriptProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    auto* script = reinterpret_cast<Script*>(GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!script)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        SetTimer(hDlg, kWatchdogTimer, 5000, nullptr);
        if (script->onInit)
            script->onInit(hDlg);
        PostMessageW(hDlg, kStepMessage, 0, 0);
        return script->initResult;
    case kStepMessage:
        if (script->next < script->steps.size()) {
            script->steps[script->next++](hDlg);
            PostMessageW(hDlg, kStepMessage, 0, 0);
        }
        return TRUE;
    case WM_COMMAND:
        script->commands.push_back(LOWORD(wParam));
        script->senders.push_back(reinterpret_cast<HWND>(lParam));
        if (script->endOnCommand)
            EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        if (script->onDestroy)
            script->onDestroy(hDlg);
        return FALSE;
    case WM_TIMER:
        if (wParam != kWatchdogTimer)
            return FALSE;
        EndDialog(hDlg, kWatchdogResult);
        return TRUE;
    default:
        return FALSE;
    }
}

// A plain top-level window for owners and bystanders: counts its timer messages and hands posted
// WM_APP messages to a callback.
struct PlainWindow {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PlainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_TIMER) {
            ++self->timers;
            if (self->onTimer)
                self->onTimer(self->timers);
            return 0;
        }
        if (self && msg == WM_COMMAND) {
            self->commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            return 0;
        }
        if (self && msg == WM_APP && self->onApp) {
            self->onApp();
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    PlainWindow(int x = 100, int y = 100, int width = 400, int height = 300) {
        [[maybe_unused]] static const bool registered = RegisterTestClass(L"DialogTestPlain", Proc);
        hwnd = CreateWindowExW(0, L"DialogTestPlain", L"Plain", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, x, y,
                               width, height, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~PlainWindow() { DestroyWindow(hwnd); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND hwnd;
    int timers = 0;
    struct Command {
        int id, code;
        HWND from;
    };
    std::vector<Command> commands;
    std::function<void(int)> onTimer;
    std::function<void()> onApp;
};

// A key press and release as the keyboard gives them, to the window with the focus.
inline void PressKey(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

} // namespace testing_support
