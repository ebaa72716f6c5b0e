/*
 * Paints a slanted white eraser with a grey lower-left end and registers it under its image name.
 */
#include "GraphicEraserTool.h"

#include "DebugIconPainter.h"

namespace {
const char* const EraserToolRows[] = {
    "...........", "......###..", ".....#####.", "....######.", "...######..", "..+#####...",
    ".+++###....", "++++.#.....", ".+++.......", "..+........", "...........",
};
}  // namespace

GraphicEraserTool::GraphicEraserTool(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, EraserToolRows);
}

const PixBitmapClass& GraphicEraserTool::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicEraserTool>("pix.system.debug.interaction.tools.GraphicEraserTool");
    return cls;
}

// The variable exists for its initialiser, which stores the address of bitmapClass; the class
// object itself is not built until that function is first called.
static const bool registered_GraphicEraserTool =
    DebugIconPainter::registerIcon(GraphicEraserTool::resourceName, &GraphicEraserTool::bitmapClass);
