// The play state's operations reached by name: each one read as a callable
// value from a running play state, called with its arguments (defaults left
// out where the operation has them) and seen to do its work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FreeplayState.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "Note.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFunction.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixReflect.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixSubState.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "PlayUpdateSupport.h"
#include "Replay.h"
#include "SoundFrontEnd.h"

using namespace playupdate;

namespace {

class PlayByNameTest : public PlayUpdateTest {
protected:
    // A player note in lane, on screen and hittable.
    std::shared_ptr<Note> hittable(const std::shared_ptr<PlayState>& s, int lane) {
        // The note is due at the clock's present time, so a hit on it has no timing distance. Its
        // flags are set by hand because the rows that use it run no update step between making the
        // note and calling the operation.
        auto n = make<Note>(Conductor::songPosition, lane);
        n->mustPress = true;
        n->canBeHit = true;
        s->notes->add(n);
        return n;
    }
    // Gives an empty string when no animation is current, so a comparison then fails as a plain
    // mismatch instead of going through a null pointer.
    static std::string anim(const std::shared_ptr<PixSprite>& s) {
        auto a = s->animation->get_curAnim();
        return a ? *a->name : "";
    }
};

// name, what to prepare (giving the arguments), what the call leaves behind.
struct Op {
    // One row of the table. The test reads the operation by this name, runs prepare, calls with
    // the arguments it returned and hands the result to check. Operations judged by their effect
    // on the state ignore that result.
    const char* name;
    // Runs right before the call, not when the table is built, so a "before" value taken here
    // includes what earlier rows changed.
    std::function<PixFunction::Args()> prepare;
    std::function<void(const Dynamic& result)> check;
};

// All rows work on one running state, and only create gets another. What a row leaves behind is
// therefore the starting point of the next.
TEST_F(PlayByNameTest, EveryOperationIsACallableValueByName) {
    auto s = start(playerChart({{5000, 0}}));
    ASSERT_TRUE(s->generatedMusic);
    auto none = [] { return PixFunction::Args{}; };
    // These locals carry values from a row's prepare to its check. The lambdas capture them by
    // reference, so they must outlive the table, and each prepare overwrites what the row before
    // stored.
    std::shared_ptr<Note> note;
    int before = 0;
    double width = 0;
    std::shared_ptr<PlayState> fresh;

    // The order of rows matters. The ranking is read as "N/A" before any row counts a note,
    // closeSubState undoes what openSubState did, trainReset clears what trainStart set, and
    // endSong comes last because it asks the game for another state. The margins are tested close
    // to their limits: 1000.04 and 990.1 differ by 9.94, within 10, while 990.0 makes it 10.04,
    // and 29.9 passes only with the margin of 30.
    const std::vector<Op> ops = {
        {"truncateFloat", [] { return PixFunction::Args{96.125, 2}; },
         [](const Dynamic& r) { EXPECT_EQ(r.asFloat(), 96.13); }},
        {"generateRanking", none, [](const Dynamic& r) { EXPECT_EQ(r.str(), "N/A"); }},
        // The margin is 10 ms when left out.
        {"NearlyEquals", [] { return PixFunction::Args{1000.04, 990.1}; },
         [](const Dynamic& r) { EXPECT_TRUE(r.asBool()); }},
        {"NearlyEquals", [] { return PixFunction::Args{1000.04, 990.0}; },
         [](const Dynamic& r) { EXPECT_FALSE(r.asBool()); }},
        {"NearlyEquals", [] { return PixFunction::Args{1000, 1029.9, 30}; },
         [](const Dynamic& r) { EXPECT_TRUE(r.asBool()); }},
        {"sortByShit", [] { return PixFunction::Args{Dynamic(make<Note>(100, 0)), Dynamic(make<Note>(200, 1))}; },
         [](const Dynamic& r) { EXPECT_EQ(r.asInt(), -1); }},
        {"getKeyPresses", [] { return PixFunction::Args{Dynamic()}; },
         [](const Dynamic& r) { EXPECT_EQ(r.asInt(), 0); }},
        {"updateAccuracy", [&] { return before = s->totalPlayed, none(); },
         [&](const Dynamic&) { EXPECT_EQ(s->totalPlayed, before + 1); }},
        // Direction 1 (down) when left out.
        {"noteMiss", none,
         [&](const Dynamic&) {
             // An absolute count, unlike the differences used elsewhere, so no earlier row may
             // cause a miss.
             EXPECT_EQ(PlayState::misses, 1);
             EXPECT_EQ(anim(s->hero), "singDOWNmiss");
         }},
        {"badNoteCheck", [&] { return before = s->totalPlayed, none(); },
         [&](const Dynamic&) { EXPECT_EQ(s->totalPlayed, before + 1); }},
        {"popUpScore", [&] { return before = s->songScore, PixFunction::Args{Conductor::songPosition}; },
         [&](const Dynamic&) {
             // The strum time passed is the clock's own, a distance of zero, which earns the top
             // rating and its 350 points. The count is absolute too, so this row stands before
             // those that hit notes.
             EXPECT_EQ(PlayState::sicks, 1);
             EXPECT_EQ(s->songScore, before + 350);
         }},
        // The reset flag is true when left out.
        {"goodNoteHit",
         [&] {
             note = hittable(s, 2);
             before = s->mashViolations;
             return PixFunction::Args{Dynamic(note)};
         },
         [&](const Dynamic&) {
             EXPECT_TRUE(note->wasGoodHit);
             // The drop by one is what shows that the omitted flag counted as true.
             EXPECT_EQ(s->mashViolations, before - 1);
         }},
        {"noteCheck",
         [&] {
             note = hittable(s, 0);
             // The array is indexed by lane: its only true entry, index 0, matches the lane of the
             // note just made.
             return PixFunction::Args{Dynamic::array({true, false, false, false}), Dynamic(note)};
         },
         [&](const Dynamic&) { EXPECT_TRUE(note->wasGoodHit); }},
        {"keyShit",
         [&] {
             key(kLeft, true);
             step();
             // Counted after the step, which has already recorded the press once. Counted earlier,
             // the growth would include that recording as well.
             before = static_cast<int>(PlayState::rep->replay.get("keyPresses").size());
             return none();
         },
         // The step's press is seen once more: the recording grows by one "left".
         [&](const Dynamic&) {
             // Released before the assertions, since a failing ASSERT leaves this lambda at once
             // and the key would stay down for the rows that follow.
             key(kLeft, false);
             const Dynamic presses = PlayState::rep->replay.get("keyPresses");
             // Also guards the index below: with an empty list, size() - 1 would wrap round.
             ASSERT_EQ(static_cast<int>(presses.size()), before + 1);
             EXPECT_EQ(presses.at(presses.size() - 1).get("key").str(), "left");
         }},
        {"generateStaticArrows", [&] { return before = s->playerStrums->length, PixFunction::Args{1}; },
         [&](const Dynamic&) { EXPECT_EQ(s->playerStrums->length, before + 4); }},
        {"tweenCamIn",
         [&] { return before = static_cast<int>(PixTween::globalManager->_tweens.size()), none(); },
         [&](const Dynamic&) { EXPECT_EQ(static_cast<int>(PixTween::globalManager->_tweens.size()), before + 1); }},
        {"resyncVocals", [] { return Conductor::songPosition = 12345, PixFunction::Args{}; },
         [](const Dynamic&) { EXPECT_DOUBLE_EQ(Conductor::songPosition, PixG::sound->music->get_time()); }},
        {"stepHit", [&] { return s->songLength = 0, none(); },
         [&](const Dynamic&) {
             // The length was zeroed in prepare, so a positive value proves it was written. The
             // equality alone would also hold if both were zero.
             EXPECT_GT(s->songLength, 0);
             EXPECT_EQ(s->songLength, PixG::sound->music->get_length());
         }},
        {"beatHit", [&] { return width = s->iconP1->get_width(), none(); },
         [&](const Dynamic&) { EXPECT_GT(s->iconP1->get_width(), width + 20); }},
        {"update", [] { return Conductor::songPosition = 777, PixFunction::Args{0.01}; },
         [&](const Dynamic&) { EXPECT_EQ(s->songPositionBar, 777); }},
        {"openSubState", [&] { return s->paused = true, PixFunction::Args{Dynamic(make<PixSubState>())}; },
         [&](const Dynamic&) {
             EXPECT_FALSE(PixG::sound->music->get_playing());
             // No frame runs between call and check, so the sub-state is still only requested.
             EXPECT_NE(s->_requestedSubState, nullptr);
         }},
        {"closeSubState", none,
         [&](const Dynamic&) {
             // Meaningful only after the row above, which left the state paused and the music
             // stopped.
             EXPECT_FALSE(s->paused);
             EXPECT_TRUE(PixG::sound->music->get_playing());
         }},
        {"startCountdown", [&] { return s->startedCountdown = false, none(); },
         [&](const Dynamic&) {
             EXPECT_TRUE(s->startedCountdown);
             // The clock is set five beats before the song's start: a crochet of 600 ms would give
             // -3000.
             EXPECT_DOUBLE_EQ(Conductor::songPosition, -Conductor::crochet * 5);
         }},
        {"startSong", [&] { return s->startingSong = true, none(); },
         [&](const Dynamic&) { EXPECT_FALSE(s->startingSong); }},
        {"generateSong", [&] { return before = static_cast<int>(s->unspawnNotes.size()), PixFunction::Args{""}; },
         [&](const Dynamic&) { EXPECT_EQ(static_cast<int>(s->unspawnNotes.size()), before + 1); }},
        {"academyIntro", [&] { return before = s->length, PixFunction::Args{Dynamic()}; },
         [&](const Dynamic&) { EXPECT_EQ(s->length, before + 1); }},
        {"resetFastCar", [&] { return s->fastCar = make<PixSprite>(), none(); },
         [&](const Dynamic&) {
             EXPECT_EQ(s->fastCar->x, -12600);
             EXPECT_TRUE(s->fastCarCanDrive);
         }},
        {"fastCarDrive", none, [&](const Dynamic&) { EXPECT_FALSE(s->fastCarCanDrive); }},
        {"trainStart", none, [&](const Dynamic&) { EXPECT_TRUE(s->trainMoving); }},
        {"updateTrainPos",
         [&] {
             // The row supplies its own train sprite and sets the moving flag directly, so it
             // needs no steps after trainStart to get there.
             s->metroTrain = make<PixSprite>();
             s->startedMoving = true;
             return none();
         },
         [&](const Dynamic&) { EXPECT_EQ(s->metroTrain->x, -400); }},
        {"trainReset", [&] { return s->trainCars = 3, none(); },
         [&](const Dynamic&) {
             // The 3 set in prepare differs from the expected 8, so the check cannot pass on an
             // old value.
             EXPECT_EQ(s->trainCars, 8);
             EXPECT_FALSE(s->trainMoving);
         }},
        {"lightningStrikeShit", [&] { return s->curBeat = 7, none(); },
         [&](const Dynamic&) {
             EXPECT_EQ(s->lightningStrikeBeat, 7);
             // The offset is held to a range, both ends included, not to one value.
             EXPECT_GE(s->lightningOffset, 8);
             EXPECT_LE(s->lightningOffset, 24);
         }},
        // As when a replay is watched, so that no replay file is written.
        {"endSong", [] { return PlayState::loadRep = true, PixFunction::Args{}; }, [&](const Dynamic&) {
             // The change of state is likewise only requested here, so the pending state is
             // inspected, not the current one.
             EXPECT_NE(std::dynamic_pointer_cast<FreeplayState>(game->_requestedState), nullptr);
         }},
    };

    std::set<std::string> names;
    for (const auto& op : ops) {
        // Failures are reported from inside the lambdas, so this adds the name of the operation to
        // them.
        SCOPED_TRACE(op.name);
        names.insert(op.name);
        const Dynamic fn = PixReflect::getProperty(Dynamic(s), op.name);
        // Stops the whole test, as later rows may rely on what this one would have done.
        ASSERT_TRUE(PixFunction::isFunction(fn));
        const PixFunction::Args args = op.prepare();
        op.check(PixFunction::call(fn, args));
    }

    // create, on a state of its own: the chart becomes notes.
    fresh = make<PlayState>();
    // The running state already has its music generated, so only a new one can show that the call
    // did it.
    const Dynamic create = PixReflect::getProperty(Dynamic(fresh), "create");
    ASSERT_TRUE(PixFunction::isFunction(create));
    PixFunction::call(create);
    EXPECT_TRUE(fresh->generatedMusic);
    names.insert("create");
    // The set counts a name once: 33 rows, three of them NearlyEquals, give 31 names, and create
    // makes 32. A new operation in the table must raise this number.
    EXPECT_EQ(names.size(), 32u);
}

}  // namespace
