// A picture to run the effect on when none is given: drawn by code, so it needs no file.
#pragma once

#include "atl/Image.h"

// Fills `image` with a 32-bpp picture of the given size: a sky-to-sea gradient, a sun, and a
// checkerboard band whose straight edges show the refraction well. False when it cannot be created.
bool MakeTestPicture(CImage& image, int width, int height);
