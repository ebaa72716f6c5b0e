// One debugger tooltip: a dark box with a line of text, shown next to the
// pointer while the pointer is over its owner and hidden when it leaves.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "PixReflectable.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/geom/Point.h"
#include "displaykit/display/Sprite.h"

namespace displaykit {
class Bitmap;
class MouseEvent;
class TextField;
}  // namespace displaykit

// Reflectable as well as a kit sprite: its fields are read and written by
// name; shared handles come from the sprite side.
class TooltipOverlay : public displaykit::Sprite, public PixReflectable {
    PIX_CLASS(TooltipOverlay)
public:
    using PixSharedBase = displaykit::DisplayObject;

    static constexpr const char* CLASS_NAME = "pix.system.debug.TooltipOverlay";
    static constexpr uint32_t BG_COLOR = 0xFF3A3A3A;
    static constexpr double TEXT_ALPHA = 0.8;
    static constexpr int MARGIN_X = 10;
    static constexpr int MARGIN_Y = 10;

    int _width = 0;
    int _height = 0;
    std::shared_ptr<displaykit::Bitmap> _background;
    std::shared_ptr<displaykit::Bitmap> _shadow;
    std::shared_ptr<displaykit::TextField> textField;
    std::shared_ptr<displaykit::Sprite> owner;
    // A fixed box size; an axis of 0 or less follows the text.
    std::shared_ptr<displaykit::Point> maxSize;

    TooltipOverlay() = default;
    ~TooltipOverlay() override;
    void init(std::shared_ptr<displaykit::Sprite> target, const std::string& text, double width = 0,
              double height = 0);

    void setText(const std::string& text);
    void setVisible(bool value);
    void toggleVisible();
    void reposition(double x, double y);
    void resize(double width, double height);
    void putOnTop();
    void updateSize();
    void ensureOnScreen();
    void handleMouseEvents(displaykit::MouseEvent& event);
    void update() {}
    void destroy();

private:
    displaykit::ListenerToken _overToken = 0, _outToken = 0;
};
