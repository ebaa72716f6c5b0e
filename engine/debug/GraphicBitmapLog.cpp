/*
 * Paints a white frame around a grey two-peaked silhouette, like a small landscape picture, and
 * registers the icon by image name.
 */
#include "GraphicBitmapLog.h"

#include "DebugIconPainter.h"

namespace {
const char* const BitmapLogRows[] = {
    "###########", "#.........#", "#.........#", "#......+..#", "#.....+++.#", "#..+.+++++#",
    "#.++++++++#", "#+++++++++#", "#+++++++++#", "#.........#", "###########",
};
}  // namespace

// The two sizes are left unnamed because they are ignored; fillColor does not survive either,
// since paint writes every pixel.
GraphicBitmapLog::GraphicBitmapLog(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, BitmapLogRows);
}

const PixBitmapClass& GraphicBitmapLog::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicBitmapLog>("pix.system.debug.GraphicBitmapLog");
    return cls;
}

static const bool registered_GraphicBitmapLog =
    DebugIconPainter::registerIcon(GraphicBitmapLog::resourceName, &GraphicBitmapLog::bitmapClass);
