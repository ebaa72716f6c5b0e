// The small icon button of the engine's own system interface (the debugger's
// title bars and tools): a display-kit sprite showing one bitmap icon, dimmed
// while the pointer is over it, optionally a toggle, calling a handler on click.
#pragma once
#include <functional>
#include <memory>

#include "IPixDestroyable.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Sprite.h"

namespace displaykit {
class Bitmap;
class BitmapData;
class MouseEvent;
}  // namespace displaykit

class PixSystemButton : public displaykit::Sprite, public IPixDestroyable {
public:
    // Called when a click completes.
    std::function<void()> upHandler;
    // When false the button ignores hover and clicks.
    bool enabled = true;
    // The toggled state shows as the button's opacity.
    bool toggleMode = false;
    // Written through set_toggled.
    bool toggled = false;
    std::shared_ptr<displaykit::Bitmap> _icon;
    // The mouse went down on the button and has not yet been released over it.
    bool _mouseDown = false;

    PixSystemButton() = default;
    ~PixSystemButton() override;
    void init(std::shared_ptr<displaykit::BitmapData> icon = nullptr,
              std::function<void()> UpHandler = nullptr, bool ToggleMode = false);

    void changeIcon(std::shared_ptr<displaykit::BitmapData> icon);
    bool set_toggled(bool value);
    void destroy() override;

    void onMouseDown(displaykit::MouseEvent& event);
    void onMouseUp(displaykit::MouseEvent& event);
    void onMouseOver(displaykit::MouseEvent& event);
    void onMouseOut(displaykit::MouseEvent& event);

private:
    displaykit::ListenerToken _upToken = 0, _downToken = 0, _outToken = 0, _overToken = 0;
};
