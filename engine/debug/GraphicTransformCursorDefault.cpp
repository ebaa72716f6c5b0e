/*
 * Paints a white-edged mouse pointer with grey filling and a dotted mark at its lower right, and
 * registers it under its image name.
 */
#include "GraphicTransformCursorDefault.h"

#include "DebugIconPainter.h"

namespace {
// The tip is at column 0, row 0. The dots stand at columns 4, 6 and 8 of rows 8 and 10, apart from
// the arrow's outline so that the two shapes remain distinct.
const char* const TransformCursorDefaultRows[] = {
    "#..........", "##.........", "#+#........", "#++#.......", "#+++#......", "#++++#.....",
    "#+++###....", "#+##.......", "##..#.#.#..", "#..........", "....#.#.#..",
};
}  // namespace

GraphicTransformCursorDefault::GraphicTransformCursorDefault(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, TransformCursorDefaultRows);
}

const PixBitmapClass& GraphicTransformCursorDefault::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicTransformCursorDefault>(
        "pix.system.debug.interaction.tools.GraphicTransformCursorDefault");
    return cls;
}

static const bool registered_GraphicTransformCursorDefault = DebugIconPainter::registerIcon(
    GraphicTransformCursorDefault::resourceName, &GraphicTransformCursorDefault::bitmapClass);
