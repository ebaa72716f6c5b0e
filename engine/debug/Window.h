// The base of the debugger's floating windows: a translucent title bar with a
// title and an optional icon, a body, a shadow line, an optional resize handle
// and close button. Dragged by the title bar, resized by the handle, kept
// between a minimum and a maximum size and inside its bounds. A window that
// cannot be closed keeps its visibility in the save slot ("windowSettings").
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/events/EventDispatcher.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Sprite.h"
#include "PixReflectable.h"

class Dynamic;
class PixSystemButton;

namespace displaykit {
class Bitmap;
class BitmapData;
class Event;
class MouseEvent;
class DisplayObject;
class Stage;
class TextField;
}  // namespace displaykit

// Reflectable as well as a kit sprite: shared handles come from the sprite side.
class Window : public displaykit::Sprite, public PixReflectable {
    PIX_CLASS(Window)
public:
    using PixSharedBase = displaykit::DisplayObject;

    static constexpr const char* CLASS_NAME = "pix.system.debug.Window";
    static constexpr uint32_t BG_COLOR = 0xDD5F5F5F;
    static constexpr uint32_t HEADER_COLOR = 0xBB000000;
    static constexpr double HEADER_ALPHA = 0.8;
    static constexpr int HEADER_HEIGHT = 15;
    // The number of saved visibility entries a fresh save slot gets.
    static constexpr int SAVED_WINDOWS = 10;

    // The id the next window that cannot be closed receives.
    static int WINDOW_AMOUNT;

    std::shared_ptr<displaykit::Point> minSize;
    std::shared_ptr<displaykit::Point> maxSize;
    std::shared_ptr<PixSystemButton> toggleButton;
    int _width = 0;
    int _height = 0;
    std::shared_ptr<displaykit::Rectangle> _bounds;
    std::shared_ptr<displaykit::Bitmap> _background;
    std::shared_ptr<displaykit::Bitmap> _header;
    std::shared_ptr<displaykit::Bitmap> _shadow;
    std::shared_ptr<displaykit::TextField> _title;
    std::shared_ptr<displaykit::Bitmap> _handle;
    std::shared_ptr<displaykit::Bitmap> _icon;
    std::shared_ptr<PixSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    std::shared_ptr<displaykit::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    bool _closable = false;
    bool _alwaysOnTop = false;
    int _id = 0;

    Window() = default;
    ~Window() override;
    void init(const std::string& title, std::shared_ptr<displaykit::BitmapData> icon = nullptr,
              double width = 0, double height = 0, bool resizable = true,
              std::optional<displaykit::Rectangle> bounds = std::nullopt, bool closable = false,
              bool alwaysOnTop = true);

    void resize(double width, double height);
    void reposition(double x, double y);
    void updateBounds(std::optional<displaykit::Rectangle> bounds);
    void setVisible(bool value);
    virtual void toggleVisible();
    void putOnTop();
    void loadSaveData();
    static void initSaveData();
    virtual void update() {}
    virtual void destroy();
    void close();

    void init(displaykit::Event& event);
    void onMouseMove(displaykit::MouseEvent& event);
    void onMouseDown(displaykit::MouseEvent& event);
    void onMouseUp(displaykit::MouseEvent& event);
    void bound();
    void updateSize();

    // Construction by name (the class registry): the arguments of init, each
    // missing one taking its default.
    template <class W>
    static std::shared_ptr<W> construct(const std::vector<Dynamic>& args);

private:
    displaykit::ListenerToken _enterFrameToken = 0, _moveToken = 0, _downToken = 0, _upToken = 0;
    // The stage the pointer listeners were put on.
    std::weak_ptr<displaykit::DisplayObject> _listenStage;
    std::weak_ptr<Window> weakWindow();
    void removeStageListeners();
};
