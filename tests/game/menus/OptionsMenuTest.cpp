// The options menu: moving through its rows, switching options, the offset
// line, when the save slot is written, and the way to the replay menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KeyboardScheme.h"
#include "LetterText.h"
#include "LoadReplayState.h"
#include "MainMenuState.h"
#include "MenusTestSupport.h"
#include "OptionsMenu.h"
#include "PixKey.h"
#include "PixText.h"
#include "displaykit/storage/SharedObject.h"

using menutest::MenuTest;

// Each test gets its own save slot holding the default options and no save file on disk. The tests
// change options through PixG::save->data and use the existence of saveFile to tell whether the
// menu wrote the slot.
class OptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A skip in the base set-up does not end this function, so it has to return by itself.
        // saveFile then stays empty and TearDown removes nothing.
        if (IsSkipped()) return;
        // The process id in the slot name keeps test processes running side by side off each
        // other's file.
        ASSERT_TRUE(PixG::save->bind("menus-options-" + std::to_string(::getpid())));
        PixG::save->erase();
        VelkEngineData::initSave();
        saveFile = PixG::save->_sharedObject->filePath();
        // Removed after the defaults are in place, so that a file found later can only come from a
        // write made during the test.
        std::filesystem::remove(saveFile);
    }
    void TearDown() override {
        if (!saveFile.empty()) std::filesystem::remove(saveFile);
        MenuTest::TearDown();
    }
    // A slot of the group can be null, as it is after the replay row is confirmed, so it is listed
    // as "(none)" instead of being dereferenced.
    std::vector<std::string> rows(const OptionsMenu& menu) {
        std::vector<std::string> out;
        for (const auto& r : menu.grpControls->members) out.push_back(r ? r->text : "(none)");
        return out;
    }
    std::string saveFile;
};

TEST_F(OptionsTest, RowsShowTheStoredOptionsAndWrapBothWays) {
    PixG::save->data.set("downscroll", true);
    // With its key gone from the save, the option still has to get a row, and it reads as off.
    PixG::save->data.remove("etternaMode");
    auto menu = open<OptionsMenu>();
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"WASD", "Downscroll", "Accuracy on", "Song Position off",
                                                     "Etterna Mode off", "Load replays"}));
    EXPECT_EQ(menu->controlsStrings, rows(*menu));
    EXPECT_EQ(menu->versionShit->text, "Offset (Left, Right): 0");
    EXPECT_EQ(playing("scrollMenu"), 0);
    // Opening dims nothing; the rows take 0.6 only once the selection moves.
    for (auto& r : menu->grpControls->members) EXPECT_EQ(r->alpha, 1);

    tap({PixKey::UP});
    EXPECT_EQ(menu->curSelected, 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->grpControls->members[i]->alpha, i == 5 ? 1 : 0.6) << i;
    // targetY is the row's distance from the selected one: 0 - 5 = -5.
    EXPECT_EQ(menu->grpControls->members[0]->targetY, -5);
    tap({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(playing("scrollMenu"), 2);
}

TEST_F(OptionsTest, ConfirmingASwitchRowNegatesItAndRebuildsTheRowInItsSlot) {
    // A missing option counts as off, so confirming row 3 below has to store true.
    PixG::save->data.remove("songPosition");
    auto menu = open<OptionsMenu>();
    struct Case {
        int row;
        const char* key;
        bool stored;
        const char* text;
    };
    // The cases run on one menu and build on each other: the last one switches etternaMode back
    // off after the fourth switched it on.
    for (Case c : std::vector<Case>{{1, "downscroll", true, "Downscroll"},
                                    {2, "accuracyDisplay", false, "Accuracy off"},
                                    {3, "songPosition", true, "Song Position on"},
                                    {4, "etternaMode", true, "Etterna Mode on"},
                                    {4, "etternaMode", false, "Etterna Mode off"}}) {
        // changeSelection takes a distance, not a row. From row 0 the first case moves by 1, and
        // the last case moves by 0.
        menu->changeSelection(c.row - menu->curSelected);
        // Kept to tell a newly built row from the old one given a new text.
        auto old = menu->grpControls->members[c.row];
        press(PixKey::ENTER);
        // Only one step runs before the checks, so they see the new row where it was built, for
        // example y = 30 + 70 * 3 = 240 for row 3.
        step();
        release(PixKey::ENTER);
        EXPECT_EQ(PixG::save->data.get(c.key), Dynamic(c.stored)) << c.key;
        // Still six: the new row takes the old slot instead of being appended.
        ASSERT_EQ(menu->grpControls->length, 6);
        auto row = menu->grpControls->members[c.row];
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row, old);
        EXPECT_EQ(row->text, c.text);
        EXPECT_EQ(row->x, 0);
        EXPECT_EQ(row->y, 30 + 70 * c.row);
        EXPECT_EQ(row->targetY, 0);
        EXPECT_EQ(row->alpha, 1);
        EXPECT_TRUE(row->isMenuItem);
        // This step runs with the key up, so that the next case's press counts as a new one.
        step();
        EXPECT_EQ(menu->curSelected, c.row);
    }
    EXPECT_EQ(requested(), nullptr);
}

TEST_F(OptionsTest, TheKeyLayoutRowRebindsTheKeysAtOnce) {
    auto menu = open<OptionsMenu>();
    tap({PixKey::ENTER});
    EXPECT_EQ(PixG::save->data.get("dfjk"), Dynamic(true));
    EXPECT_EQ(menu->grpControls->members[0]->text, "DFJK");
    EXPECT_EQ(PlayerSettings::player1->controls->keyboardScheme.toString(), "Solo");
    tap({PixKey::ENTER});
    EXPECT_EQ(menu->grpControls->members[0]->text, "WASD");
    EXPECT_EQ(PlayerSettings::player1->controls->keyboardScheme.toString(), "Duo(true)");
    // W is up under this layout.
    tap({PixKey::W});
    EXPECT_EQ(menu->curSelected, 5);
}

// The offset changes on release, not on press: holding LEFT for a step leaves -2, and letting go
// makes it -3. The stored value was set as an integer and is a float after the first change.
TEST_F(OptionsTest, ReleasedLeftAndRightMoveTheOffsetByOne) {
    PixG::save->data.set("offset", -2);
    auto menu = open<OptionsMenu>();
    EXPECT_EQ(menu->versionShit->text, "Offset (Left, Right): -2");
    press(PixKey::LEFT);
    step();
    EXPECT_EQ(PixG::save->data.get("offset"), Dynamic(-2));
    release(PixKey::LEFT);
    step();
    EXPECT_EQ(menu->versionShit->text, "Offset (Left, Right): -3");
    EXPECT_TRUE(PixG::save->data.get("offset").isFloat());
    EXPECT_EQ(PixG::save->data.get("offset").asFloat(), -3);

    // Both released in one step: up one, down one.
    press(PixKey::LEFT);
    press(PixKey::RIGHT);
    step();
    release(PixKey::LEFT);
    release(PixKey::RIGHT);
    step();
    EXPECT_EQ(menu->versionShit->text, "Offset (Left, Right): -3");
    EXPECT_EQ(PixG::save->data.get("offset").asFloat(), -3);
    // The offset moves whichever row is selected and has no bounds.
    menu->changeSelection(3);
    tap({PixKey::RIGHT});
    EXPECT_EQ(menu->versionShit->text, "Offset (Left, Right): -2");
}

TEST_F(OptionsTest, TheSaveIsWrittenOnlyInStepsThatChangeSomething) {
    auto menu = open<OptionsMenu>();
    // Neither idle steps nor a move of the selection may write the slot.
    step(30);
    tap({PixKey::DOWN});
    EXPECT_FALSE(std::filesystem::exists(saveFile));
    tap({PixKey::RIGHT});
    ASSERT_TRUE(std::filesystem::exists(saveFile));
    // Removed so that the next check detects a new write rather than the file left by the offset
    // change.
    std::filesystem::remove(saveFile);
    step(30);
    EXPECT_FALSE(std::filesystem::exists(saveFile));
    tap({PixKey::ENTER});
    EXPECT_TRUE(std::filesystem::exists(saveFile));
}

TEST_F(OptionsTest, ComingBackShowsTheStoredValues) {
    auto menu = open<OptionsMenu>();
    menu->changeSelection(1);
    tap({PixKey::ENTER});
    tap({PixKey::LEFT});
    hit({PixKey::ESCAPE});
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(requested()), nullptr);

    // A second menu has to read its rows and offset from the save. The selection is not kept, so
    // it starts at row 0 again.
    auto again = open<OptionsMenu>();
    EXPECT_EQ(again->controlsStrings[1], "Downscroll");
    EXPECT_EQ(again->versionShit->text, "Offset (Left, Right): -1");
    EXPECT_EQ(again->curSelected, 0);
}

TEST_F(OptionsTest, TheLastRowLeadsToTheReplayMenu) {
    auto menu = open<OptionsMenu>();
    tap({PixKey::UP});
    hit({PixKey::ENTER});
    EXPECT_EQ(menu->grpControls->length, 6);
    // Confirming takes the row out of its slot as for a switch, but nothing is built in its place.
    // The group keeps its length with a null in it, which code walking the members has to expect.
    EXPECT_EQ(menu->grpControls->members[5], nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<LoadReplayState>(requested()), nullptr);
}
