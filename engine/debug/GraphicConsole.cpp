/*
 * Paints a framed window with a grey title strip and a command prompt, and registers it by image
 * name.
 */
#include "GraphicConsole.h"

#include "DebugIconPainter.h"

namespace {
// Rows 4 to 8 hold the prompt: a chevron whose point is at column 4 of row 6, and a cursor at
// columns 5 to 7 of row 8.
const char* const ConsoleRows[] = {
    "###########", "#+++++++++#", "###########", "#.........#", "#.#.......#", "#..#......#",
    "#...#.....#", "#..#......#", "#.#..###..#", "#.........#", "###########",
};
}  // namespace

GraphicConsole::GraphicConsole(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, ConsoleRows);
}

const PixBitmapClass& GraphicConsole::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicConsole>("pix.system.debug.GraphicConsole");
    return cls;
}

static const bool registered_GraphicConsole =
    DebugIconPainter::registerIcon(GraphicConsole::resourceName, &GraphicConsole::bitmapClass);
