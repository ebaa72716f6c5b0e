// The keyboard and gamepad cursor of a UI screen: a pointing finger that sits
// beside one clickable widget at a time. Navigation bindings move it through
// lists of widgets (PixUICursorNavigation.cpp); the click binding presses and
// releases the widget as the mouse would, by sending mouse events to the stage
// and "cursor_down" / "cursor_click" to its owner (PixUICursorInput.cpp).
//
//   auto cursor = make<PixUICursor>(onEvent);      // TAB, SHIFT+TAB and ENTER
//   cursor->addWidgetsFromUI(ui);
//   cursor->findVisibleLocation(0);
//   cursor->setDefaultKeys(PixUICursor::KEYS_ARROWS | PixUICursor::GAMEPAD_DPAD);
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Anchor.h"
#include "Dynamic.h"
#include "GamepadAutoConnectPreference.h"
#include "PixCallback.h"
#include "PixPoint.h"
#include "PixUISprite.h"
#include "SortMethod.h"

class IPixUIWidget;
class PixBaseMultiInput;
class PixCamera;
class PixGamepad;
class PixObject;
class PixUI;
class PixUIMouse;

class PixUICursor : public PixUISprite {
    PIX_CLASS(PixUICursor)
public:
    // Binding flags, summed into one binding code.
    static constexpr int KEYS_TAB = 1;
    static constexpr int KEYS_WASD = 16;
    static constexpr int KEYS_ARROWS = 256;
    static constexpr int KEYS_NUMPAD = 4096;
    static constexpr int GAMEPAD_DPAD = 65536;
    static constexpr int GAMEPAD_LEFT_STICK = 1048576;
    static constexpr int GAMEPAD_RIGHT_STICK = 16777216;
    static constexpr int GAMEPAD_SHOULDER_BUTTONS = 268435456;
    // Input methods an owner may record.
    static constexpr int INPUT_NONE = 0;
    static constexpr int INPUT_KEYS = 1;
    static constexpr int INPUT_GAMEPAD = 16;

    using Widget = std::shared_ptr<IPixUIWidget>;
    using WidgetList = std::vector<Widget>;
    using Binding = std::shared_ptr<PixBaseMultiInput>;
    using Bindings = std::shared_ptr<std::vector<Binding>>;
    // (event name, widget or null).
    using Callback = PixCallback<void(const std::string&, const Dynamic&)>;

    // A navigable list: the bounds of its widgets in world pixels and the widgets.
    struct WidgetListEntry {
        int x = 0, y = 0, width = 0, height = 0;
        std::shared_ptr<WidgetList> widgets;
    };

    Callback callback;
    bool wrap = true;
    // Index into _widgets; negative: no current widget. Written through set_location.
    int location = -1;
    // Index into _lists. Written through set_listIndex.
    int listIndex = 0;
    // Swallows the next navigation or click input.
    bool ignoreNextInput = false;
    GamepadAutoConnectPreference gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
    std::shared_ptr<PixGamepad> _gamepad;
    Bindings keysUp, keysDown, keysLeft, keysRight, keysClick;
    // Lays the finger's right edge 2 pixels left of the widget, centred vertically.
    Anchor::Ptr anchor;
    // Whether simulated clicks send mouse events to the stage.
    bool dispatchEvents = true;
    // Recorded for the owner; the cursor itself does not consult it.
    int inputMethod = INPUT_KEYS;
    std::vector<WidgetListEntry> _lists;
    std::shared_ptr<WidgetList> _widgets;
    // The engine mouse the simulated clicks move.
    std::shared_ptr<PixUIMouse> _newMouse;
    double lastMouseX = 0, lastMouseY = 0;
    bool _clickPressed = false;
    int _defaultCode = 0;
    // Copies of anchor flipped for one screen edge each, made on first use.
    Anchor::Ptr _rightAnchor, _topAnchor, _leftAnchor, _bottomAnchor;
    double _clickTime = 0;

    PixUICursor() = default;
    void init(Callback Callback = nullptr, int InputMethod = INPUT_KEYS, int DefaultKeys = KEYS_TAB,
              const std::optional<std::string>& Asset = std::nullopt);

    // Lists and placement.
    void addWidget(const Widget& widget);
    void addWidgetList(const WidgetList& widgets);
    void addWidgetsFromUI(const std::shared_ptr<PixUI>& ui);
    bool removeWidget(const Widget& widget, WidgetList* list = nullptr);
    void clearWidgets();
    // Before a layout that is rebuilt goes: drops the widgets it gave the
    // cursor (its members, its groups' members and its cursor lists) and the
    // lists it leaves empty, keeping the widgets the screen added itself in
    // their lists; no widget is current. One empty list stays when none is left.
    void forgetWidgetsOf(const std::shared_ptr<PixUI>& ui);
    // Walks the rebuilt layout's widgets from its first visible one.
    void walkRebuiltUI(const std::shared_ptr<PixUI>& ui);
    void sortWidgets(SortMethod method, WidgetList* list = nullptr);
    Widget getCurrentWidget() const;
    int set_location(int i);
    int set_listIndex(int i);

    // Navigation.
    void _doInput(int X, int Y, int retryCount = 0);
    int _findNextY(int Y, int index, const WidgetList* widgets, const std::vector<WidgetListEntry>* lists) const;
    int _wrapY(int Y, int index, const WidgetList* widgets, const std::vector<WidgetListEntry>* lists) const;
    int _wrapX(int X, int l, int n) const;
    void findVisibleLocation(int L, bool ForwardIfInvisible = true, bool Wrap = true);
    bool jumpTo(const Widget& widget);
    bool jumpToXY(double x, double y);

    // Bindings, clicks and the step.
    void setDefaultKeys(int code);
    void _newKeys();
    void _clearKeys();
    void _addToKeys(std::vector<Binding>& keys, const Binding& binding);
    std::shared_ptr<PixGamepad> getGamepad(bool fallback = true) const;
    std::shared_ptr<PixGamepad> get_gamepad() const { return _gamepad; }
    std::shared_ptr<PixGamepad> set_gamepad(std::shared_ptr<PixGamepad> g);
    void update(double elapsed) override;
    void _checkKeys();
    bool _clickKeysJustPressed() const;
    bool _clickKeysPressed() const;
    PixPoint::Ptr _getWidgetPoint(std::shared_ptr<PixCamera> camera = nullptr) const;
    void _doMouseMove(PixPoint::Ptr point = nullptr);
    void _doPress(PixPoint::Ptr point = nullptr);
    void _doRelease(PixPoint::Ptr point = nullptr);

    bool set_visible(bool value) override;
    void destroy() override;

    // Comparators: negative puts a first.
    static int _sortXYVisible(const Widget& a, const Widget& b);
    static int _sortIDVisible(const Widget& a, const Widget& b);
    static int _sortXYWidgetList(const WidgetListEntry& a, const WidgetListEntry& b);

    // A widget's field by name (x, y, visible, ID); null when it has none.
    static Dynamic widgetField(const Widget& widget, const char* name);
    // Invisible only when its visible field reads false.
    static bool isInvisible(const Widget& widget);

private:
    void _updateCursor();
    void _flipAnchor(const std::string& side, PixObject& target);
    void dispatchMouse(const char* type, double x, double y);
    // Hands the engine mouse back to the real pointer.
    void releaseMouse();
    bool destroyed_ = false;
};
