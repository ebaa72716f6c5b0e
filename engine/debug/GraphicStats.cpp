/*
 * Paints a bar chart that rises to the right above a white base line, and registers it by image
 * name.
 */
#include "GraphicStats.h"

#include "DebugIconPainter.h"

namespace {
// The bars are two pixels wide and 4, 6 and 8 pixels high, and all of them end on row 8.
const char* const StatsRows[] = {
    "...........", "........##.", "........##.", ".....##.##.", ".....##.##.", "..##.##.##.",
    "..##.##.##.", "..##.##.##.", "..##.##.##.", "#.........#", "###########",
};
}  // namespace

GraphicStats::GraphicStats(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, StatsRows);
}

const PixBitmapClass& GraphicStats::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicStats>("pix.system.debug.GraphicStats");
    return cls;
}

static const bool registered_GraphicStats =
    DebugIconPainter::registerIcon(GraphicStats::resourceName, &GraphicStats::bitmapClass);
