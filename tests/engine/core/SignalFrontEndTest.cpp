// The game-wide signals: the aliases, what a pre-create listener sees, the
// game-start signals of the first switch only, and the timers that the
// pre-switch signal clears.
#include "CoreTestSupport.h"
#include "PixTimer.h"
#include "PixTimerManager.h"

using namespace coretest;

namespace {
// A state that builds one member in create.
class BuildingState : public PixState {
    PIX_CLASS(BuildingState)
public:
    void create() override { add(make<PixBasic>()); }
};

// A state that starts a timer in create and notes what its destroy finds.
class TimerState : public PixState {
    PIX_CLASS(TimerState)
public:
    int fired = 0;
    size_t timersAtDestroy = 99;
    void create() override {
        make<PixTimer>()->start(
            0.01, [this](std::shared_ptr<PixTimer>) { fired++; }, 0);
    }
    void destroy() override {
        timersAtDestroy = PixTimer::globalManager->_timers.size();
        PixState::destroy();
    }
};
}  // namespace

const PixClass& TimerState::staticClass() {
    static const PixClass& cls =
        PixClass::define<TimerState>("signaltest.TimerState").extends<PixState>().build();
    return cls;
}
PIX_REGISTER_CLASS(TimerState)

const PixClass& BuildingState::staticClass() {
    static const PixClass& cls =
        PixClass::define<BuildingState>("signaltest.BuildingState").extends<PixState>().build();
    return cls;
}
PIX_REGISTER_CLASS(BuildingState)

class SignalFrontEndTest : public GameTest {};

TEST_F(SignalFrontEndTest, AliasesAreTheSameSignals) {
    auto& s = *PixG::signals;
    EXPECT_EQ(&s.get_stateSwitched(), &s.preStateSwitch);
    EXPECT_EQ(&s.get_gameStarted(), &s.postGameStart);
    EXPECT_NE(static_cast<void*>(&s.preStateSwitch), static_cast<void*>(&s.postStateSwitch));
}

TEST_F(SignalFrontEndTest, PreStateCreateSeesTheNewStateBeforeItsCreate) {
    std::vector<int> lengths;
    PixG::signals->preStateCreate.add(PixCallback<void(std::shared_ptr<PixState>)>(
        [&lengths](std::shared_ptr<PixState> st) { lengths.push_back(st->length); }));
    start(&BuildingState::staticClass());
    ASSERT_EQ(lengths, std::vector<int>{0});
    EXPECT_EQ(PixG::get_state()->length, 1);

    int starts = 0;
    PixG::signals->get_gameStarted().add(PixCallback<void()>([&starts] { starts++; }));
    PixG::switchState(make<BuildingState>());
    frame(17);
    EXPECT_EQ(lengths, (std::vector<int>{0, 0}));
    EXPECT_EQ(starts, 0) << "the game starts once";
}

TEST_F(SignalFrontEndTest, SwitchDropsTheOldTimersBeforeTheOldDestroyAndKeepsThoseOfTheNewCreate) {
    start(&TimerState::staticClass());
    auto first = std::dynamic_pointer_cast<TimerState>(PixG::get_state());
    frame(17);
    EXPECT_EQ(first->fired, 1) << "started in the first create, before the first frame";

    int keptCalls = 0;
    auto kept = make<PixTimer>();
    kept->start(
        0.01, [&keptCalls](std::shared_ptr<PixTimer>) { keptCalls++; }, 0);
    auto next = make<TimerState>();
    PixG::switchState(next);
    frame(17);
    EXPECT_EQ(first->timersAtDestroy, 0u);
    EXPECT_EQ(first->fired, 1);
    EXPECT_EQ(keptCalls, 0);
    EXPECT_EQ(next->fired, 1);

    // A timer dropped by the switch runs again once restarted.
    kept->start(0.01, kept->onComplete, 0);
    frame(17);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(PixTimer::globalManager->_timers.size(), 2u);
}
