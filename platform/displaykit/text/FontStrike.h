// Glyphs of a font's bitmap strikes: their bitmaps as 8-bit coverage at any
// bit depth, scaled to the asked size, with synthesised bold and italic, and
// whether a face of strikes only has anything to draw.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

namespace displaykit {

struct Glyph;

// A bitmap as 8-bit coverage, whatever its pixel mode, and its size.
std::vector<uint8_t> bitmapCoverage(const FT_Bitmap& bm, int& width, int& height);
// A strike's glyph at `scale` times the strike's size.
void scaleStrikeGlyph(Glyph& g, double scale);
// Synthesised bold of a bitmap: each row smeared `strength` pixels to the right.
void emboldenStrikeGlyph(Glyph& g, int strength);
// Synthesised italic of a bitmap, slanted as the outlines are.
void slantStrikeGlyph(Glyph& g);
// What a face of strikes only does not draw, or "" when it draws.
std::string strikeRefusal(FT_Face face, const std::vector<unsigned>& sample);

}  // namespace displaykit
