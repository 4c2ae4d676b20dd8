// What the effect-host tests share: windows whose own procedure records what reaches it, a
// picture made in memory, a reference height field to compare the hosts' fields with, and a
// bounded message pump.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "atl/Image.h"
#include "support/pond.h"
#include "Renderer.h"
#include "WaterEffect.h"

namespace hosttest {

struct Message {
    UINT msg;
    WPARAM wParam;
    bool operator==(const Message&) const = default;
};

// A top-level (or owned, or child) window whose class procedure logs every message after creation
// and answers it with `answer` when that is set and returns true, else with DefWindowProcW.
class RecordingWindow {
public:
    using Answer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    RecordingWindow(DWORD style, RECT rect, HWND parentOrOwner = nullptr);
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    operator HWND() const { return hwnd; }
    std::vector<UINT> Messages() const;
    bool Saw(UINT msg) const;

    HWND hwnd = nullptr;
    std::vector<Message> log;
    Answer answer;

    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

// A 32-bpp picture whose pixels all differ from their neighbours: (x, y) from the top row has red
// 3x + 7, green 5y + 11, blue 0x5A, all mod 256.
void MakePicture(CImage& image, int width, int height);
COLORREF PictureColor(int x, int y);

// The same surface and field as a host builds from MakePicture, to replay what the host should do.
struct ReferenceField : Pond {
    ReferenceField(int width, int height) : Pond(width, height, MakePicture) {}
};

// Both height maps equal.
::testing::AssertionResult SameField(const CWaterEffect& actual, const CWaterEffect& expected);

// Dispatches this thread's messages until `done` holds or `timeoutMs` has passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

} // namespace hosttest
