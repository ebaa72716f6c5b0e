/*
 * Gives text fields their shared debugger look: createTextField makes a plain field and passes it
 * through initTextField to prepare, which changes it in place.
 */
#include "DebuggerUtil.h"

#include "PixAssets.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

std::shared_ptr<displaykit::TextField> DebuggerUtil::createTextField(double x, double y, uint32_t color,
                                                                     int size) {
    return initTextField(std::make_shared<displaykit::TextField>(), x, y, color, size);
}

void DebuggerUtil::prepare(displaykit::TextField& field, double x, double y, uint32_t color, int size) {
    field.set_x(x);
    field.set_y(y);
    field.set_multiline(false);
    field.set_wordWrap(false);
    field.set_embedFonts(true);
    field.selectable = false;
    field.set_defaultTextFormat(
        displaykit::TextFormat(PixAssets::FONT_DEBUGGER, double(size), color & 0xFFFFFF));
    // The format took the low 24 bits; the top byte becomes opacity, so 0x80FFFFFF gives white at
    // 128/255, about 0.5.
    field.set_alpha(double((color >> 24) & 0xFF) / 255.0);
    field.set_autoSize("left");
}
