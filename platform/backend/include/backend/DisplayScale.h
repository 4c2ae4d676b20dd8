// The scale at which screen windows are shown. The program declares no DPI awareness, so it is shown as
// Windows shows such a program: it keeps its own pixels and sees the screen divided by the scale, and
// each of its windows is drawn to the screen enlarged.
// Offers: choosing the scale from the desktop's settings and our own override (pure, so tests can give
// the settings), reading those settings once video has started, the scale in force, and the mapping of
// coordinates between the program's pixels and the screen's.
// Leaves out: a scale per monitor, following a change of the desktop's scale while running, and scales
// below 100 % (Windows never shrinks such a program).
#pragma once

#include <string>

namespace backend {

// What the scale is chosen from; a null pointer is a setting that is absent.
struct ScaleSettings {
    const char* override = nullptr;  // ONDAVEL_SCALE
    const char* resources = nullptr; // RESOURCE_MANAGER's text (X11 only)
    const char* gdkScale = nullptr;  // GDK_SCALE (X11 only): a factor, 2 for 200 %
};
// A step of Windows' list (100, 125, 150, ... 500 %), the one nearest to: the override when it parses (a
// whole percentage, "150" or "150%"), else Xft.dpi against 96, else GDK_SCALE, else 100; a tie goes to
// the smaller step.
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
