/*
 * Paints a frame with four corner handles from text rows, and registers the bitmap class during
 * static initialisation.
 */
#include "GraphicTransformTool.h"

#include "DebugIconPainter.h"

namespace {
// Eleven rows of eleven characters, with three marks: '.', '#' and a '+' at the centre of each 3 x
// 3 corner handle.
const char* const TransformToolRows[] = {
    "###.....###", "#+#######+#", "###.....###", ".#.......#.", ".#.......#.", ".#.......#.",
    ".#.......#.", ".#.......#.", "###.....###", "#+#######+#", "###.....###",
};
}  // namespace

GraphicTransformTool::GraphicTransformTool(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, TransformToolRows);
}

const PixBitmapClass& GraphicTransformTool::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicTransformTool>("pix.system.debug.interaction.tools.GraphicTransformTool");
    return cls;
}

static const bool registered_GraphicTransformTool =
    DebugIconPainter::registerIcon(GraphicTransformTool::resourceName, &GraphicTransformTool::bitmapClass);
