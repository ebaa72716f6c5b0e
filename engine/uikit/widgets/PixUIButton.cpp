/*
 * Gives a typed button a text label that is recoloured and rebordered as the mouse state changes,
 * and a skin that can carry an icon. The mouse handlers let the base class act first and then pass
 * a normal and a toggled style to one shared routine, which picks between them. Icons are drawn
 * into a copy of the skin while a second copy is kept for taking them off again. The class is also
 * described to the scripting side, and at startup it supplies the tooltip manager's hit areas.
 */
#include "PixUIButton.h"

#include "BorderDef.h"
#include "FontDef.h"
#include "PixAssets.h"
#include "PixClass.h"
#include "PixStartup.h"
#include "PixTextAlign.h"
#include "PixUITooltipManager.h"
#include "WidgetArgs.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

namespace {
// A style written by name is kept only when it is one.
ButtonLabelStyle::Ptr styleOf(const Dynamic& d) { return d.opaqueAs<ButtonLabelStyle>(); }
}  // namespace

const PixClass& PixUIButton::staticClass() {
    // Defined once: a builder left over from a later call would never be built.
    static const PixClass& cls = defineClass();
    return cls;
}

const PixClass& PixUIButton::defineClass() {
    // Makes the name, getter and setter of one style field from a member pointer, so the six state
    // styles share a single conversion. Writing something that is not a label style clears the
    // field.
    auto style = [](const char* name, ButtonLabelStyle::Ptr PixUIButton::*field) {
        return std::tuple{std::string(name),
                          std::function<Dynamic(const PixUIButton&)>(
                              [field](const PixUIButton& b) { return Dynamic::opaque(b.*field); }),
                          std::function<void(PixUIButton&, const Dynamic&)>(
                              [field](PixUIButton& b, const Dynamic& d) { b.*field = styleOf(d); })};
    };
    auto builder = PixClass::define<PixUIButton>("pix.addons.ui.PixUIButton");
    builder.extends<Base>().implements<ILabeled>();
    builder.custom(
        "_noIconGraphicsBkup", [](const PixUIButton& b) { return Dynamic::opaque(b._noIconGraphicsBkup); },
        [](PixUIButton& b, const Dynamic& d) { b._noIconGraphicsBkup = d.opaqueAs<displaykit::BitmapData>(); });
    for (auto [name, get, set] :
         {style("up_style", &PixUIButton::up_style), style("over_style", &PixUIButton::over_style),
          style("down_style", &PixUIButton::down_style), style("up_toggle_style", &PixUIButton::up_toggle_style),
          style("over_toggle_style", &PixUIButton::over_toggle_style),
          style("down_toggle_style", &PixUIButton::down_toggle_style)})
        builder.custom(name, get, set);
    builder.customMethod("setLabelFormat",
                         [](PixUIButton& b, const PixFunction::Args& args) {
                             WidgetArgs a{args};
                             std::optional<PixTextBorderStyle> border;
                             // The border is passed on only when given, so that leaving it out
                             // stays distinct from asking for a particular border style.
                             if (a.has(4)) border = static_cast<PixTextBorderStyle>(a.integer(4, 0));
                             return Dynamic(b.setLabelFormat(
                                 a.text(0), a.integer(1, 8), PixColor(uint32_t(a.integer(2, int(0xFFFFFFFFu)))),
                                 a.text(3), border, PixColor(uint32_t(a.integer(5, 0))), a.flag(6, true)));
                         })
        .method("autoCenterLabel", &PixUIButton::autoCenterLabel)
        .method("clone", &PixUIButton::clone)
        .customMethod("copyStyle",
                      [](PixUIButton& b, const PixFunction::Args& a) {
                          // A call without arguments hands on null, which copyStyle has to
                          // tolerate.
                          b.copyStyle(a.empty() ? nullptr : a[0].as<Base>());
                          return Dynamic();
                      })
        .method("setLabel", &PixUIButton::setLabel)
        .method("getLabel", &PixUIButton::getLabel)
        .method("resize", &PixUIButton::resize)
        .customMethod("addIcon",
                      [](PixUIButton& b, const PixFunction::Args& args) {
                          WidgetArgs a{args};
                          b.addIcon(a.at(0).as<PixSprite>(), a.integer(1, 0), a.integer(2, 0), a.flag(3, true));
                          return Dynamic();
                      })
        .method("removeIcon", &PixUIButton::removeIcon)
        .method("changeIcon", &PixUIButton::changeIcon)
        .method("destroy", &PixUIButton::destroy)
        .constructor([](const PixFunction::Args& args) {
            // These fallbacks repeat the defaults of init and have to change with them. The colour
            // travels as a signed int: 0xFFFFFFFF becomes -1 and the cast back to uint32_t
            // restores it.
            WidgetArgs a{args};
            PixCallback<void()> onClick = a.callback(3);
            return make<PixUIButton>(a.number(0, 0), a.number(1, 0), a.text(2), onClick, a.flag(4, true),
                                     a.flag(5, false), PixColor(uint32_t(a.integer(6, int(0xFFFFFFFFu)))));
        });
    return builder.build();
}
PIX_REGISTER_CLASS(PixUIButton)

namespace {
// The tooltip manager stands a blank text button with an empty label in for
// a plain object that has a tooltip.
void installHitAreaFactory() {
    PixUITooltipManager::hitAreaFactory = [](double width, double height) -> std::shared_ptr<IPixUIButton> {
        auto button = make<PixUIButton>(0, 0, std::string(), nullptr, false, true);
        // The constructor takes no size, so the area gets its dimensions in a second step.
        button->resize(width, height);
        return button;
    };
}
void dropHitAreaFactory() { PixUITooltipManager::hitAreaFactory = nullptr; }
}  // namespace
PIX_STARTUP(PixStartup::UIKIT, 20, "PixUIButton", installHitAreaFactory, dropHitAreaFactory)

void PixUIButton::init(double X, double Y, const std::optional<std::string>& Label, PixCallback<void()> OnClick,
                       bool LoadDefault, bool LoadBlank, PixColor Color) {
    up_style = over_style = down_style = nullptr;
    up_toggle_style = over_toggle_style = down_toggle_style = nullptr;
    _noIconGraphicsBkup = nullptr;
    Base::init(X, Y, std::move(OnClick));
    set_color(Color);
    // No label object is made without a value, while an empty string still makes one; code further
    // down therefore tests label before using it.
    if (Label) {
        set_label(make<PixUIText>(0, 0, 80, Label, 8));
        label->setFormat(std::nullopt, 8, 0x333333, PixTextAlign::CENTER);
    }
    // Has to precede the sizing below, which reads the flag in the doResize branch.
    if (LoadBlank) _no_graphic = true;
    if (LoadDefault)
        resize(get_width(), get_height());
    else
        doResize(get_width(), get_height(), _no_graphic);
}

std::shared_ptr<PixText> PixUIButton::setLabelFormat(const std::optional<std::string>& font, int size,
                                                     PixColor color, const PixTextAlignValue& alignment,
                                                     std::optional<PixTextBorderStyle> borderStyle,
                                                     PixColor borderColor, bool embedded) {
    // The returned text is the button's own label, not a copy, so later changes to it show on the
    // button.
    if (!label) return nullptr;
    label->setFormat(font, size, color, alignment, borderStyle, borderColor, embedded);
    return label;
}

void PixUIButton::autoCenterLabel() { Base::autoCenterLabel(); }

void PixUIButton::resize(double width, double height) { Base::resize(width, height); }

std::shared_ptr<PixUIText> PixUIButton::setLabel(const std::shared_ptr<PixUIText>& value) {
    set_label(value);
    return getLabel();
}

std::shared_ptr<PixUIText> PixUIButton::getLabel() { return label; }

// The copy starts at 0, 0 with the same text and click callback. It is made without the default
// skin because copyGraphic supplies one, and copyStyle then carries over the label's look, which
// needs the label to exist already.
PixSprite::Ptr PixUIButton::clone() {
    std::optional<std::string> text;
    if (label) text = label->text;
    PixCallback<void()> onClick = onUp ? onUp->callback : nullptr;
    auto copy = make<PixUIButton>(0, 0, text, onClick, false);
    auto self = sharedAs<PixUIButton>();
    copy->copyGraphic(self);
    copy->copyStyle(self);
    return copy;
}

void PixUIButton::copyStyle(const std::shared_ptr<Base>& other) {
    // The base part is copied for any typed button; the rest needs the other one to be a
    // PixUIButton too.
    Base::copyStyle(other);
    auto button = std::dynamic_pointer_cast<PixUIButton>(other);
    if (!button) return;
    // The style objects are shared, not duplicated: changing a colour inside one later affects
    // both buttons.
    up_style = button->up_style;
    over_style = button->over_style;
    down_style = button->down_style;
    up_toggle_style = button->up_toggle_style;
    over_toggle_style = button->over_toggle_style;
    down_toggle_style = button->down_toggle_style;
    if (!label || !button->label) return;
    auto t = button->getLabel();
    if (!t) return;
    const std::string font = t->_font.value_or("");
    // A label whose font name does not contain the default font's is copied through a font
    // definition and is finished here. The default font takes the route below, which names no font
    // and rebuilds the format from the text field.
    if (font.find(PixAssets::FONT_DEFAULT) == std::string::npos) {
        if (auto def = FontDef::copyFromPixText(*t)) def->apply(nullptr, label.get());
        return;
    }
    displaykit::TextFormat f;
    if (t->textField) f = t->textField->get_defaultTextFormat();
    // A format without a size gives 0 and one without a colour gives opaque white.
    label->setFormat(std::nullopt, f.size ? PixNumber::toInt(*f.size) : 0,
                     f.color ? PixColor(*f.color) : PixColor(0xFFFFFFFF), PixTextAlign::fromDisplayKit(f.align),
                     t->borderStyle, t->borderColor, t->get_embedded());
}

// Without a loaded skin nothing happens, and an earlier backup is kept. Calling this twice in a
// row backs up a skin that already bears the first icon, so removeIcon would then bring that icon
// back; changeIcon avoids this by removing first.
void PixUIButton::addIcon(const PixSprite::Ptr& icon, int X, int Y, bool center) {
    if (!icon || !graphic || !graphic->bitmap) return;
    _noIconGraphicsBkup = graphic->bitmap->clone();
    // A second clone takes the icon, leaving both the backup and the graphic in use until now
    // unmarked.
    auto copy = _noIconGraphicsBkup->clone();
    // The key joins skin and icon, so different icons on one skin get different keys; a missing
    // key is written as "null".
    const std::string key = graphic->key.value_or("null") + ",icon:" +
                            (icon->graphic && icon->graphic->key ? *icon->graphic->key : std::string("null"));
    auto iconed = PixG::bitmap->add(copy, false, key);
    loadGraphic(iconed, true, PixNumber::toInt(get_width()), PixNumber::toInt(get_height()));
    // Centring replaces the X and Y passed in. A 16 x 16 icon on an 80 x 20 button lands at 32, 2.
    if (center) {
        X = PixNumber::toInt((get_width() - icon->get_width()) * 0.5);
        Y = PixNumber::toInt((get_height() - icon->get_height()) * 0.5);
    }
    const int frames = numFrames;
    for (int i = 0; i < frames; i++) {
        // Offsets are read at indexes 0 to 2, so three must exist; frames from the fourth on, as
        // in a toggle skin, reuse the last.
        const auto& offset = labelOffsets[size_t(std::min(i, 2))];
        // Frames lie one below another in the bitmap: with a height of 20, frame 2 starts at y 40.
        stamp(icon, X + PixNumber::toInt(offset->x),
              Y + PixNumber::toInt(get_height() * i) + PixNumber::toInt(offset->y));
    }
}

// Repaints the current bitmap in place from the backup. The backup is kept, so a repeated call
// gives the same picture, and without one the call does nothing.
void PixUIButton::removeIcon() {
    if (!_noIconGraphicsBkup || !graphic || !graphic->bitmap) return;
    auto& bitmap = *graphic->bitmap;
    // Clearing first also wipes whatever lies outside the backup's rectangle.
    bitmap.fillRect(bitmap.get_rect(), 0x00000000);
    bitmap.copyPixels(*_noIconGraphicsBkup,
                      displaykit::Rectangle(0, 0, _noIconGraphicsBkup->get_width(), _noIconGraphicsBkup->get_height()),
                      displaykit::Point(0, 0));
    dirty = true;
}

void PixUIButton::changeIcon(const PixSprite::Ptr& icon) {
    // Removal comes first so that the backup taken by addIcon is free of the old icon. A null icon
    // therefore just removes the present one.
    removeIcon();
    addIcon(icon, 0, 0, true);
}

void PixUIButton::destroy() {
    if (_destroyed) return;
    // The backup is a clone made by addIcon for this button, so it is released here; the guard
    // above keeps a second call from getting this far.
    _noIconGraphicsBkup = PixDestroyUtil::dispose(_noIconGraphicsBkup);
    Base::destroy();
}

// Loads nothing, since init obtains the skin through resize or doResize.
void PixUIButton::loadDefaultGraphic() {}

void PixUIButton::resetHelpers() {
    // Goes straight to the sprite's version, past the typed button base.
    PixSprite::resetHelpers();
    if (!label) return;
    const int w = PixNumber::toInt(get_width());
    // The label is made as wide as the button, so that centred text is centred on the whole
    // button.
    label->frameWidth = w;
    label->set_width(w);
    label->set_fieldWidth(label->get_width());
    // The size is read back from the text field and applied again after the width change; 8 stands
    // in when there is no text field.
    int size = 8;
    if (label->textField) {
        auto f = label->textField->get_defaultTextFormat();
        size = f.size ? PixNumber::toInt(*f.size) : 0;
    }
    label->set_size(size);
}

// A missing style leaves the label as the previous state left it. A style without a colour sets
// colour 0, while one without a border keeps the current border, so a border set on hover stays
// until another style replaces it.
void PixUIButton::applyStyle(const ButtonLabelStyle::Ptr& plain, const ButtonLabelStyle::Ptr& toggledStyle) {
    if (!label) return;
    const ButtonLabelStyle::Ptr& style = toggled ? toggledStyle : plain;
    if (!style) return;
    label->set_color(style->color.value_or(PixColor(0)));
    if (style->border) {
        label->set_borderStyle(style->border->style);
        label->set_borderColor(style->border->color);
        label->set_borderSize(style->border->size);
        label->set_borderQuality(style->border->quality);
    }
}

void PixUIButton::onDownHandler() {
    Base::onDownHandler();
    // The base handler can end with the button destroyed, for example by a click callback, so the
    // label is not touched before this check. The other three handlers keep the same order.
    if (_destroyed) return;
    applyStyle(down_style, down_toggle_style);
}

void PixUIButton::onOverHandler() {
    Base::onOverHandler();
    if (_destroyed) return;
    applyStyle(over_style, over_toggle_style);
}

void PixUIButton::onOutHandler() {
    Base::onOutHandler();
    if (_destroyed) return;
    // Leaving the button returns it to the up look; there is no separate style for it.
    applyStyle(up_style, up_toggle_style);
}

void PixUIButton::onUpHandler() {
    Base::onUpHandler();
    if (_destroyed) return;
    // The toggle flag is read after the base handler, so a flip made there already selects the
    // style.
    applyStyle(up_style, up_toggle_style);
}
