// One player's input: seventeen named digital actions answering, in an update
// step, whether a direction is held, was pressed or was let go, and whether
// accept, back, pause, reset or cheat was pressed. Keys come from keyboard
// schemes and buttons from gamepad layouts; every binding of a control is made
// on all of its actions at once, each with the control's input state, so a key
// bound to UP drives UP, UP_P and UP_R together.
//
// No action manager drives a Controls: a property evaluates its action's
// bindings on the first read in an update step and answers later reads in the
// same step from the stored result.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Control.h"
#include "Device.h"
#include "KeyboardScheme.h"
#include "PixActionDigital.h"
#include "PixActionSet.h"
#include "PixInputStatus.h"
#include "PixMake.h"

class PixActionInput;

class Controls : public PixActionSet {
    PIX_CLASS(Controls)
public:
    // Buttons per control, as addGamepad takes them.
    using ButtonMap = std::map<Control, std::vector<int>>;
    using BoundFunction = std::function<void(const std::shared_ptr<PixActionDigital>&, PixInputStatus)>;

    std::shared_ptr<PixActionDigital> _up = make<PixActionDigital>("up");
    std::shared_ptr<PixActionDigital> _left = make<PixActionDigital>("left");
    std::shared_ptr<PixActionDigital> _right = make<PixActionDigital>("right");
    std::shared_ptr<PixActionDigital> _down = make<PixActionDigital>("down");
    std::shared_ptr<PixActionDigital> _upP = make<PixActionDigital>("up-press");
    std::shared_ptr<PixActionDigital> _leftP = make<PixActionDigital>("left-press");
    std::shared_ptr<PixActionDigital> _rightP = make<PixActionDigital>("right-press");
    std::shared_ptr<PixActionDigital> _downP = make<PixActionDigital>("down-press");
    std::shared_ptr<PixActionDigital> _upR = make<PixActionDigital>("up-release");
    std::shared_ptr<PixActionDigital> _leftR = make<PixActionDigital>("left-release");
    std::shared_ptr<PixActionDigital> _rightR = make<PixActionDigital>("right-release");
    std::shared_ptr<PixActionDigital> _downR = make<PixActionDigital>("down-release");
    std::shared_ptr<PixActionDigital> _accept = make<PixActionDigital>("accept");
    std::shared_ptr<PixActionDigital> _back = make<PixActionDigital>("back");
    std::shared_ptr<PixActionDigital> _pause = make<PixActionDigital>("pause");
    std::shared_ptr<PixActionDigital> _reset = make<PixActionDigital>("reset");
    std::shared_ptr<PixActionDigital> _cheat = make<PixActionDigital>("cheat");
    // The seventeen actions under their names.
    std::unordered_map<std::string, std::shared_ptr<PixActionDigital>> byName;
    // The ids of the gamepads whose layouts were added, once per addition.
    std::vector<int> gamepadsAdded;
    // The scheme last set or merged: a label, the bindings are in the actions.
    KeyboardScheme keyboardScheme = KeyboardScheme::None;

    // A missing scheme binds no key; no gamepad is bound.
    explicit Controls(const std::string& name, std::optional<KeyboardScheme> scheme = std::nullopt);

    bool get_UP() { return _up->check(); }
    bool get_LEFT() { return _left->check(); }
    bool get_RIGHT() { return _right->check(); }
    bool get_DOWN() { return _down->check(); }
    bool get_UP_P() { return _upP->check(); }
    bool get_LEFT_P() { return _leftP->check(); }
    bool get_RIGHT_P() { return _rightP->check(); }
    bool get_DOWN_P() { return _downP->check(); }
    bool get_UP_R() { return _upR->check(); }
    bool get_LEFT_R() { return _leftR->check(); }
    bool get_RIGHT_R() { return _rightR->check(); }
    bool get_DOWN_R() { return _downR->check(); }
    bool get_ACCEPT() { return _accept->check(); }
    bool get_BACK() { return _back->check(); }
    bool get_PAUSE() { return _pause->check(); }
    bool get_RESET() { return _reset->check(); }
    bool get_CHEAT() { return _cheat->check(); }

    // The check of the action of that name; false for a name that is none of the seventeen.
    bool checkByName(const std::string& name);
    // A direction gives its held action, never its press or release action.
    std::shared_ptr<PixActionDigital> getActionFromControl(Control control) const;
    // Calls f with each action of the control and the state its bindings are
    // made with: UP gives (_up, PRESSED), (_upP, JUST_PRESSED), (_upR, JUST_RELEASED).
    void forEachBound(Control control, const BoundFunction& f) const;
    // "[Z]" for a key, "(A)" for a gamepad button, from the action's first
    // binding; "" for an action with none. Throws "unhandled device: ..." for
    // a binding of any other device.
    static std::string getDialogueName(const std::shared_ptr<PixActionDigital>& action);
    // The display name of the control the token names, in any case; throws
    // for a token that names no control.
    std::string getDialogueNameFromToken(const std::string& token) const;

    void update() override;
    // Adds an action manager to the engine's input managers; the game does not use it.
    static void init();

    // Key schemes and keyboard bindings.
    void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
    void bindKeys(Control control, const std::vector<int>& keys);
    void unbindKeys(Control control, const std::vector<int>& keys);
    void removeKeyboard();
    void mergeKeyboardScheme(KeyboardScheme scheme);

    // Gamepad bindings.
    void addGamepad(int id, const ButtonMap& map = {});
    void addGamepadLiteral(int id, const ButtonMap& map = {});
    void addDefaultGamepad(int id);
    void bindButtons(Control control, int id, const std::vector<int>& buttons);
    // id -1 removes the buttons of every gamepad.
    void unbindButtons(Control control, int id, const std::vector<int>& buttons);
    // id -1 removes every gamepad binding and keeps gamepadsAdded as it is.
    void removeGamepad(int id = -1);

    void removeDevice(const Device& device);
    // The codes bound to the control's action on the device, appended to list.
    std::vector<int>& getInputsFor(Control control, const Device& device, std::vector<int>& list) const;
    std::vector<int> getInputsFor(Control control, const Device& device) const;
    void replaceBinding(Control control, const Device& device, std::optional<int> toAdd,
                        std::optional<int> toRemove);
    // Shares the other set's binding objects (of the device, or all) with this set.
    void copyFrom(const Controls& other, std::optional<Device> device = std::nullopt);
    void copyTo(Controls& other, std::optional<Device> device = std::nullopt) const;

    // The default gamepad layout, built anew on every call.
    static ButtonMap defaultGamepadLayout();

    static void addKeys(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& keys,
                        PixInputStatus state);
    static void removeKeys(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& keys);
    static void addButtons(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& buttons,
                           PixInputStatus state, int id);
    static void removeButtons(const std::shared_ptr<PixActionDigital>& action, int id,
                              const std::vector<int>& buttons);
    static bool isDevice(const PixActionInput& binding, const Device& device);
    static bool isGamepad(const PixActionInput& binding, int id);

    // The class's static lookup: each static function as an opaque PixCallback
    // of its own signature; null for an unknown name.
    static Dynamic getStatic(std::string_view name);
    static std::vector<std::string> staticNames();

private:
    struct Row {
        std::shared_ptr<PixActionDigital> Controls::*action;
        PixInputStatus state;
    };
    static std::span<const Row> rows(Control control);
};
