// A bitmap strike's glyph drawn smaller than the strike: each pixel takes the
// coverage of the strike pixels its footprint spans, so thin strokes stay.
#pragma once

namespace displaykit {

struct Glyph;

// The glyph at `scale` (below 1) times its strike's size. Each output pixel is
// the area average of the strike pixels under its exact fractional footprint:
// a one-pixel line becomes a lighter line rather than falling between samples,
// and any ink leaves at least the faintest coverage. The bitmap's box is the
// strike's scaled outward, so no ink is cut at its edges.
void shrinkStrikeGlyph(Glyph& g, double scale);

}  // namespace displaykit
