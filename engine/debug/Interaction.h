// The debugger's "Tools" window: owns the interaction tools and their buttons,
// keeps which tool is active and swaps the mouse cursor for its image, follows
// the pointer, the mouse button and the keys from the stage's own events, holds
// the selection and outlines it after every game draw.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PixTypedGroup.h"
#include "Window.h"
#include "displaykit/events/EventDispatcher.h"

class PixBasic;
class PixObject;
class PixPoint;
class PixPointer;
class PixRect;
class PixState;
class Tool;
namespace displaykit {
class DisplayObject;
class Graphics;
class KeyboardEvent;
class MouseEvent;
}  // namespace displaykit

class Interaction : public Window {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.Interaction";

    std::shared_ptr<Tool> activeTool;
    std::shared_ptr<PixTypedGroup<PixObject>> selectedItems;
    std::shared_ptr<PixPoint> pixPointer;
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;
    bool shouldDrawItemsSelection = true;
    std::shared_ptr<displaykit::Sprite> _container;
    std::shared_ptr<displaykit::Sprite> _customCursor;
    std::vector<std::shared_ptr<Tool>> _tools;
    int _turn = 2;
    std::unordered_map<int, bool> _keysDown;
    std::unordered_map<int, int> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    bool _debuggerInteraction = false;
    std::shared_ptr<PixPointer> _pixPointer;

    Interaction() = default;
    ~Interaction() override;
    void init(std::shared_ptr<displaykit::Sprite> container);

    void addTool(std::shared_ptr<Tool> tool);
    // The first tool that is a T, or null.
    template <class T>
    std::shared_ptr<T> getTool() const {
        for (auto& tool : _tools)
            if (auto t = std::dynamic_pointer_cast<T>(tool)) return t;
        return nullptr;
    }
    int countToolsWithUIButton() const;
    void setActiveTool(std::shared_ptr<Tool> tool);
    bool isActive() const;
    bool isInUse() const;
    void clearSelection();
    bool keyPressed(int keyCode) const;
    bool keyJustPressed(int keyCode) const;

    void registerCustomCursor(const std::string& name, std::shared_ptr<displaykit::BitmapData> icon);
    void updateCustomCursors();
    void setToolsCursorVisibility(bool visible);
    void setSystemCursorVisibility(bool visible);
    void saveSystemCursorInfo();
    void restoreSystemCursor();

    void findItemsWithinState(std::vector<std::shared_ptr<PixBasic>>& items, std::shared_ptr<PixState> state,
                              const PixRect& area);
    void findItemsWithinArea(std::vector<std::shared_ptr<PixBasic>>& items,
                             const std::vector<std::shared_ptr<PixBasic>>& members, const PixRect& area);
    // The cleared shared vector graphics in blit rendering; null in tile rendering.
    displaykit::Graphics* getDebugGraphics();
    void drawItemsSelection();
    bool belongsToDebugger(const displaykit::DisplayObject* object) const;

    void updateMouse(displaykit::MouseEvent& event);
    void handleMouseClick(displaykit::MouseEvent& event);
    void handleKeyEvent(displaykit::KeyboardEvent& event);
    void handleMouseInDebugger(displaykit::MouseEvent& event);
    void handleDebuggerVisibilityChanged();
    void postDraw();

    void update() override;
    void toggleVisible() override;
    void destroy() override;

private:
    void removeListeners();
    // The stage the five stage listeners were put on.
    std::weak_ptr<displaykit::EventDispatcher> _stage;
    displaykit::ListenerToken _moveToken = 0, _downToken = 0, _upToken = 0, _keyDownToken = 0,
                              _keyUpToken = 0, _overToken = 0, _outToken = 0;
    // Whether the debugger was visible when its visibility last changed.
    bool _debuggerWasVisible = false;
};
