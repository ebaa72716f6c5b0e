/*
 * Builds the closed line of a drop-down from up to three supplied parts, making whichever are
 * missing. init works in dependency order: the background comes first because its height sizes the
 * button's art and its width sizes the text, and the three parts join the group only once they are
 * laid out. destroy tears the group down and then drops the member pointers.
 */
#include "PixUIDropDownHeader.h"

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixStringUtil.h"
#include "PixUI9SliceSprite.h"
#include "PixUIAssets.h"
#include "displaykit/geom/Rectangle.h"

const PixClass &PixUIDropDownHeader::staticClass() {
    static const PixClass &cls =
        PixClass::define<PixUIDropDownHeader>("pix.addons.ui.PixUIDropDownHeader")
            .extends<PixUIGroup>()
            .field("background", &PixUIDropDownHeader::background)
            .field("text", &PixUIDropDownHeader::text)
            .field("button", &PixUIDropDownHeader::button)
            .method("destroy", &PixUIDropDownHeader::destroy)
            .constructor([](const PixFunction::Args &a) -> std::shared_ptr<PixUIDropDownHeader> {
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                return make<PixUIDropDownHeader>(arg(0).isNull() ? 120 : arg(0).asInt(),
                                                 arg(1).as<PixSprite>(), arg(2).as<PixUIText>(),
                                                 arg(3).as<PixUISpriteButton>());
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIDropDownHeader)

void PixUIDropDownHeader::init(int Width, std::shared_ptr<PixSprite> Background, PixUIText::Ptr Text,
                               PixUISpriteButton::Ptr Button) {
    PixUIGroup::init();
    background = std::move(Background);
    text = std::move(Text);
    button = std::move(Button);

    if (!background)
        background =
            make<PixUI9SliceSprite>(0, 0, PixGraphicSource(std::string("pix/pix-ui/img/box.png")),
                                    displaykit::Rectangle(0, 0, Width, 20), std::vector<int>{1, 1, 14, 14});
    // Width sizes only the default box and the button, so a supplied background keeps its own
    // measurements.
    if (!button) {
        auto mark =
            make<PixSprite>(0, 0, PixGraphicSource(PixUIAssets::ensure("pix/pix-ui/img/dropdown_mark.png")));
        button = make<PixUISpriteButton>(0, 0, mark);
        button->loadGraphicSlice9(
            PixUISpriteButton::AssetList{"pix/pix-ui/img/button_thin.png"}, 80, 20,
            PixUISpriteButton::SliceList{PixStringUtil::toIntArray(std::string("6,6,11,11"))}, 0, -1, false,
            18, 18);
    }

    // The art is a square as high as the box; the hit box spans the whole line
    // and the art is shifted to its right end.
    const double side = background->get_height();
    // With Width 120 and a box 20 high, the art is resized to 20 by 20 before the hit box widens
    // to 120. If frameWidth is then 20, the offset drops by 100, which draws the art 100 pixels
    // further right.
    button->resize(side, side);
    button->set_width(Width);
    button->offset->x -= Width - button->frameWidth;
    button->set_x(offset->x);
    if (button->label) button->label->offset->x += button->offset->x;

    if (!text) text = make<PixUIText>(0, 0, PixNumber::toInt(background->get_width()));
    text->setPosition(2, 4);
    text->set_color(0xFF000000);

    // Added back to front, so the label is drawn over both the box and the button.
    add(background);
    add(button);
    add(text);
}

void PixUIDropDownHeader::destroy() {
    // The inner group is gone after the first destroy, so a repeated call stops here.
    if (!group) return;
    // Background, button and text are members: the group destroys them.
    PixUIGroup::destroy();
    background = nullptr;
    text = nullptr;
    button = nullptr;
}
