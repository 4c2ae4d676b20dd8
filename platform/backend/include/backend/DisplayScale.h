// The scale at which screen windows are shown. The program declares no DPI awareness, so it is shown as
// Windows shows such a program: it keeps its own pixels and sees the screen divided by the scale, and
// each of its windows is drawn to the screen enlarged.
// Offers: choosing the scale from the desktop's settings and our own override (pure, so tests can give
// the settings), reading those settings once video has started, the scale in force, and the mapping of
// coordinates between the program's pixels and the screen's.
// Leaves out: a scale per monitor, following a change of the desktop's scale while running, and scales
// below 100 % (Windows never shrinks such a program).
#pragma once

#include <optional>
#include <string>

namespace backend {

// The step of Windows' list (100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450, 500 %) nearest to
// `percent`; a tie goes to the smaller step.
int RoundToScaleStep(double percent);

// ONDAVEL_SCALE's text: a whole percentage ("150" or "150%") of at least 1, or nothing.
std::optional<int> ParseScaleOverride(const char* text);

// The Xft.dpi resource in the text of the root window's RESOURCE_MANAGER, when it is a positive number.
std::optional<double> XftDpiOf(const char* resources);

// What the scale is chosen from; a null pointer is a setting that is absent.
struct ScaleSettings {
    const char* override = nullptr;  // ONDAVEL_SCALE
    const char* resources = nullptr; // RESOURCE_MANAGER's text (X11 only)
    const char* gdkScale = nullptr;  // GDK_SCALE (X11 only): a factor, 2 for 200 %
};
// A scale step in percent: the override when it parses, else Xft.dpi against 96, else GDK_SCALE, else 100.
int ChooseScale(const ScaleSettings& settings);

// Decides the scale for this run, once video has started on `driver`: on X11 from the desktop's settings,
// on Wayland and elsewhere 100 % (a Wayland compositor scales its clients itself); the override applies
// on every driver. An override that does not parse is reported on stderr and ignored.
void DecideDisplayScale(const std::string& driver);
int DisplayScale(); // percent; 100 until decided

// Mapping at `percent`. Positions and sizes go to the screen rounded to the nearest pixel and come back
// the same way, so a value survives the round trip; a pointer position comes back as the program's pixel
// that is drawn under it.
int ScaleToScreen(int value, int percent);
int ScaleToProgram(int value, int percent);
int PixelUnder(int screenPixel, int percent);

} // namespace backend
