// A player's controls: the seventeen actions and their per-step answers, key
// schemes, gamepad layouts, unbinding, replacing, listing and copying bindings,
// and the display names of bindings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Controls.h"
#include "ControlsTestSupport.h"
#include "InputFrontEnd.h"
#include "PixActionInputDigitalMouse.h"
#include "PixActionManager.h"
#include "PixError.h"
#include "PixGamepadInputID.h"
#include "PixKey.h"
#include "PixReflect.h"
#include "XInputID.h"

namespace {
using S = PixInputStatus;
using K = PixKey;
using B = PixGamepadInputID;

// Plain direction names answer while held, _P on the step of the press and _R on the step of the
// release. The last five have no such variants.
const std::vector<std::string> kProperties = {"UP",      "LEFT",   "RIGHT", "DOWN",   "UP_P",    "LEFT_P",
                                              "RIGHT_P", "DOWN_P", "UP_R",  "LEFT_R", "RIGHT_R", "DOWN_R",
                                              "ACCEPT",  "BACK",   "PAUSE", "RESET",  "CHEAT"};

// The properties that answer true, read by name as the states read them.
std::set<std::string> trueProperties(Controls& c) {
    // Returning the whole set lets a test check in one comparison that the expected properties
    // fired and that no others did.
    std::set<std::string> out;
    for (const auto& p : kProperties)
        if (PixReflect::getField(c, p).asBool()) out.insert(p);
    return out;
}

// A plain copy of what identifies a binding, so that lists can be compared by value and not by the
// pointers the actions hold.
struct Binding {
    PixInputDevice device;
    int code;
    S state;
    int deviceID;
    bool operator==(const Binding&) const = default;
};
std::vector<Binding> bindings(const std::shared_ptr<PixActionDigital>& action) {
    std::vector<Binding> out;
    // Keeps the order of the action's inputs, so the comparisons below also pin the order of
    // binding.
    for (const auto& in : *action->inputs)
        out.push_back({in->device, in->inputID, in->trigger, in->deviceID});
    return out;
}
// Key bindings carry the device id -2, so it has to be part of the expected value.
Binding key(int code, S state) { return {PixInputDevice::KEYBOARD, code, state, -2}; }
Binding pad(int code, S state, int id) { return {PixInputDevice::GAMEPAD, code, state, id}; }

size_t gamepadBindings(const Controls& c) {
    size_t n = 0;
    for (const auto& a : *c.digitalActions)
        for (const auto& in : *a->inputs) n += in->device == PixInputDevice::GAMEPAD;
    return n;
}
size_t keyboardBindings(const Controls& c) {
    size_t n = 0;
    for (const auto& a : *c.digitalActions)
        for (const auto& in : *a->inputs) n += in->device == PixInputDevice::KEYBOARD;
    return n;
}
}  // namespace

TEST_F(ControlsTest, ConstructionListsTheSeventeenActionsAndBindsTheScheme) {
    auto c = make<Controls>("player0", KeyboardScheme::Solo);
    EXPECT_EQ(c->name, "player0");
    EXPECT_TRUE(c->active);
    EXPECT_TRUE(c->analogActions->empty());
    const std::vector<std::string> names = {
        "up",          "left",       "right",      "down",         "up-press",      "left-press",
        "right-press", "down-press", "up-release", "left-release", "right-release", "down-release",
        "accept",      "back",       "pause",      "reset",        "cheat"};
    // Stops the test on a wrong count, since the loop below indexes the list by the expected
    // names.
    ASSERT_EQ(c->digitalActions->size(), names.size());
    for (size_t i = 0; i < names.size(); i++) {
        EXPECT_EQ((*c->digitalActions)[i]->name, names[i]);
        // Compares pointers: the name table and the list must hold the same action objects, or a
        // lookup by name would answer for a different action.
        EXPECT_EQ(c->byName.at(names[i]), (*c->digitalActions)[i]);
    }
    EXPECT_EQ(c->byName.size(), 17u);
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Solo);
    EXPECT_TRUE(c->gamepadsAdded.empty());

    // One control for a direction feeds three actions, and each gets the same keys with its own
    // trigger: held here, pressed and released in the checks that follow.
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{key(K::J, S::PRESSED), key(K::UP, S::PRESSED)}));
    EXPECT_EQ(bindings(c->_upP),
              (std::vector<Binding>{key(K::J, S::JUST_PRESSED), key(K::UP, S::JUST_PRESSED)}));
    EXPECT_EQ(bindings(c->_upR),
              (std::vector<Binding>{key(K::J, S::JUST_RELEASED), key(K::UP, S::JUST_RELEASED)}));
    EXPECT_EQ(bindings(c->_accept),
              (std::vector<Binding>{key(K::Z, S::JUST_PRESSED), key(K::SPACE, S::JUST_PRESSED),
                                    key(K::ENTER, S::JUST_PRESSED)}));
    // Enter is bound to both accept and pause, so one press can answer two properties. The table
    // of schemes below relies on it.
    EXPECT_EQ(bindings(c->_pause),
              (std::vector<Binding>{key(K::P, S::JUST_PRESSED), key(K::ENTER, S::JUST_PRESSED),
                                    key(K::ESCAPE, S::JUST_PRESSED)}));
    EXPECT_EQ(bindings(c->_reset), (std::vector<Binding>{key(K::R, S::JUST_PRESSED)}));
    EXPECT_TRUE(c->_cheat->inputs->empty());
    EXPECT_EQ(bindings(c->_rightR),
              (std::vector<Binding>{key(K::K, S::JUST_RELEASED), key(K::RIGHT, S::JUST_RELEASED)}));
}

TEST_F(ControlsTest, HeldPressedAndReleasedAcrossSteps) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    pressKey(K::LEFT);
    step();
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"LEFT", "LEFT_P"}));
    // The press answers for one step only, while the held property goes on for as long as the key
    // is down.
    for (int i = 0; i < 3; i++) {
        step();
        EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"LEFT"})) << i;
    }
    releaseKey(K::LEFT);
    step();
    // The held property is already false on the step that reports the release, so the two never
    // overlap here.
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"LEFT_R"}));
    step();
    EXPECT_TRUE(trueProperties(*c).empty());
}

TEST_F(ControlsTest, ReadsInOneStepAgreeAndAPressFiresOnce) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    pressKey(K::J);
    pressKey(K::Z);
    step();
    EXPECT_TRUE(c->get_UP_P());
    // The key is let go in the same step: the stored answer stands until the next tick.
    releaseKey(K::J);
    EXPECT_TRUE(c->get_UP_P());
    EXPECT_TRUE(c->checkByName("up-press"));
    EXPECT_TRUE(c->get_ACCEPT());
    // The key goes up and down again between two ticks. Whether that counts as a new press is left
    // open; the test only asks that both ways of reading the action agree.
    pressKey(K::J);
    step();
    EXPECT_EQ(c->checkByName("up-press"), c->get_UP_P());
    EXPECT_FALSE(c->get_ACCEPT());  // Z held: no repeat
    step();
    EXPECT_FALSE(c->get_ACCEPT());
    // An unknown action name answers false and does not throw.
    EXPECT_FALSE(c->checkByName("no-such-action"));
}

TEST_F(ControlsTest, WhatEachSchemeFiresForAKey) {
    struct Case {
        KeyboardScheme scheme;
        int key;
        std::set<std::string> fired;
    };
    // The same key can mean different things in different schemes: D is left in Solo, right in
    // Duo(true). Empty sets mark keys the scheme leaves unbound, such as W in Solo, and the None
    // and Custom labels bind nothing by themselves.
    const std::vector<Case> cases = {
        {KeyboardScheme::Solo, K::ENTER, {"ACCEPT", "PAUSE"}},
        {KeyboardScheme::Solo, K::ESCAPE, {"BACK", "PAUSE"}},
        {KeyboardScheme::Solo, K::D, {"LEFT", "LEFT_P"}},
        {KeyboardScheme::Solo, K::F, {"DOWN", "DOWN_P"}},
        {KeyboardScheme::Solo, K::R, {"RESET"}},
        {KeyboardScheme::Solo, K::W, {}},
        {KeyboardScheme::Duo(true), K::D, {"RIGHT", "RIGHT_P"}},
        {KeyboardScheme::Duo(true), K::G, {"ACCEPT"}},
        {KeyboardScheme::Duo(true), K::ENTER, {"ACCEPT"}},
        {KeyboardScheme::Duo(true), K::ESCAPE, {"BACK"}},
        {KeyboardScheme::Duo(true), K::P, {}},
        {KeyboardScheme::Duo(true), K::W, {"UP", "UP_P"}},
        {KeyboardScheme::Duo(false), K::BACKSPACE, {"RESET"}},
        {KeyboardScheme::Duo(false), K::ENTER, {"PAUSE"}},
        {KeyboardScheme::Duo(false), K::P, {"BACK"}},
        {KeyboardScheme::Duo(false), K::O, {"ACCEPT"}},
        {KeyboardScheme::Duo(false), K::W, {}},
        {KeyboardScheme::Duo(false), K::DOWN, {"DOWN", "DOWN_P"}},
        {KeyboardScheme::None, K::ENTER, {}},
        {KeyboardScheme::Custom, K::Z, {}},
    };
    for (const auto& tc : cases) {
        auto c = make<Controls>("p", tc.scheme);
        pressKey(tc.key);
        step();
        EXPECT_EQ(trueProperties(*c), tc.fired) << tc.scheme.toString() << " key " << tc.key;
        // The keyboard outlives the controls made for each row. The first step lets the release be
        // reported and the second clears it, so the next row starts with the key at rest.
        releaseKey(tc.key);
        step();
        step();
    }
}

TEST_F(ControlsTest, NoSchemeAndNoGamepadAnswersFalseToEverything) {
    auto c = make<Controls>("p");
    // Leaving the scheme out of the constructor is the same as passing None.
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::None);
    for (int k : {K::J, K::UP, K::Z, K::ENTER, K::ESCAPE, K::R, K::D}) pressKey(k);
    step();
    EXPECT_TRUE(trueProperties(*c).empty());
    EXPECT_EQ(keyboardBindings(*c), 0u);
}

TEST_F(ControlsTest, ControlsMapToTheirActionsAndStates) {
    auto c = make<Controls>("p");
    EXPECT_EQ(c->getActionFromControl(Control::DOWN), c->_down);
    EXPECT_EQ(c->getActionFromControl(Control::UP), c->_up);
    EXPECT_EQ(c->getActionFromControl(Control::CHEAT), c->_cheat);
    EXPECT_EQ(c->getActionFromControl(Control::RESET), c->_reset);

    std::vector<std::pair<std::shared_ptr<PixActionDigital>, S>> seen;
    // Collects the pairs in call order, so the check covers which actions are visited, with which
    // trigger, and in what sequence.
    auto collect = [&](const std::shared_ptr<PixActionDigital>& a, S s) { seen.emplace_back(a, s); };
    c->forEachBound(Control::DOWN, collect);
    EXPECT_EQ(seen,
              (decltype(seen){
                  {c->_down, S::PRESSED}, {c->_downP, S::JUST_PRESSED}, {c->_downR, S::JUST_RELEASED}}));
    seen.clear();
    // A control that is not a direction has a single action, triggered on the press.
    c->forEachBound(Control::CHEAT, collect);
    EXPECT_EQ(seen, (decltype(seen){{c->_cheat, S::JUST_PRESSED}}));
}

TEST_F(ControlsTest, DialogueNamesFollowTheFirstBinding) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    EXPECT_EQ(Controls::getDialogueName(c->_accept), "[Z]");
    EXPECT_EQ(Controls::getDialogueName(c->_up), "[J]");
    EXPECT_EQ(Controls::getDialogueName(c->_back), "[BACKSPACE]");
    EXPECT_EQ(c->getDialogueNameFromToken("back"), Controls::getDialogueName(c->_back));
    // Tokens are matched regardless of case, as the mixed, lower and upper spellings in this test
    // show.
    EXPECT_EQ(c->getDialogueNameFromToken("Accept"), "[Z]");
    EXPECT_EQ(c->getDialogueNameFromToken("up"), "[J]");

    c->addDefaultGamepad(0);
    // The pad's button was added behind the keys, and the name comes from the first binding, so it
    // is still the Z key.
    EXPECT_EQ(Controls::getDialogueName(c->_accept), "[Z]");
    // The reset takes the keys out and binds them again at the end of the lists. The pad's buttons
    // thereby move to the front and give the names, with round brackets in place of square ones.
    c->setKeyboardScheme(KeyboardScheme::Solo, true);
    EXPECT_EQ(Controls::getDialogueName(c->_accept), "(A)");
    EXPECT_EQ(Controls::getDialogueName(c->_up), "(DPAD_UP)");
    EXPECT_EQ(c->getDialogueNameFromToken("ACCEPT"), "(A)");

    EXPECT_EQ(Controls::getDialogueName(c->_cheat), "");
    // A code without a name in the key table still yields a text, with null between the brackets.
    // The button code 23 below behaves the same way.
    c->bindKeys(Control::CHEAT, {1000});
    EXPECT_EQ(Controls::getDialogueName(c->_cheat), "[null]");
    c->_cheat->removeAll();
    c->bindButtons(Control::CHEAT, 0, {23});
    EXPECT_EQ(Controls::getDialogueName(c->_cheat), "(null)");

    c->_cheat->removeAll();
    c->_cheat->add(make<PixActionInputDigitalMouse>(-1, S::JUST_PRESSED));
    try {
        Controls::getDialogueName(c->_cheat);
        // Reached only when the call above did not throw, so a missing error fails the test.
        ADD_FAILURE() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "unhandled device: MOUSE");
    }
    // The failed lookup must leave the action's bindings as they were.
    EXPECT_EQ(c->_cheat->inputs->size(), 1u);
    try {
        c->getDialogueNameFromToken("jump");
        ADD_FAILURE() << "no error";
    } catch (const PixError& e) {
        EXPECT_NE(e.message().find("Control"), std::string::npos) << e.message();
        // The token was given in lower case, so the error text shows that it is turned to upper
        // case before the lookup.
        EXPECT_NE(e.message().find("JUMP"), std::string::npos) << e.message();
    }
}

TEST_F(ControlsTest, SettingASchemeAgainWithAndWithoutReset) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    c->setKeyboardScheme(KeyboardScheme::Solo, true);
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{key(K::J, S::PRESSED), key(K::UP, S::PRESSED)}));
    const size_t once = keyboardBindings(*c);

    // Without the reset the scheme's keys are added on top of the ones already there, so each
    // binding exists twice. The doubled bindings do not change the answers when the key is
    // pressed.
    c->setKeyboardScheme(KeyboardScheme::Solo, false);
    EXPECT_EQ(keyboardBindings(*c), 2 * once);
    pressKey(K::J);
    step();
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"UP", "UP_P"}));
    // One call takes out both copies of the key, and from all three actions of the direction,
    // leaving the two copies of the arrow key.
    c->unbindKeys(Control::UP, {K::J});
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{key(K::UP, S::PRESSED), key(K::UP, S::PRESSED)}));
    EXPECT_EQ(bindings(c->_upR),
              (std::vector<Binding>{key(K::UP, S::JUST_RELEASED), key(K::UP, S::JUST_RELEASED)}));
    // J is physically still down, but no binding refers to it any more. Neither the held nor the
    // released property may answer.
    step();
    EXPECT_TRUE(trueProperties(*c).empty());
    c->unbindKeys(Control::UP, {K::W});  // not bound: nothing changes
    EXPECT_EQ(c->_up->inputs->size(), 2u);
}

TEST_F(ControlsTest, NoneRemovesKeysOnlyAndCustomOnlyRelabels) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    c->addDefaultGamepad(0);
    const size_t pads = gamepadBindings(*c);
    // Each direction has three actions with two buttons, 3 * 2 * 4 = 24, and accept, back, pause
    // and reset add one each, which makes 28.
    EXPECT_EQ(pads, 3u * 2 * 4 + 4u);  // four directions with two buttons, four controls with one

    // Only the label changes to Custom; the Solo keys stay bound because no reset was asked for.
    c->setKeyboardScheme(KeyboardScheme::Custom, false);
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Custom);
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{K::J, K::UP}));

    c->setKeyboardScheme(KeyboardScheme::None, true);
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(keyboardBindings(*c), 0u);
    EXPECT_EQ(gamepadBindings(*c), pads);

    c->setKeyboardScheme(KeyboardScheme::Duo(true));
    // Removing the keyboard as a device also sets the label back to None, so the label does not
    // claim keys that are gone.
    c->removeDevice(Device::Keys);
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(keyboardBindings(*c), 0u);
    EXPECT_EQ(gamepadBindings(*c), pads);
}

TEST_F(ControlsTest, MergingSchemeLabels) {
    struct Case {
        KeyboardScheme start, merged, result;
    };
    // None gives way to whatever is merged in, and merging None changes nothing. Two real schemes
    // become Custom, even when both are Solo, because the label can no longer name a single set of
    // keys.
    const std::vector<Case> cases = {
        {KeyboardScheme::None, KeyboardScheme::Solo, KeyboardScheme::Solo},
        {KeyboardScheme::None, KeyboardScheme::Duo(false), KeyboardScheme::Duo(false)},
        {KeyboardScheme::Solo, KeyboardScheme::Solo, KeyboardScheme::Custom},
        {KeyboardScheme::Solo, KeyboardScheme::Duo(true), KeyboardScheme::Custom},
        {KeyboardScheme::Solo, KeyboardScheme::None, KeyboardScheme::Solo},
        {KeyboardScheme::Custom, KeyboardScheme::None, KeyboardScheme::Custom},
        {KeyboardScheme::None, KeyboardScheme::None, KeyboardScheme::None},
    };
    for (const auto& tc : cases) {
        auto c = make<Controls>("p", tc.start);
        const size_t before = keyboardBindings(*c);
        c->mergeKeyboardScheme(tc.merged);
        EXPECT_EQ(c->keyboardScheme, tc.result) << tc.start.toString() << " + " << tc.merged.toString();
        // Merging works on the label alone. The bindings themselves have to be added separately,
        // as copyFrom does.
        EXPECT_EQ(keyboardBindings(*c), before);
    }
}

TEST_F(ControlsTest, DefaultGamepadLayoutDrivesTheActions) {
    auto c = make<Controls>("p", KeyboardScheme::None);
    c->addDefaultGamepad(0);
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{pad(B::DPAD_UP, S::PRESSED, 0),
                                                      pad(B::LEFT_STICK_DIGITAL_UP, S::PRESSED, 0)}));
    EXPECT_EQ(bindings(c->_accept), (std::vector<Binding>{pad(B::A, S::JUST_PRESSED, 0)}));
    EXPECT_EQ(bindings(c->_pause), (std::vector<Binding>{pad(B::START, S::JUST_PRESSED, 0)}));
    EXPECT_EQ(bindings(c->_reset), (std::vector<Binding>{pad(B::Y, S::JUST_PRESSED, 0)}));
    EXPECT_EQ(bindings(c->_back), (std::vector<Binding>{pad(B::B, S::JUST_PRESSED, 0)}));
    EXPECT_TRUE(c->_cheat->inputs->empty());
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0}));

    // Bindings wait for their pad; once it is there its buttons drive the actions.
    auto pad0 = connectPad(0);
    // The presses are raw platform buttons, while the bindings above use the library's own ids, so
    // this also covers the mapping between the two.
    pressRaw(pad0, XInputID::DPAD_UP);
    pressRaw(pad0, XInputID::A);
    step();
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"UP", "UP_P", "ACCEPT"}));
    step();
    // Both buttons are still down. Accept triggers on the press only, so just the held direction
    // is left.
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"UP"}));
    releaseRaw(pad0, XInputID::DPAD_UP);
    step();
    // A is not released here, and accept has no action for a release, so the direction is the only
    // thing to answer.
    EXPECT_EQ(trueProperties(*c), (std::set<std::string>{"UP_R"}));
}

TEST_F(ControlsTest, AddingAndRemovingGamepads) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    c->addDefaultGamepad(0);
    c->addDefaultGamepad(0);
    // The list records each call to add and not each distinct pad, so adding pad 0 twice lists it
    // twice and doubles its bindings.
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 0}));
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Gamepad(0)), (std::vector<int>{11, 34, 11, 34}));
    c->addGamepad(1, {{Control::CHEAT, {B::X}}, {Control::UP, {B::DPAD_UP}}});
    c->addGamepadLiteral(2);
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(bindings(c->_cheat), (std::vector<Binding>{pad(B::X, S::JUST_PRESSED, 1)}));

    c->removeGamepad(0);
    EXPECT_TRUE(c->getInputsFor(Control::UP, Device::Gamepad(0)).empty());
    EXPECT_EQ(gamepadBindings(*c), 4u);  // gamepad 1: three on UP, one on CHEAT
    // Removing a pad clears all its bindings at once but takes only one of its entries off the
    // list, so one 0 remains from the two calls.
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{K::J, K::UP}));

    c->addDefaultGamepad(0);
    // Without an id, the button bindings of all pads go, yet the list of added pads keeps its
    // entries. The list is therefore no proof that a pad still has bindings.
    c->removeGamepad();
    EXPECT_EQ(gamepadBindings(*c), 0u);
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 1, 2, 0}));
    // Solo binds two keys to each of the three actions of four directions, 2 * 3 * 4 = 24. Accept
    // has 3, back 2, pause 3 and reset 1, so the total is 33.
    EXPECT_EQ(keyboardBindings(*c), 33u);

    c->removeGamepad(7);  // never added: nothing changes
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 1, 2, 0}));
    c->addDefaultGamepad(3);
    c->removeDevice(Device::Gamepad(3));
    EXPECT_EQ(gamepadBindings(*c), 0u);
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(ControlsTest, UnbindingButtonsOfOneOrEveryGamepad) {
    auto c = make<Controls>("p");
    c->addDefaultGamepad(0);
    c->addDefaultGamepad(1);
    // The id limits the removal to pad 1. Pad 0 keeps the same button, and pad 1 keeps its stick.
    c->unbindButtons(Control::UP, 1, {B::DPAD_UP});
    EXPECT_EQ(bindings(c->_upP),
              (std::vector<Binding>{pad(11, S::JUST_PRESSED, 0), pad(34, S::JUST_PRESSED, 0),
                                    pad(34, S::JUST_PRESSED, 1)}));
    // Here -1 stands for every pad, so the stick binding goes from both. A is not bound to this
    // direction, so naming it has no effect, and the accept control keeps it.
    c->unbindButtons(Control::UP, -1, {B::LEFT_STICK_DIGITAL_UP, B::A});
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{pad(11, S::PRESSED, 0)}));
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Gamepad(1)), (std::vector<int>{B::A}));
}

TEST_F(ControlsTest, ListingBindingsPerDevice) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    c->addDefaultGamepad(0);
    // Each code is listed once although three actions of the direction hold it.
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{74, 38}));
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Gamepad(0)), (std::vector<int>{11, 34}));
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Gamepad(0)), (std::vector<int>{0}));
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::Gamepad(-1)).empty());  // no wildcard here
    EXPECT_TRUE(c->getInputsFor(Control::CHEAT, Device::Keys).empty());
    std::vector<int> list = {5};
    // Codes are appended to the caller's list, which is also what the call returns. The 5 already
    // in it must survive at the front.
    std::vector<int>& out = c->getInputsFor(Control::BACK, Device::Keys, list);
    EXPECT_EQ(&out, &list);
    EXPECT_EQ(list, (std::vector<int>{5, K::BACKSPACE, K::ESCAPE}));
}

TEST_F(ControlsTest, ReplacingABinding) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    // The new code comes before the one it replaces in the arguments. The new binding goes to the
    // end of the list, not into the old one's place, and so it can change which binding gives the
    // dialogue name.
    c->replaceBinding(Control::UP, Device::Keys, K::W, K::J);
    EXPECT_EQ(bindings(c->_up), (std::vector<Binding>{key(K::UP, S::PRESSED), key(K::W, S::PRESSED)}));
    EXPECT_EQ(bindings(c->_upP),
              (std::vector<Binding>{key(K::UP, S::JUST_PRESSED), key(K::W, S::JUST_PRESSED)}));
    EXPECT_EQ(bindings(c->_upR),
              (std::vector<Binding>{key(K::UP, S::JUST_RELEASED), key(K::W, S::JUST_RELEASED)}));

    // Replacing a key by itself is a no-op. Taking it out and adding it back would have left W in
    // front.
    c->replaceBinding(Control::UP, Device::Keys, K::UP, K::UP);
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{K::UP, K::W}));
    c->replaceBinding(Control::UP, Device::Keys, std::nullopt, std::nullopt);
    EXPECT_EQ(c->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{K::UP, K::W}));
    // An empty new code makes this a plain removal, and an empty old code, two calls down, a plain
    // addition. After both, Z has moved from the front of the list to the end.
    c->replaceBinding(Control::ACCEPT, Device::Keys, std::nullopt, K::Z);
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (std::vector<int>{K::SPACE, K::ENTER}));
    c->replaceBinding(Control::ACCEPT, Device::Keys, K::Z, std::nullopt);
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (std::vector<int>{K::SPACE, K::ENTER, K::Z}));

    c->addDefaultGamepad(0);
    // Only the named pad's binding is swapped. The keys before it stay in place, and the new
    // button lands behind the remaining stick binding.
    c->replaceBinding(Control::DOWN, Device::Gamepad(0), B::X, B::DPAD_DOWN);
    EXPECT_EQ(bindings(c->_downR),
              (std::vector<Binding>{key(K::F, S::JUST_RELEASED), key(K::DOWN, S::JUST_RELEASED),
                                    pad(36, S::JUST_RELEASED, 0), pad(B::X, S::JUST_RELEASED, 0)}));
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Solo);
}

TEST_F(ControlsTest, CopyingSharesTheOtherSetsBindings) {
    auto other = make<Controls>("a", KeyboardScheme::Solo);
    other->addDefaultGamepad(0);
    auto c = make<Controls>("b", KeyboardScheme::Solo);
    const size_t own = c->_up->inputs->size();

    c->copyFrom(*other);
    // Both sets have the same Solo keys, but as separate objects, so nothing counts as a duplicate
    // and the sizes add up.
    EXPECT_EQ(c->_up->inputs->size(), own + other->_up->inputs->size());
    for (const auto& in : *other->_up->inputs) EXPECT_TRUE(c->_up->checkExists(in));
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0}));
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Custom);
    // The second copy finds the very same binding objects already present and adds neither
    // bindings nor a second entry for the pad.
    c->copyFrom(*other);
    EXPECT_EQ(c->_up->inputs->size(), own + other->_up->inputs->size());
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0}));

    // Shared, not copied: taking them out of one set leaves the other's in place.
    c->removeGamepad(0);
    EXPECT_EQ(other->getInputsFor(Control::UP, Device::Gamepad(0)), (std::vector<int>{11, 34}));
    // Removing the pad from one set must not have destroyed what it shared, so the other set still
    // answers to its keys.
    pressKey(K::J);
    step();
    EXPECT_TRUE(other->get_UP_P());

    auto keysOnly = make<Controls>("k");
    other->copyTo(*keysOnly, Device::Keys);
    EXPECT_EQ(keyboardBindings(*keysOnly), keyboardBindings(*other));
    EXPECT_EQ(gamepadBindings(*keysOnly), 0u);
    // The target started with no scheme, so the merge takes over the source's label. A target that
    // already had one would end up as Custom.
    EXPECT_EQ(keysOnly->keyboardScheme, KeyboardScheme::Solo);
    EXPECT_TRUE(keysOnly->gamepadsAdded.empty());

    auto padOnly = make<Controls>("g");
    padOnly->copyFrom(*other, Device::Gamepad(0));
    // Copying the same pad again adds no bindings, but when a single device is named, its id is
    // put on the list on each call.
    padOnly->copyFrom(*other, Device::Gamepad(0));
    EXPECT_EQ(gamepadBindings(*padOnly), gamepadBindings(*other));
    EXPECT_EQ(keyboardBindings(*padOnly), 0u);
    EXPECT_EQ(padOnly->keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(padOnly->gamepadsAdded, (std::vector<int>{0, 0}));
}

TEST_F(ControlsTest, DeviceTests) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    c->addDefaultGamepad(1);
    // The keys were bound before the pad, so the front of the list is a key binding and the back a
    // button binding.
    const PixActionInput& keyBinding = *c->_up->inputs->front();
    const PixActionInput& padBinding = *c->_up->inputs->back();
    EXPECT_TRUE(Controls::isDevice(keyBinding, Device::Keys));
    EXPECT_FALSE(Controls::isDevice(keyBinding, Device::Gamepad(-1)));
    EXPECT_FALSE(Controls::isDevice(padBinding, Device::Keys));
    EXPECT_TRUE(Controls::isDevice(padBinding, Device::Gamepad(1)));
    // In a device test -1 matches any pad, though it never matches a key, as the check on the key
    // binding shows.
    EXPECT_TRUE(Controls::isDevice(padBinding, Device::Gamepad(-1)));
    EXPECT_FALSE(Controls::isGamepad(padBinding, 0));
    EXPECT_FALSE(Controls::isGamepad(keyBinding, -2));  // a key binding's device id is -2 too
}

TEST_F(ControlsTest, UpdateRunsTheActionsOnlyWhileActive) {
    auto c = make<Controls>("p", KeyboardScheme::Solo);
    pressKey(K::Z);
    step();
    c->active = false;
    // An update while inactive does not run the actions, so the waiting press sets nothing.
    c->update();
    EXPECT_FALSE(c->_accept->triggered);
    c->active = true;
    // No step has passed since the press, so it still counts as fresh and the first active update
    // picks it up.
    c->update();
    EXPECT_TRUE(c->_accept->triggered);
    EXPECT_TRUE(c->get_ACCEPT());
}

TEST_F(ControlsTest, FieldsAndPropertiesByName) {
    auto c = make<Controls>("p", KeyboardScheme::Duo(true));
    EXPECT_EQ(PixReflect::getField(*c, "keyboardScheme").str(), "Duo(true)");
    EXPECT_EQ(PixReflect::getField(*c, "name").str(), "p");
    Dynamic byName = PixReflect::getField(*c, "byName");
    ASSERT_TRUE(byName.isRecord());
    EXPECT_EQ(byName.size(), 17u);
    // The record hands out the real action objects, not copies, so scripts and code see the same
    // state.
    EXPECT_EQ(byName.get("down-release").as<PixActionDigital>(), c->_downR);
    EXPECT_EQ(PixReflect::getField(*c, "_cheat").as<PixActionDigital>(), c->_cheat);
    // The properties are computed from the actions, and a write by name is refused with false.
    EXPECT_FALSE(PixReflect::setField(*c, "UP_P", true));  // read-only
    pressKey(PixKey::G);
    step();
    EXPECT_TRUE(PixReflect::getField(*c, "ACCEPT").asBool());
}

TEST_F(ControlsTest, InitAddsAnActionManagerToTheInputs) {
    // The input list is global. It is swapped for an empty one so that the count sees only what
    // init() adds, and put back at the end for later tests.
    auto saved = PixG::inputs;
    PixG::inputs = make<InputFrontEnd>();
    Controls::init();
    ASSERT_EQ(PixG::inputs->list.size(), 1u);
    auto manager = std::dynamic_pointer_cast<PixActionManager>(PixG::inputs->list[0]);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->get_numSets(), 0);
    // Destroyed while the temporary list is still in place, before the shared one returns.
    manager->destroy();
    PixG::inputs = saved;
}

TEST_F(ControlsTest, StaticsByName) {
    auto c = make<Controls>("p");
    // The callback type must repeat the method's signature, or the pointer comes back null and the
    // check below stops the test.
    auto addKeys = Controls::getStatic("addKeys")
                       .opaqueAs<PixCallback<void(const std::shared_ptr<PixActionDigital>&,
                                                  const std::vector<int>&, PixInputStatus)>>();
    ASSERT_NE(addKeys, nullptr);
    (*addKeys)(c->_cheat, {PixKey::C}, S::JUST_PRESSED);
    pressKey(PixKey::C);
    step();
    // Cheat has no key in any scheme tried above, so the answer can only come from the binding
    // added through the callback.
    EXPECT_TRUE(c->get_CHEAT());
    EXPECT_EQ(Controls::staticNames().size(), 7u);
    for (const auto& n : Controls::staticNames()) EXPECT_TRUE(Controls::getStatic(n).isOpaque()) << n;
    // bindKeys is called on an instance elsewhere in these tests, so asking for it among the
    // statics gives null.
    EXPECT_TRUE(Controls::getStatic("bindKeys").isNull());
}
