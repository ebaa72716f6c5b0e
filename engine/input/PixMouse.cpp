/*
 * Samples the platform pointer once per step, converts it to game coordinates and then updates the
 * three buttons, which read that position. Stage events arrive between steps and change only
 * button states and the wheel value. The drawn cursor and the platform cursor are switched by two
 * settings, visibility and the use of the system cursor, whose setters call the show and hide
 * methods. Replays read and write the same position, left button and wheel values that a live step
 * uses. init needs an object already owned by a shared pointer, and destroy undoes its
 * registrations.
 */
#include "PixMouse.h"

#include "BaseScaleMode.h"
#include "GraphicCursor.h"
#include "PixCallback.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixNumber.h"
#include "SignalFrontEnd.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/display/Lib.h"
#include "displaykit/input/Mouse.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Assets.h"

const PixClass& PixMouse::staticClass() {
    // visible and useSystemCursor are registered with their setters, because a plain write to
    // either field would not switch the cursors.
    static const PixClass& cls =
        PixClass::define<PixMouse>("pix.input.mouse.PixMouse")
            .extends<PixPointer>()
            .implements<IPixInputManager>()
            .field("enabled", &PixMouse::enabled)
            .field("wheel", &PixMouse::wheel)
            .field("visible", &PixMouse::visible, &PixMouse::set_visible)
            .field("useSystemCursor", &PixMouse::useSystemCursor, &PixMouse::set_useSystemCursor)
            .field("_leftButton", &PixMouse::_leftButton)
            .field("_middleButton", &PixMouse::_middleButton)
            .field("_rightButton", &PixMouse::_rightButton)
            .property("justMoved", &PixMouse::get_justMoved)
            .property("pressed", &PixMouse::get_pressed)
            .property("pressedMiddle", &PixMouse::get_pressedMiddle)
            .property("pressedRight", &PixMouse::get_pressedRight)
            .property("justPressed", &PixMouse::get_justPressed)
            .property("justPressedMiddle", &PixMouse::get_justPressedMiddle)
            .property("justPressedRight", &PixMouse::get_justPressedRight)
            .property("justReleased", &PixMouse::get_justReleased)
            .property("justReleasedMiddle", &PixMouse::get_justReleasedMiddle)
            .property("justReleasedRight", &PixMouse::get_justReleasedRight)
            .property("justPressedTimeInTicks", &PixMouse::get_justPressedTimeInTicks)
            .property("justPressedTimeInTicksMiddle", &PixMouse::get_justPressedTimeInTicksMiddle)
            .property("justPressedTimeInTicksRight", &PixMouse::get_justPressedTimeInTicksRight)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixMouse)

PixMouse::~PixMouse() { removeStageListeners(); }

void PixMouse::init(std::shared_ptr<displaykit::Sprite> container) {
    cursorContainer = std::move(container);
    if (cursorContainer) {
        // The cursor sits right under the pointer, so without these two switches it would itself
        // become the target of mouse events meant for the objects below it.
        cursorContainer->mouseChildren = false;
        cursorContainer->mouseEnabled = false;
    }

    _leftButton = make<PixMouseButton>(PixMouseButton::LEFT);
    _stage = displaykit::Lib::stage();

    // Each handler reaches its button through a weak reference, so events that
    // arrive after the mouse is destroyed or gone change nothing.
    auto addButtonListener = [this](const char* type, std::weak_ptr<PixMouseButton> button, bool down) {
        auto token = _stage->addEventListenerAs<displaykit::MouseEvent>(
            type, [button, down](displaykit::MouseEvent& e) {
                if (auto b = button.lock()) down ? b->onDown(&e) : b->onUp(&e);
            });
        // Removal needs both the type and the token, so the pair is kept for removeStageListeners.
        _listeners.push_back({type, token});
    };
    addButtonListener(displaykit::MouseEvent::MOUSE_DOWN, _leftButton, true);
    addButtonListener(displaykit::MouseEvent::MOUSE_UP, _leftButton, false);

    _middleButton = make<PixMouseButton>(PixMouseButton::MIDDLE);
    _rightButton = make<PixMouseButton>(PixMouseButton::RIGHT);
    addButtonListener(displaykit::MouseEvent::MIDDLE_MOUSE_DOWN, _middleButton, true);
    addButtonListener(displaykit::MouseEvent::MIDDLE_MOUSE_UP, _middleButton, false);
    addButtonListener(displaykit::MouseEvent::RIGHT_MOUSE_DOWN, _rightButton, true);
    addButtonListener(displaykit::MouseEvent::RIGHT_MOUSE_UP, _rightButton, false);

    // sharedAs works only once a shared pointer owns the mouse, so this cannot move into the
    // constructor. The stage's handlers hold the weak copy and so do not keep the mouse alive.
    std::weak_ptr<PixMouse> self = sharedAs<PixMouse>();
    _listeners.push_back(
        {displaykit::Event::MOUSE_LEAVE,
         _stage->addEventListener(displaykit::Event::MOUSE_LEAVE, [self](displaykit::Event& e) {
             if (auto m = self.lock()) m->onMouseLeave(e);
         })});
    _listeners.push_back({displaykit::MouseEvent::MOUSE_WHEEL,
                          _stage->addEventListenerAs<displaykit::MouseEvent>(
                              displaykit::MouseEvent::MOUSE_WHEEL, [self](displaykit::MouseEvent& e) {
                                  if (auto m = self.lock()) m->onMouseWheel(e);
                              })});

    // The drawn cursor first appears when this signal calls onGameStart, unless something sets
    // visibility earlier; until then the platform cursor stays hidden by the call below.
    PixG::signals->get_gameStarted().add(
        PixCallback<void()>::bind(sharedAs<PixMouse>(), &PixMouse::onGameStart));

    displaykit::Mouse::hide();
}

// Compares with the position saved at the start of the last update: a saved x of 10 and a current
// x of 12 count as moved, even if y is unchanged.
bool PixMouse::get_justMoved() const { return x != _prevX || y != _prevY; }
bool PixMouse::get_pressed() const { return _leftButton && _leftButton->get_pressed(); }
bool PixMouse::get_pressedMiddle() const { return _middleButton && _middleButton->get_pressed(); }
bool PixMouse::get_pressedRight() const { return _rightButton && _rightButton->get_pressed(); }
bool PixMouse::get_justPressed() const { return _leftButton && _leftButton->get_justPressed(); }
bool PixMouse::get_justPressedMiddle() const { return _middleButton && _middleButton->get_justPressed(); }
bool PixMouse::get_justPressedRight() const { return _rightButton && _rightButton->get_justPressed(); }
bool PixMouse::get_justReleased() const { return _leftButton && _leftButton->get_justReleased(); }
bool PixMouse::get_justReleasedMiddle() const { return _middleButton && _middleButton->get_justReleased(); }
bool PixMouse::get_justReleasedRight() const { return _rightButton && _rightButton->get_justReleased(); }
// Gives -1 without a button, the same value a button holds before its first press.
int PixMouse::get_justPressedTimeInTicks() const {
    return _leftButton ? _leftButton->justPressedTimeInTicks : -1;
}
int PixMouse::get_justPressedTimeInTicksMiddle() const {
    return _middleButton ? _middleButton->justPressedTimeInTicks : -1;
}
int PixMouse::get_justPressedTimeInTicksRight() const {
    return _rightButton ? _rightButton->justPressedTimeInTicks : -1;
}

void PixMouse::update() {
    // Saved before updatePositions moves the pointer; saved afterwards, both pairs would be equal
    // and get_justMoved would report no motion.
    _prevX = x;
    _prevY = y;

    // Window pixels are divided by the scale to get game pixels: a mouse x of 300 at a scale of 2
    // becomes 150. A scale of zero must not reach this line.
    _globalScreenX = PixNumber::toInt(PixG::game->get_mouseX() / PixG::scaleMode->scale->x);
    _globalScreenY = PixNumber::toInt(PixG::game->get_mouseY() / PixG::scaleMode->scale->y);
    updatePositions();

    // The container is a child of the unscaled game sprite, so the cursor keeps
    // its pixel size whatever the window size.
    if (visible && cursorContainer) {
        cursorContainer->set_x(PixG::game->get_mouseX());
        cursorContainer->set_y(PixG::game->get_mouseY());
    }

    // The buttons come after the position, since a button's update stores the pointer's place as
    // its press point or as the end of a swipe.
    if (_leftButton) _leftButton->update();
    if (_middleButton) _middleButton->update();
    if (_rightButton) _rightButton->update();

    // A wheel event sets the flag, so the next update keeps the delta for that step and only
    // clears the flag; the update after it sets the delta to 0. With a delta of 3, one step reads
    // 3 and the following one 0.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void PixMouse::reset() {
    if (_leftButton) _leftButton->reset();
    if (_middleButton) _middleButton->reset();
    if (_rightButton) _rightButton->reset();
}

void PixMouse::onFocus() {
    // Visibility is restored last so that it has the final say: if the cursor was hidden before
    // focus went, hideCursor turns off both cursors again, even when the system cursor is in use.
    reset();
    set_useSystemCursor(useSystemCursor);
    set_visible(_visibleWhenFocusLost);
}

void PixMouse::onFocusLost() {
    // A button held as the window goes is let go now (no swipe: the pointer's
    // way ends elsewhere); whatever it does until focus returns, the reset
    // then leaves it up until it is pressed again.
    for (const auto& button : {_leftButton, _middleButton, _rightButton})
        if (button && button->get_pressed()) button->release();
    // Must be saved before set_visible(false) overwrites visible, or onFocus would bring back a
    // hidden cursor.
    _visibleWhenFocusLost = visible;
    if (visible) set_visible(false);
    // Comes last because hideCursor also hides the platform cursor, which the user needs outside
    // the game.
    displaykit::Mouse::show();
}

// Runs from destroy and again from the destructor; the emptied list makes the second run do
// nothing.
void PixMouse::removeStageListeners() {
    if (_stage) {
        for (const auto& l : _listeners) _stage->removeEventListener(l.type, l.token);
    }
    _listeners.clear();
}

void PixMouse::destroy() {
    removeStageListeners();
    // The cursor bitmap stays in the container.
    cursorContainer = nullptr;
    _cursor = nullptr;
    _leftButton = PixDestroyUtil::destroy(_leftButton);
    _middleButton = PixDestroyUtil::destroy(_middleButton);
    _rightButton = PixDestroyUtil::destroy(_rightButton);
    _cursorBitmapData = PixDestroyUtil::dispose(_cursorBitmapData);
    // The signals may already be gone when the mouse is destroyed at shutdown, hence the check.
    if (PixG::signals)
        PixG::signals->get_gameStarted().remove(
            PixCallback<void()>::bind(sharedAs<PixMouse>(), &PixMouse::onGameStart));
}

// Takes a non-null bitmap and makes it the current cursor. Offset and scale are set on the bitmap,
// not on the container, because update moves the container to the mouse position: with a scale of
// 2 and an x offset of -3, image column 4 lands 5 pixels right of the mouse.
void PixMouse::installCursor(std::shared_ptr<displaykit::Bitmap> cursor, double scale, int xOffset,
                             int yOffset) {
    _cursor = std::move(cursor);
    _cursor->set_x(xOffset);
    _cursor->set_y(yOffset);
    _cursor->set_scaleX(scale);
    _cursor->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(_cursor);
}

namespace {
void detach(const std::shared_ptr<displaykit::Sprite>& container,
            const std::shared_ptr<displaykit::Bitmap>& cursor) {
    PixDestroyUtil::removeChild(container, cursor);
}
}  // namespace

// This is the overload that load() without arguments picks, as it alone has a default for its
// first parameter.
void PixMouse::load(std::nullptr_t, double scale, int xOffset, int yOffset) {
    load(std::make_shared<GraphicCursor>(0, 0), scale, xOffset, yOffset);
}

void PixMouse::load(const std::shared_ptr<displaykit::BitmapData>& graphic, double scale, int xOffset,
                    int yOffset) {
    // The old bitmap leaves the container before _cursor is replaced; otherwise both pictures
    // would be drawn and the old one could no longer be reached through _cursor.
    if (_cursor) detach(cursorContainer, _cursor);
    auto data = graphic ? graphic : std::make_shared<GraphicCursor>(0, 0);
    installCursor(std::make_shared<displaykit::Bitmap>(data), scale, xOffset, yOffset);
}

void PixMouse::load(const std::string& assetId, double scale, int xOffset, int yOffset) {
    if (_cursor) detach(cursorContainer, _cursor);
    std::shared_ptr<displaykit::Bitmap> bitmap;
    // The bytes are decoded as PNG. An unknown id installs an empty bitmap instead of the arrow,
    // and since _cursor is then set, showCursor does not load the arrow either.
    if (windowkit::Assets::exists(assetId, windowkit::AssetType::IMAGE)) {
        auto bytes = windowkit::Assets::getBytes(assetId);
        bitmap = std::make_shared<displaykit::Bitmap>(
            displaykit::BitmapData::fromPNGBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), assetId));
    } else {
        bitmap = std::make_shared<displaykit::Bitmap>();
    }
    installCursor(std::move(bitmap), scale, xOffset, yOffset);
}

void PixMouse::load(const std::function<std::shared_ptr<displaykit::Bitmap>()>& bitmapClass, double scale,
                    int xOffset, int yOffset) {
    if (_cursor) detach(cursorContainer, _cursor);
    // An empty factory, or one that returns null, falls back to the built-in arrow, so
    // installCursor still gets a bitmap.
    std::shared_ptr<displaykit::Bitmap> bitmap = bitmapClass ? bitmapClass() : nullptr;
    if (!bitmap) bitmap = std::make_shared<displaykit::Bitmap>(std::make_shared<GraphicCursor>(0, 0));
    installCursor(std::move(bitmap), scale, xOffset, yOffset);
}

void PixMouse::unload() {
    if (!_cursor) return;
    // The choice follows the container's visibility, not the visible field. With the container
    // hidden, _cursor is cleared, and the next showCursor that draws its own cursor loads the
    // arrow.
    if (cursorContainer && cursorContainer->get_visible()) {
        load();
    } else {
        detach(cursorContainer, _cursor);
        _cursor = nullptr;
    }
}

bool PixMouse::set_visible(bool value) {
    if (value)
        showCursor();
    else
        hideCursor();
    // The field changes after the switch; showCursor and hideCursor do not read it.
    return visible = value;
}

bool PixMouse::set_useSystemCursor(bool value) {
    if (value)
        showSystemCursor();
    else
        hideSystemCursor();
    return useSystemCursor = value;
}

// With the system cursor in use, only the platform cursor is shown and no bitmap is loaded.
// Otherwise the arrow is loaded on first need, and the platform cursor is hidden so that two are
// not seen at once.
void PixMouse::showCursor() {
    if (useSystemCursor) {
        displaykit::Mouse::show();
        return;
    }
    if (!_cursor) load();
    if (cursorContainer) cursorContainer->set_visible(true);
    displaykit::Mouse::hide();
}

// Hides both cursors, so visible set to false leaves no pointer even when the system cursor is in
// use.
void PixMouse::hideCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    displaykit::Mouse::hide();
}

void PixMouse::showSystemCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    displaykit::Mouse::show();
}

void PixMouse::hideSystemCursor() {
    displaykit::Mouse::hide();
    // The drawn cursor returns only if the mouse is meant to be visible; otherwise neither cursor
    // is shown.
    if (visible && cursorContainer) cursorContainer->set_visible(true);
}

// Compares position, left button and wheel with the last values recorded or, for the button,
// played back. They start at 0, 0, released and 0, so an idle mouse at the origin yields null on
// the first call. Middle and right buttons take no part, so a change in them alone gives no
// record.
std::shared_ptr<MouseRecord> PixMouse::record() {
    const PixInputStatus left = _leftButton ? _leftButton->current : PixInputStatus::RELEASED;
    if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == left &&
        _lastWheel == wheel)
        return nullptr;
    _lastX = _globalScreenX;
    _lastY = _globalScreenY;
    _lastLeftButtonState = left;
    _lastWheel = wheel;
    return make<MouseRecord>(_lastX, _lastY, static_cast<int>(_lastLeftButtonState), _lastWheel);
}

void PixMouse::playback(const std::shared_ptr<MouseRecord>& record) {
    if (!record) return;
    const auto button = static_cast<PixInputStatus>(record->button);
    const bool wasDown = _lastLeftButtonState == PixInputStatus::PRESSED ||
                         _lastLeftButtonState == PixInputStatus::JUST_PRESSED;
    const bool isUp = button == PixInputStatus::RELEASED || button == PixInputStatus::JUST_RELEASED;
    // A replay has no real mouse events, so the change from down to up is sent to the stage for
    // its listeners. It happens once per release: after PRESSED, a JUST_RELEASED record sends it,
    // and a RELEASED record after that does not, because the last state is no longer down.
    if (wasDown && isUp && _stage) {
        displaykit::MouseEvent up(displaykit::MouseEvent::MOUSE_UP, true, false, record->x, record->y);
        _stage->dispatchEvent(up);
    }
    _lastLeftButtonState = button;
    // Set after the dispatch, because the stage event also reaches this mouse's own left button
    // listener; the recorded state has to win.
    if (_leftButton) _leftButton->current = button;
    wheel = record->wheel;
    _globalScreenX = record->x;
    _globalScreenY = record->y;
    updatePositions();
}

void PixMouse::onMouseWheel(displaykit::MouseEvent& event) {
    if (!enabled) return;
    _wheelUsed = true;
    // The delta replaces the earlier one, so of several wheel events between two updates the last
    // one counts.
    wheel = event.delta;
}

// Releases the right and middle buttons when the pointer leaves the stage; the left button keeps
// its state. Like stage events, this passes through onUp and so has no effect while the mouse is
// disabled.
void PixMouse::onMouseLeave(displaykit::Event&) {
    if (_rightButton) _rightButton->onUp();
    if (_middleButton) _middleButton->onUp();
}

// Sets the present value again for its side effect: it shows or hides the cursors and loads the
// arrow if one is needed.
void PixMouse::onGameStart() { set_visible(visible); }
