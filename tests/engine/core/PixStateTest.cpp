// States and sub-states as the game object drives them: when a sub-state
// request takes effect, who is updated and drawn while one is open, the open
// and close callbacks, reuse without destruction, and background colours.
#include "CameraFrontEnd.h"
#include "CoreTestSupport.h"
#include "InputFrontEnd.h"
#include "PixBGSprite.h"
#include "PixCamera.h"
#include "PixKeyboard.h"
#include "PixSubState.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace coretest;

namespace {

// A member that counts its draws, noting them in the event log.
class DrawnMember : public PixBasic {
public:
    std::string name;
    int draws = 0;
    // Leaves out the base class's draw and paints nothing, so pixel checks elsewhere see only the
    // background.
    void draw() override {
        draws++;
        note("draw " + name);
    }
};

// A state whose update runs an action the test gives it.
class HookState : public PixState {
    PIX_CLASS(HookState)
public:
    int updates = 0;
    // May be empty. It runs before PixState::update, and only in steps where the game updates this
    // state, so an action set here waits as long as an open sub-state holds the parent still.
    std::function<void()> onUpdate;
    void update(double elapsed) override {
        updates++;
        if (onUpdate) onUpdate();
        PixState::update(elapsed);
    }
};

// Counts each lifecycle call, then hands over to PixSubState where there is base behaviour to
// keep, so the tests can check both how often and in which step a call came.
class HookSubState : public PixSubState {
public:
    std::string name = "sub";
    int updates = 0, draws = 0, creates = 0, opens = 0, closes = 0, destroys = 0;
    std::function<void()> onUpdate;

    void init(PixColor color = 0) {
        PixSubState::init(color);
        // Set after the base init. The callbacks capture a bare this, so the sub-state does not
        // keep itself alive through them.
        openCallback = [this] { opens++; };
        closeCallback = [this] { closes++; };
    }
    void create() override { creates++; }
    void update(double elapsed) override {
        updates++;
        if (onUpdate) onUpdate();
        PixSubState::update(elapsed);
    }
    void draw() override {
        draws++;
        PixSubState::draw();
    }
    void destroy() override {
        destroys++;
        PixSubState::destroy();
    }
};

// Gives the sub-state exactly one member, which later checks rely on: length 1 means the members
// survived, and "<name> member" in the event log means the sub-state was drawn.
std::shared_ptr<HookSubState> sub(const std::string& name = "sub") {
    auto s = make<HookSubState>();
    s->name = name;
    s->add(make<DrawnMember>())->name = name + " member";
    return s;
}

}  // namespace

const PixClass& HookState::staticClass() {
    // The function-local static builds the class record once, on the first call; later calls
    // return the same reference.
    static const PixClass& cls =
        PixClass::define<HookState>("statetest.HookState").extends<PixState>().build();
    return cls;
}
PIX_REGISTER_CLASS(HookState)

class PixStateTest : public GameTest {
protected:
    std::shared_ptr<HookState> parent;
    std::shared_ptr<DrawnMember> parentMember;

    void SetUp() override {
        GameTest::SetUp();
        // The game is given a class, not an object, and makes the state itself, so the instance
        // has to be fetched and cast back before the tests can hook into it.
        start(&HookState::staticClass());
        parent = std::dynamic_pointer_cast<HookState>(PixG::get_state());
        ASSERT_TRUE(parent);
        parentMember = parent->add(make<DrawnMember>());
        parentMember->name = "parent member";
    }

    // Opens the sub-state from the parent's next update.
    void openInParentsUpdate(std::shared_ptr<PixSubState> s) {
        parent->onUpdate = [this, s] {
            parent->openSubState(s);
            // Has to stay the last statement: it discards the lambda that is running, together
            // with its captured this and s. Clearing the hook also makes the request a single one.
            parent->onUpdate = nullptr;
        };
    }
};

TEST_F(PixStateTest, SubStateOpenedInTheParentsUpdateIsCreatedAndUpdatedInThatStep) {
    auto s = sub();
    openInParentsUpdate(s);
    // One step covers it all: the parent's update makes the request, the sub-state is then created
    // and opened, and its own first update follows.
    frame(17);
    EXPECT_EQ(parent->subState, s);
    EXPECT_EQ(s->_parentState.lock(), parent);
    EXPECT_EQ((std::vector<int>{s->creates, s->opens, s->updates}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(parent->updates, 1);

    frame(17);
    frame(17);
    EXPECT_EQ(parent->updates, 1) << "not updated while the sub-state is open";
    EXPECT_EQ(s->updates, 3);
    EXPECT_EQ(s->creates, 1);
}

TEST_F(PixStateTest, RequestFromOutsideAnUpdateWaitsForTheNextStep) {
    auto s = sub();
    parent->openSubState(s);
    EXPECT_EQ(parent->subState, nullptr) << "only recorded";
    EXPECT_EQ(s->creates, 0);
    frame(17);
    EXPECT_EQ(parent->subState, s);
    // Nothing was open when the step began, so the parent was updated as usual, and only then was
    // the recorded request carried out.
    EXPECT_EQ(parent->updates, 1) << "the parent's turn came before the reset";
    EXPECT_EQ(s->updates, 1);
}

// The parameter is the parent's persistentUpdate, which changes how many updates the parent gets
// but not how the sub-state closes.
class SubStateCloseTest : public PixStateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SubStateCloseTest, SubStateClosingItselfIsDrawnOnceMoreAndItsParentSkipsTheClosingStep) {
    bool persistent = GetParam();
    parent->persistentUpdate = persistent;
    auto s = sub();
    openInParentsUpdate(s);
    frame(17);
    int parentUpdates = parent->updates;
    s->onUpdate = [s] { s->close(); };
    events().clear();
    frame(17);
    EXPECT_EQ(parent->subState, s) << "a close from the sub-state's own update waits";
    // One draw came from the opening frame and one from this frame, since the close is only
    // carried out in the next step.
    EXPECT_EQ(s->draws, 2) << "drawn in the frame of its close";
    EXPECT_EQ(events(), (std::vector<std::string>{"draw parent member", "draw sub member"}));
    EXPECT_EQ(s->closes, 0);

    // The hook holds a shared pointer to the very object that stores it; clearing it breaks that
    // cycle and stops further close requests.
    s->onUpdate = nullptr;
    int subUpdates = s->updates;
    frame(17);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_EQ(s->closes, 1);
    EXPECT_EQ(s->destroys, 1);
    EXPECT_EQ(s->updates, subUpdates) << "the closed sub-state is not updated";
    EXPECT_EQ(s->draws, 2);
    // In both steps since parentUpdates was read, the sub-state was still open when the parent's
    // turn came. A persistent parent goes from 1 to 3, the other stays at 1 and resumes only in
    // the following frame.
    EXPECT_EQ(parent->updates, parentUpdates + (persistent ? 2 : 0));

    frame(17);
    EXPECT_EQ(parent->updates, parentUpdates + (persistent ? 3 : 1));
}

INSTANTIATE_TEST_SUITE_P(PersistentUpdate, SubStateCloseTest, ::testing::Bool());

TEST_F(PixStateTest, PersistentDrawDecidesWhetherTheParentIsDrawnUnderneath) {
    auto s = sub();
    parent->openSubState(s);
    frame(17);
    EXPECT_EQ(parentMember->draws, 1);
    parent->persistentDraw = false;
    events().clear();
    frame(17);
    EXPECT_EQ(events(), std::vector<std::string>{"draw sub member"});
    EXPECT_EQ(parentMember->draws, 1);
}

TEST_F(PixStateTest, KeptSubStateReopensWithoutASecondCreate) {
    parent->destroySubStates = false;
    auto s = sub();
    parent->openSubState(s);
    frame(17);
    // Called between frames, so like an open it is carried out by the next step.
    parent->closeSubState();
    frame(17);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_EQ((std::vector<int>{s->closes, s->destroys}), (std::vector<int>{1, 0}));
    EXPECT_EQ(s->length, 1) << "members kept";

    parent->openSubState(s);
    frame(17);
    EXPECT_EQ(parent->subState, s);
    EXPECT_EQ((std::vector<int>{s->creates, s->opens}), (std::vector<int>{1, 2}));

    // Asked for again while open: closed and opened in the same pass.
    parent->openSubState(s);
    frame(17);
    // Third opening, second closing: the earlier totals were one close and two opens, and this
    // pass adds one of each. The create count stays at 1 because the sub-state was never
    // destroyed.
    EXPECT_EQ((std::vector<int>{s->closes, s->opens, s->creates}), (std::vector<int>{2, 3, 1}));
}

TEST_F(PixStateTest, ReopeningTheOpenSubStateThatWouldBeDestroyedChangesNothing) {
    auto s = sub();
    parent->openSubState(s);
    frame(17);
    // destroySubStates keeps its default here, unlike in the previous test. Closing first would
    // destroy the very object that is about to be opened, so the request is used up without
    // closing or opening anything.
    parent->openSubState(s);
    frame(17);
    EXPECT_EQ(parent->subState, s);
    EXPECT_EQ((std::vector<int>{s->closes, s->destroys, s->opens}), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(s->exists);
    EXPECT_EQ(s->length, 1);
    EXPECT_EQ(parent->_requestedSubState, nullptr);
    frame(17);
    EXPECT_EQ(s->updates, 3) << "still running";
}

TEST_F(PixStateTest, OnlyTheLastRequestCountsAndASecondSubStateReplacesTheFirst) {
    auto first = sub("first"), second = sub("second"), third = sub("third");
    parent->openSubState(first);
    // Overwrites the recorded request, so first is never created and can still be opened as new
    // further down.
    parent->openSubState(second);
    frame(17);
    EXPECT_EQ(parent->subState, second);
    EXPECT_EQ(first->creates, 0);

    openInParentsUpdate(third);
    // Needed for the hook to run at all: second is open, and without persistent updates the parent
    // would never reach the action that opens third.
    parent->persistentUpdate = true;
    frame(17);
    EXPECT_EQ(parent->subState, third);
    EXPECT_EQ((std::vector<int>{second->closes, second->destroys}), (std::vector<int>{1, 1}));
    EXPECT_EQ(third->updates, 1);

    // A close after an open does not cancel the open.
    parent->openSubState(first);
    parent->closeSubState();
    frame(17);
    EXPECT_EQ(parent->subState, first);

    // A null request works as a close: the open sub-state is closed and destroyed, and nothing
    // takes its place.
    parent->openSubState(nullptr);
    frame(17);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_EQ(first->destroys, 1);
}

TEST_F(PixStateTest, CloseOnlyActsForTheParentsOpenSubState) {
    auto s = sub();
    s->close();  // no parent yet
    parent->openSubState(s);
    frame(17);
    auto other = sub("other");
    // Naming the parent is not enough. The parent's subState is still s, so a close from other
    // must leave the reset flag alone.
    other->_parentState = parent;
    other->close();
    EXPECT_FALSE(parent->_requestSubStateReset);
    s->close();
    EXPECT_TRUE(parent->_requestSubStateReset);
}

TEST_F(PixStateTest, ClosingWithNothingOpenOrRequestedChangesNothing) {
    parent->closeSubState();
    frame(17);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_FALSE(parent->_requestSubStateReset);
    EXPECT_EQ(parent->updates, 1);
}

TEST_F(PixStateTest, OpeningResetsTheInputsUnlessTheParentKeepsUpdating) {
    auto& keys = *PixG::keys;
    keys.updateKeyStates(65, true);
    frame(17);
    parent->openSubState(sub());
    frame(17);
    EXPECT_FALSE(keys.checkStatus(65, PixInputStatus::PRESSED)) << "released for the sub-state";

    // Switched on only now, so that the first half covers the default, where key 65 is released.
    // In this half a second sub-state replaces the first and key 66 stays pressed.
    parent->persistentUpdate = true;
    keys.updateKeyStates(66, true);
    frame(17);
    parent->openSubState(sub("second"));
    frame(17);
    EXPECT_TRUE(keys.checkStatus(66, PixInputStatus::PRESSED));
}

TEST_F(PixStateTest, DestroyingTheParentDestroysItsOpenSubStateButNotAPendingOne) {
    auto open = sub("open"), pending = sub("pending");
    parent->openSubState(open);
    frame(17);
    parent->openSubState(pending);
    PixG::switchState(recording("next"));
    frame(17);
    EXPECT_EQ(open->destroys, 1);
    // Destroying the parent destroys the open sub-state directly, without the close callback. The
    // pending one was only recorded, so it is left to whoever holds it.
    EXPECT_EQ(open->closes, 0);
    EXPECT_EQ(pending->destroys, 0);
    // The fixture's shared pointer keeps the old state's memory alive after the switch, which is
    // why it can still be inspected here.
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_FALSE(parent->exists);
    EXPECT_EQ(current()->creates, 1);
    frame(17);
    frame(17);
    EXPECT_EQ(current()->creates, 1) << "create runs once";
}

TEST_F(PixStateTest, StateBackgroundIsTheCamerasAndASubStatesIsItsOwn) {
    PixG::camera->bgColor = 0xFF102030;
    auto second = make<PixCamera>();
    PixG::cameras->add(second);
    EXPECT_EQ(static_cast<uint32_t>(parent->get_bgColor()), 0xFF102030u);
    // The setter writes to each camera in the list, not just the main one, and returns the colour.
    EXPECT_EQ(static_cast<uint32_t>(parent->set_bgColor(0xFF00FF00)), 0xFF00FF00u);
    EXPECT_EQ(static_cast<uint32_t>(second->bgColor), 0xFF00FF00u);
    EXPECT_EQ(static_cast<uint32_t>(PixG::camera->bgColor), 0xFF00FF00u);

    auto s = make<PixSubState>();
    EXPECT_EQ(static_cast<uint32_t>(s->get_bgColor()), 0u);
    EXPECT_FALSE(s->openCallback || s->closeCallback);
    EXPECT_EQ(s->_parentState.lock(), nullptr);
    EXPECT_FALSE(s->_created);
    auto tinted = make<PixSubState>(PixColor(0x80FF0000));
    EXPECT_EQ(static_cast<uint32_t>(tinted->set_bgColor(0x40000000)), 0x40000000u);
    EXPECT_EQ(static_cast<uint32_t>(tinted->get_bgColor()), 0x40000000u);
    EXPECT_EQ(static_cast<uint32_t>(PixG::camera->bgColor), 0xFF00FF00u) << "cameras untouched";
}

// Uses no fixture, because starting a game would supply a camera. The fallback has full alpha:
// 0xFF000000.
TEST(PixStateNoGameTest, BackgroundWithoutACameraIsOpaqueBlack) {
    PixG::staticInit();
    ASSERT_EQ(PixG::camera, nullptr);
    auto s = make<PixState>();
    EXPECT_EQ(static_cast<uint32_t>(s->get_bgColor()), 0xFF000000u);
}

TEST_F(PixStateTest, BlittingSubStateFillsItsCamerasBeforeItsMembers) {
    ASSERT_TRUE(PixG::renderBlit) << "a game without a GL window blits";
    auto s = sub();
    EXPECT_EQ(s->_bgSprite, nullptr) << "no background sprite when blitting";
    s->set_bgColor(0xFF336699);
    auto buffer = PixG::camera->buffer;
    ASSERT_TRUE(buffer);
    // Wiped to zero first, so the colour found afterwards can only come from this draw. Checking
    // two opposite corners shows that the fill spans the whole buffer.
    buffer->fillRect(buffer->get_rect(), 0);
    events().clear();
    s->draw();
    EXPECT_EQ(buffer->getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(buffer->getPixel32(buffer->get_width() - 1, buffer->get_height() - 1), 0xFF336699u);
    EXPECT_EQ(events(), std::vector<std::string>{"draw sub member"});
}
