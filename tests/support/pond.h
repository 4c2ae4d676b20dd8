// A render surface of a given size with a height field attached to it, for the water and host tests.
#pragma once

#include <cstdint>
#include <vector>

#include "atl/Image.h"
#include "Renderer.h"
#include "WaterEffect.h"

struct Pond {
    CImage image;
    CRenderer renderer;
    CWaterEffect water;

    // Creates the picture the surface is built from, width x height, and sets its pixels.
    using PictureMaker = void (*)(CImage& image, int width, int height);

    // Without `make`, a blank 32-bpp picture; a 0 side gives an empty picture, hence a 0 x 0 surface.
    Pond(int width, int height, PictureMaker make = nullptr) {
        if (make)
            make(image, width, height);
        else if (width > 0 && height > 0)
            image.Create(width, height, 32);
        renderer.Build(image, nullptr);
        water.AttachSurface(&renderer);
    }
    int Cells() const { return water.m_nWidth * water.m_nHeight; }
    std::int32_t& H0(int x, int y) { return water.m_pHeight0[y * water.m_nWidth + x]; }
    std::int32_t& H1(int x, int y) { return water.m_pHeight1[y * water.m_nWidth + x]; }
    std::vector<std::int32_t> Map(int map) const {
        const std::int32_t* p = map == 0 ? water.m_pHeight0 : water.m_pHeight1;
        return p ? std::vector<std::int32_t>(p, p + Cells()) : std::vector<std::int32_t>{};
    }
    std::vector<std::uint32_t> Output() const {
        return std::vector<std::uint32_t>(renderer.m_pOutput, renderer.m_pOutput + Cells());
    }
};
