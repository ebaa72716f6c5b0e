/*
 * Paints a right-pointing arrow in white and makes it available by image name as soon as static
 * initialisation has run.
 */
#include "GraphicArrowRight.h"

#include "DebugIconPainter.h"

namespace {
// Row for row the mirror image of the left arrow's table: the tip is at column 8 of row 5, where
// the other has it at column 2.
const char* const ArrowRightRows[] = {
    "...........", "....#......", "....##.....", "....###....", ".#######...", ".########..",
    ".#######...", "....###....", "....##.....", "....#......", "...........",
};
}  // namespace

GraphicArrowRight::GraphicArrowRight(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, ArrowRightRows);
}

const PixBitmapClass& GraphicArrowRight::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicArrowRight>("pix.system.debug.GraphicArrowRight");
    return cls;
}

static const bool registered_GraphicArrowRight =
    DebugIconPainter::registerIcon(GraphicArrowRight::resourceName, &GraphicArrowRight::bitmapClass);
