/*
 * Layers a style onto a text, font first because applyPix also sets border, colour and alignment.
 */
#include "ButtonLabelStyle.h"

#include "FontDef.h"
#include "PixText.h"

void ButtonLabelStyle::apply(PixText& text) const {
    if (font) font->applyPix(text);
    if (border) border->apply(text);
    if (color) text.set_color(*color);
    if (align) text.set_alignment(*align);
}
