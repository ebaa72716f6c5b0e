// Action sets: membership, updates while active, the set's own JSON text, the
// reader of exported entries and the controller-platform attachment.
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "PixActionInputDigitalSteam.h"
#include "PixActionSet.h"
#include "PixKey.h"

namespace {
using S = PixInputStatus;

TEST_F(ActionTest, SetMembership) {
    auto set = make<PixActionSet>("menu");
    auto accept = make<PixActionDigital>("accept");
    auto move = make<PixActionAnalog>("move");
    // The set sorts actions by their type: digital and analog ones go into separate lists, and a
    // second add of the same action is refused.
    EXPECT_TRUE(set->add(accept));
    EXPECT_FALSE(set->add(accept));
    EXPECT_TRUE(set->add(move));
    EXPECT_EQ(set->digitalActions->size(), 1u);
    EXPECT_EQ(set->analogActions->size(), 1u);

    accept->addKey(PixKey::A, S::PRESSED);
    // A destroyed action has no input list, so a list that is still there shows that the action
    // was left alive.
    EXPECT_TRUE(set->remove(accept, false));
    EXPECT_TRUE(accept->inputs);  // left alive
    EXPECT_FALSE(set->remove(accept));
    EXPECT_TRUE(accept->inputs);  // not in the set: not destroyed
    EXPECT_TRUE(set->remove(move));
    EXPECT_FALSE(move->inputs);  // destroyed by default

    // The set takes over the list it is given and does not copy it, so an action added through the
    // set appears in the caller's list too.
    auto shared = std::make_shared<PixActionSet::DigitalList>();
    auto withLists = make<PixActionSet>("x", shared);
    withLists->add(make<PixActionDigital>("b"));
    EXPECT_EQ(shared->size(), 1u);
    EXPECT_TRUE(withLists->active);

    // Destroying the set empties the lists before letting go of them. Anyone who shares a list
    // therefore finds it empty afterwards.
    withLists->destroy();
    EXPECT_FALSE(withLists->digitalActions);
    EXPECT_FALSE(withLists->analogActions);
    EXPECT_TRUE(shared->empty());
}

TEST_F(ActionTest, InactiveSetDoesNotUpdate) {
    auto set = make<PixActionSet>("menu");
    auto accept = make<PixActionDigital>("accept");
    // The key is up, so this trigger passes whenever it is polled, and only the active flag can
    // hold the action back. Both updates run in the same frame: the skipped one must leave no
    // cached answer, or the second would not trigger.
    accept->addKey(PixKey::A, S::RELEASED);
    set->add(accept);
    set->active = false;
    set->update();
    EXPECT_FALSE(accept->triggered);
    set->active = true;
    set->update();
    EXPECT_TRUE(accept->triggered);
}

TEST(PixActionSetTest, ToJson) {
    auto set = make<PixActionSet>("menu");
    set->add(make<PixActionDigital>("accept"));
    // This form differs from the manager's export: each action is an object with its handle and
    // type number, and the active flag is included. The reader tested below is given bare action
    // names instead.
    EXPECT_EQ(set->toJson(),
              "{\n"
              "\t\"name\": \"menu\",\n"
              "\t\"digitalActions\": [\n"
              "\t\t{\n"
              "\t\t\t\"steamHandle\": -1,\n"
              "\t\t\t\"name\": \"accept\",\n"
              "\t\t\t\"type\": 0\n"
              "\t\t}\n"
              "\t],\n"
              "\t\"analogActions\": [],\n"
              "\t\"active\": true\n"
              "}");
    // A quote in the name has to be escaped, or the text would not parse.
    auto empty = make<PixActionSet>("a\"b");
    empty->active = false;
    EXPECT_EQ(empty->toJson(),
              "{\n\t\"name\": \"a\\\"b\",\n\t\"digitalActions\": [],\n\t\"analogActions\": "
              "[],\n\t\"active\": false\n}");
}

TEST(PixActionSetTest, FromJson) {
    int digitalCalls = 0;
    PixActionDigital::Callback cd = [&](std::shared_ptr<PixActionDigital>) { digitalCalls++; };
    // The members come in a different order from the one toJson() writes, with the name last, so
    // the reader has to look them up by name.
    auto set = PixActionSet::fromJson(
        Dynamic::parseJson(R"({"active": false, "digitalActions": ["accept", "left", null, 5],)"
                           R"( "analogActions": ["move"], "name": "menu"})"),
        cd, nullptr);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->name, "menu");
    EXPECT_TRUE(set->active);  // "active" is not read
    // Odd entries are turned into names and not skipped: null becomes an empty name and the number
    // 5 becomes "5". Each action thus keeps the position of its entry.
    ASSERT_EQ(set->digitalActions->size(), 4u);
    EXPECT_EQ(set->digitalActions->at(0)->name, "accept");
    EXPECT_EQ(set->digitalActions->at(1)->name, "left");
    EXPECT_EQ(set->digitalActions->at(2)->name, "");
    EXPECT_EQ(set->digitalActions->at(3)->name, "5");
    EXPECT_TRUE(set->digitalActions->at(0)->callback == cd);
    EXPECT_EQ(set->analogActions->at(0)->name, "move");

    auto bare = PixActionSet::fromJson(Dynamic::parseJson(R"({"name": "x"})"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->digitalActions->empty() && bare->analogActions->empty());

    // The name is the one member a set cannot do without. If it is missing or null, or the value
    // is no object at all, the result is null and not an unnamed set.
    EXPECT_FALSE(PixActionSet::fromJson(Dynamic::parseJson(R"({"digitalActions": ["a"]})")));
    EXPECT_FALSE(PixActionSet::fromJson(Dynamic::parseJson(R"({"name": null})")));
    EXPECT_FALSE(PixActionSet::fromJson(Dynamic()));
    EXPECT_FALSE(PixActionSet::fromJson(Dynamic::parseJson("[1, 2]")));
    // A non-list action member reads as no actions.
    auto odd = PixActionSet::fromJson(Dynamic::parseJson(R"({"name": "y", "digitalActions": "accept"})"));
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->digitalActions->empty());
}

TEST_F(ActionTest, AttachSteamControllerTouchesOnlyActionsWithHandles) {
    auto set = make<PixActionSet>("menu");
    auto plain = make<PixActionDigital>("plain");
    auto handled = make<PixActionDigital>("handled");
    auto stick = make<PixActionAnalog>("stick");
    // A new action has the handle -1, which means it has none. The action called plain keeps it,
    // so attaching must pass it by.
    handled->steamHandle = 9;
    stick->steamHandle = 3;
    // The list holds base pointers, so add() gets no hint from the static type and has to find the
    // right list itself.
    for (auto a : std::initializer_list<std::shared_ptr<PixAction>>{plain, handled, stick}) set->add(a);

    set->attachSteamController(2);
    set->attachSteamController(2);  // already attached: nothing new
    EXPECT_TRUE(plain->inputs->empty());
    ASSERT_EQ(handled->inputs->size(), 1u);
    // Held here so that the input can still be inspected after the set has taken it out.
    auto in = handled->inputs->at(0);
    EXPECT_EQ(in->device, PixInputDevice::STEAM_CONTROLLER);
    EXPECT_EQ(in->deviceID, 2);
    // The action's own handle becomes the input ID, which ties the input to that action on the
    // controller.
    EXPECT_EQ(in->inputID, 9);
    // A digital action reacts once, when the button goes down. An analog one, checked below, uses
    // PRESSED and so passes in every frame in which the stick is moved.
    EXPECT_EQ(in->trigger, S::JUST_PRESSED);
    ASSERT_EQ(stick->inputs->size(), 1u);
    EXPECT_EQ(stick->inputs->at(0)->trigger, S::PRESSED);

    // With false the call detaches: it takes out the inputs it added for this controller ID and
    // needs no record from the caller.
    set->attachSteamController(2, false);
    EXPECT_TRUE(handled->inputs->empty());
    EXPECT_FALSE(in->destroyed);  // taken out, not destroyed
    EXPECT_TRUE(stick->inputs->empty());
}
}  // namespace
