// The display scale: which step the desktop's settings and the override give, the mapping of
// coordinates, and the enlarged drawing of framebuffer rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/DisplayScale.h"
#include "backend/Stretch.h"

namespace {

using backend::ChooseScale;
using backend::ScaleSettings;

TEST(DisplayScale, XftDpiRoundsToWindowsScaleSteps) {
    struct Case {
        const char* dpi;
        int percent;
    };
    const Case cases[] = {
        {"96", 100},  {"120", 125},   {"144", 150},   {"168", 175},  {"192", 200}, {"240", 250},
        {"288", 300}, {"384", 400},   {"72", 100},    {"100", 100},  {"108", 100}, // 112.5 %: a tie goes down
        {"109", 125}, {"192.0", 200}, {"130.5", 125}, {"2000", 500},
    };
    for (const Case& c : cases) {
        const std::string resources =
            std::string("Xcursor.size:\t48\nXft.dpi:\t") + c.dpi + "\nXft.hinting:\t1\n";
        ScaleSettings settings;
        settings.resources = resources.c_str();
        EXPECT_EQ(ChooseScale(settings), c.percent) << "Xft.dpi " << c.dpi;
    }
}

TEST(DisplayScale, GdkScaleIsTheFallbackAndTheOverrideWins) {
    struct Case {
        const char* override;
        const char* resources;
        const char* gdkScale;
        int percent;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 100},
        {nullptr, "", "2", 200},
        {nullptr, "Xcursor.size: 48\n", "2", 200}, // no Xft.dpi among the resources
        {nullptr, "Xft.dpi: 96\n", "2", 100},      // the desktop's Xft.dpi comes first
        {nullptr, "Xft.dpi: none\n", "2", 200},    // not a number: as if absent
        {nullptr, "Xft.dpi: -192\n", "3", 300},
        {nullptr, "*dpi: 192\n", nullptr, 200}, // resources match as Xlib matches them
        {nullptr, nullptr, "1.5", 150},
        {nullptr, nullptr, "0", 100},
        {nullptr, nullptr, "two", 100},
        {"200", "Xft.dpi: 96\n", "1", 200},
        {"150%", nullptr, nullptr, 150},
        {"130", "Xft.dpi: 192\n", nullptr, 125}, // rounded to a step as well
        {"100", "Xft.dpi: 192\n", "2", 100},
        {"abc", "Xft.dpi: 192\n", nullptr, 200}, // an override that does not parse is ignored
        {"0", nullptr, "2", 200},
        {"-150", nullptr, nullptr, 100},
        {"", nullptr, "2", 200},
    };
    for (const Case& c : cases) {
        const ScaleSettings settings{c.override, c.resources, c.gdkScale};
        EXPECT_EQ(ChooseScale(settings), c.percent)
            << "override " << (c.override ? c.override : "-") << ", resources "
            << (c.resources ? c.resources : "-") << ", GDK_SCALE " << (c.gdkScale ? c.gdkScale : "-");
    }
}

TEST(DisplayScale, CoordinatesMapToTheScreenAndBack) {
    struct Case {
        int percent, program, screen;
    };
    const Case cases[] = {{200, 476, 952}, {200, 154, 308}, {150, 476, 714}, {150, 154, 231},
                          {150, 1, 2},     {150, -1, -1},   {125, 3, 4},     {175, -7, -12}};
    for (const Case& c : cases)
        EXPECT_EQ(backend::ScaleToScreen(c.program, c.percent), c.screen) << c.program << " at " << c.percent;
    // Whatever the program places survives the trip out and back, at every step.
    for (int percent : {100, 125, 150, 175, 200, 225, 250, 300})
        for (int v = -1000; v <= 1000; ++v)
            ASSERT_EQ(backend::ScaleToProgram(backend::ScaleToScreen(v, percent), percent), v)
                << v << " at " << percent;
    EXPECT_EQ(backend::ScaleToProgram(3840, 150), 2560) << "the screen as the program sees it";
    EXPECT_EQ(backend::ScaleToProgram(2160, 200), 1080);
}

TEST(DisplayScale, ThePointerLandsOnThePixelDrawnUnderIt) {
    struct Case {
        int percent, screen, program;
    };
    const Case cases[] = {{200, 0, 0}, {200, 1, 0},     {200, 2, 1}, {200, -1, -1}, {150, 2, 1},
                          {150, 3, 2}, {150, 464, 309}, {125, 4, 3}, {125, 5, 4},   {100, -5, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(backend::PixelUnder(c.screen, c.percent), c.program) << c.screen << " at " << c.percent;
}

struct Planes {
    int width, height, percent;
    std::vector<std::uint32_t> framebuffer, screen;
    backend::PixelPlane from, to;

    Planes(int w, int h, int scale)
        : width(w), height(h), percent(scale), framebuffer(static_cast<std::size_t>(w * h)),
          screen(
              static_cast<std::size_t>(backend::ScaleToScreen(w, scale) * backend::ScaleToScreen(h, scale))) {
        for (int i = 0; i < w * h; ++i)
            framebuffer[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
        const int sw = backend::ScaleToScreen(w, scale), sh = backend::ScaleToScreen(h, scale);
        from = {framebuffer.data(), w, w, h};
        to = {screen.data(), sw, sw, sh};
    }
    void DrawAll() { backend::StretchArea(from, to, backend::Rect{0, 0, to.width, to.height}, percent); }
    void Draw(const backend::Rect& changed) {
        backend::StretchArea(from, to, backend::ScreenRectOf(changed, percent, to.width, to.height), percent);
    }
};

TEST(Stretch, AWholeMultipleRepeatsEachPixel) {
    Planes p(5, 3, 200);
    p.DrawAll();
    for (int y = 0; y < p.to.height; ++y)
        for (int x = 0; x < p.to.width; ++x)
            ASSERT_EQ(p.screen[y * p.to.width + x], p.framebuffer[(y / 2) * 5 + x / 2]) << x << "," << y;
}

TEST(Stretch, BetweenStepsPixelCentresBlend) {
    Planes p(2, 1, 150);
    p.framebuffer = {0x000000, 0xC864FF};
    p.DrawAll();
    ASSERT_EQ(p.to.width, 3);
    EXPECT_EQ(p.screen[0], 0x000000u) << "the edge is held";
    EXPECT_EQ(p.screen[1], 0x64327Fu) << "halfway between the two centres";
    EXPECT_EQ(p.screen[2], 0xC864FFu);
    Planes flat(7, 5, 175);
    std::fill(flat.framebuffer.begin(), flat.framebuffer.end(), 0x80FF01u);
    flat.DrawAll();
    for (std::uint32_t pixel : flat.screen)
        ASSERT_EQ(pixel, 0x80FF01u) << "a flat colour stays flat";
}

// Redrawing only what a change touches gives exactly what redrawing everything gives.
TEST(Stretch, RedrawingTheChangedRectangleLeavesNoSeams) {
    for (int percent : {125, 150, 175, 200, 250, 300}) {
        Planes part(23, 17, percent), whole(23, 17, percent);
        part.DrawAll();
        const backend::Rect changes[] = {{0, 0, 1, 1}, {5, 6, 9, 7}, {22, 16, 23, 17}, {10, 0, 11, 17}};
        for (const backend::Rect& r : changes) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    part.framebuffer[y * 23 + x] ^= 0x5A5A5A;
                    whole.framebuffer[y * 23 + x] ^= 0x5A5A5A;
                }
            part.Draw(r);
            whole.DrawAll();
            ASSERT_EQ(part.screen, whole.screen)
                << "at " << percent << " after a change at " << r.left << "," << r.top;
        }
    }
}

} // namespace
