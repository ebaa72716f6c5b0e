#include "displaykit/text/FontStrike.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "displaykit/text/FontFace.h"
#include "displaykit/text/StrikeShrink.h"

namespace displaykit {

namespace {

// Row y (from the top) of a bitmap: a negative pitch flows up from the last row.
const uint8_t* bitmapRow(const FT_Bitmap& bm, int y) {
    if (bm.pitch >= 0) return bm.buffer + size_t(y) * size_t(bm.pitch);
    return bm.buffer + size_t(int(bm.rows) - 1 - y) * size_t(-bm.pitch);
}

}  // namespace

// A bitmap as 8-bit coverage, whatever its pixel mode: 1-, 2- and 4-bit
// levels, and grays of fewer than 256 levels, are stretched to 0-255; an LCD
// bitmap takes the mean of each pixel's three samples, a colour one its alpha.
// A mode it does not know gives no pixels.
std::vector<uint8_t> bitmapCoverage(const FT_Bitmap& bm, int& width, int& height) {
    width = int(bm.width);
    height = int(bm.rows);
    if (bm.pixel_mode == FT_PIXEL_MODE_LCD) width /= 3;
    if (bm.pixel_mode == FT_PIXEL_MODE_LCD_V) height /= 3;
    switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
        case FT_PIXEL_MODE_GRAY2:
        case FT_PIXEL_MODE_GRAY4:
        case FT_PIXEL_MODE_GRAY:
        case FT_PIXEL_MODE_LCD:
        case FT_PIXEL_MODE_LCD_V:
        case FT_PIXEL_MODE_BGRA:
            break;
        default:
            width = height = 0;
    }
    if (!bm.buffer) width = height = 0;
    std::vector<uint8_t> out(size_t(width) * size_t(height));
    const int grays = bm.num_grays > 1 ? int(bm.num_grays) : 256;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bitmapRow(bm, bm.pixel_mode == FT_PIXEL_MODE_LCD_V ? 3 * y : y);
        uint8_t* to = &out[size_t(y) * size_t(width)];
        // Grays of a byte each are the coverage itself.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && grays == 256) {
            std::memcpy(to, row, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    to[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
                    break;
                case FT_PIXEL_MODE_GRAY2:
                    to[x] = uint8_t(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
                    break;
                case FT_PIXEL_MODE_GRAY4:
                    to[x] = uint8_t(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
                    break;
                case FT_PIXEL_MODE_GRAY:
                    to[x] = grays == 256 ? row[x] : uint8_t(std::min(255, row[x] * 255 / (grays - 1)));
                    break;
                case FT_PIXEL_MODE_LCD:
                    to[x] = uint8_t((row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3);
                    break;
                case FT_PIXEL_MODE_LCD_V:
                    to[x] = uint8_t((row[x] + bitmapRow(bm, 3 * y + 1)[x] + bitmapRow(bm, 3 * y + 2)[x]) / 3);
                    break;
                default:  // BGRA
                    to[x] = row[4 * x + 3];
            }
        }
    }
    return out;
}

namespace {

bool bitmapHasInk(const FT_Bitmap& bm) {
    int w = 0, h = 0;
    const std::vector<uint8_t> coverage = bitmapCoverage(bm, w, h);
    return std::any_of(coverage.begin(), coverage.end(), [](uint8_t c) { return c != 0; });
}

}  // namespace

// A strike's glyph at `scale` times the strike's size. Larger: each pixel is
// the strike's pixel under its centre, so a pixel font keeps hard edges (and
// at a whole scale, square pixels), its edges the strike's, scaled and
// rounded. Smaller: an area average, which keeps every stroke.
void scaleStrikeGlyph(Glyph& g, double scale) {
    if (scale < 1) return shrinkStrikeGlyph(g, scale);
    if (scale == 1 || g.width == 0 || g.height == 0) return;
    const int x0 = int(std::lround(g.left * scale));
    const int x1 = std::max(x0 + 1, int(std::lround((g.left + g.width) * scale)));
    const int top = int(std::lround(g.top * scale));
    const int bottom = std::min(top - 1, int(std::lround((g.top - g.height) * scale)));
    const int w = x1 - x0, h = top - bottom;
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const double up = (top - y - 0.5) / scale;  // the row's centre above the baseline, in strike pixels
        const int sy = std::clamp(int(std::floor(g.top - up)), 0, g.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(int(std::floor((x0 + x + 0.5) / scale - g.left)), 0, g.width - 1);
            out[size_t(y) * size_t(w) + size_t(x)] = g.coverage[size_t(sy) * size_t(g.width) + size_t(sx)];
        }
    }
    g.coverage = std::move(out);
    g.width = w;
    g.height = h;
    g.left = x0;
    g.top = top;
}

// Synthesised bold of a bitmap: each row smeared `strength` pixels to the right.
void emboldenStrikeGlyph(Glyph& g, int strength) {
    if (g.width == 0 || g.height == 0 || strength <= 0) return;
    const int w = g.width + strength;
    std::vector<uint8_t> out(size_t(w) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = 0;
            for (int from = std::max(0, x - strength); from <= std::min(x, g.width - 1); ++from)
                v = std::max(v, g.coverage[size_t(y) * size_t(g.width) + size_t(from)]);
            out[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    g.coverage = std::move(out);
    g.width = w;
}

// The slant of synthesised italic, as the outlines' shear (0x3800 / 0x10000).
constexpr double kItalicSlant = 0.21875;

// Synthesised italic of a bitmap: each row moved right by its height above the baseline times the slant.
void slantStrikeGlyph(Glyph& g) {
    if (g.width == 0 || g.height == 0) return;
    auto shift = [&](int y) { return int(std::lround((g.top - y - 0.5) * kItalicSlant)); };
    const int low = shift(g.height - 1), high = shift(0);
    const int w = g.width + high - low;
    std::vector<uint8_t> out(size_t(w) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out[size_t(y) * size_t(w) + size_t(x + shift(y) - low)] =
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
    g.coverage = std::move(out);
    g.width = w;
    g.left += low;
}

// What a face of strikes only does not draw, checked on a strike when it
// opens: colour images (whose coverage would be a grey silhouette) or
// bitmaps without ink. Empty when it draws.
std::string strikeRefusal(FT_Face face, const std::vector<unsigned>& sample) {
    if (FT_Select_Size(face, 0) != 0) return "cannot be read: its bitmap strikes cannot be selected";
    if (FT_HAS_COLOR(face)) {
        for (unsigned index : sample) {
            if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) continue;
            if (face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
                face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
                return "cannot be drawn: its glyphs are colour images (a colour bitmap font), which the game "
                       "does not draw";
            break;
        }
    }
    for (unsigned index : sample)
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_BITMAP && bitmapHasInk(face->glyph->bitmap))
            return "";
    return "cannot be drawn: none of its characters has a bitmap with ink";
}

}  // namespace displaykit
