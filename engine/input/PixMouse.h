// The engine's mouse (PixG::mouse): a pointer that follows the system mouse once
// per step, owns the three buttons, turns wheel events into a per-step value and
// draws its own cursor in place of the system cursor.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "IPixDestroyable.h"
#include "IPixInputManager.h"
#include "MouseRecord.h"
#include "PixInputStatus.h"
#include "PixMouseButton.h"
#include "PixPointer.h"
#include "displaykit/events/EventDispatcher.h"

namespace displaykit {
class Bitmap;
class BitmapData;
class Event;
class MouseEvent;
class Sprite;
class Stage;
}  // namespace displaykit

class PixMouse : public PixPointer, public IPixInputManager {
    PIX_CLASS(PixMouse)
public:
    // While false, stage events press no button and wheel events are ignored.
    bool enabled = true;
    // Wheel delta of the current step, 0 when none.
    int wheel = 0;
    // Holds the cursor bitmap and follows the mouse while visible.
    std::shared_ptr<displaykit::Sprite> cursorContainer;
    bool visible = true;
    bool useSystemCursor = false;
    std::shared_ptr<PixMouseButton> _leftButton;
    std::shared_ptr<PixMouseButton> _middleButton;
    std::shared_ptr<PixMouseButton> _rightButton;
    std::shared_ptr<displaykit::Bitmap> _cursor;
    std::shared_ptr<displaykit::BitmapData> _cursorBitmapData;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    int _lastX = 0;
    int _lastY = 0;
    int _lastWheel = 0;
    PixInputStatus _lastLeftButtonState = PixInputStatus::RELEASED;
    int _prevX = 0;
    int _prevY = 0;
    std::shared_ptr<displaykit::Stage> _stage;

    PixMouse() = default;
    ~PixMouse() override;
    void init(std::shared_ptr<displaykit::Sprite> cursorContainer);

    bool get_justMoved() const;
    bool get_pressed() const;
    bool get_pressedMiddle() const;
    bool get_pressedRight() const;
    bool get_justPressed() const;
    bool get_justPressedMiddle() const;
    bool get_justPressedRight() const;
    bool get_justReleased() const;
    bool get_justReleasedMiddle() const;
    bool get_justReleasedRight() const;
    int get_justPressedTimeInTicks() const;
    int get_justPressedTimeInTicksMiddle() const;
    int get_justPressedTimeInTicksRight() const;

    virtual void update() override;
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    void destroy() override;

    // Replaces the cursor picture: the built-in arrow, a bitmap, an asset id, or
    // a factory of display-list bitmaps. Image pixel (px, py) is drawn at
    // (xOffset + px × scale, yOffset + py × scale) from the mouse position.
    void load(std::nullptr_t = nullptr, double scale = 1, int xOffset = 0, int yOffset = 0);
    void load(const std::shared_ptr<displaykit::BitmapData>& graphic, double scale = 1, int xOffset = 0,
              int yOffset = 0);
    void load(const std::string& assetId, double scale = 1, int xOffset = 0, int yOffset = 0);
    void load(const std::function<std::shared_ptr<displaykit::Bitmap>()>& bitmapClass, double scale = 1,
              int xOffset = 0, int yOffset = 0);
    // Back to the built-in cursor while shown, or no cursor while hidden.
    void unload();

    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();

    // The state for a replay when it changed since the last record, else null.
    std::shared_ptr<MouseRecord> record();
    void playback(const std::shared_ptr<MouseRecord>& record);

    void onMouseWheel(displaykit::MouseEvent& event);
    void onMouseLeave(displaykit::Event& event);
    void onGameStart();

private:
    void installCursor(std::shared_ptr<displaykit::Bitmap> cursor, double scale, int xOffset, int yOffset);
    void removeStageListeners();

    struct Listener {
        const char* type;
        displaykit::ListenerToken token;
    };
    std::vector<Listener> _listeners;
    std::function<void()> _gameStartListener;
};
