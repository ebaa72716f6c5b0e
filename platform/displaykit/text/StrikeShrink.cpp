#include "displaykit/text/StrikeShrink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "displaykit/text/FontFace.h"

namespace displaykit {

namespace {

// Share of an output pixel that a strike pixel covers along one axis.
struct Span {
    int from = 0;              // first strike pixel
    std::vector<double> part;  // for each strike pixel from `from` on, the share of the output pixel
};

// The strike pixels [0, count) placed from `origin` (in strike pixels) spanned
// by output pixel [at, at + 1) at `scale`, each with the share it covers.
Span spanOf(int at, double origin, int count, double scale) {
    const double lo = at / scale - origin, hi = (at + 1) / scale - origin;
    Span s;
    s.from = std::max(0, int(std::floor(lo)));
    const int to = std::min(count, int(std::ceil(hi)));
    for (int i = s.from; i < to; ++i) {
        // An overlap of rounding error alone is none: it would leave a faint pixel beside the glyph.
        const double overlap = std::min(hi, double(i + 1)) - std::max(lo, double(i));
        s.part.push_back(overlap > 1e-7 ? overlap * scale : 0.0);
    }
    return s;
}

}  // namespace

void shrinkStrikeGlyph(Glyph& g, double scale) {
    if (!(scale > 0 && scale < 1) || g.width == 0 || g.height == 0) return;
    // A hair inside the exact edges: a strike edge that lands on a whole output
    // pixel does not open a column or row of nothing.
    constexpr double kEdge = 1e-9;
    const int x0 = int(std::floor(g.left * scale + kEdge));
    const int x1 = std::max(x0 + 1, int(std::ceil((g.left + g.width) * scale - kEdge)));
    const int top = int(std::ceil(g.top * scale - kEdge));
    const int bottom = std::min(top - 1, int(std::floor((g.top - g.height) * scale + kEdge)));
    const int w = x1 - x0, h = top - bottom;
    // Rows counted down from the strike's top: output row y spans [top - y - 1, top - y) above the baseline.
    std::vector<Span> columns, rows;
    for (int x = 0; x < w; ++x) columns.push_back(spanOf(x0 + x, g.left, g.width, scale));
    for (int y = 0; y < h; ++y) rows.push_back(spanOf(y, top / scale - g.top, g.height, scale));
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const Span& row = rows[size_t(y)];
        for (int x = 0; x < w; ++x) {
            const Span& column = columns[size_t(x)];
            double sum = 0;
            for (size_t j = 0; j < row.part.size(); ++j) {
                const uint8_t* line = &g.coverage[size_t(row.from + int(j)) * size_t(g.width)];
                double across = 0;
                for (size_t i = 0; i < column.part.size(); ++i)
                    across += column.part[i] * line[size_t(column.from) + i];
                sum += row.part[j] * across;
            }
            out[size_t(y) * size_t(w) + size_t(x)] =
                sum <= 0 ? 0 : uint8_t(std::clamp(std::lround(sum), 1L, 255L));
        }
    }
    g.coverage = std::move(out);
    g.width = w;
    g.height = h;
    g.left = x0;
    g.top = top;
}

}  // namespace displaykit
