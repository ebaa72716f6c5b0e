/*
 * Tests the notice shown for an outdated version: its text, the keys that open the release page,
 * and the way on to the main menu. The running game takes real key presses, and a replaced URL
 * opener records each request, so no browser is started. The version and the left flag are
 * statics, reset before and after each test.
 */
#include <gtest/gtest.h>

#include "MainMenuState.h"
#include "OutdatedSubState.h"
#include "PixG.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixText.h"
#include "PlayerSettings.h"
#include "RunningGameTest.h"
#include "displaykit/display/Lib.h"

namespace {

class OutdatedSubStateTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        OutdatedSubState::initStatics();
        PlayerSettings::initStatics();
        PlayerSettings::init();
        displaykit::Lib::setURLOpener([this](const std::string& url, const std::string& target) {
            opened.push_back(url + " " + target);
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it is taken off before the fixture goes away.
        displaykit::Lib::setURLOpener(nullptr);
        RunningGameTest::TearDown();
        PlayerSettings::initStatics();
        OutdatedSubState::initStatics();
    }
    // One frame with the key down and one with it up, so a switch requested on the press is
    // already made when this returns.
    void tap(int key) {
        PixG::keys->getKey(key)->press();
        frame();
        PixG::keys->getKey(key)->release();
        frame();
    }
    // First text among the state's direct members, or null if there is none.
    std::shared_ptr<PixText> noticeOnScreen() {
        for (auto& m : game->_state->members)
            if (auto t = std::dynamic_pointer_cast<PixText>(m)) return t;
        return nullptr;
    }
    std::vector<std::string> opened;
};

TEST_F(OutdatedSubStateTest, TheNoticeNamesBothVersions) {
    EXPECT_EQ(OutdatedSubState::noticeText(),
              "Velk Engine is Outdated!\n1.3 is your current version\nwhile the most recent version is IDFK "
              "LOL!\nPress Space to go to the github or ESCAPE to ignore this!!");
    OutdatedSubState::needVer = "1.4\n";
    // A line break kept from the reply puts the "!" on a line of its own.
    EXPECT_NE(OutdatedSubState::noticeText().find("most recent version is 1.4\n!\nPress"), std::string::npos);
}

TEST_F(OutdatedSubStateTest, AcceptOpensThePageAndBackLeavesForTheMainMenu) {
    startGame(&OutdatedSubState::staticClass(), 120, 120);
    auto text = noticeOnScreen();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, OutdatedSubState::noticeText());
    EXPECT_EQ(text->get_font(), "VCR OSD Mono");
    EXPECT_EQ(text->get_size(), 32);

    tap(PixKey::ENTER);
    tap(PixKey::SPACE);
    // Both keys count as accept, so the same page is recorded twice.
    EXPECT_EQ(opened, (std::vector<std::string>(2, "https://github.com/VelkDev/Velk-Engine/releases/latest _blank")));
    EXPECT_FALSE(OutdatedSubState::leftState);
    EXPECT_EQ(game->_requestedState, game->_state);  // no switch pending

    tap(PixKey::ESCAPE);
    EXPECT_TRUE(OutdatedSubState::leftState);
    // The switch was requested in the step of the press and made in the next.
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(game->_state), nullptr);
}

}  // namespace
