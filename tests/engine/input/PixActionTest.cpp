// Input actions: the per-frame poll cache, the walk over the inputs, callbacks,
// input list maintenance and the text forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "PixActionAnalog.h"
#include "PixActionDigital.h"
#include "PixActionInputAnalog.h"
#include "PixActionInputDigitalGamepad.h"
#include "PixActionInputDigitalKeyboard.h"
#include "PixGamepadInputID.h"
#include "PixKey.h"

namespace {
using S = PixInputStatus;

// An input that answers what it is told and logs its polls.
class ProbeInput : public PixActionInputDigital {
public:
    // A plain pointer to the fixture's log, shared by all probes of a test so that their calls
    // appear in one order. A probe must not be polled after the fixture is gone.
    std::vector<std::string>* log;
    std::string tag;
    bool answer = false;
    // The device and the trigger only satisfy the base constructor, since check() is overridden
    // and never compares a state.
    ProbeInput(std::vector<std::string>* log, std::string tag, bool answer)
        : PixActionInputDigital(PixInputDevice::OTHER, 0, S::PRESSED),
          log(log),
          tag(std::move(tag)),
          answer(answer) {}
    void update() override { log->push_back("update " + tag); }
    bool check(PixAction&) override {
        log->push_back("check " + tag);
        return answer;
    }
};

class ActionCheck : public ActionTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<ProbeInput> probe(const std::string& tag, bool answer) {
        return std::make_shared<ProbeInput>(&log, tag, answer);
    }
};

TEST_F(ActionCheck, PollsEveryInputLastToFirstOncePerFrame) {
    int calls = 0;
    auto action = make<PixActionDigital>("jump", [&](std::shared_ptr<PixActionDigital> a) {
        calls++;
        EXPECT_EQ(a->name, "jump");
    });
    // add() returns the action itself, which allows the calls to be chained.
    action->add(probe("A", false)).add(probe("B", true));

    // B was added last and is polled first. A is still updated and checked although B has already
    // passed, because an input left out would miss a step of its own state.
    EXPECT_TRUE(action->check());
    EXPECT_EQ(log, (std::vector<std::string>{"update B", "check B", "update A", "check A"}));
    EXPECT_TRUE(action->triggered);

    // Same tick: the cached answer, no input touched, the callback still runs.
    EXPECT_TRUE(action->check());
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(calls, 2);

    // A new tick makes the cached answer stale, so both inputs are polled again and the log grows
    // from 4 to 8. update() goes the same way as check() and runs the callback too.
    nextFrame();
    action->update();
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionCheck, TicksZeroAnswersFalseWithoutPolling) {
    game->ticks = 0;
    auto action = make<PixActionDigital>("a");
    // The probe would pass if it were asked, so the false answer and the empty log show that
    // nothing is polled at tick 0.
    action->add(probe("A", true));
    EXPECT_FALSE(action->check());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(action->triggered);
}

TEST_F(ActionCheck, DestroyedInputIsRemovedUnpolled) {
    auto action = make<PixActionDigital>("a");
    auto a = probe("A", true);
    auto b = probe("B", false);
    action->add(a).add(b);
    // The destroyed input would have answered true, so the false result shows that its answer is
    // not used. It leaves the list during the walk and B is still polled.
    a->destroy();
    EXPECT_FALSE(action->check());
    EXPECT_EQ(log, (std::vector<std::string>{"update B", "check B"}));
    ASSERT_TRUE(action->inputs);
    EXPECT_EQ(*action->inputs, (PixAction::InputList{b}));
}

TEST_F(ActionCheck, InputListMaintenance) {
    auto action = make<PixActionDigital>("a");
    auto a = probe("A", false);
    action->add(a).add(a);
    EXPECT_EQ(action->inputs->size(), 1u);
    EXPECT_TRUE(action->checkExists(a));

    // Every add operation makes a new input, even for the same key.
    action->addKey(PixKey::A, S::PRESSED).addKey(PixKey::A, S::PRESSED);
    EXPECT_EQ(action->inputs->size(), 3u);

    // By default remove() on an action leaves the input alive. This is the opposite of remove() on
    // a set, which destroys the action unless told not to.
    EXPECT_TRUE(action->remove(a));
    EXPECT_FALSE(a->destroyed);
    EXPECT_FALSE(action->remove(a, true));  // not listed, still destroyed as asked
    EXPECT_TRUE(a->destroyed);

    // A copy of the list, holding the two key inputs. removeAll() empties the action's own list,
    // so a reference to it would show nothing.
    auto keysBefore = *action->inputs;
    action->removeAll(false);
    EXPECT_TRUE(action->inputs->empty());
    EXPECT_FALSE(keysBefore[0]->destroyed);
    action->addGenericInput(keysBefore[0]).addGenericInput(keysBefore[1]);
    // Without an argument removeAll() destroys the inputs, unlike remove() for a single one.
    action->removeAll();
    EXPECT_TRUE(keysBefore[0]->destroyed && keysBefore[1]->destroyed);
}

TEST_F(ActionCheck, DestroyThenReuse) {
    int calls = 0;
    auto action = make<PixActionDigital>("a", [&](std::shared_ptr<PixActionDigital>) { calls++; });
    auto a = probe("A", true);
    action->add(a);
    EXPECT_TRUE(action->check());
    action->destroy();
    EXPECT_TRUE(a->destroyed);
    EXPECT_FALSE(action->inputs);
    EXPECT_FALSE(action->callback);

    // Without a new frame check() could give the answer cached before the destroy. Now it really
    // has to cope with the missing list.
    nextFrame();
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->triggered);
    // Adding an input to a destroyed action makes a new list. The callback is not restored, so the
    // count stays at 1.
    action->addKey(PixKey::B, S::PRESSED);
    ASSERT_TRUE(action->inputs);
    EXPECT_EQ(action->inputs->size(), 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionCheck, KeyPressReachesTheAction) {
    auto action = make<PixActionDigital>("left");
    action->addKey(PixKey::LEFT, S::JUST_PRESSED);
    // This poll fixes the answer for the current frame at false, before the key goes down.
    EXPECT_FALSE(action->check());
    // A key-down between steps, then the step's keyboard update.
    pressKey(PixKey::LEFT);
    keys->update();
    EXPECT_FALSE(action->check());  // the answer of this frame was already given
    nextFrame();
    EXPECT_TRUE(action->check());
    nextFrame();
    // The second keyboard update turns the key from just pressed to held, so the JUST_PRESSED
    // trigger stops passing although the key is still down.
    keys->update();
    EXPECT_FALSE(action->check());
}

// An analog input that reports fixed values with a PRESSED trigger.
class FixedAnalog : public PixActionInputAnalog {
public:
    double vx, vy;
    FixedAnalog(double vx, double vy)
        : PixActionInputAnalog(PixInputDevice::OTHER, 0, S::PRESSED), vx(vx), vy(vy) {}
    // The values go through updateValues() at each poll, so the moved records advance as they
    // would for a real device. The first poll gives JUST_PRESSED, which the PRESSED trigger
    // accepts.
    void update() override { updateValues(vx, vy); }
};

TEST_F(ActionCheck, AnalogValuesComeFromTheLastAddedPassingInput) {
    auto action = make<PixActionAnalog>("move");
    // The second input is polled first and sets x to 3 and y to 0. The first one passes as well
    // but finds both values set, so its 1 and 2 are not used. A value of 0 counts as set.
    action->add(std::make_shared<FixedAnalog>(1, 2)).add(std::make_shared<FixedAnalog>(3, 0));
    action->update();
    EXPECT_TRUE(action->triggered);
    EXPECT_EQ(action->get_x(), 3);
    EXPECT_EQ(action->get_y(), 0);  // the later input set y too (to its 0)
    EXPECT_EQ(action->toString(), "PixAction(ANALOG) name:move x/y:3,0");

    // The cached answer of the same frame leaves the values unset.
    EXPECT_TRUE(action->check());
    // get_x() gives 0 for an unset value, so it cannot tell unset from a real 0, while the text
    // form shows null. Read the values after the first poll of a frame, before another check()
    // clears them.
    EXPECT_EQ(action->get_x(), 0);
    EXPECT_EQ(action->toString(), "PixAction(ANALOG) name:move x/y:null,null");
}

TEST_F(ActionCheck, DefaultsAndTextForms) {
    auto digital = make<PixActionDigital>("left");
    EXPECT_EQ(digital->toString(), "PixAction(DIGITAL) name:left");
    EXPECT_EQ(digital->type, PixInputType::DIGITAL);
    EXPECT_EQ(digital->steamHandle, -1);
    EXPECT_EQ(digital->getFirstSteamOrigin(), 0);
    EXPECT_EQ(make<PixActionAnalog>("move")->toString(), "PixAction(ANALOG) name:move x/y:null,null");

    digital->addGamepad(PixGamepadInputID::A, S::PRESSED);
    auto pad = std::dynamic_pointer_cast<PixActionInputDigitalGamepad>(digital->inputs->at(0));
    ASSERT_TRUE(pad);
    // When no gamepad ID is given, the input listens to the first active gamepad and not to a
    // fixed one.
    EXPECT_EQ(pad->deviceID, PixInputDeviceID::FIRST_ACTIVE);

    auto other = make<PixActionDigital>("left");
    // Two separate actions match although only one of them has an input, so the inputs are not
    // compared. A different handle, 4 against -1, is enough to break the match.
    EXPECT_TRUE(digital->match(*other));
    other->steamHandle = 4;
    EXPECT_FALSE(digital->match(*other));
}
}  // namespace
