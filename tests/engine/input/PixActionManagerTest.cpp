// The action manager: sets and their indices, the default set, activation per
// device, the state-switch policies, device signals and the JSON forms.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ActionTestSupport.h"
#include "PixActionManager.h"
#include "PixError.h"
#include "PixKey.h"
#include "SignalFrontEnd.h"

namespace {
using D = PixInputDevice;
// These special IDs are passed in the same int argument as real gamepad IDs such as 0 or 1.
constexpr int ALL = PixInputDeviceID::ALL;
constexpr int FIRST = PixInputDeviceID::FIRST_ACTIVE;
constexpr int NONE = PixInputDeviceID::NONE;

// The manager subscribes to the state-switch and gamepad signals. It is made after the base set-up
// and destroyed before the base tear-down, so those subscriptions do not outlive the test.
class Manager : public ActionTest {
protected:
    std::shared_ptr<PixActionManager> manager;
    void SetUp() override {
        ActionTest::SetUp();
        manager = make<PixActionManager>();
    }
    void TearDown() override {
        // DeviceSignals has already destroyed the manager when it gets here, so destroy() has to
        // bear a second call.
        manager->destroy();
        ActionTest::TearDown();
    }
    // Sets are appended, so in an empty manager the first one added has index 0 and the next index
    // 1. The tests rely on this when they pass bare indices.
    std::shared_ptr<PixActionSet> addNamed(const char* name) {
        auto set = make<PixActionSet>(name);
        manager->addSet(set);
        return set;
    }
    // Dispatches only the signal that comes before a switch; no state is really changed.
    void stateSwitch() { PixG::signals->preStateSwitch.dispatch(); }
};

TEST_F(Manager, SetsAndIndices) {
    auto a = addNamed("a");
    auto b = addNamed("b");
    // A set already in the list is refused with -1 and does not count twice.
    EXPECT_EQ(manager->addSet(a), -1);
    EXPECT_EQ(manager->get_numSets(), 2);
    EXPECT_EQ(manager->getSet(1), b);
    EXPECT_FALSE(manager->getSet(2));
    EXPECT_FALSE(manager->getSet(-1));
    EXPECT_EQ(manager->getSetIndex("b"), 1);
    EXPECT_EQ(manager->getSetIndex("z"), -1);
    EXPECT_EQ(manager->getSetName(0), "a");
    EXPECT_EQ(manager->getSetName(5), "");
    // Sets that no device record names are inactive.
    EXPECT_FALSE(a->active);

    auto outsider = make<PixActionSet>("o");
    EXPECT_FALSE(manager->removeSet(outsider));
    // Passing false takes the set out without destroying it. Removing index 0 moves b from 1 to 0,
    // so an index is good only until the next removal.
    EXPECT_TRUE(manager->removeSet(a, false));
    EXPECT_TRUE(a->digitalActions);  // kept alive
    EXPECT_EQ(manager->getSetIndex("b"), 0);
}

TEST_F(Manager, FirstActionMakesTheDefaultSet) {
    auto accept = make<PixActionDigital>("accept");
    // The list is empty, so the default set is made first, at index 0. The action is then refused
    // because there is no set 5, which is why the same action can still be added below.
    EXPECT_FALSE(manager->addAction(accept, 5));
    ASSERT_TRUE(manager->defaultSet);
    EXPECT_EQ(manager->defaultSet->name, "default");
    EXPECT_EQ(manager->get_numSets(), 1);
    EXPECT_TRUE(manager->defaultSet->active);
    // The new default set is put in force for the mouse, the keyboard and all gamepads at once, so
    // its actions work without a call to activateSet().
    EXPECT_EQ(manager->register_->mouseSet, 0);
    EXPECT_EQ(manager->register_->keyboardSet, 0);
    EXPECT_EQ(manager->register_->gamepadAllSet, 0);
    EXPECT_TRUE(manager->addAction(accept));
    EXPECT_FALSE(manager->addAction(accept));
    EXPECT_TRUE(manager->addActions({make<PixActionDigital>("x"), make<PixActionAnalog>("y")}));
    // One refused action makes the result false but does not stop the rest: accept is a duplicate,
    // yet z goes in, which gives accept, x and z.
    EXPECT_FALSE(manager->addActions({accept, make<PixActionDigital>("z")}));
    EXPECT_EQ(manager->defaultSet->digitalActions->size(), 3u);

    EXPECT_FALSE(manager->removeAction(accept, 3));
    EXPECT_TRUE(manager->removeAction(accept, 0));
    EXPECT_FALSE(accept->inputs);  // destroyed
}

TEST_F(Manager, UpdateRunsActiveSets) {
    auto accept = make<PixActionDigital>("accept");
    // No key is down, so a RELEASED trigger passes without any simulated key press. Both actions
    // would trigger if they were polled, and only the activation of their sets tells them apart.
    accept->addKey(PixKey::A, PixInputStatus::RELEASED);
    manager->addAction(accept);
    auto idle = make<PixActionDigital>("idle");
    idle->addKey(PixKey::A, PixInputStatus::RELEASED);
    auto other = addNamed("other");
    other->add(idle);
    manager->update();
    EXPECT_TRUE(accept->triggered);
    EXPECT_FALSE(idle->triggered);  // its set is not in force for any device
}

TEST_F(Manager, DefaultPolicyDropsTheDefaultSetAtTheSwitch) {
    manager->addAction(make<PixActionDigital>("accept"));
    auto kept = addNamed("kept");
    // The keyboard moves to set 1, while the mouse and the gamepads stay with the default set at
    // index 0.
    manager->activateSet(1, D::KEYBOARD, ALL);
    // This pointer keeps the set object alive after the manager lets it go, so that its destroyed
    // state can be read.
    auto oldDefault = manager->defaultSet;
    stateSwitch();
    EXPECT_FALSE(manager->defaultSet);
    EXPECT_FALSE(oldDefault->digitalActions);  // destroyed
    EXPECT_EQ(manager->get_numSets(), 1);
    // The kept set still holds the keyboard (its index moved down with it) and
    // no record names anything else.
    EXPECT_EQ(manager->register_->keyboardSet, 0);
    // The mouse record named index 0, which now belongs to the kept set. It has to be cleared to
    // -1, or the kept set would take over the mouse without being asked.
    EXPECT_EQ(manager->register_->mouseSet, -1);
    EXPECT_TRUE(kept->active);

    auto later = addNamed("later");
    EXPECT_FALSE(later->active);  // inherits nothing

    manager->addAction(make<PixActionDigital>("again"));
    EXPECT_EQ(manager->get_numSets(), 2);  // the list was not empty: no new default set
    EXPECT_FALSE(manager->defaultSet);
}

TEST_F(Manager, OtherPolicies) {
    manager->addAction(make<PixActionDigital>("accept"));
    addNamed("b");
    manager->resetOnStateSwitch = ResetPolicy::NONE;
    stateSwitch();
    EXPECT_EQ(manager->get_numSets(), 2);
    EXPECT_TRUE(manager->defaultSet);

    // Unlike the default policy in the test above, this one empties the list. The next addAction()
    // therefore makes a new default set and puts it in force again.
    manager->resetOnStateSwitch = ResetPolicy::ALL_SETS;
    stateSwitch();
    EXPECT_EQ(manager->get_numSets(), 0);
    EXPECT_FALSE(manager->defaultSet);
    manager->addAction(make<PixActionDigital>("fresh"));
    ASSERT_TRUE(manager->defaultSet);
    EXPECT_TRUE(manager->defaultSet->active);
}

TEST_F(Manager, ActivationLookups) {
    addNamed("a");
    addNamed("b");
    // A set can be activated for gamepad 0 although none is connected, since the record is kept by
    // ID.
    manager->activateSet(1, D::GAMEPAD, 0);
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 0), manager->getSet(1));
    // Activating for all gamepads overrides the earlier choice for a single one, so gamepad 0 now
    // answers with set 0 instead of set 1.
    manager->activateSet(0, D::GAMEPAD, ALL);
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 0), manager->getSet(0));
    // Only gamepads have been given a set so far, so this answer comes from the record for all
    // gamepads. Asking for every device together with one certain ID gives null.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::ALL), manager->getSet(0));
    EXPECT_FALSE(manager->getSetActivatedForDevice(D::ALL, 0));
    EXPECT_FALSE(manager->getSetActivatedForDevice(D::GAMEPAD, NONE));
    EXPECT_FALSE(manager->getSetActivatedForDevice(D::GAMEPAD, FIRST));  // no pad has input
    EXPECT_FALSE(manager->getSetActivatedForDevice(D::MOUSE));
    manager->activateSet(1, D::MOUSE, ALL);
    // The mouse has a single record, so the device ID 3 makes no difference.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::MOUSE, 3), manager->getSet(1));
    EXPECT_FALSE(manager->getSetActivatedForDevice(D::OTHER));
}

TEST_F(Manager, DeactivateClearsOnlyThatSet) {
    addNamed("a");
    addNamed("b");
    manager->activateSet(0, D::MOUSE, ALL);
    manager->activateSet(0, D::KEYBOARD, ALL);
    manager->activateSet(1, D::GAMEPAD, 0);
    manager->deactivateSet(1);
    EXPECT_EQ(manager->register_->mouseSet, 0);
    EXPECT_EQ(manager->register_->keyboardSet, 0);
    // The slot of gamepad 0 is set to -1 and not erased, since the position in this list is the
    // gamepad's ID.
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1}));
    EXPECT_TRUE(manager->getSet(0)->active);
    EXPECT_FALSE(manager->getSet(1)->active);
    // The ID NONE does not keep the mouse record from being cleared. Once no record names the set,
    // it turns inactive.
    manager->deactivateSet(0, NONE);
    EXPECT_EQ(manager->register_->mouseSet, -1);
    EXPECT_FALSE(manager->getSet(0)->active);
}

TEST_F(Manager, DeviceSignals) {
    std::vector<std::tuple<D, int, std::string>> connected, disconnected;
    manager->deviceConnected.add([&](D d, int id, std::string m) { connected.emplace_back(d, id, m); });
    manager->deviceDisconnected.add([&](D d, int id, std::string m) { disconnected.emplace_back(d, id, m); });

    auto pad = connectPad(0);
    // The signal is dispatched by hand after the pad is set up, and exactly one report has to
    // arrive.
    gamepads->deviceConnected.dispatch(pad);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0], std::make_tuple(D::GAMEPAD, 0, std::string("xinput")));

    gamepads->removeByID(0);  // no active set for it
    EXPECT_TRUE(disconnected.empty());

    // A disconnect is reported only for a gamepad that has a set in force. Pad 0 had none when it
    // was removed above; pad 1 is covered by the default set made here.
    manager->addAction(make<PixActionDigital>("a"));  // default set for all gamepads
    connectPad(1);
    gamepads->removeByID(1);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], std::make_tuple(D::GAMEPAD, 1, std::string("xinput")));

    // A Steam controller is announced with an empty model text, where a gamepad gives its model
    // name.
    manager->onSteamConnected(4);
    EXPECT_EQ(connected.back(), std::make_tuple(D::STEAM_CONTROLLER, 4, std::string("")));
    manager->onSteamDisconnected(4);
    EXPECT_EQ(disconnected.size(), 1u);

    // A destroyed manager no longer listens.
    manager->destroy();
    connectPad(2);
    gamepads->deviceConnected.dispatch(gamepads->getByID(0));
    gamepads->removeByID(2);
    stateSwitch();
    // The counts are those from before the destroy: two connects, of pad 0 and Steam controller 4,
    // and one disconnect, of pad 1.
    EXPECT_EQ(connected.size(), 2u);
    EXPECT_EQ(disconnected.size(), 1u);
}

TEST_F(Manager, ExportToJson) {
    EXPECT_EQ(manager->exportToJson(), "{\n\t\"actionSets\": []\n}");
    manager->addAction(make<PixActionDigital>("accept"));
    manager->addAction(make<PixActionDigital>("left"));
    // The export writes each action as a bare name. Inputs, callbacks and activation are not in
    // the text, so a reader has to supply them again.
    EXPECT_EQ(manager->exportToJson(),
              "{\n"
              "\t\"actionSets\": [\n"
              "\t\t{\n"
              "\t\t\t\"name\": \"default\",\n"
              "\t\t\t\"analogActions\": [],\n"
              "\t\t\t\"digitalActions\": [\n"
              "\t\t\t\t\"accept\",\n"
              "\t\t\t\t\"left\"\n"
              "\t\t\t]\n"
              "\t\t}\n"
              "\t]\n"
              "}");
}

TEST_F(Manager, InitFromJsonRoundTrip) {
    manager->addAction(make<PixActionDigital>("accept"));
    manager->addAction(make<PixActionAnalog>("move"));
    auto menu = addNamed("menu");
    menu->add(make<PixActionDigital>("back"));
    std::string text = manager->exportToJson();

    auto other = make<PixActionManager>();
    // With one set already present, the imported ones are appended at indices 1 and 2. The result
    // is the number of sets added, 2, not the new total of 3.
    other->addSet(make<PixActionSet>("existing"));
    EXPECT_EQ(other->initFromJson(Dynamic::parseJson(text)), 2);
    ASSERT_EQ(other->get_numSets(), 3);
    EXPECT_EQ(other->getSetName(1), "default");
    EXPECT_EQ(other->getSet(1)->digitalActions->at(0)->name, "accept");
    EXPECT_EQ(other->getSet(1)->analogActions->at(0)->name, "move");
    EXPECT_EQ(other->getSet(2)->digitalActions->at(0)->name, "back");
    // Importing puts no set in force, not even the one named "default"; the caller has to activate
    // what it needs.
    for (int i = 0; i < 3; i++) EXPECT_FALSE(other->getSet(i)->active) << i;
    // The fixture looks after its own manager only, so this second one has to be destroyed here.
    other->destroy();
}

TEST_F(Manager, InitFromJsonBadInput) {
    // A null value, a missing member and a member of the wrong type all count as zero sets and
    // raise no error.
    EXPECT_EQ(manager->initFromJson(Dynamic()), 0);
    EXPECT_EQ(manager->initFromJson(Dynamic::parseJson(R"({"sets": []})")), 0);
    EXPECT_EQ(manager->initFromJson(Dynamic::parseJson(R"({"actionSets": 3})")), 0);
    // Entries without a name add nothing and leave no hole.
    EXPECT_EQ(manager->initFromJson(Dynamic::parseJson(
                  R"({"actionSets": [{"digitalActions": ["a"]}, 7, {"name": "ok"}, null]})")),
              1);
    ASSERT_EQ(manager->get_numSets(), 1);
    // Only one of the four entries has a name. The update walks the whole list, so an empty slot
    // left by a skipped entry would show here.
    manager->update();
    EXPECT_EQ(manager->getSetName(0), "ok");

    try {
        // The closing bracket of the list is missing. Malformed text throws, unlike well-formed
        // JSON of the wrong shape, and leaves the one existing set alone.
        manager->initFromJsonText(R"({"actionSets": [{"name": "x"})");
        FAIL() << "no error";
    } catch (const PixJsonError& e) {
        // The error text says what was being read, so it can be traced back to the action sets.
        EXPECT_NE(e.message().find("Action sets"), std::string::npos) << e.message();
    }
    EXPECT_EQ(manager->get_numSets(), 1);
    // A failed read does not stop a later good one.
    EXPECT_EQ(manager->initFromJsonText(R"({"actionSets": [{"name": "y"}]})"), 1);
}
}  // namespace
