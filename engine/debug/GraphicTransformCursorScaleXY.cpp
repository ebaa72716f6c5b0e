/*
 * Builds a diagonal double-arrow bitmap, top left to bottom right, from text rows, and registers
 * its class during static initialisation.
 */
#include "GraphicTransformCursorScaleXY.h"

#include "DebugIconPainter.h"

namespace {
// The second half is the first turned by 180 degrees: row 0 is "#####....." and row 9 is
// ".....#####", so an edit to one arrowhead needs its mirror.
const char* const TransformCursorScaleXYRows[] = {
    "#####.....", "###.......", "##.#......", "#...#.....", "#....#....",
    "....#....#", ".....#...#", "......#.##", ".......###", ".....#####",
};
}  // namespace

GraphicTransformCursorScaleXY::GraphicTransformCursorScaleXY(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, TransformCursorScaleXYRows);
}

const PixBitmapClass& GraphicTransformCursorScaleXY::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicTransformCursorScaleXY>(
        "pix.system.debug.interaction.tools.GraphicTransformCursorScaleXY");
    return cls;
}

static const bool registered_GraphicTransformCursorScaleXY = DebugIconPainter::registerIcon(
    GraphicTransformCursorScaleXY::resourceName, &GraphicTransformCursorScaleXY::bitmapClass);
