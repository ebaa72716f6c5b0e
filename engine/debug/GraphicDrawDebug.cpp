/*
 * Paints two nested white frames around a single grey dot and registers the icon by image name.
 */
#include "GraphicDrawDebug.h"

#include "DebugIconPainter.h"

namespace {
// The inner frame spans columns and rows 2 to 8, which puts its centre, the grey dot, at column 5,
// row 5; moving one means moving the other.
const char* const DrawDebugRows[] = {
    "###########", "#.........#", "#.#######.#", "#.#.....#.#", "#.#.....#.#", "#.#..+..#.#",
    "#.#.....#.#", "#.#.....#.#", "#.#######.#", "#.........#", "###########",
};
}  // namespace

GraphicDrawDebug::GraphicDrawDebug(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, DrawDebugRows);
}

const PixBitmapClass& GraphicDrawDebug::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicDrawDebug>("pix.system.debug.GraphicDrawDebug");
    return cls;
}

static const bool registered_GraphicDrawDebug =
    DebugIconPainter::registerIcon(GraphicDrawDebug::resourceName, &GraphicDrawDebug::bitmapClass);
