// The player's side of a frame: presses judged against the song clock,
// scores, accuracy and the score line, misses, the anti-mash rule, chords,
// holds, notes that pass, scrolling and the replay record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character.h"
#include "Conductor.h"
#include "Hero.h"
#include "Note.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixG.h"
#include "PixSave.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PlayUpdateSupport.h"
#include "Replay.h"

using namespace playupdate;

namespace {

class PlayInputTest : public PlayUpdateTest {
protected:
    // Four player notes, one per direction, half a second apart.
    static Dynamic fourNotes() { return playerChart({{1000, 2}, {1500, 3}, {2000, 1}, {2500, 0}}); }
    static int live(const PlayState& s) { return s.notes->length; }
};

TEST_F(PlayInputTest, AWholeChartOnTimeAndLate) {
    struct Case {
        int late;
        const char* rating;
        int score;
        const char* line;
    };
    const std::vector<Case> cases = {
        {0, "sick", 1400, "Score:1400 | Misses:0 | Accuracy:100% | (MFC) AAAAA"},
        {60, "good", 800, "Score:800 | Misses:0 | Accuracy:59% | (GFC) D"},
    };
    for (const auto& c : cases) {
        setOption("accuracyDisplay", true);
        auto s = start(fourNotes());
        const int lanes[4] = {2, 3, 1, 0};
        for (int i = 0; i < 4; ++i) pressAt(1000 + 500 * i + c.late, {kLaneKey[lanes[i]]});
        step();
        const bool sick = std::string(c.rating) == "sick";
        EXPECT_EQ(PlayState::sicks, sick ? 4 : 0) << c.late;
        EXPECT_EQ(PlayState::goods, sick ? 0 : 4) << c.late;
        EXPECT_EQ(s->songScore, c.score);
        EXPECT_EQ(s->scoreTxt->text, c.line);
        EXPECT_EQ(s->combo, 4);
        EXPECT_EQ(live(*s), 0);
        EXPECT_TRUE(s->unspawnNotes.empty());

        // One press and one release per key, at the clock of the step that saw them.
        const Dynamic presses = PlayState::rep->replay.get("keyPresses");
        const Dynamic releases = PlayState::rep->replay.get("keyReleases");
        ASSERT_EQ(presses.size(), 4u);
        ASSERT_EQ(releases.size(), 4u);
        const char* words[4] = {"up", "right", "down", "left"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(presses.at(i).get("key").str(), words[i]);
            EXPECT_DOUBLE_EQ(presses.at(i).get("time").asFloat(), 1000 + 500.0 * i + c.late);
            EXPECT_EQ(releases.at(i).get("key").str(), words[i]);
            EXPECT_DOUBLE_EQ(releases.at(i).get("time").asFloat(), 1010 + 500.0 * i + c.late);
        }
    }
}

TEST_F(PlayInputTest, KeysOfOneStepAreRecordedUpRightDownLeft) {
    auto s = start(playerChart({{3000, 0}}));
    stepTo(200);
    for (int k : {kLeft, kDown, kRight, kUp}) key(k, true);
    step();
    const Dynamic presses = PlayState::rep->replay.get("keyPresses");
    ASSERT_EQ(presses.size(), 4u);
    const char* words[4] = {"up", "right", "down", "left"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(presses.at(i).get("key").str(), words[i]);
        EXPECT_DOUBLE_EQ(presses.at(i).get("time").asFloat(), 210);
    }
    // Four empty presses: four misses, each charged by its own miss and the bad-press check.
    EXPECT_EQ(PlayState::misses, 4);
    EXPECT_EQ(s->totalPlayed, 5);
}

TEST_F(PlayInputTest, ANoteLeftAloneCostsHealthButNoMiss) {
    auto s = start(playerChart({{1000, 0}}));
    stepTo(900);
    ASSERT_EQ(live(*s), 1);
    const double health = s->health;
    while (live(*s) == 1 && Conductor::songPosition < 3000) step();
    EXPECT_EQ(live(*s), 0);
    EXPECT_DOUBLE_EQ(s->health, health - 0.075);
    EXPECT_EQ(PlayState::misses, 0);
    EXPECT_EQ(s->totalPlayed, 0);
    EXPECT_DOUBLE_EQ(s->vocals->get_volume(), 0);
}

TEST_F(PlayInputTest, EmptyPress) {
    auto s = start(playerChart({{3000, 0}}));
    s->combo = 7;
    s->songScore = 100;
    stepTo(500);
    const double health = s->health;
    key(kLeft, true);
    step();
    EXPECT_DOUBLE_EQ(s->health, health - 0.04);
    EXPECT_EQ(s->combo, 0);
    EXPECT_EQ(PlayState::misses, 1);
    EXPECT_EQ(s->songScore, 90);
    EXPECT_EQ(s->totalPlayed, 2);
    EXPECT_EQ(s->accuracy, 0);
    bool missSound = false;
    for (const char* n : {"missnote1", "missnote2", "missnote3"})
        missSound = missSound || playing(Paths::sound(n));
    EXPECT_TRUE(missSound);
    EXPECT_EQ(*s->hero->animation->get_curAnim()->name, "singLEFTmiss");
}

TEST_F(PlayInputTest, TheAntiMashRule) {
    struct Case {
        std::vector<int> keys;
        bool hit;
    };
    const std::vector<Case> cases = {{{kLeft}, true}, {{kLeft, kDown}, true}, {{kLeft, kDown, kUp}, false}};
    for (const auto& c : cases) {
        traces.clear();
        auto s = start(playerChart({{1000, 0}}));
        pressAt(1000, c.keys);
        EXPECT_EQ(PlayState::sicks, c.hit ? 1 : 0) << c.keys.size();
        EXPECT_EQ(PlayState::misses, 0) << c.keys.size();
        EXPECT_EQ(traced("mash 3"), !c.hit) << c.keys.size();
        EXPECT_EQ(s->mashing, 0);
    }
}

TEST_F(PlayInputTest, ChordsAndNotesInOneLane) {
    {
        // A chord of left and down with only up pressed: one miss per chord note.
        auto s = start(playerChart({{1000, 0}, {1000, 1}}));
        pressAt(1000, {kUp});
        EXPECT_EQ(PlayState::misses, 2);
        EXPECT_EQ(PlayState::sicks, 0);
    }
    {
        // The same chord with both pressed: both hit.
        auto s = start(playerChart({{1000, 0}, {1000, 1}}));
        pressAt(1000, {kLeft, kDown});
        EXPECT_EQ(PlayState::sicks, 2);
        EXPECT_EQ(PlayState::misses, 0);
    }
    {
        // Two notes of one lane 100 ms apart, both hittable: a press hits the earlier only.
        auto s = start(playerChart({{1000, 0}, {1100, 0}}));
        pressAt(1050, {kLeft});
        EXPECT_EQ(PlayState::sicks, 1);
        ASSERT_EQ(s->notes->length, 1);
        EXPECT_DOUBLE_EQ(s->notes->members[0]->strumTime, 1100);
        pressAt(1100, {kLeft});
        EXPECT_EQ(PlayState::sicks, 2);
        EXPECT_EQ(s->notes->length, 0);
    }
    {
        // Notes of two lanes at different times with left pressed: the left note is hit, the
        // down note's check charges the left press.
        auto s = start(playerChart({{1000, 0}, {1040, 1}}));
        pressAt(1000, {kLeft});
        EXPECT_EQ(PlayState::sicks, 1);
        EXPECT_EQ(PlayState::misses, 1);
    }
}

TEST_F(PlayInputTest, HeldSustainPiecesAreHitEvenAfterAMissedHead) {
    // Four pieces at 1125, 1250, 1375 and 1500 after a head at 1000.
    auto s = start(playerChart({{1000, 0, 500}}));
    stepTo(1180);
    key(kLeft, true);
    stepTo(1700);
    key(kLeft, false);
    step();
    EXPECT_EQ(PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits, 0);
    EXPECT_DOUBLE_EQ(s->totalNotesHit, 4);
    EXPECT_EQ(s->notes->length, 0);
    EXPECT_TRUE(s->unspawnNotes.empty());
    EXPECT_EQ(PlayState::misses, 0);
    EXPECT_NEAR(s->health, 1 - 0.075, 1e-12);
}

TEST_F(PlayInputTest, DeathStunsThePlayerAndMissesNoLongerCount) {
    auto s = start(playerChart({{3000, 0}}));
    stepTo(300);
    s->health = -0.04;
    step();
    EXPECT_TRUE(s->hero->stunned);
    EXPECT_TRUE(s->paused);
    EXPECT_FALSE(s->persistentUpdate);
    EXPECT_FALSE(s->persistentDraw);
    EXPECT_FALSE(PixG::sound->music->get_playing());
    const int played = s->totalPlayed;
    s->noteMiss(0);
    EXPECT_EQ(PlayState::misses, 0);
    EXPECT_DOUBLE_EQ(s->health, -0.04);
    EXPECT_EQ(s->totalPlayed, played);
}

TEST_F(PlayInputTest, Scrolling) {
    {
        // Speed 1: 0.45 px per ms.
        Dynamic song = playerChart({{2000, 0}, {2000, 1}, {2000, 2}});
        song.set("speed", 1);
        auto s = start(song);
        stepTo(500);  // 1500 ms away: not yet on screen
        EXPECT_EQ(s->notes->length, 0);
        // One note comes on screen per step.
        step();
        EXPECT_EQ(s->notes->length, 1);
        step();
        EXPECT_EQ(s->notes->length, 2);
        step();
        EXPECT_EQ(s->notes->length, 3);
        // 1470 ms away.
        for (const auto& n : s->notes->members) EXPECT_DOUBLE_EQ(n->y, s->strumLine->y + 661.5);
        stepTo(1000);
        for (const auto& n : s->notes->members) EXPECT_DOUBLE_EQ(n->y, s->strumLine->y + 450);
    }
    {
        // Downscroll: a note passes 106 px below the strum line.
        setOption("downscroll", true);
        Dynamic song = playerChart({{1000, 0}});
        song.set("speed", 1);
        auto s = start(song);
        stepTo(1230);  // 103.5 px below
        ASSERT_EQ(s->notes->length, 1);
        EXPECT_DOUBLE_EQ(s->notes->members[0]->y, s->strumLine->y + 103.5);
        step();  // 108 px below
        EXPECT_EQ(s->notes->length, 0);
        EXPECT_DOUBLE_EQ(s->health, 1 - 0.075);
    }
}

}  // namespace
