/*
 * Paints a 10 x 10 picture from text rows when constructed, and registers the class during static
 * initialisation under its resource name.
 */
#include "GraphicTransformCursorRotate.h"

#include "DebugIconPainter.h"

namespace {
const char* const TransformCursorRotateRows[] = {
    "...####...", "..#....#..", ".#......#.", "#.......#.", "#....#####",
    "#.....###.", "#.......#.", ".#........", "..#....#..", "...####...",
};
}  // namespace

GraphicTransformCursorRotate::GraphicTransformCursorRotate(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    // The base must already hold WIDTH x HEIGHT pixels here, so the ten rows of ten characters
    // have to change together with those constants.
    DebugIconPainter::paint(*this, TransformCursorRotateRows);
}

const PixBitmapClass& GraphicTransformCursorRotate::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicTransformCursorRotate>(
        "pix.system.debug.interaction.tools.GraphicTransformCursorRotate");
    return cls;
}

static const bool registered_GraphicTransformCursorRotate = DebugIconPainter::registerIcon(
    GraphicTransformCursorRotate::resourceName, &GraphicTransformCursorRotate::bitmapClass);
