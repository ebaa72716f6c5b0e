/*
 * Paints a white four-headed arrow and registers it by image name.
 */
#include "GraphicMoverTool.h"

#include "DebugIconPainter.h"

namespace {
// Both shafts cross at column 5, row 5, and the picture is the same in all four directions, so a
// change to one arrowhead has to be repeated in the other three.
const char* const MoverToolRows[] = {
    ".....#.....", "....###....", "...#.#.#...", ".....#.....", ".#...#...#.", "###########",
    ".#...#...#.", ".....#.....", "...#.#.#...", "....###....", ".....#.....",
};
}  // namespace

GraphicMoverTool::GraphicMoverTool(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, MoverToolRows);
}

const PixBitmapClass& GraphicMoverTool::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicMoverTool>("pix.system.debug.interaction.tools.GraphicMoverTool");
    return cls;
}

static const bool registered_GraphicMoverTool =
    DebugIconPainter::registerIcon(GraphicMoverTool::resourceName, &GraphicMoverTool::bitmapClass);
