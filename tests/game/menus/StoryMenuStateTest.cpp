// The story menu: its weeks and track lists, moving through weeks and
// difficulties, the shown week score, back, locked weeks, starting a week and
// a week whose chart is broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "MenusTestSupport.h"
#include "PixAnimationController.h"
#include "PixKey.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "Song.h"

using menutest::MenuTest;

namespace {
// Name of the animation the sprite is playing, or an empty string when it has none, so that a
// sprite without one fails a comparison instead of throwing.
std::string anim(const std::shared_ptr<PixSprite>& s) { return s->animation->get_name().value_or(""); }
}  // namespace

TEST_F(MenuTest, StoryMenuOpensOnTheTutorialWeekAtNormal) {
    auto menu = open<StoryMenuState>();
    EXPECT_EQ(menu->curWeek, 0);
    EXPECT_EQ(menu->curDifficulty, 1);
    // Each difficulty word has its own x offset; "normal" uses 70, while "easy" and "hard" use 20.
    EXPECT_EQ(anim(menu->sprDifficulty), "normal");
    EXPECT_EQ(menu->sprDifficulty->offset->x, 70);
    EXPECT_EQ(menu->txtWeekTitle->text, "");
    EXPECT_EQ(menu->txtTracklist->text, "TRACKS\n\nTUTORIAL");
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:0");
    EXPECT_EQ(playing("scrollMenu"), 0);

    ASSERT_EQ(menu->grpWeekText->length, 8);
    // All eight titles are at full alpha although only week 0 is selected; the dimming comes with
    // the first change of week.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu->grpWeekText->members[i]->alpha, 1) << i;
    EXPECT_EQ(menu->grpLocks->length, 0);
    EXPECT_TRUE(menu->difficultySelectors->visible);

    // The figures: rival, hero, pal, sized from their frames; week 0 shows rival's offset.
    ASSERT_EQ(menu->grpWeekCharacters->length, 3);
    std::vector<std::string> keys;
    for (auto& f : menu->grpWeekCharacters->members) keys.push_back(anim(f));
    EXPECT_EQ(keys, (std::vector<std::string>{"rival", "hero", "pal"}));
    auto rival = menu->grpWeekCharacters->members[0];
    EXPECT_EQ(rival->x, 170);
    EXPECT_EQ(rival->y, 70);
    EXPECT_EQ(rival->offset->x, 120);
    EXPECT_EQ(rival->offset->y, 200);
    EXPECT_EQ(menu->grpWeekCharacters->members[1]->x, 490 - 80);

    // The first change of week dims every title but the selected one.
    menu->changeWeek(7);
    // The track list is already right before a step has run, while the title is checked after one.
    EXPECT_EQ(menu->txtTracklist->text, "TRACKS\n\nSTRONGER\nGRANDIOSE\nREALITY-CHECK");
    step();
    EXPECT_EQ(menu->txtWeekTitle->text, "HARD TIMES");
    // The title is right-aligned with a margin of 10, so its x depends on the width of the current
    // text and has to be worked out again whenever the text changes.
    EXPECT_EQ(menu->txtWeekTitle->x, 1280 - (menu->txtWeekTitle->get_width() + 10));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu->grpWeekText->members[i]->alpha, i == 7 ? 1 : 0.6) << i;
    EXPECT_EQ(anim(menu->grpWeekCharacters->members[0]), "brontel");
    // The offset belongs to the character shown, not to the slot: the first figure had 120 as
    // rival and has 100 as brontel.
    EXPECT_EQ(menu->grpWeekCharacters->members[0]->offset->x, 100);
}

TEST_F(MenuTest, StoryMenuWeeksWrapAndOppositeKeysCancel) {
    auto menu = open<StoryMenuState>();
    tap({PixKey::UP});
    // Up from week 0 wraps to the last of the eight weeks.
    EXPECT_EQ(menu->curWeek, 7);
    EXPECT_EQ(playing("scrollMenu"), 1);
    tap({PixKey::DOWN});
    EXPECT_EQ(menu->curWeek, 0);
    EXPECT_EQ(playing("scrollMenu"), 2);
    // Both keys are taken in the same step: -1 and +1 bring the week back to 0, but each plays its
    // sound, which takes the count from 2 to 4.
    tap({PixKey::UP, PixKey::DOWN});
    EXPECT_EQ(menu->curWeek, 0);
    EXPECT_EQ(playing("scrollMenu"), 4);
    // The titles head for their rows: the selected one at 480, the next 120 below.
    step(120);
    EXPECT_NEAR(menu->grpWeekText->members[0]->y, 480, 0.01);
    EXPECT_NEAR(menu->grpWeekText->members[1]->y, 600, 0.01);
}

TEST_F(MenuTest, StoryMenuDifficultiesWrapAndDropIn) {
    auto menu = open<StoryMenuState>();
    // The arrows stay put, so their y serves as the reference for the whole drop: the word starts
    // 15 above it and ends 15 below.
    const double arrowY = menu->leftArrow->y;
    // Opening also starts a drop. Ten steps are 10 / 120 = 0.083 s, enough for its 0.07 s to end.
    step(10);
    EXPECT_EQ(menu->sprDifficulty->y, arrowY + 15);
    struct Case {
        int key;
        int difficulty;
        const char* word;
        double offsetX;
    };
    // Each case starts from the difficulty the one before left. From 1, left gives 0, left again
    // wraps to 2, right wraps to 0 and right gives 1.
    for (Case c : std::vector<Case>{{PixKey::LEFT, 0, "easy", 20},
                                    {PixKey::LEFT, 2, "hard", 20},
                                    {PixKey::RIGHT, 0, "easy", 20},
                                    {PixKey::RIGHT, 1, "normal", 70}}) {
        press(c.key);
        // One step with the key still down: the difficulty, the word and the pressed arrow change
        // at once, while the drop is still at its start.
        step();
        EXPECT_EQ(menu->curDifficulty, c.difficulty);
        EXPECT_EQ(anim(menu->sprDifficulty), c.word);
        EXPECT_EQ(menu->sprDifficulty->offset->x, c.offsetX);
        // The arrow of the held key shows pressed.
        EXPECT_EQ(anim(c.key == PixKey::LEFT ? menu->leftArrow : menu->rightArrow), "press");
        // Dropping in: from 15 above the arrows' line, fading in, over 0.07 s.
        EXPECT_EQ(menu->sprDifficulty->y, arrowY - 15);
        EXPECT_EQ(menu->sprDifficulty->alpha, 0);
        release(c.key);
        step(8);
        // Linear: 8 steps are 0.0667 of the 0.07 s.
        const double done = (8.0 / 120) / 0.07;
        EXPECT_NEAR(menu->sprDifficulty->y, arrowY - 15 + 30 * done, 1e-6);
        EXPECT_NEAR(menu->sprDifficulty->alpha, done, 1e-6);
        // The ninth step reaches 9 / 120 = 0.075 s, past the end of the tween, so the values are
        // exactly the final ones and need no tolerance.
        step();
        EXPECT_EQ(menu->sprDifficulty->y, arrowY + 15);
        EXPECT_EQ(menu->sprDifficulty->alpha, 1);
        EXPECT_EQ(anim(menu->leftArrow), "idle");
        EXPECT_EQ(anim(menu->rightArrow), "idle");
    }
    // No scroll sound for a difficulty change.
    EXPECT_EQ(playing("scrollMenu"), 0);
}

TEST_F(MenuTest, StoryMenuScoreHalvesTheGapEachStep) {
    // Stored before the menu opens, because the first text it shows already counts towards this
    // score. The plain "week0" entry is the one read at the normal difficulty.
    Highscore::setScore("week0", 100);
    auto menu = open<StoryMenuState>();
    std::vector<std::string> shown{menu->scoreText->text};
    for (int i = 0; i < 4; ++i) {
        step();
        shown.push_back(menu->scoreText->text);
    }
    // Halves are rounded down, so 75 goes to 87 and not 87.5. From 87 the half step would be 93,
    // but a gap that small is closed at once and 100 is shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"WEEK SCORE:50", "WEEK SCORE:75", "WEEK SCORE:87",
                                               "WEEK SCORE:100", "WEEK SCORE:100"}));
    // Down to a week never played (its score is stored as 0 on the way).
    menu->changeWeek(1);
    EXPECT_EQ(PixG::save->data.get("songScores").get("week1").asInt(), 0);
    std::vector<int> down;
    for (int i = 0; i < 4; ++i) {
        step();
        down.push_back(menu->lerpScore);
    }
    // The same rule downwards: 100, 50, 25, 12, then the half step to 6 is close enough to end at
    // 0.
    EXPECT_EQ(down, (std::vector<int>{50, 25, 12, 0}));
}

TEST_F(MenuTest, StoryMenuBackPlaysTheCancelSoundForTheMainMenu) {
    auto menu = open<StoryMenuState>();
    hit({PixKey::ESCAPE});
    EXPECT_EQ(playing("cancelMenu"), 1);
    EXPECT_TRUE(menu->movedBack);
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(requested()), nullptr);
}

TEST_F(MenuTest, StoryMenuLocksWeeksBeyondTheFlagsAndNeverStartsThem) {
    // Only three flags for eight weeks. Week 2 is locked by its false, and weeks 3 to 7 lie past
    // the end of the list and count as locked too, which makes six locks.
    StoryMenuState::weekUnlocked = {true, true, false};
    auto menu = open<StoryMenuState>();
    ASSERT_EQ(menu->grpLocks->length, 6);
    // A lock's ID is the index of its week, so the first lock has ID 2; it links the lock to the
    // title it follows.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->grpLocks->members[i]->ID, i + 2);
    // Each step a lock takes the height its title had before the titles move.
    const double before = menu->grpWeekText->members[2]->y;
    step();
    EXPECT_EQ(menu->grpLocks->members[0]->y, before);
    EXPECT_NE(menu->grpWeekText->members[2]->y, before);

    tap({PixKey::DOWN});
    tap({PixKey::DOWN});
    ASSERT_EQ(menu->curWeek, 2);
    EXPECT_FALSE(menu->difficultySelectors->visible);
    // A locked week can be selected, but its title stays dimmed like the unselected ones.
    EXPECT_EQ(menu->grpWeekText->members[2]->alpha, 0.6);
    // Left and right still change the hidden difficulty.
    tap({PixKey::LEFT});
    EXPECT_EQ(menu->curDifficulty, 0);

    tap({PixKey::ENTER});
    // A started week asks for the play state after 120 steps, so 130 steps without a request show
    // that no start is pending.
    step(130);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_EQ(playing("confirmMenu"), 0);
    EXPECT_EQ(requested(), nullptr);
    EXPECT_FALSE(menu->grpWeekText->members[2]->isFlashing);
}

TEST_F(MenuTest, StoryMenuStartsAWeekOneSecondAfterConfirming) {
    // Music has to be playing for the check at the end, that starting the week stops it, to mean
    // anything.
    PixG::sound->playMusic(Paths::music("menuTheme"));
    auto menu = open<StoryMenuState>();
    tap({PixKey::DOWN});
    tap({PixKey::LEFT});
    ASSERT_EQ(menu->curWeek, 1);
    ASSERT_EQ(menu->curDifficulty, 0);

    press(PixKey::ENTER);
    step();
    release(PixKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(playing("confirmMenu"), 1);
    EXPECT_TRUE(menu->grpWeekText->members[1]->isFlashing);
    EXPECT_EQ(anim(menu->grpWeekCharacters->members[1]), "heroConfirm");
    EXPECT_TRUE(PlayState::isStoryMode);
    // The playlist holds the songs under their display names, and the chart loaded first belongs
    // to its first entry.
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Skiddle", "Zesty", "Dudivadaz"}));
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_EQ(PlayState::storyWeek, 1);
    EXPECT_EQ(PlayState::campaignScore, 0);
    // Chart names are in lower case with the difficulty as a suffix: easy adds "-easy" to the file
    // name but not to the folder. Comparing the JSON compares the whole chart.
    EXPECT_EQ(PlayState::SONG.toJson(), Song::loadFromJson("skiddle-easy", "skiddle").toJson());

    // Nothing but confirm is taken now; a second confirm repeats the set-up quietly.
    tap({PixKey::UP});
    tap({PixKey::RIGHT});
    tap({PixKey::ESCAPE});
    EXPECT_EQ(menu->curWeek, 1);
    EXPECT_EQ(menu->curDifficulty, 0);
    EXPECT_FALSE(menu->movedBack);
    EXPECT_EQ(playing("cancelMenu"), 0);
    // A marker value: finding 0 after the second confirm proves that the set-up ran again.
    PlayState::campaignScore = 1234;
    // Put back to the plain pose so that a second run of the confirm animation would show.
    menu->grpWeekCharacters->members[1]->animation->play("hero");
    tap({PixKey::ENTER});
    EXPECT_EQ(PlayState::campaignScore, 0);
    EXPECT_EQ(playing("confirmMenu"), 1);
    EXPECT_EQ(anim(menu->grpWeekCharacters->members[1]), "hero");

    // 1 s (120 steps) after the first confirm, 8 of which have run, the play state is asked for.
    ASSERT_TRUE(PixG::sound->music->get_playing());
    // The four taps since the confirm ran two steps each, which makes 8. With 111 more it is 119,
    // one short of the second; the two steps after that take it past.
    step(111);
    EXPECT_EQ(requested(), nullptr);
    step(2);
    ASSERT_NE(std::dynamic_pointer_cast<PlayState>(requested()), nullptr);
    EXPECT_FALSE(PixG::sound->music->get_playing());
    // The level follows storyWeek, so the assets of week 1 are looked up for the play state.
    EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week1"));
}

TEST_F(MenuTest, StoryMenuTutorialWeekLoadsTheTutorialChart) {
    auto menu = open<StoryMenuState>();
    tap({PixKey::ENTER});
    // The normal difficulty has no suffix, so the chart is simply "tutorial", in lower case
    // although the playlist entry is "Tutorial".
    EXPECT_EQ(PlayState::SONG.toJson(), Song::loadFromJson("tutorial", "tutorial").toJson());
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Tutorial"}));
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_EQ(PlayState::storyWeek, 0);
}

TEST_F(MenuTest, StoryMenuStaysWhenTheWeeksFirstChartIsBroken) {
    // A mod's damaged chart for the tutorial week.
    const std::filesystem::path broken = dir / "tutorial.json";
    // The array is closed by a brace, so parsing has to fail. The stream is a temporary, closed
    // and flushed at the end of this statement, before the menu reads the file.
    std::ofstream(broken, std::ios::binary) << "{\"song\": [1, 2}";
    const std::string file = broken.string();
    // Only the tutorial chart's id is led to the damaged file. The path is captured by value, so
    // the overlay does not depend on this function's locals.
    windowkit::Assets::setOverlay(
        [file](const std::string& id) { return id == "assets/data/tutorial/tutorial.json" ? file : ""; });
    std::vector<std::string> lines;
    PixTrace::setSilent(false);
    // The handler refers to the local lines, so it is taken off again before the test ends.
    PixTrace::setHandler([&](const std::string& m, const PixTracePos&) { lines.push_back(m); });

    auto menu = open<StoryMenuState>();
    // Confirm held for three steps: one trace and one cancel sound.
    press(PixKey::ENTER);
    // Three steps with the key down would give three traces and three sounds if a held key counted
    // as a new confirm in each step.
    step(3);
    release(PixKey::ENTER);
    step();
    PixTrace::setHandler({});
    PixTrace::setSilent(true);
    std::vector<std::string> chart;
    // Other traces may have been collected as well, so only those naming the chart are counted.
    for (const auto& line : lines)
        if (line.find("tutorial.json") != std::string::npos) chart.push_back(line);
    ASSERT_EQ(chart.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(chart[0].find("not valid JSON"), std::string::npos) << chart[0];
    EXPECT_EQ(playing("cancelMenu"), 1);
    EXPECT_EQ(playing("confirmMenu"), 0);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_FALSE(menu->grpWeekText->members[0]->isFlashing);
    // A failed load must leave the story statics as they were, without a playlist for a week that
    // never started.
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_TRUE(PlayState::storyPlaylist.empty());
    // Longer than the one-second delay of a start, so a timer set by mistake would have run out.
    step(130);
    EXPECT_EQ(requested(), nullptr);

    // The menu goes on: another week starts.
    tap({PixKey::DOWN});
    tap({PixKey::ENTER});
    // selectedWeek was not left set by the failure, or the menu would no longer have moved to week
    // 1.
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(PlayState::storyWeek, 1);
}
