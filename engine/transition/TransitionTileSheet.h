// Painting of the transitions' built-in tile sheets: 17 frames of 32 × 32 in
// one row, a shape growing from nothing (frame 0) to the full square (frame
// 16), pure white where set and fully transparent elsewhere.
#pragma once
#include <cstdint>

#include "displaykit/bitmap/BitmapData.h"

namespace transition_tiles {

constexpr int FRAMES = 17;
constexpr int TILE = 32;
constexpr int SHEET_WIDTH = FRAMES * TILE;

// Fills the sheet from inFrame(k, x, y): whether pixel (x, y) of frame k is set.
template <class InFrame>
void paint(displaykit::BitmapData& sheet, InFrame inFrame) {
    uint32_t* pixels = sheet.mutablePixels();
    const uint32_t empty = sheet.get_transparent() ? 0x00000000u : 0xFF000000u;
    for (int k = 0; k < FRAMES; k++)
        for (int y = 0; y < TILE; y++)
            for (int x = 0; x < TILE; x++)
                pixels[y * SHEET_WIDTH + k * TILE + x] = inFrame(k, x, y) ? 0xFFFFFFFFu : empty;
    sheet.markChanged();
}

}  // namespace transition_tiles
