/*
 * Paints a white crosshair with an open centre and registers it under its image name.
 */
#include "GraphicCursorCross.h"

#include "DebugIconPainter.h"

namespace {
// Each arm is four pixels long and stops short of the middle, leaving the 3 x 3 square around
// column 5, row 5 transparent so that the point aimed at stays visible.
const char* const CursorCrossRows[] = {
    ".....#.....", ".....#.....", ".....#.....", ".....#.....", "...........", "####...####",
    "...........", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
};
}  // namespace

GraphicCursorCross::GraphicCursorCross(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, CursorCrossRows);
}

const PixBitmapClass& GraphicCursorCross::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicCursorCross>("pix.system.debug.interaction.tools.GraphicCursorCross");
    return cls;
}

static const bool registered_GraphicCursorCross =
    DebugIconPainter::registerIcon(GraphicCursorCross::resourceName, &GraphicCursorCross::bitmapClass);
