/*
 * Paints a dotted corner grip from text rows, and registers the bitmap class during static
 * initialisation.
 */
#include "GraphicWindowHandle.h"

#include "DebugIconPainter.h"

namespace {
// Marks sit on every second row and column, growing from one in row 0 to five in row 8, which
// forms a lower-right triangle.
const char* const WindowHandleRows[] = {
    ".........#", "..........", ".......#.#", "..........", ".....#.#.#",
    "..........", "...#.#.#.#", "..........", ".#.#.#.#.#", "..........",
};
}  // namespace

GraphicWindowHandle::GraphicWindowHandle(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, WindowHandleRows);
}

const PixBitmapClass& GraphicWindowHandle::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicWindowHandle>("pix.system.debug.GraphicWindowHandle");
    return cls;
}

static const bool registered_GraphicWindowHandle =
    DebugIconPainter::registerIcon(GraphicWindowHandle::resourceName, &GraphicWindowHandle::bitmapClass);
