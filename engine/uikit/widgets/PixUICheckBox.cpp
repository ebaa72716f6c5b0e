/*
 * Assembles a box sprite, a mark sprite and a text button into one clickable group and keeps the
 * checked state. The button spans both box and label, and its click flips the state, shows or
 * hides the mark, runs the callback and then reports an event. Label placement is derived from the
 * box's size and position, so it is recomputed when the text offsets change. A new text only
 * raises a flag, and the next update measures and lays it out.
 */
#include "PixUICheckBox.h"

#include "PixClass.h"
#include "PixTextAlign.h"
#include "PixTextBorderStyle.h"
#include "PixUIAssets.h"
#include "WidgetArgs.h"
#include "displaykit/text/TextField.h"

namespace {
// Tries a sprite, a string, a bitmap and a graphic in turn; anything else gives an empty asset,
// for which spriteOf takes the kit's image.
PixUICheckBox::Asset assetOf(const Dynamic& d) {
    if (auto sprite = d.as<PixSprite>()) return PixUICheckBox::Asset(sprite);
    if (d.isString()) return PixUICheckBox::Asset(d.str());
    if (auto bitmap = d.opaqueAs<displaykit::BitmapData>()) return PixUICheckBox::Asset(PixGraphicSource(bitmap));
    if (auto graphic = d.as<PixGraphic>()) return PixUICheckBox::Asset(PixGraphicSource(graphic));
    return PixUICheckBox::Asset();
}
}  // namespace

const PixClass& PixUICheckBox::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUICheckBox>("pix.addons.ui.PixUICheckBox")
            .extends<PixUIGroup>()
            .implements<ILabeled>()
            .implements<IHasParams>()
            .implements<IPixUIClickable>()
            .implements<ICursorPointable>()
            .staticConstant("CLICK_EVENT", &PixUICheckBox::CLICK_EVENT)
            .field("box", &PixUICheckBox::box)
            .field("mark", &PixUICheckBox::mark)
            .field("button", &PixUICheckBox::button)
            .field("max_width", &PixUICheckBox::max_width)
            .field("checked", &PixUICheckBox::checked, &PixUICheckBox::set_checked)
            .field("params", &PixUICheckBox::params, &PixUICheckBox::set_params)
            .field("textIsClickable", &PixUICheckBox::textIsClickable)
            .field("checkbox_dirty", &PixUICheckBox::checkbox_dirty)
            .field("textX", &PixUICheckBox::textX, &PixUICheckBox::set_textX)
            .field("textY", &PixUICheckBox::textY, &PixUICheckBox::set_textY)
            .field("box_space", &PixUICheckBox::box_space)
            .field("skipButtonUpdate", &PixUICheckBox::skipButtonUpdate, &PixUICheckBox::set_skipButtonUpdate)
            .custom(
                "text", [](const PixUICheckBox& c) { return Dynamic(const_cast<PixUICheckBox&>(c).get_text()); },
                [](PixUICheckBox& c, const Dynamic& d) { c.set_text(d.isString() ? d.str() : d.toString()); })
            .method("set_skipButtonUpdate", &PixUICheckBox::set_skipButtonUpdate)
            .method("set_params", &PixUICheckBox::set_params)
            .method("setLabel", &PixUICheckBox::setLabel)
            .method("getLabel", &PixUICheckBox::getLabel)
            .method("set_textX", &PixUICheckBox::set_textX)
            .method("set_textY", &PixUICheckBox::set_textY)
            .method("anchorLabelX", &PixUICheckBox::anchorLabelX)
            .method("anchorLabelY", &PixUICheckBox::anchorLabelY)
            .method("destroy", &PixUICheckBox::destroy)
            .method("get_text", &PixUICheckBox::get_text)
            .method("set_text", &PixUICheckBox::set_text)
            .method("set_checked", &PixUICheckBox::set_checked)
            .method("_clickCheck", &PixUICheckBox::_clickCheck)
            .constructor([](const PixFunction::Args& args) {
                WidgetArgs a{args};
                PixCallback<void()> onClick = a.callback(7);
                // The parameter list goes through unconverted, since set_params itself deals with
                // values that are not arrays.
                return make<PixUICheckBox>(a.number(0, 0), a.number(1, 0), assetOf(a.at(2)), assetOf(a.at(3)),
                                           a.text(4), a.number(5, 100), a.at(6), onClick);
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUICheckBox)

PixSprite::Ptr PixUICheckBox::spriteOf(const Asset& asset, const std::string& fallback, bool animated) {
    // A ready sprite is used itself, not copied: it joins the group and is destroyed along with
    // the check box.
    if (asset.sprite) return asset.sprite;
    PixGraphicSource source = asset.source;
    // The kit's image is fetched only when no source was given.
    if (source.kind() == PixGraphicSource::Kind::NONE) source = PixGraphicSource(PixUIAssets::ensure(fallback));
    auto sprite = make<PixSprite>(0, 0);
    sprite->loadGraphic(source, animated);
    return sprite;
}

void PixUICheckBox::init(double X, double Y, const Asset& Box, const Asset& Check,
                         const std::optional<std::string>& Label, double LabelW, const Dynamic& Params,
                         PixCallback<void()> Callback) {
    skipButtonUpdate = false;
    textY = 0;
    box_space = 2;
    textX = 0;
    max_width = -1;
    textIsClickable = true;
    checkbox_dirty = false;
    checked = false;
    // The parts are laid out with the group at 0, 0; X and Y are applied near the end.
    PixUIGroup::init(0, 0);
    callback = std::move(Callback);
    set_params(Params);

    box = spriteOf(Box, PixUIAssets::IMG_CHECK_BOX, true);
    auto self = sharedAs<PixUICheckBox>();
    auto click = PixCallback<void()>::bind(self, &PixUICheckBox::_clickCheck);
    button = make<PixUIButton>(0, 0, Label, click);
    if (button->label) {
        button->label->setFormat(std::nullopt, 8, 0xFFFFFF, PixTextAlign::LEFT, PixTextBorderStyle::OUTLINE);
        // The label gets its requested width before it is measured for the button's width below.
        button->label->set_fieldWidth(LabelW);
    }
    // One colour for all six states, so hovering, pressing or toggling does not change it.
    button->up_color = button->down_color = button->over_color = 0xFFFFFF;
    button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = 0xFFFFFF;
    const double labelWidth = button->label ? button->label->get_width() : LabelW;
    // Covers box, gap and label, so a click on the box reaches the button as well: a 16 wide box,
    // a gap of 2 and a 100 wide label give 118.
    const int width = PixNumber::toInt(box->get_width() + box_space + labelWidth);
    button->loadGraphicSlice9(std::vector<std::string>{"", "", ""}, width, PixNumber::toInt(box->get_height()));
    max_width = width;
    if (button->onUp) button->onUp->callback = click;

    mark = spriteOf(Check, PixUIAssets::IMG_CHECK_MARK, false);
    // The order sets the layering: the mark lies over the box and the button over both.
    add(box);
    add(mark);
    add(button);
    anchorLabelX();
    anchorLabelY();
    // The mark has to agree with the unchecked starting state.
    mark->set_visible(false);
    checked = false;
    // Equal offsets in every state keep the text from shifting when pressed.
    button->setAllLabelOffsets(0, 0);
    set_x(X);
    set_y(Y);
    // Anchors the label again now that the group has moved, because the button's y is worked out
    // from the box's current y.
    set_textX(0);
    set_textY(0);
}

bool PixUICheckBox::set_skipButtonUpdate(bool value) {
    skipButtonUpdate = value;
    // init clears the flag before the button exists, and a value set later is passed on to the
    // button.
    if (button) button->set_skipButtonUpdate(value);
    return skipButtonUpdate;
}

Dynamic PixUICheckBox::set_params(const Dynamic& list) {
    // Anything but an array is replaced by a new list. As the entry is appended on each call,
    // passing the same array twice leaves two "checked" entries in it.
    params = list.isArray() ? list : Dynamic::array();
    params.push(Dynamic::record({{"name", Dynamic("checked")}, {"value", Dynamic(false)}}));
    return params;
}

PixColor PixUICheckBox::set_color(PixColor value) {
    // The label is coloured directly in addition to the group.
    if (button && button->label) button->label->set_color(value);
    return PixUIGroup::set_color(value);
}

std::shared_ptr<PixUIText> PixUICheckBox::setLabel(const std::shared_ptr<PixUIText>& label) {
    if (!button) return nullptr;
    button->set_label(label);
    return button->getLabel();
}

std::shared_ptr<PixUIText> PixUICheckBox::getLabel() { return button ? button->getLabel() : nullptr; }

// _clickCheck reads this flag, so a hidden check box ignores clicks.
bool PixUICheckBox::set_visible(bool value) { return visible = value; }

// Has a timer callback's signature so that anchoring can be delayed; the timer itself is not used.
void PixUICheckBox::anchorTime(const std::shared_ptr<PixTimer>&) { anchorLabelY(); }

double PixUICheckBox::set_textX(double value) {
    textX = value;
    anchorLabelX();
    return value;
}

double PixUICheckBox::set_textY(double value) {
    textY = value;
    anchorLabelY();
    return value;
}

void PixUICheckBox::anchorLabelX() {
    if (!button || !button->label || !box) return;
    // A sprite is drawn at its position minus its offset: the text moves right.
    button->label->offset->x = -(box->get_width() + box_space + textX);
}

void PixUICheckBox::anchorLabelY() {
    if (!button || !box) return;
    // Moves the whole button, not just its label, to centre it on the box: a box at y 10 and 16
    // high with a button 20 high gives 10 + (16 - 20) * 0.5 = 8, plus textY.
    button->set_y(box->y + (box->get_height() - button->get_height()) * 0.5 + textY);
}

void PixUICheckBox::destroy() {
    if (destroyed_) return;
    // Set before anything is torn down, so a nested call returns at once and _clickCheck can tell
    // that its callback destroyed the box.
    destroyed_ = true;
    callback = nullptr;
    PixUIGroup::destroy();
    // The group has destroyed its members already; destroying is idempotent.
    if (mark) mark->destroy();
    mark = nullptr;
    if (box) box->destroy();
    box = nullptr;
    if (button) button->destroy();
    button = nullptr;
}

std::string PixUICheckBox::get_text() { return button && button->label ? button->label->text : std::string(); }

std::string PixUICheckBox::set_text(const std::string& text) {
    if (button && button->label) button->label->set_text(text);
    // Layout waits for update, so several text changes within one frame cost a single pass.
    checkbox_dirty = true;
    return text;
}

void PixUICheckBox::update(double elapsed) {
    PixUIGroup::update(elapsed);
    // Without a label the flag stays raised, and the layout happens once there is one.
    if (!checkbox_dirty || !button || !button->label) return;
    auto label = button->getLabel();
    // The redraw comes before the measuring below, which needs the new text's width.
    if (label) label->drawFrame(true);
    anchorLabelX();
    anchorLabelY();
    const double textWidth = button->label->textField ? button->label->textField->get_textWidth() : 0;
    // Fits the clickable width to the text itself rather than to the label's field: a 16 wide box,
    // the gap of 2 and 40 of text give 58.
    button->set_width(box->frameWidth + box_space + textWidth);
    checkbox_dirty = false;
}

bool PixUICheckBox::set_checked(bool value) {
    // The mark may not exist yet; init hides it after creating it.
    if (mark) mark->set_visible(value);
    checked = value;
    return value;
}

void PixUICheckBox::_clickCheck() {
    if (!visible) return;
    // State and mark change before the callback runs, so the callback sees the new value.
    checked = !checked;
    if (mark) mark->set_visible(checked);
    // The callback may destroy the box: it runs held, and a destroyed box
    // ends the click.
    callback.callHeld();
    if (destroyed_) return;
    // The state is read after the callback, so a set_checked made there is what the event reports.
    if (broadcastToPixUI) PixUI::event(CLICK_EVENT, Dynamic(sharedAs<PixSprite>()), Dynamic(checked), params);
}
