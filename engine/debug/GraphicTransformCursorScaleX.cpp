/*
 * Builds a horizontal double-arrow bitmap from ten text rows, and registers its class descriptor
 * for lookup by resource name as the program's statics are set up.
 */
#include "GraphicTransformCursorScaleX.h"

#include "DebugIconPainter.h"

namespace {
const char* const TransformCursorScaleXRows[] = {
    "..........", "..........", "..#....#..", ".##....##.", "##########",
    "##########", ".##....##.", "..#....#..", "..........", "..........",
};
}  // namespace

GraphicTransformCursorScaleX::GraphicTransformCursorScaleX(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, TransformCursorScaleXRows);
}

const PixBitmapClass& GraphicTransformCursorScaleX::bitmapClass() {
    // Built on the first call and shared afterwards, so the descriptor is ready even if another
    // static initialiser asks for it early.
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicTransformCursorScaleX>(
        "pix.system.debug.interaction.tools.GraphicTransformCursorScaleX");
    return cls;
}

static const bool registered_GraphicTransformCursorScaleX = DebugIconPainter::registerIcon(
    GraphicTransformCursorScaleX::resourceName, &GraphicTransformCursorScaleX::bitmapClass);
