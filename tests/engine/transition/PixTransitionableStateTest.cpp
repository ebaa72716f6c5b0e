// Transitionable states in a running game: the switch waits for the
// transition out, the next state uncovers the screen with its transition in,
// the skip flags, the shared default records and the decisions without a
// transition.
#include "PixKeyboard.h"
#include "PixTransitionableState.h"
#include "TransitionFade.h"
#include "TransitionTestSupport.h"
#include "TransitionTiles.h"

using namespace transtest;

namespace {
std::shared_ptr<Transition> transitionOf(const PixState& s) {
    return std::dynamic_pointer_cast<Transition>(s.subState);
}
}  // namespace

class TransitionableStateTest : public TransitionGameTest {
protected:
    // Makes a state with the given transitions current (with nothing played on the way in).
    std::shared_ptr<CountingState> enter(std::shared_ptr<TransitionData> transIn,
                                         std::shared_ptr<TransitionData> transOut, const std::string& name) {
        auto s = counting(name, std::move(transIn), std::move(transOut));
        PixG::switchState(s);
        frame();
        EXPECT_EQ(PixG::get_state(), s);
        return s;
    }
};

TEST_F(TransitionableStateTest, HasTransitionUnlessNoneOrMissing) {
    auto none = make<TransitionData>(std::string("none"));
    auto fade = make<TransitionData>(std::string("fade"));
    auto tiles = make<TransitionData>(std::string("tiles"));
    auto untyped = make<TransitionData>();
    untyped->type = std::nullopt;
    EXPECT_FALSE(counting("a")->get_hasTransIn());
    EXPECT_FALSE(counting("a", none, none)->get_hasTransOut());
    EXPECT_TRUE(counting("a", fade, tiles)->get_hasTransIn());
    EXPECT_TRUE(counting("a", fade, tiles)->get_hasTransOut());
    EXPECT_TRUE(counting("a", untyped, untyped)->get_hasTransIn());
}

TEST_F(TransitionableStateTest, StatesTakeTheDefaultRecordsThemselves) {
    auto in = record("fade"), out = record("tiles");
    PixTransitionableState::defaultTransIn = in;
    PixTransitionableState::defaultTransOut = out;
    auto s = make<CountingState>();
    EXPECT_EQ(s->transIn, in);
    EXPECT_EQ(s->transOut, out);
    auto own = record("fade");
    auto t = make<CountingState>(own);
    EXPECT_EQ(t->transIn, own);
    EXPECT_EQ(t->transOut, out);
    // Later defaults do not reach states already made.
    PixTransitionableState::defaultTransOut = record("fade");
    EXPECT_EQ(s->transOut, out);
}

TEST_F(TransitionableStateTest, WithoutTransitionOutTheSwitchIsGrantedAtOnce) {
    auto unknown = make<TransitionData>(std::string("spiral"));
    for (auto out : {std::shared_ptr<TransitionData>(), make<TransitionData>(std::string("none")), unknown}) {
        auto s = enter(nullptr, out, "leaving");
        PixTransitionableState::skipNextTransOut = true;
        auto next = counting("next");
        EXPECT_TRUE(s->switchTo(next));
        PixG::switchState(next);
        EXPECT_FALSE(s->subState);
        frame();
        EXPECT_EQ(PixG::get_state(), next);
        EXPECT_EQ(s->destroys, 1);
        // The flag waits for a state that has a transition out.
        EXPECT_TRUE(PixTransitionableState::skipNextTransOut);
    }
}

TEST_F(TransitionableStateTest, SwitchWaitsForTheFadeOutThenTheNextStateFadesIn) {
    auto out = record("fade", 0.1);
    auto s = enter(nullptr, out, "leaving");
    auto in = record("fade", 0.1);
    auto next = counting("next", in);
    auto other = counting("other");

    PixG::switchState(next);
    EXPECT_TRUE(s->_exiting);
    EXPECT_FALSE(s->transOutFinished);
    frame();
    // Declined: the state stays, covered by its transition out.
    EXPECT_EQ(PixG::get_state(), s);
    auto trans = transitionOf(*s);
    ASSERT_TRUE(trans);
    auto effect = std::dynamic_pointer_cast<TransitionFade>(trans->_effect);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->tweenStr, "alpha");
    EXPECT_EQ(effect->tweenValStart, 0);
    EXPECT_EQ(effect->tweenValEnd, 1);
    // A second request during the transition starts nothing and is declined.
    PixG::switchState(other);
    EXPECT_EQ(transitionOf(*s), trans);
    const int updatesBefore = s->updates;

    ASSERT_TRUE(runUntil([&] { return PixG::get_state() != s; }, 60));
    EXPECT_EQ(PixG::get_state(), next);
    EXPECT_TRUE(s->transOutFinished);
    EXPECT_EQ(s->destroys, 1);
    // Under its transition the old state was not updated, and the transition was destroyed with it.
    EXPECT_EQ(s->updates, updatesBefore);
    EXPECT_FALSE(trans->_effect);
    EXPECT_EQ(other->creates, 0);

    // The new state updates once, then its transition in is installed, starting covered.
    EXPECT_EQ(next->creates, 1);
    EXPECT_EQ(next->updates, 1);
    auto inTrans = transitionOf(*next);
    ASSERT_TRUE(inTrans);
    auto inEffect = std::static_pointer_cast<TransitionFade>(inTrans->_effect);
    EXPECT_EQ(inEffect->tweenValStart, 1);
    EXPECT_EQ(inEffect->tweenValEnd, 0);
    EXPECT_TRUE(in->tweenOptions.get("onComplete").isOpaque());

    ASSERT_TRUE(runUntil([&] { return !next->subState; }, 60));
    const int updates = next->updates;
    frame();
    EXPECT_EQ(next->updates, updates + 1);
}

TEST_F(TransitionableStateTest, TileTransitionsCoverAndUncoverAcrossTheSwitch) {
    auto s = enter(nullptr, record("tiles", 0.2, 1, 0), "leaving");
    auto next = counting("next", record("tiles", 0.2, -1, 0));
    PixG::switchState(next);
    frame();
    auto tiles = std::dynamic_pointer_cast<TransitionTiles>(transitionOf(*s)->_effect);
    ASSERT_TRUE(tiles);
    std::vector<std::shared_ptr<PixTransitionSprite>> covering;
    for (const auto& tile : tiles->_grpSprites->get_members()) covering.push_back(tile);
    ASSERT_TRUE(runUntil([&] { return PixG::get_state() == next; }, 200));
    // The screen was fully covered before the switch.
    for (const auto& tile : covering) EXPECT_EQ(tile->status, EffectStatus::FULL);
    auto inTiles = std::dynamic_pointer_cast<TransitionTiles>(transitionOf(*next)->_effect);
    ASSERT_TRUE(inTiles);
    std::vector<std::shared_ptr<PixTransitionSprite>> revealing;
    for (const auto& tile : inTiles->_grpSprites->get_members()) revealing.push_back(tile);
    EXPECT_EQ(revealing.size(), 40u * 23u);
    ASSERT_TRUE(runUntil([&] { return !next->subState; }, 200));
    for (const auto& tile : revealing) EXPECT_EQ(tile->status, EffectStatus::EMPTY);
}

TEST_F(TransitionableStateTest, SkipNextTransOutGrantsTheFirstRequest) {
    auto s = enter(nullptr, record("fade", 5.0), "leaving");
    PixTransitionableState::skipNextTransOut = true;
    auto next = counting("next");
    EXPECT_TRUE(s->switchTo(next));
    EXPECT_FALSE(PixTransitionableState::skipNextTransOut);
    EXPECT_TRUE(s->transOutFinished);
    PixG::switchState(next);
    frame();
    EXPECT_EQ(PixG::get_state(), next);
    EXPECT_EQ(s->destroys, 1);
}

TEST_F(TransitionableStateTest, SkipNextTransInOpensNothing) {
    enter(nullptr, nullptr, "first");
    PixTransitionableState::skipNextTransIn = true;
    auto next = counting("next", record("fade", 5.0));
    PixG::switchState(next);
    frame();
    EXPECT_EQ(PixG::get_state(), next);
    EXPECT_FALSE(PixTransitionableState::skipNextTransIn);
    EXPECT_FALSE(next->subState);
    frame();
    EXPECT_EQ(next->updates, 2);

    // A state without a transition in leaves the flag for a later one.
    PixTransitionableState::skipNextTransIn = true;
    auto plain = counting("plain");
    PixG::switchState(plain);
    frame();
    EXPECT_TRUE(PixTransitionableState::skipNextTransIn);
}

TEST_F(TransitionableStateTest, AfterTheTransitionOutTheLatestRequestWins) {
    auto s = enter(nullptr, record("fade", 0.05), "leaving");
    // Played directly, without a switch: it closes when done and calls back.
    int exits = 0;
    s->transitionOut([&exits] { exits++; });
    EXPECT_FALSE(s->_exiting);
    frame();
    ASSERT_TRUE(transitionOf(*s));
    ASSERT_TRUE(runUntil([&] { return s->transOutFinished; }, 60));
    EXPECT_EQ(exits, 1);
    frame();
    EXPECT_FALSE(s->subState);

    auto a = counting("a"), b = counting("b");
    EXPECT_TRUE(s->switchTo(a));
    PixG::switchState(a);
    PixG::switchState(b);
    frame();
    EXPECT_EQ(PixG::get_state(), b);
    EXPECT_EQ(a->creates, 0);
    EXPECT_EQ(exits, 1);
}

TEST_F(TransitionableStateTest, DestroyingTheStateDestroysItsOpenTransitionOut) {
    auto s = enter(nullptr, record("fade", 5.0), "leaving");
    PixG::switchState(counting("next"));
    frame();
    auto trans = transitionOf(*s);
    ASSERT_TRUE(trans);
    s->destroy();
    EXPECT_FALSE(s->subState);
    EXPECT_FALSE(trans->_effect);
    EXPECT_FALSE(s->transIn);
    EXPECT_FALSE(s->transOut);
    EXPECT_FALSE(s->_onExit);
}

TEST_F(TransitionableStateTest, OpeningTheTransitionOutReleasesHeldKeys) {
    auto s = enter(nullptr, record("fade", 5.0), "leaving");
    PixG::keys->updateKeyStates(65, true);
    frame();
    ASSERT_TRUE(PixG::keys->checkStatus(65, PixInputStatus::PRESSED));
    PixG::switchState(counting("next"));
    frame();
    ASSERT_TRUE(transitionOf(*s));
    EXPECT_FALSE(PixG::keys->checkStatus(65, PixInputStatus::PRESSED));
}

TEST_F(TransitionableStateTest, ALeavingStateKeepsItsTransitionOutOverSubStatesItStillAsksFor) {
    // A state updated under its sub-states (as the play state is) can still
    // ask for a pause or a game-over screen, or close its sub-state, after a
    // switch has started its transition out: in the step of the request or in
    // a later one. The transition stays, and the switch goes ahead.
    struct Case {
        const char* what;
        bool sameStep;
        bool close;
    };
    for (const Case c : {Case{"open in the switch's step", true, false}, Case{"open later", false, false},
                         Case{"close later", false, true}}) {
        SCOPED_TRACE(c.what);
        auto s = enter(nullptr, record("fade", 0.1), "leaving");
        s->persistentUpdate = true;
        auto next = counting("next");
        PixG::switchState(next);
        if (!c.sameStep) {
            frame();
            ASSERT_TRUE(transitionOf(*s));
        }
        auto trans = transitionOf(*s);
        if (c.close) {
            s->closeSubState();
        } else {
            s->openSubState(make<PixSubState>());
        }
        frame();
        ASSERT_TRUE(transitionOf(*s));
        if (trans) {
            EXPECT_EQ(transitionOf(*s), trans);
        }

        ASSERT_TRUE(runUntil([&] { return PixG::get_state() != s; }, 60));
        EXPECT_EQ(PixG::get_state(), next);
        EXPECT_EQ(s->destroys, 1);
        // Later switches are granted as usual.
        auto after = counting("after");
        PixG::switchState(after);
        frame();
        EXPECT_EQ(PixG::get_state(), after);
    }
}
