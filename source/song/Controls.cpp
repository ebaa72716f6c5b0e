/*
 * Ties the logical controls to the digital actions that keys and gamepad buttons trigger. A
 * direction has three actions (held, just pressed, just released) and the other controls have one;
 * rows lists them with their trigger states, and binding and unbinding by control run over that
 * list, so a direction's actions stay in step. The constructor registers the actions, indexes them
 * by name and applies a keyboard scheme. Keyboard bindings come from scheme tables or single key
 * lists, gamepad bindings from a button map for one device id, and copyFrom carries both between
 * two sets.
 */
#include "Controls.h"

#include <algorithm>
#include <cctype>

#include "InputFrontEnd.h"
#include "PixActionInput.h"
#include "PixActionInputDigital.h"
#include "PixActionManager.h"
#include "PixCallback.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGamepadInputID.h"
#include "PixKey.h"

const PixClass& Controls::staticClass() {
    static const PixClass& cls =
        PixClass::define<Controls>("Controls")
            .extends<PixActionSet>()
            .field("_up", &Controls::_up)
            .field("_left", &Controls::_left)
            .field("_right", &Controls::_right)
            .field("_down", &Controls::_down)
            .field("_upP", &Controls::_upP)
            .field("_leftP", &Controls::_leftP)
            .field("_rightP", &Controls::_rightP)
            .field("_downP", &Controls::_downP)
            .field("_upR", &Controls::_upR)
            .field("_leftR", &Controls::_leftR)
            .field("_rightR", &Controls::_rightR)
            .field("_downR", &Controls::_downR)
            .field("_accept", &Controls::_accept)
            .field("_back", &Controls::_back)
            .field("_pause", &Controls::_pause)
            .field("_reset", &Controls::_reset)
            .field("_cheat", &Controls::_cheat)
            .custom(
                "byName",
                [](const Controls& c) {
                    // In the order of digitalActions, so the record reads the same every time.
                    Dynamic record = Dynamic::record();
                    if (c.digitalActions)
                        for (const auto& action : *c.digitalActions) {
                            if (!action) continue;
                            // An action that was added to the set but never indexed in byName is
                            // left out of the record.
                            auto it = c.byName.find(action->name);
                            if (it != c.byName.end()) record.set(action->name, Dynamic(it->second));
                        }
                    return record;
                },
                nullptr)
            .field("gamepadsAdded", &Controls::gamepadsAdded)
            .custom(
                "keyboardScheme", [](const Controls& c) { return Dynamic(c.keyboardScheme.toString()); },
                nullptr)
            .property("UP", &Controls::get_UP)
            .property("LEFT", &Controls::get_LEFT)
            .property("RIGHT", &Controls::get_RIGHT)
            .property("DOWN", &Controls::get_DOWN)
            .property("UP_P", &Controls::get_UP_P)
            .property("LEFT_P", &Controls::get_LEFT_P)
            .property("RIGHT_P", &Controls::get_RIGHT_P)
            .property("DOWN_P", &Controls::get_DOWN_P)
            .property("UP_R", &Controls::get_UP_R)
            .property("LEFT_R", &Controls::get_LEFT_R)
            .property("RIGHT_R", &Controls::get_RIGHT_R)
            .property("DOWN_R", &Controls::get_DOWN_R)
            .property("ACCEPT", &Controls::get_ACCEPT)
            .property("BACK", &Controls::get_BACK)
            .property("PAUSE", &Controls::get_PAUSE)
            .property("RESET", &Controls::get_RESET)
            .property("CHEAT", &Controls::get_CHEAT)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(Controls)

namespace {
using S = PixInputStatus;
}  // namespace

// Gives the actions of a control, each with the state that makes it fire. The arrays are static,
// so the returned span stays valid after the call. UP gives three rows, ACCEPT one, and a value
// outside the enumeration an empty span, over which the callers' loops do nothing.
std::span<const Controls::Row> Controls::rows(Control control) {
    static constexpr Row up[] = {{&Controls::_up, S::PRESSED},
                                 {&Controls::_upP, S::JUST_PRESSED},
                                 {&Controls::_upR, S::JUST_RELEASED}};
    static constexpr Row left[] = {{&Controls::_left, S::PRESSED},
                                   {&Controls::_leftP, S::JUST_PRESSED},
                                   {&Controls::_leftR, S::JUST_RELEASED}};
    static constexpr Row right[] = {{&Controls::_right, S::PRESSED},
                                    {&Controls::_rightP, S::JUST_PRESSED},
                                    {&Controls::_rightR, S::JUST_RELEASED}};
    static constexpr Row down[] = {{&Controls::_down, S::PRESSED},
                                   {&Controls::_downP, S::JUST_PRESSED},
                                   {&Controls::_downR, S::JUST_RELEASED}};
    static constexpr Row reset[] = {{&Controls::_reset, S::JUST_PRESSED}};
    static constexpr Row accept[] = {{&Controls::_accept, S::JUST_PRESSED}};
    static constexpr Row back[] = {{&Controls::_back, S::JUST_PRESSED}};
    static constexpr Row pause[] = {{&Controls::_pause, S::JUST_PRESSED}};
    static constexpr Row cheat[] = {{&Controls::_cheat, S::JUST_PRESSED}};
    switch (control) {
        case Control::UP:
            return up;
        case Control::LEFT:
            return left;
        case Control::RIGHT:
            return right;
        case Control::DOWN:
            return down;
        case Control::RESET:
            return reset;
        case Control::ACCEPT:
            return accept;
        case Control::BACK:
            return back;
        case Control::PAUSE:
            return pause;
        case Control::CHEAT:
            return cheat;
    }
    return {};
}

Controls::Controls(const std::string& Name, std::optional<KeyboardScheme> scheme) : PixActionSet(Name) {
    // Without a scheme the set starts with None, which binds no keys.
    const KeyboardScheme chosen = scheme.value_or(KeyboardScheme::None);
    for (const auto& action : {_up, _left, _right, _down, _upP, _leftP, _rightP, _downP, _upR, _leftR,
                               _rightR, _downR, _accept, _back, _pause, _reset, _cheat})
        add(action);
    // Runs after the loop above because it reads the list that add fills. checkByName and copyFrom
    // find actions only through this index, so an action added later is unknown to them until it
    // is entered here too.
    for (const auto& action : *digitalActions) byName[action->name] = action;
    // No reset is needed, as this constructor has bound no keys yet that would have to be taken
    // out first.
    setKeyboardScheme(chosen, false);
}

bool Controls::checkByName(const std::string& name) {
    auto it = byName.find(name);
    // An unknown name answers false. Looking it up with find rather than with brackets keeps such
    // a name from being entered in the index.
    return it != byName.end() && it->second && it->second->check();
}

// For a direction this gives the held action only. That is enough to list or name its bindings,
// because bindKeys and bindButtons put the same codes on the pressed and released actions as well.
std::shared_ptr<PixActionDigital> Controls::getActionFromControl(Control control) const {
    switch (control) {
        case Control::UP:
            return _up;
        case Control::LEFT:
            return _left;
        case Control::RIGHT:
            return _right;
        case Control::DOWN:
            return _down;
        case Control::RESET:
            return _reset;
        case Control::ACCEPT:
            return _accept;
        case Control::BACK:
            return _back;
        case Control::PAUSE:
            return _pause;
        case Control::CHEAT:
            return _cheat;
    }
    return nullptr;
}

void Controls::forEachBound(Control control, const BoundFunction& f) const {
    // For LEFT, f is called three times, with the held, the just pressed and the just released
    // action in that order; for PAUSE it is called once.
    for (const Row& row : rows(control)) f(this->*row.action, row.state);
}

std::string Controls::getDialogueName(const std::shared_ptr<PixActionDigital>& action) {
    // Only the first binding is named, so the order in which keys were bound decides what the
    // player reads. An action with no bindings gives an empty text.
    if (!action || !action->inputs || action->inputs->empty() || !action->inputs->front()) return "";
    const PixActionInput& input = *action->inputs->front();
    // A code that has no name in the map is shown as the word null, which makes an unnamed key
    // read "[null]".
    auto nameIn = [](const std::unordered_map<int, std::string>& map, int code) {
        auto it = map.find(code);
        return it == map.end() ? std::string("null") : it->second;
    };
    // The brackets tell the devices apart: square ones for a key, round ones for a gamepad button.
    // An input from another device has no notation here and throws.
    switch (input.device) {
        case PixInputDevice::KEYBOARD:
            return "[" + nameIn(PixKey::toStringMap(), input.inputID) + "]";
        case PixInputDevice::GAMEPAD:
            return "(" + nameIn(PixGamepadInputID::toStringMap(), input.inputID) + ")";
        default:
            throw PixError("unhandled device: " + pixEnumName(input.device));
    }
}

std::string Controls::getDialogueNameFromToken(const std::string& token) const {
    std::string upper = token;
    // The enumeration's names are in capitals, so "up" and "Up" both find UP. The cast to unsigned
    // char is needed because toupper is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::optional<Control> control = pixEnumFromName<Control>(upper);
    if (!control)
        throw PixError(std::string("No value ") + upper + " in enumeration " + PixEnumInfo<Control>::name);
    return getDialogueName(getActionFromControl(*control));
}

void Controls::update() { PixActionSet::update(); }

void Controls::init() {
    auto manager = make<PixActionManager>();
    if (PixG::inputs) PixG::inputs->add(manager);
}

// Key schemes --------------------------------------------------------------

namespace {
// One control with its key lists. Solo uses the first list; Duo uses duoTrue or duoFalse,
// depending on the flag the scheme carries.
struct SchemeRow {
    Control control;
    std::vector<int> solo, duoTrue, duoFalse;
};

// The controls in binding order with their keys in each scheme.
const std::vector<SchemeRow>& schemeTable() {
    using K = PixKey;
    // CHEAT has no row, so no scheme gives it a key. A key may serve two controls: in the solo
    // lists ENTER is under both ACCEPT and PAUSE, and ESCAPE under both BACK and PAUSE. The first
    // key of a list is bound first.
    static const std::vector<SchemeRow> table = {
        {Control::UP, {K::J, K::UP}, {K::W, K::UP}, {K::UP}},
        {Control::DOWN, {K::F, K::DOWN}, {K::S, K::DOWN}, {K::DOWN}},
        {Control::LEFT, {K::D, K::LEFT}, {K::A, K::LEFT}, {K::LEFT}},
        {Control::RIGHT, {K::K, K::RIGHT}, {K::D, K::RIGHT}, {K::RIGHT}},
        {Control::ACCEPT, {K::Z, K::SPACE, K::ENTER}, {K::G, K::Z, K::SPACE, K::ENTER}, {K::O}},
        {Control::BACK, {K::BACKSPACE, K::ESCAPE}, {K::BACKSPACE, K::ESCAPE}, {K::P}},
        {Control::PAUSE, {K::P, K::ENTER, K::ESCAPE}, {}, {K::ENTER}},
        {Control::RESET, {K::R}, {K::R}, {K::BACKSPACE}},
    };
    return table;
}

bool listed(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Takes out (without destroying) every binding of the action that pick selects,
// last first, so a removal never disturbs the bindings still to be visited.
template <class Pick>
void removeWhere(PixAction& action, Pick pick) {
    if (!action.inputs) return;
    // The test comes before the decrement, so the unsigned index never wraps inside the loop:
    // three bindings are visited as 2, 1, 0, and an empty list not at all.
    for (size_t i = action.inputs->size(); i-- > 0;) {
        // The list is looked at afresh on each round, since the removal before may have shortened
        // or dropped it.
        if (!action.inputs || i >= action.inputs->size()) continue;
        // Holding a shared pointer of its own keeps the input alive while it is being taken out of
        // the list.
        std::shared_ptr<PixActionInput> input = (*action.inputs)[i];
        if (input && pick(*input)) action.remove(input, false);
    }
}
}  // namespace

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    // With reset the old keyboard bindings go first; without it the new scheme's keys are added to
    // those already there. Gamepad bindings are untouched either way.
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    // Only Solo and Duo have key lists. For other schemes, such as None and Custom, the value is
    // recorded and the method ends, so None with reset leaves the set without keyboard bindings.
    if (scheme.tag() != KeyboardScheme::Tag::Solo && scheme.tag() != KeyboardScheme::Tag::Duo) return;
    for (const SchemeRow& row : schemeTable()) {
        const std::vector<int>& keys = scheme.tag() == KeyboardScheme::Tag::Solo ? row.solo
                                       : scheme.first()                          ? row.duoTrue
                                                                                 : row.duoFalse;
        // An empty list means the scheme leaves the control unbound, as with PAUSE in the duoTrue
        // column.
        if (!keys.empty()) bindKeys(row.control, keys);
    }
}

void Controls::bindKeys(Control control, const std::vector<int>& keys) {
    // Binding a key to UP therefore adds it three times, once to each action, with a different
    // state each time.
    for (const Row& row : rows(control)) addKeys(this->*row.action, keys, row.state);
}

void Controls::unbindKeys(Control control, const std::vector<int>& keys) {
    // The state plays no part here: a key is taken off each action of the control, whatever it was
    // bound to react to.
    for (const Row& row : rows(control)) removeKeys(this->*row.action, keys);
}

// Goes over the whole set rather than over the scheme table, so keys bound one by one through
// bindKeys are removed too. keyboardScheme is left as it is; setKeyboardScheme writes it
// afterwards.
void Controls::removeKeyboard() {
    if (!digitalActions) return;
    for (size_t i = 0; i < digitalActions->size(); i++)
        if (auto action = (*digitalActions)[i])
            removeWhere(*action,
                        [](const PixActionInput& in) { return in.device == PixInputDevice::KEYBOARD; });
}

void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme == KeyboardScheme::None) return;
    // Changes the recorded scheme only and binds nothing; copyFrom has added the bindings by then.
    // None merged with Solo becomes Solo, while a set that already has a scheme becomes Custom,
    // even if the two are equal.
    keyboardScheme = keyboardScheme == KeyboardScheme::None ? scheme : KeyboardScheme::Custom;
}

// Gamepads -----------------------------------------------------------------

Controls::ButtonMap Controls::defaultGamepadLayout() {
    using B = PixGamepadInputID;
    // Each direction answers to both the pad and the left stick. CHEAT has no entry, so a gamepad
    // added with this layout cannot trigger it.
    ButtonMap map;
    map[Control::ACCEPT] = {B::A};
    map[Control::BACK] = {B::B};
    map[Control::UP] = {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP};
    map[Control::DOWN] = {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN};
    map[Control::LEFT] = {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT};
    map[Control::RIGHT] = {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT};
    map[Control::PAUSE] = {B::START};
    map[Control::RESET] = {B::Y};
    return map;
}

void Controls::addGamepad(int id, const ButtonMap& map) {
    gamepadsAdded.push_back(id);
    // Only controls present in the map are bound, and what they had before stays; the buttons are
    // tied to this id, so two gamepads can be bound side by side.
    for (const auto& [control, buttons] : map) bindButtons(control, id, buttons);
}

void Controls::addGamepadLiteral(int id, const ButtonMap& map) { addGamepad(id, map); }

void Controls::addDefaultGamepad(int id) { addGamepad(id, defaultGamepadLayout()); }

void Controls::bindButtons(Control control, int id, const std::vector<int>& buttons) {
    for (const Row& row : rows(control)) addButtons(this->*row.action, buttons, row.state, id);
}

void Controls::unbindButtons(Control control, int id, const std::vector<int>& buttons) {
    for (const Row& row : rows(control)) removeButtons(this->*row.action, id, buttons);
}

// Takes the gamepad's bindings off each action in the set, then drops its id from gamepadsAdded.
// The id -1 selects the bindings of all gamepads, through isGamepad.
void Controls::removeGamepad(int id) {
    if (digitalActions)
        for (size_t i = 0; i < digitalActions->size(); i++)
            if (auto action = (*digitalActions)[i])
                removeWhere(*action, [id](const PixActionInput& in) { return isGamepad(in, id); });
    if (id == -1) return;
    auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id);
    // One entry is erased, and an id that was never added is simply not found.
    if (it != gamepadsAdded.end()) gamepadsAdded.erase(it);
}

// Devices, lists and copies ------------------------------------------------

void Controls::removeDevice(const Device& device) {
    if (device.isGamepad())
        removeGamepad(device.id());
    else
        setKeyboardScheme(KeyboardScheme::None);
}

std::vector<int>& Controls::getInputsFor(Control control, const Device& device,
                                         std::vector<int>& list) const {
    // The codes are appended to the caller's list, which is not cleared first, so several controls
    // or devices can be gathered into one list by repeated calls.
    auto action = getActionFromControl(control);
    if (!action || !action->inputs) return list;
    for (const auto& input : *action->inputs) {
        if (!input) continue;
        // A gamepad is matched by its id alone, with no wildcard.
        if (device.isGamepad() ? input->deviceID == device.id() : input->device == PixInputDevice::KEYBOARD)
            list.push_back(input->inputID);
    }
    return list;
}

std::vector<int> Controls::getInputsFor(Control control, const Device& device) const {
    std::vector<int> list;
    getInputsFor(control, device, list);
    return list;
}

void Controls::replaceBinding(Control control, const Device& device, std::optional<int> toAdd,
                              std::optional<int> toRemove) {
    // Covers two cases: the same code on both sides, which would be removed and bound again for
    // nothing, and both sides empty.
    if (toAdd == toRemove) return;
    if (device.isGamepad()) {
        // Either side may be left out, which makes this a plain removal or a plain addition. The
        // gamepad's own id goes along, so other gamepads keep their binding of the same button.
        if (toRemove) unbindButtons(control, device.id(), {*toRemove});
        if (toAdd) bindButtons(control, device.id(), {*toAdd});
    } else {
        if (toRemove) unbindKeys(control, {*toRemove});
        if (toAdd) bindKeys(control, {*toAdd});
    }
}

void Controls::copyFrom(const Controls& other, std::optional<Device> device) {
    for (const auto& [name, action] : other.byName) {
        // Actions are paired by name, and one without a counterpart here is passed over. Bindings
        // this set already has are kept, so copying adds and does not replace.
        auto mine = byName.find(name);
        if (!action || !action->inputs || mine == byName.end() || !mine->second) continue;
        // Iterates over a copy of the list, because add would otherwise change the list under the
        // loop if both sets held the same action.
        const PixAction::InputList inputs = *action->inputs;
        for (const auto& input : inputs) {
            if (!input || (device && !isDevice(*input, *device))) continue;
            // Only digital inputs can be added to these actions; others are skipped.
            if (auto digital = std::dynamic_pointer_cast<PixActionInputDigital>(input))
                mine->second->add(digital);
        }
    }
    // The bookkeeping follows what was copied: without a device both the gamepad ids and the
    // scheme, for a keyboard the scheme alone, for a gamepad its id alone.
    if (!device) {
        for (int id : other.gamepadsAdded)
            if (!listed(gamepadsAdded, id)) gamepadsAdded.push_back(id);
        mergeKeyboardScheme(other.keyboardScheme);
    } else if (!device->isGamepad()) {
        mergeKeyboardScheme(other.keyboardScheme);
    } else {
        gamepadsAdded.push_back(device->id());
    }
}

void Controls::copyTo(Controls& other, std::optional<Device> device) const { other.copyFrom(*this, device); }

// Statics ------------------------------------------------------------------

void Controls::addKeys(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& keys,
                       PixInputStatus state) {
    // The same state is used for all the keys, so the caller passes the one that belongs to the
    // action, as bindKeys does from its row.
    for (int key : keys) action->addKey(key, state);
}

void Controls::removeKeys(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& keys) {
    removeWhere(*action, [&keys](const PixActionInput& in) {
        // The device is checked as well as the code, because an action's list mixes keys and
        // buttons, and a button whose number equals a key code must stay.
        return in.device == PixInputDevice::KEYBOARD && listed(keys, in.inputID);
    });
}

void Controls::addButtons(const std::shared_ptr<PixActionDigital>& action, const std::vector<int>& buttons,
                          PixInputStatus state, int id) {
    for (int button : buttons) action->addGamepad(button, state, id);
}

void Controls::removeButtons(const std::shared_ptr<PixActionDigital>& action, int id,
                             const std::vector<int>& buttons) {
    removeWhere(*action, [id, &buttons](const PixActionInput& in) {
        // Here too -1 stands for all gamepads, but only the listed buttons go, whereas
        // removeGamepad takes all of them.
        return in.device == PixInputDevice::GAMEPAD && (id == -1 || in.deviceID == id) &&
               listed(buttons, in.inputID);
    });
}

bool Controls::isDevice(const PixActionInput& binding, const Device& device) {
    if (device.isGamepad()) return isGamepad(binding, device.id());
    return binding.device == PixInputDevice::KEYBOARD;
}

bool Controls::isGamepad(const PixActionInput& binding, int id) {
    // The wildcard works in one direction only: asking with -1 matches a binding of any gamepad,
    // but a binding stored with deviceID -1 does not match when asked for id 0.
    return binding.device == PixInputDevice::GAMEPAD && (id == -1 || binding.deviceID == id);
}

namespace {
const std::vector<std::string> kStaticNames = {"init",          "addKeys",  "removeKeys", "addButtons",
                                               "removeButtons", "isDevice", "isGamepad"};
template <class Sig, class F>
Dynamic callable(F f) {
    // The signature is part of the stored PixCallback's type, so the callers spell it out instead
    // of having it deduced from f.
    return Dynamic::opaque(std::make_shared<PixCallback<Sig>>(f));
}
}  // namespace

// Gives the static functions as opaque callbacks, and null for an unknown name. A function added
// here needs its name in kStaticNames too, or staticNames will not list it.
Dynamic Controls::getStatic(std::string_view name) {
    using Action = const std::shared_ptr<PixActionDigital>&;
    using Codes = const std::vector<int>&;
    if (name == "init") return callable<void()>(&Controls::init);
    if (name == "addKeys") return callable<void(Action, Codes, PixInputStatus)>(&Controls::addKeys);
    if (name == "removeKeys") return callable<void(Action, Codes)>(&Controls::removeKeys);
    if (name == "addButtons")
        return callable<void(Action, Codes, PixInputStatus, int)>(&Controls::addButtons);
    if (name == "removeButtons") return callable<void(Action, int, Codes)>(&Controls::removeButtons);
    if (name == "isDevice") return callable<bool(const PixActionInput&, const Device&)>(&Controls::isDevice);
    if (name == "isGamepad") return callable<bool(const PixActionInput&, int)>(&Controls::isGamepad);
    return nullptr;
}

std::vector<std::string> Controls::staticNames() { return kStaticNames; }
