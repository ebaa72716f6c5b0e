/*
 * Paints a hollow window outline with a heavy top edge and registers it by image name.
 */
#include "GraphicMaximizeButton.h"

#include "DebugIconPainter.h"

namespace {
// Ten rows of ten characters: rows 0 and 1 are solid and form the title bar, rows 2 to 8 have just
// their side pixels, and row 9 closes the outline.
const char* const MaximizeButtonRows[] = {
    "##########", "##########", "#........#", "#........#", "#........#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};
}  // namespace

GraphicMaximizeButton::GraphicMaximizeButton(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, MaximizeButtonRows);
}

const PixBitmapClass& GraphicMaximizeButton::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicMaximizeButton>("pix.system.debug.stats.GraphicMaximizeButton");
    return cls;
}

static const bool registered_GraphicMaximizeButton =
    DebugIconPainter::registerIcon(GraphicMaximizeButton::resourceName, &GraphicMaximizeButton::bitmapClass);
