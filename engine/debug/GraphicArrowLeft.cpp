/*
 * Paints a left-pointing arrow in white and registers it under its image name during static
 * initialisation.
 */
#include "GraphicArrowLeft.h"

#include "DebugIconPainter.h"

namespace {
// The tip is at column 2 of row 5, and the rows above and below that one mirror each other, so
// edits should be made in pairs.
const char* const ArrowLeftRows[] = {
    "...........", "......#....", ".....##....", "....###....", "...#######.", "..########.",
    "...#######.", "....###....", ".....##....", "......#....", "...........",
};
}  // namespace

GraphicArrowLeft::GraphicArrowLeft(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, ArrowLeftRows);
}

const PixBitmapClass& GraphicArrowLeft::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicArrowLeft>("pix.system.debug.GraphicArrowLeft");
    return cls;
}

static const bool registered_GraphicArrowLeft =
    DebugIconPainter::registerIcon(GraphicArrowLeft::resourceName, &GraphicArrowLeft::bitmapClass);
