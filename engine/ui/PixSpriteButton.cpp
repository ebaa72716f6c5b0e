/*
 * Runs a button whose label is a sprite, either handed to init or filled from text rendered once.
 * For text, a temporary text object is drawn, its bitmap and key are copied out, and the label
 * shows the cached copy.
 */
#include "PixSpriteButton.h"

#include "BitmapFrontEnd.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixText.h"
#include "displaykit/bitmap/BitmapData.h"

void PixSpriteButton::init(double X, double Y, std::shared_ptr<PixSprite> Label,
                           PixCallback<void()> onClick) {
    PixTypedButton<PixSprite>::init(X, Y, std::move(onClick));
    for (auto& p : labelOffsets) p->set(p->x - 1, p->y + 4);
    set_label(std::move(Label));
}

PixSpriteButton::Ptr PixSpriteButton::createTextLabel(const std::optional<std::string>& Text,
                                                      const std::optional<std::string>& font, int size,
                                                      int color, const std::string& align) {
    auto me = sharedAs<PixSpriteButton>();
    // A null text leaves any current label untouched.
    if (!Text) return me;
    auto text = make<PixText>(0, 0, frameWidth, Text);
    text->setFormat(font, size, PixColor(static_cast<uint32_t>(color)), align);
    text->drawFrame(true);
    // The clone and key must be taken before destroy, since both are used after the text object is
    // gone.
    auto pixels = text->graphic->bitmap->clone();
    const auto key = text->graphic->key;
    text->destroy();
    if (!label) set_label(make<PixSprite>());
    auto g = PixG::bitmap->add(pixels, false, key);
    if (g) label->set_frames(PixImageFrame::fromGraphic(g));
    return me;
}

template class PixTypedButton<PixSprite>;
