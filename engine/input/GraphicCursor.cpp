/*
 * Draws the arrow from its polygon and copies the pixels into each new cursor bitmap. paintArrow
 * tests pixel centres with insideArrow and then colours each pixel by its distance from the edge;
 * picture keeps the result, so the painting is done once.
 */
#include "GraphicCursor.h"

#include <algorithm>

namespace {
constexpr uint32_t OUTLINE = 0xFF1A1C22;  // near-black
constexpr uint32_t RIM = 0xFF8C9DB5;      // blue-grey
constexpr uint32_t BODY = 0xFFFFFFFF;     // white
constexpr uint32_t SHADOW = 0x66000000;   // half-transparent black

struct Vertex {
    double x, y;
};
// The arrow's outline: the head with its tip at the top-left corner, then the tail.
constexpr Vertex kArrow[] = {{0, -0.7},    {16.4, 15.7}, {10.6, 15.7}, {14.6, 25.0},
                             {11.0, 26.6}, {7.0, 17.4},  {0, 23.2}};

bool insideArrow(double px, double py) {
    bool in = false;
    constexpr int n = sizeof(kArrow) / sizeof(kArrow[0]);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vertex& a = kArrow[i];
        const Vertex& b = kArrow[j];
        // Each edge crossed to the right of the point flips the answer, so an odd count means
        // inside. The first test rejects horizontal edges, which keeps the division away from
        // zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<uint32_t> paintArrow() {
    constexpr int W = GraphicCursor::WIDTH, H = GraphicCursor::HEIGHT;
    std::vector<bool> shape(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) shape[y * W + x] = insideArrow(x + 0.5, y + 0.5);
    // Positions off the bitmap count as outside, so arrow pixels in column 0 get the outline
    // colour.
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && shape[y * W + x]; };

    std::vector<uint32_t> pixels(W * H, 0);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint32_t& p = pixels[y * W + x];
            if (in(x, y)) {
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                // Looking two pixels out leaves a one-pixel rim between outline and body.
                const bool deep = in(x - 2, y) && in(x + 2, y) && in(x, y - 2) && in(x, y + 2);
                p = edge ? OUTLINE : deep ? BODY : RIM;
            } else if (in(x - 1, y - 2) || in(x - 2, y - 1)) {
                p = SHADOW;  // cast down and to the right
            }
        }
    }
    return pixels;
}
}  // namespace

const std::vector<uint32_t>& GraphicCursor::picture() {
    static const std::vector<uint32_t> pixels = paintArrow();
    return pixels;
}

GraphicCursor::GraphicCursor(int, int, bool, uint32_t) : displaykit::BitmapData(WIDTH, HEIGHT, true, 0) {
    const auto& source = picture();
    std::copy(source.begin(), source.end(), mutablePixels());
    markChanged();
}
