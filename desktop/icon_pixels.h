// The window icon's pictures as pixels (premultiplied ARGB32), taken from its PNGs at build time
// (icon_pixels_tool), so that the program shows its icon without decoding a picture at start.
#pragma once

#include <array>
#include <cstdint>

#include "icon.h"

struct IconPixels {
    int size = 0;                           // width and height
    const std::uint32_t* pixels = nullptr;  // size * size, row by row
};

extern const std::array<IconPixels, kIconSizes.size()> kIconPixels;
