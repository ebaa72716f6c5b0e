/*
 * Builds a vertical double-arrow bitmap from ten text rows in its constructor, and registers the
 * class under its resource name before the icon is first needed.
 */
#include "GraphicTransformCursorScaleY.h"

#include "DebugIconPainter.h"

namespace {
const char* const TransformCursorScaleYRows[] = {
    "....##....", "...####...", "..######..", "....##....", "....##....",
    "....##....", "....##....", "..######..", "...####...", "....##....",
};
}  // namespace

GraphicTransformCursorScaleY::GraphicTransformCursorScaleY(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, TransformCursorScaleYRows);
}

const PixBitmapClass& GraphicTransformCursorScaleY::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicTransformCursorScaleY>(
        "pix.system.debug.interaction.tools.GraphicTransformCursorScaleY");
    return cls;
}

// The flag exists only so that its initialiser runs the registration; passing the function's
// address leaves the descriptor unbuilt until someone calls it.
static const bool registered_GraphicTransformCursorScaleY = DebugIconPainter::registerIcon(
    GraphicTransformCursorScaleY::resourceName, &GraphicTransformCursorScaleY::bitmapClass);
