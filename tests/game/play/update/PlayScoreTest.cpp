// Ratings, scores and accuracy weights of single hits, the accuracy and the
// ranking text, and the rounding of the shown accuracy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Conductor.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PlayUpdateSupport.h"

using namespace playupdate;

namespace {

// The fixture's start() leaves a running state, and these tests then write its fields and the song
// clock directly, so one judgement can be checked without playing up to a note.
class PlayScoreTest : public PlayUpdateTest {};

TEST_F(PlayScoreTest, VerdictsByDistance) {
    struct Case {
        double d;
        // Goes into PlayState::theFunne. With it on, a bad costs 1000 points, 0.03 health and the
        // combo, and a shit costs 3000 points, 0.2 health and the combo and counts a miss. With it
        // off, the same distances leave health and combo alone.
        bool funne;
        double health;
        const char* rating;
        int score;
        double weight;  // added to totalNotesHit
        double healthAfter;
        int comboAfter;
        int missesAfter;
    };
    // The weight moves by a thousandth per millisecond: a sick hit 10 ms off gives 1 - 0.01 =
    // 0.99. Sick adds 0.1 health only while health is below 2, so 1.95 rises to 2.05 but 2 stays.
    // The pairs 75 and 75.01 pin the edge between good and bad.
    const std::vector<Case> cases = {
        {58.33333333333333, false, 1, "sick", 350, 1 - 0.05833333333333333, 1.1, 5, 0},
        {10, false, 1.95, "sick", 350, 0.99, 2.05, 5, 0},
        {0, false, 2, "sick", 350, 1, 2, 5, 0},
        {75, false, 1, "good", 200, 0.65 - 0.075, 1, 5, 0},
        {75.01, false, 1, "bad", 100, 0.2 - 0.07501, 1, 5, 0},
        {333.34, false, 1, "shit", 350, -(2 - 0.33334), 1, 5, 0},
        {58.4, true, 1, "good", 200, 0.65 - 0.0584, 1, 5, 0},
        {75.01, true, 1, "bad", -1000, 0.2 - 0.07501, 0.97, 0, 0},
        {333.34, true, 1, "shit", -3000, -(2 - 0.33334), 0.8, 0, 1},
    };
    auto s = start(playerChart({{5000, 0}}));
    for (const auto& c : cases) {
        PlayState::theFunne = c.funne;
        // The counters are statics and the state is shared by all rows, so each row starts them
        // from zero. Combo starts at 5 and ss at true so that a reset of either shows.
        PlayState::sicks = PlayState::goods = PlayState::bads = PlayState::shits = PlayState::misses = 0;
        s->songScore = 0;
        s->totalNotesHit = 0;
        s->health = c.health;
        s->combo = 5;
        s->ss = true;
        Conductor::songPosition = 1000 + c.d;
        s->popUpScore(1000);
        const std::string r = c.rating;
        EXPECT_EQ(PlayState::sicks, r == "sick" ? 1 : 0) << c.d;
        EXPECT_EQ(PlayState::goods, r == "good" ? 1 : 0) << c.d;
        EXPECT_EQ(PlayState::bads, r == "bad" ? 1 : 0) << c.d;
        EXPECT_EQ(PlayState::shits, r == "shit" ? 1 : 0) << c.d;
        EXPECT_EQ(s->songScore, c.score) << c.d;
        EXPECT_NEAR(s->totalNotesHit, c.weight, 1e-12) << c.d;
        EXPECT_NEAR(s->health, c.healthAfter, 1e-12) << c.d;
        EXPECT_EQ(s->combo, c.comboAfter) << c.d;
        EXPECT_EQ(PlayState::misses, c.missesAfter) << c.d;
        EXPECT_EQ(s->ss, r == "sick") << c.d;
    }
}

TEST_F(PlayScoreTest, ThePopUpsFallAndFadeAway) {
    auto s = start(playerChart({{5000, 0}}));
    // Counts live sprites that accelerate downwards, which is what sets the pop-ups apart from the
    // other members of the state.
    auto count = [&] {
        int n = 0;
        for (const auto& m : s->members)
            if (m && m->exists && std::dynamic_pointer_cast<PixSprite>(m) && m->alive &&
                std::dynamic_pointer_cast<PixSprite>(m)->acceleration->y > 0)
                ++n;
        return n;
    };
    struct Case {
        int combo;
        int shown;  // rating + digits
    };
    // A combo of 10 or more shows three digits, padded when shorter, so 10 gives the rating plus 3
    // = 4. A combo of 9 shows the rating alone, and 0 shows a single digit.
    for (const Case& c : std::vector<Case>{{9, 1}, {10, 4}, {0, 2}, {123, 4}}) {
        s->combo = c.combo;
        // The steps below move the clock on by about 1300 ms, so it is put back for each row. That
        // keeps the hit exact and the chart's note at 5000 out of reach. At 120 bpm two beats and
        // the fade take 1200 ms, which the 130 steps cover.
        Conductor::songPosition = 1000;
        s->popUpScore(1000);
        EXPECT_EQ(count(), c.shown) << c.combo;
        // Fades of 0.2 s after at most two beats.
        for (int i = 0; i < 130; ++i) step();
        EXPECT_EQ(count(), 0) << c.combo;
    }
}

TEST_F(PlayScoreTest, AccuracyAndTheFullComboFlag) {
    auto s = start(playerChart({{5000, 0}}));
    Conductor::songPosition = 1010;
    s->popUpScore(1000);
    s->updateAccuracy();
    EXPECT_NEAR(s->totalNotesHit, 0.99, 1e-12);
    EXPECT_EQ(s->totalPlayed, 1);
    EXPECT_DOUBLE_EQ(s->accuracy, 99);
    EXPECT_FALSE(s->fc);
    // Nothing was hit in between, so only totalPlayed grows and the accuracy halves: 0.99 / 2 *
    // 100 = 49.5. The flag is false after the call that yields 99 and true after this one, so it
    // does not follow the accuracy computed in the same call.
    s->updateAccuracy();
    EXPECT_TRUE(s->fc);
    EXPECT_DOUBLE_EQ(s->accuracy, 49.5);
}

TEST_F(PlayScoreTest, RankingAndRounding) {
    auto s = start(playerChart({{5000, 0}}));
    struct Case {
        int misses, goods, bads, shits;
        double accuracy;
        const char* ranking;
    };
    // The prefix comes from the counters and the letters from the accuracy. 60 is still C and
    // 59.999 is D, while exactly 0 gives N/A without a prefix and -5 is an ordinary D. Ten shits
    // alone give FC, but 3 shits beside 12 bads give SDCB.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 60, "(MFC) C"},           {0, 0, 0, 0, 59.999, "(MFC) D"},
        {0, 0, 0, 0, -5, "(MFC) D"},           {0, 0, 0, 0, 0, "N/A"},
        {0, 2, 0, 0, 98.2, "(GFC) AA."},       {3, 0, 0, 0, 85, "(CB) A."},
        {0, 0, 1, 0, 99.9935, "(SDCB) AAAAA"}, {0, 0, 0, 10, 93, "(FC) AA"},
        {0, 0, 12, 3, 70, "(SDCB) B"},
    };
    for (const auto& c : cases) {
        PlayState::misses = c.misses;
        PlayState::goods = c.goods;
        PlayState::bads = c.bads;
        PlayState::shits = c.shits;
        PlayState::sicks = 0;
        s->accuracy = c.accuracy;
        EXPECT_EQ(s->generateRanking(), c.ranking) << c.accuracy;
    }
    // Despite its name the method rounds: 96.125 * 100 = 9612.5 becomes 9613, then 96.13.
    EXPECT_DOUBLE_EQ(s->truncateFloat(96.125, 2), 96.13);
    EXPECT_DOUBLE_EQ(s->truncateFloat(99.995, 2), 100);
    EXPECT_DOUBLE_EQ(s->truncateFloat(-1.005, 2), -1);
    EXPECT_DOUBLE_EQ(s->truncateFloat(0, 2), 0);
}

}  // namespace
