// Text-file helpers: lines of text assets and strings trimmed as a whole and
// one by one, the story difficulty's name and integer runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "PlayState.h"
#include "TextUtil.h"
#include "displaykit/KitError.h"

namespace {

using Lines = std::vector<std::string>;

// PlayState and TextUtil hold their values in statics, so a test that changes them would leak into
// the next. SetUp resets both; TearDown resets PlayState alone, which is why the test that extends
// the difficulty list calls TextUtil::initStatics itself.
class TextUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayState::initStatics();
        TextUtil::initStatics();
    }
    void TearDown() override { PlayState::initStatics(); }
    AssetTree tree;
};

}  // namespace

// The outer trim comes first, so blank lines at either end vanish, while a blank line in the
// middle survives as an empty entry. For "\n\n  a\nb\n\n\n" the text becomes "a\nb" and then two
// lines; "a\n \t \nb" has nothing to trim at its ends, and its middle line shrinks to an empty
// string. Text with nothing but blanks still gives one empty line, not an empty list.
TEST_F(TextUtilTest, StringLinesTrimTheWholeTextThenEachLine) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"Skiddle\r\nPump\r\n", {"Skiddle", "Pump"}},
        {"\n\n  a\nb\n\n\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n \t \nb", {"a", "", "b"}},
        {" \tone two \t\n\v three\f", {"one two", "three"}},
        {"only", {"only"}},
        {" \t\r\n \n", {""}},
        {"", {""}},
        // A carriage return alone does not end a line.
        {"a\rb\nc", {"a\rb", "c"}},
        {"\x1c"
         "a\x1c",
         {"\x1c"
          "a\x1c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtil::stringLines(c.text), c.lines) << c.text;
}

TEST_F(TextUtilTest, TextFileLinesReadTheAsset) {
    // After the outer trim and the split at "\n", the first two pieces still end in "\r"; the trim
    // of each line removes it, which leaves the middle one empty.
    tree.add("default", "assets/data/freeplaySonglist.txt", "TEXT",
             "Tutorial:pal:0\r\n\r\n Skiddle:ghoul:1 \r\n");
    tree.add("week6", "assets/week6/data/lilies/liliesDialogue.txt", "TEXT", ":dad:Hi\n:bf:Beep");
    tree.load();
    EXPECT_EQ(TextUtil::textFileLines("assets/data/freeplaySonglist.txt"),
              (Lines{"Tutorial:pal:0", "", "Skiddle:ghoul:1"}));
    // The part before the colon names the library the asset was added to; an id from the default
    // library goes without one.
    EXPECT_EQ(TextUtil::textFileLines("week6:assets/week6/data/lilies/liliesDialogue.txt"),
              (Lines{":dad:Hi", ":bf:Beep"}));

    try {
        TextUtil::textFileLines("assets/data/missing.txt");
        FAIL() << "a missing asset was read";
    } catch (const displaykit::KitError& e) {
        EXPECT_NE(std::string(e.what()).find("TEXT"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("assets/data/missing.txt"), std::string::npos) << e.what();
    }
}

TEST_F(TextUtilTest, DifficultyStringNamesTheStoryDifficulty) {
    EXPECT_EQ(TextUtil::difficultyString(), std::optional<std::string>("NORMAL"));
    const struct {
        int difficulty;
        std::optional<std::string> name;
    } cases[] = {{0, "EASY"}, {1, "NORMAL"}, {2, "HARD"}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        PlayState::storyDifficulty = c.difficulty;
        // An index past either end of the list gives nullopt, so 3 and -1 are ordinary inputs and
        // do not throw.
        EXPECT_EQ(TextUtil::difficultyString(), c.name) << c.difficulty;
    }
    // The list is the game's to change.
    TextUtil::difficultyArray.push_back("EXTREME");
    // Index 3 had no name in the table above; the entry just pushed now fills it.
    PlayState::storyDifficulty = 3;
    EXPECT_EQ(TextUtil::difficultyString(), std::optional<std::string>("EXTREME"));
    // Resetting drops the added entry while storyDifficulty stays at 3, so the same index has no
    // name again.
    TextUtil::initStatics();
    EXPECT_EQ(TextUtil::difficultyString(), std::nullopt);
}

TEST_F(TextUtilTest, NumberArrayRuns) {
    EXPECT_EQ(TextUtil::numberArray(14), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // The first argument is the exclusive upper bound and the second the start: 30 and 15 give 15
    // to 29, which is 15 values.
    EXPECT_EQ(TextUtil::numberArray(30, 15).size(), 15u);
    EXPECT_EQ(TextUtil::numberArray(30, 15).front(), 15);
    EXPECT_EQ(TextUtil::numberArray(30, 15).back(), 29);
    EXPECT_TRUE(TextUtil::numberArray(5, 5).empty());
    EXPECT_EQ(TextUtil::numberArray(-1, -3), (std::vector<int>{-3, -2}));
}
