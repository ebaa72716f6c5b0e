// The base of the interaction layer's tools: a name, an optional toggle button
// with its tooltip, an optional cursor image, and the layer that owns the tool.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "displaykit/display/Sprite.h"

class Interaction;
class PixBitmapClass;
class PixSystemButton;
namespace displaykit {
class BitmapData;
}

class Tool : public displaykit::Sprite {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.tools.Tool";

    std::shared_ptr<PixSystemButton> button;
    std::shared_ptr<displaykit::BitmapData> cursor;
    std::string cursorInUse;
    std::string _name = "(Unknown tool)";
    std::optional<std::string> _shortcut;
    // The layer owns the tool.
    Interaction* _brain = nullptr;

    Tool() = default;
    virtual Tool* init(Interaction* brain);
    virtual void update() {}
    virtual void draw() {}
    virtual void activate() {}
    virtual void deactivate() {}

    std::string getName() const { return _name; }
    bool isActive() const;
    // The button shows a fresh image of the icon class.
    void setButton(const PixBitmapClass& icon);
    void setCursor(std::shared_ptr<displaykit::BitmapData> image);
    void setCursorInUse(const std::string& name) { cursorInUse = name; }
    void useDefaultCursor() { cursorInUse = ""; }
    void onButtonClicked();
    virtual void destroy() {}
};
