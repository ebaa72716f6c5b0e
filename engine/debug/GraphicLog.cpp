/*
 * Paints a framed page with lines of text and registers it under its image name.
 */
#include "GraphicLog.h"

#include "DebugIconPainter.h"

namespace {
// The text lines are on rows 2, 4, 6 and 8, with lengths of 7, 5, 7 and 4 pixels and a blank row
// between neighbours.
const char* const LogRows[] = {
    "###########", "#.........#", "#.#######.#", "#.........#", "#.#####...#", "#.........#",
    "#.#######.#", "#.........#", "#.####....#", "#.........#", "###########",
};
}  // namespace

GraphicLog::GraphicLog(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, LogRows);
}

const PixBitmapClass& GraphicLog::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicLog>("pix.system.debug.GraphicLog");
    return cls;
}

static const bool registered_GraphicLog =
    DebugIconPainter::registerIcon(GraphicLog::resourceName, &GraphicLog::bitmapClass);
