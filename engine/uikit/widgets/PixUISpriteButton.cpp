/*
 * Gives the typed button a sprite as its label and keeps that label centred. init hands position
 * and callback to the base, sets the six state colours to one value, then attaches the label if
 * there is one. resize lets the base take the new size before autoCenterLabel runs, since centring
 * depends on it.
 */
#include "PixUISpriteButton.h"

#include "PixClass.h"
#include "PixTypedSpriteGroup.h"
#include "WidgetArgs.h"

const PixClass& PixUISpriteButton::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUISpriteButton>("pix.addons.ui.PixUISpriteButton")
            .extends<Base>()
            .method("resize", &PixUISpriteButton::resize)
            .method("autoCenterLabel", &PixUISpriteButton::autoCenterLabel)
            .constructor([](const PixFunction::Args& args) {
                WidgetArgs a{args};
                PixCallback<void()> onClick = a.callback(3);
                return make<PixUISpriteButton>(a.number(0, 0), a.number(1, 0), a.at(2).as<PixSprite>(), onClick);
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUISpriteButton)

void PixUISpriteButton::init(double X, double Y, const std::shared_ptr<PixSprite>& Label,
                             PixCallback<void()> OnClick) {
    Base::init(X, Y, std::move(OnClick));
    up_color = over_color = down_color = int(0xFFFFFFFFu);
    up_toggle_color = over_toggle_color = down_toggle_color = int(0xFFFFFFFFu);
    if (Label) set_label(Label);
}

void PixUISpriteButton::resize(double width, double height) {
    Base::resize(width, height);
    autoCenterLabel();
}

void PixUISpriteButton::autoCenterLabel() {
    if (!label) return;
    if (auto group = std::dynamic_pointer_cast<PixSpriteGroup>(label)) {
        const auto& members = group->get_members();
        // The first pass puts each member's centre at 0, so that old offsets between members do
        // not stretch the size measured next.
        for (size_t i = 0; i < members.size(); i++) {
            if (auto m = std::dynamic_pointer_cast<PixSprite>(members[i])) {
                m->set_x(-m->get_width() * 0.5);
                m->set_y(-m->get_height() * 0.5);
            }
        }
        const double gw = group->get_width(), gh = group->get_height();
        // Members then move to the middle of the measured box. Widths 20 and 10 sit at -10 and -5
        // after the first pass; with a group width of 20 they end at 0 and 5.
        for (size_t i = 0; i < members.size(); i++) {
            if (auto m = std::dynamic_pointer_cast<PixSprite>(members[i])) {
                m->set_x((gw - m->get_width()) * 0.5);
                m->set_y((gh - m->get_height()) * 0.5);
            }
        }
    }
    Base::autoCenterLabel();
}
