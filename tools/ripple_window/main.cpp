// ripple_window: opens a top-level window of a picture's size and runs the water effect on it, hosted
// by a WaterEffectCtl that subclasses the window, until the window is closed.
//
//   ripple_window [--size WxH] [--seconds N] [picture]
//
// Without a picture it runs on a generated one of --size (default 640x480). --seconds ends the run
// after N seconds, for measurements.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestPicture.h"
#include "atl/Image.h"
#include "atl/Window.h"
#include "WaterEffectCtl.h"
#include <windows.h>

namespace {

struct Options {
    int width = 640, height = 480;
    long long seconds = 0; // 0: until closed
    const char* picture = nullptr;
};

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &opt.width, &opt.height) != 2 || opt.width <= 0 ||
                opt.height <= 0)
                return false;
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            opt.seconds = std::atoll(argv[++i]);
        } else if (argv[i][0] == '-' || opt.picture) {
            return false;
        } else {
            opt.picture = argv[i];
        }
    }
    return true;
}

std::wstring Widen(const char* s) {
    std::wstring w(std::strlen(s) + 1, L'\0');
    const std::size_t n = std::mbstowcs(w.data(), s, w.size());
    if (n == static_cast<std::size_t>(-1))
        return std::wstring(s, s + std::strlen(s)); // not in the locale's encoding: take the bytes
    w.resize(n);
    return w;
}

LRESULT CALLBACK FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: %s [--size WxH] [--seconds N] [picture]\n", argv[0]);
        return 2;
    }

    CImage image;
    if (opt.picture) {
        if (image.Load(Widen(opt.picture).c_str()) != S_OK) {
            std::fprintf(stderr, "%s: cannot load %s: %s\n", argv[0], opt.picture,
                         CImage::GetLastLoadError());
            return 1;
        }
    } else if (!MakeTestPicture(image, opt.width, opt.height)) {
        std::fprintf(stderr, "%s: cannot make a %dx%d picture\n", argv[0], opt.width, opt.height);
        return 1;
    }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"RippleWindow";
    ::RegisterClassExW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT rc{0, 0, image.GetWidth(), image.GetHeight()};
    ::AdjustWindowRectEx(&rc, style, FALSE, 0);
    CWindow frame(::CreateWindowExW(0, wc.lpszClassName, L"Ripples", style, 0, 0, rc.right - rc.left,
                                    rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr));
    if (!frame) {
        std::fprintf(stderr, "%s: cannot create the window\n", argv[0]);
        return 1;
    }
    frame.CenterWindow();
    frame.ShowWindow(SW_SHOW);

    WaterEffectCtl water;
    if (!water.SubclassWindow(frame)) {
        std::fprintf(stderr, "%s: cannot attach the effect\n", argv[0]);
        return 1;
    }
    water.StartEffect(image, CPoint(0, 0));
    image.Destroy(); // the effect has its own copy

    // The effect's timers wake the loop every 40 ms, often enough to watch the clock.
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        if (opt.seconds > 0 && ::GetTickCount() - start >= opt.seconds * 1000 && frame.IsWindow())
            frame.DestroyWindow();
    }
    return 0;
}
