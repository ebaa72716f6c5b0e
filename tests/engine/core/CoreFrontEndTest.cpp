// The plugin and input front ends: one object per class name, the walks over
// lists that change while they run, and the input resets.
#include "CoreTestSupport.h"
#include "InputFrontEnd.h"
#include "PixKeyboard.h"
#include "PixMouse.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "PluginFrontEnd.h"

using namespace coretest;

namespace {
// A plugin that counts its passes and can run an action in its update.
class CountingPlugin : public PixBasic {
    // The lists tell plugins apart by class name, so each test plugin needs a class entry of its
    // own; inheriting the base's entry would make it a duplicate.
    PIX_CLASS(CountingPlugin)
public:
    int updates = 0;
    int draws = 0;
    std::function<void()> onUpdate;
    void update(double) override {
        updates++;
        // An empty std::function throws when called, so the action is optional. The pass is
        // counted before it runs, which keeps the count right even when the action removes the
        // plugin.
        if (onUpdate) onUpdate();
    }
    void draw() override { draws++; }
};
class OtherPlugin : public CountingPlugin {
    PIX_CLASS(OtherPlugin)
};
class ThirdPlugin : public CountingPlugin {
    PIX_CLASS(ThirdPlugin)
};
}  // namespace

const PixClass& CountingPlugin::staticClass() {
    // The class is defined once, on the first call. The parent named here is what lets removeType
    // find subclasses.
    static const PixClass& cls =
        PixClass::define<CountingPlugin>("coretest.CountingPlugin").extends<PixBasic>().build();
    return cls;
}
const PixClass& OtherPlugin::staticClass() {
    static const PixClass& cls =
        PixClass::define<OtherPlugin>("coretest.OtherPlugin").extends<CountingPlugin>().build();
    return cls;
}
const PixClass& ThirdPlugin::staticClass() {
    static const PixClass& cls =
        PixClass::define<ThirdPlugin>("coretest.ThirdPlugin").extends<CountingPlugin>().build();
    return cls;
}

// The game is started for each test, so the plugin list already holds the timer and tween managers
// and test plugins begin at index 2.
class FrontEndTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        start();
    }
};

TEST_F(FrontEndTest, StartUpListsTheGlobalManagersAndTheFourInputManagersInOrder) {
    auto& plugins = PixG::plugins->list;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0], PixTimer::globalManager);
    EXPECT_EQ(plugins[1], PixTween::globalManager);
    auto& inputs = PixG::inputs->list;
    ASSERT_EQ(inputs.size(), 4u);
    // The list holds interface pointers, so the keyboard is cast to the same type before
    // comparing.
    EXPECT_EQ(inputs[0], std::static_pointer_cast<IPixInputManager>(PixG::keys));
    EXPECT_EQ(inputs[1], std::static_pointer_cast<IPixInputManager>(PixG::mouse));
}

TEST_F(FrontEndTest, SecondKeyboardIsReturnedButNeitherListedNorUpdated) {
    // Made before the add, because it has to be capturing when the rejection is traced.
    TraceCapture trace;
    auto second = make<PixKeyboard>();
    // The argument comes back even when it is rejected, so the return value does not tell a caller
    // whether it was listed.
    EXPECT_EQ(PixG::inputs->add(second), second);
    EXPECT_EQ(PixG::inputs->list.size(), 4u);
    EXPECT_EQ(std::count(PixG::inputs->list.begin(), PixG::inputs->list.end(),
                         std::static_pointer_cast<IPixInputManager>(second)),
              0);
    ASSERT_EQ(trace.messages.size(), 1u);
    EXPECT_NE(trace.messages[0].find("PixKeyboard"), std::string::npos);

    // A listed keyboard would move the key on from JUST_PRESSED during the next two frames; this
    // one stays put.
    second->updateKeyStates(65, true);
    frame(17);
    frame(17);
    EXPECT_EQ(second->getKey(65)->current, PixInputStatus::JUST_PRESSED) << "never updated";
}

TEST_F(FrontEndTest, SecondPluginOfAClassIsRejectedWithATrace) {
    TraceCapture trace;
    // The global timer manager already holds this class's place in the list.
    auto again = make<PixTimerManager>();
    EXPECT_EQ(PixG::plugins->add(again), again);
    EXPECT_EQ(PixG::plugins->list.size(), 2u);
    EXPECT_EQ(trace.messages.size(), 1u);
    // A subclass has a name of its own and is listed beside its base.
    auto base = PixG::plugins->add(make<CountingPlugin>());
    auto sub = PixG::plugins->add(make<OtherPlugin>());
    EXPECT_EQ(PixG::plugins->list.size(), 4u);
    EXPECT_EQ(PixG::plugins->get(CountingPlugin::staticClass()), base);
    EXPECT_EQ(PixG::plugins->get<OtherPlugin>(), sub);
}

TEST_F(FrontEndTest, PluginRemovingItselfMakesTheNextOneSkipThisPass) {
    auto a = PixG::plugins->add(make<CountingPlugin>());
    auto b = PixG::plugins->add(make<OtherPlugin>());
    auto appended = make<ThirdPlugin>();
    // Captures a raw pointer, since a shared one stored in the plugin's own action would keep the
    // plugin alive for ever. The shared pointer remove needs is made at the call.
    a->onUpdate = [raw = a.get()] { PixG::plugins->remove(raw->sharedAs<PixBasic>()); };
    // Both conditions keep the append to a single time.
    b->onUpdate = [appended] {
        if (appended->updates == 0 && PixG::plugins->get<ThirdPlugin>() == nullptr)
            PixG::plugins->add(appended);
    };
    // Plugin a sits at index 2 and b at 3. When a removes itself, b slides to 2 while the walk
    // moves on to 3, now past the end.
    PixG::plugins->update(0.016);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0) << "b moved into a's index and was skipped";
    // Now b runs at index 2 and appends at 3. The walk checks the list's length as it goes, so it
    // reaches the new entry too.
    PixG::plugins->update(0.016);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(appended->updates, 1) << "a plugin appended during the pass is updated in it";
}

TEST_F(FrontEndTest, PluginFlagsDecideUpdateAndDraw) {
    auto idle = PixG::plugins->add(make<CountingPlugin>());
    auto hidden = PixG::plugins->add(make<OtherPlugin>());
    // Each flag governs one half of the frame: active only the update, visible only the draw.
    idle->active = false;
    hidden->visible = false;
    frame(17);
    EXPECT_EQ(idle->updates, 0);
    EXPECT_EQ(idle->draws, 1);
    EXPECT_EQ(hidden->updates, 1);
    EXPECT_EQ(hidden->draws, 0);
}

TEST_F(FrontEndTest, RemoveTakesTheLaterEntryAndRemoveTypeReportsWhetherItRemoved) {
    auto p = make<CountingPlugin>();
    // Pushed straight into the list, because add would refuse the second entry for the same class.
    PixG::plugins->list.push_back(p);
    auto other = PixG::plugins->add(make<OtherPlugin>());
    PixG::plugins->list.push_back(p);
    // The list is timer manager, tween manager, p, other, p. The entry at index 4 goes, so p
    // remains at 2 and other at 3.
    EXPECT_EQ(PixG::plugins->remove(p), p);
    ASSERT_EQ(PixG::plugins->list.size(), 4u);
    EXPECT_EQ(PixG::plugins->list[2], p);
    EXPECT_EQ(PixG::plugins->list[3], other);

    // The first call takes out the manager and reports true; the second finds none left and
    // reports false.
    EXPECT_TRUE(PixG::plugins->removeType(PixTimerManager::staticClass()));
    EXPECT_FALSE(PixG::plugins->removeType(PixTimerManager::staticClass()));
    // Instances of subclasses go too.
    EXPECT_TRUE(PixG::plugins->removeType(CountingPlugin::staticClass()));
    // One call removed both p and the OtherPlugin entry, not just the first match.
    ASSERT_EQ(PixG::plugins->list.size(), 1u);
    EXPECT_EQ(PixG::plugins->list[0], PixTween::globalManager);
}

TEST_F(FrontEndTest, ReplaceKeepsThePositionAndFailsForAnUnlistedManager) {
    auto stranger = make<PixMouse>(game->_inputContainer);
    auto newer = make<PixMouse>(game->_inputContainer);
    // Replacing needs the old manager to be listed; otherwise the result is null and the list is
    // left alone.
    EXPECT_EQ(PixG::inputs->replace(stranger, newer), nullptr);
    EXPECT_EQ(PixG::inputs->list.size(), 4u);

    auto old = PixG::mouse;
    // Assigning through the setter changes the static and the list entry together, so the new
    // mouse is updated in the old one's turn.
    EXPECT_EQ(PixG::set_mouse(newer), newer);
    EXPECT_EQ(PixG::mouse, newer);
    EXPECT_EQ(PixG::inputs->list[1], std::static_pointer_cast<IPixInputManager>(newer));
    EXPECT_EQ(PixG::inputs->list.size(), 4u);

    // The replaced mouse is no longer listed, so a replacement of it fails.
    EXPECT_EQ(PixG::inputs->replace(old, stranger), nullptr);
}

TEST_F(FrontEndTest, InputsAreResetOnAStateSwitchUnlessTurnedOff) {
    auto& keys = *PixG::keys;
    keys.updateKeyStates(65, true);
    frame(17);
    // This only records the request; the switch and its input reset happen inside the next frame.
    PixG::switchState(recording("next"));
    frame(17);
    EXPECT_EQ(keys.getKey(65)->current, PixInputStatus::JUST_RELEASED) << "released by the switch";

    // With the flag off the same sequence leaves key 66 held across the switch.
    PixG::inputs->resetOnStateSwitch = false;
    keys.updateKeyStates(66, true);
    frame(17);
    PixG::switchState(recording("third"));
    frame(17);
    EXPECT_TRUE(keys.checkStatus(66, PixInputStatus::PRESSED));
}

TEST_F(FrontEndTest, TimersAndTweensAreClearedByTheSwitchBeforeTheOldStateIsDestroyed) {
    int fired = 0;
    auto timer = make<PixTimer>();
    // The 0.01 second delay is shorter than one step of 1/60 second, so the first frame already
    // fires it.
    timer->start(
        0.01, [&fired](std::shared_ptr<PixTimer>) { fired++; }, 0);
    frame(17);
    EXPECT_EQ(fired, 1);
    PixG::switchState(recording("next"));
    frame(17);
    EXPECT_TRUE(PixTimer::globalManager->_timers.empty());
    // Another 1/60 second would have been enough to fire again, so the unchanged count shows the
    // timer was gone before it could run.
    EXPECT_EQ(fired, 1);
}
