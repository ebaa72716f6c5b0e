/*
 * Builds a tooltip box from a stretched background, a shadow strip and a text field, and runs it
 * from its owner's mouse events. Pointer over places the box beside the pointer and shows it;
 * pointer out hides it. Text and size changes go through updateSize, which fits the bitmaps to the
 * text or to a fixed size, while ensureOnScreen keeps the box within the stage. destroy undoes
 * init, releasing the parts and the owner's listeners.
 */
#include "TooltipOverlay.h"

#include <cmath>

#include "DebuggerUtil.h"
#include "PixClass.h"
#include "PixNumber.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::Bitmap;
using displaykit::BitmapData;
using displaykit::MouseEvent;

TooltipOverlay::~TooltipOverlay() = default;

const PixClass& TooltipOverlay::staticClass() {
    using T = TooltipOverlay;
    static const PixClass& cls = PixClass::define<TooltipOverlay>(CLASS_NAME)
                                     .constructor<std::shared_ptr<displaykit::Sprite>, std::string, double, double>()
                                     .field("_width", &T::_width)
                                     .field("_height", &T::_height)
                                     .field("_background", &T::_background)
                                     .field("_shadow", &T::_shadow)
                                     .field("textField", &T::textField)
                                     .field("owner", &T::owner)
                                     .field("maxSize", &T::maxSize)
                                     .method("setText", &T::setText)
                                     .method("setVisible", &T::setVisible)
                                     .method("toggleVisible", &T::toggleVisible)
                                     .method("reposition", &T::reposition)
                                     .method("resize", &T::resize)
                                     .method("putOnTop", &T::putOnTop)
                                     .method("updateSize", &T::updateSize)
                                     .method("ensureOnScreen", &T::ensureOnScreen)
                                     .method("update", &T::update)
                                     .method("destroy", &T::destroy)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(TooltipOverlay)

void TooltipOverlay::init(std::shared_ptr<displaykit::Sprite> target, const std::string& text, double width,
                          double height) {
    owner = std::move(target);
    maxSize = std::make_shared<displaykit::Point>(width, height);
    // The shadow is 1 by 2 pixels and the background 1 by 1, so a scale factor in updateSize is
    // directly a size in pixels.
    _shadow = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 2, true, 0xFF000000));
    _background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, BG_COLOR));
    textField = DebuggerUtil::createTextField(2, 1);
    textField->set_alpha(TEXT_ALPHA);
    textField->set_text(text);
    textField->set_wordWrap(true);
    // The order of adding is the stacking order: the text must come last to lie over the
    // background.
    addChild(_shadow);
    addChild(_background);
    addChild(textField);
    // Measures the text, so the field must already hold it.
    updateSize();
    set_visible(false);
    // Without an owner no listeners are attached, and the caller shows and moves the overlay
    // itself, as Transform does.
    if (owner) {
        // The owner may outlive the overlay: its listeners reach the overlay weakly.
        std::weak_ptr<TooltipOverlay> self = std::static_pointer_cast<TooltipOverlay>(displaykit::DisplayObject::shared_from_this());
        auto handler = [self](MouseEvent& e) {
            if (auto overlay = self.lock()) overlay->handleMouseEvents(e);
        };
        _overToken = owner->addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_OVER, handler);
        _outToken = owner->addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_OUT, handler);
    }
}

void TooltipOverlay::setText(const std::string& text) {
    textField->set_text(text);
    updateSize();
    // Longer text can push a box that used to fit over the right or bottom edge.
    ensureOnScreen();
}

void TooltipOverlay::setVisible(bool value) {
    set_visible(value);
    if (value) {
        putOnTop();
        ensureOnScreen();
    }
}

void TooltipOverlay::toggleVisible() { setVisible(!get_visible()); }

void TooltipOverlay::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    ensureOnScreen();
}

void TooltipOverlay::resize(double width, double height) {
    // The sign is dropped: -120 is stored as 120 and gives a box 128 wide. Passing 0 hands the
    // axis back to the text's own size.
    maxSize->x = PixNumber::toInt(std::fabs(width));
    maxSize->y = PixNumber::toInt(std::fabs(height));
    updateSize();
}

void TooltipOverlay::putOnTop() {
    // Adding the overlay again to the parent it already has raises it above its siblings; without
    // a parent nothing happens.
    if (auto* parent = get_parent()) parent->addChild(displaykit::DisplayObject::shared_from_this());
}

void TooltipOverlay::updateSize() {
    // The 8 extra pixels apply to fixed sizes as well: a text 50 wide gives 58, a maxSize of 100
    // gives 108.
    _width = PixNumber::toInt(maxSize->x > 0 ? maxSize->x : textField->get_textWidth()) + 8;
    _height = PixNumber::toInt(maxSize->y > 0 ? maxSize->y : textField->get_textHeight()) + 8;
    _background->set_scaleX(_width);
    _background->set_scaleY(_height);
    _shadow->set_scaleX(_width);
    // Only the shadow's width is scaled; it stays 2 pixels high and sits right under the box.
    _shadow->set_y(_height);
    textField->set_width(_width);
}

void TooltipOverlay::ensureOnScreen() {
    auto stage = displaykit::Lib::stage();
    if (get_x() < 0) set_x(0);
    if (get_y() < 0) set_y(0);
    if (!stage) return;
    const double w = get_width(), h = get_height();
    const double sw = stage->get_stageWidth(), sh = stage->get_stageHeight();
    // Pulls the box back by the overhang: at x 750 with width 100 on a stage 800 wide, the
    // overhang is 50 and x becomes 700. This runs after the clamp to 0, so a box wider than the
    // stage ends at a negative x with its right edge aligned.
    if (get_x() + w >= sw) set_x(get_x() - (get_x() + w - sw));
    if (get_y() + h >= sh) set_y(get_y() - (get_y() + h - sh));
}

void TooltipOverlay::handleMouseEvents(MouseEvent& event) {
    // An overlay already showing is not moved by further over events, so it stays where it first
    // appeared.
    if (event.type == MouseEvent::MOUSE_OVER && !get_visible()) {
        set_x(event.stageX + MARGIN_X);
        set_y(event.stageY + MARGIN_Y);
        // Comes after the position is set, because setVisible also corrects that position against
        // the stage edges.
        setVisible(true);
    } else if (event.type == MouseEvent::MOUSE_OUT) {
        setVisible(false);
    }
}

// Can be called twice, since each part and the owner are checked before use. Afterwards textField
// and maxSize are null, so setText, resize and updateSize must not be called any more.
void TooltipOverlay::destroy() {
    for (auto* part : {&_shadow, &_background}) {
        if (*part && (*part)->get_parent() == this) removeChild(*part);
        *part = nullptr;
    }
    if (textField && textField->get_parent() == this) removeChild(textField);
    textField = nullptr;
    maxSize = nullptr;
    if (owner) {
        // The tokens from init identify the listeners, so both must be removed before owner is
        // cleared.
        owner->removeEventListener(MouseEvent::MOUSE_OVER, _overToken);
        owner->removeEventListener(MouseEvent::MOUSE_OUT, _outToken);
        _overToken = _outToken = 0;
    }
    owner = nullptr;
}
