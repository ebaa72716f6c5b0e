// Player settings: player one with its Solo keys, the default gamepad layouts
// of connected gamepads, the second player, repeated start-up and the error of
// a gamepad that is counted but missing.
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "PixCallback.h"
#include "PixError.h"
#include "PixKey.h"
#include "PlayerSettings.h"
#include "XInputID.h"

namespace {
// Adds one for each binding that isGamepad accepts, so a button bound to three actions counts
// three times. An id of 0 or higher picks one gamepad; -1 counts the bindings of every gamepad,
// which lets a test show that none is bound at all.
size_t gamepadBindings(const Controls& c, int id) {
    size_t n = 0;
    for (const auto& a : *c.digitalActions)
        for (const auto& in : *a->inputs) n += Controls::isGamepad(*in, id);
    return n;
}
// Four directions times two buttons times three actions make 24, and the four single bindings
// bring it to 28.
constexpr size_t kDefaultLayout = 28;  // four directions with two buttons on three actions, four with one
}  // namespace

TEST_F(ControlsTest, PlayerOneWithoutGamepads) {
    EXPECT_EQ(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    PlayerSettings::init();
    auto p1 = PlayerSettings::player1;
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->id, 0);
    EXPECT_EQ(p1->controls->name, "player0");
    EXPECT_EQ(p1->controls->keyboardScheme, KeyboardScheme::Solo);
    EXPECT_EQ(gamepadBindings(*p1->controls, -1), 0u);
    EXPECT_TRUE(p1->controls->gamepadsAdded.empty());
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);

    // A second start-up keeps the player, its scheme and the count.
    p1->setKeyboardScheme(KeyboardScheme::Duo(true));
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player1, p1);
    EXPECT_EQ(p1->controls->keyboardScheme, KeyboardScheme::Duo(true));
    EXPECT_EQ(PlayerSettings::numPlayers, 1);

    // W still moves up after the second start-up, which shows that the Duo(true) keys are bound
    // and not just the scheme's name kept.
    pressKey(PixKey::W);
    step();
    EXPECT_TRUE(p1->controls->get_UP_P());
}

TEST_F(ControlsTest, OneGamepadBindsPlayerOne) {
    auto pad = connectPad(0);
    PlayerSettings::init();
    // This is a reference into player one. It stays valid over the second init below because init
    // keeps an existing player instead of making a new one.
    auto& c = PlayerSettings::player1->controls;
    EXPECT_EQ(gamepadBindings(*c, 0), kDefaultLayout);
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0}));
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    pressRaw(pad, XInputID::START);
    step();
    EXPECT_TRUE(c->get_PAUSE());

    // Each start-up binds the layout again.
    PlayerSettings::init();
    // Bindings are appended without a check for duplicates: 28 become 56, and the id is listed
    // twice.
    EXPECT_EQ(gamepadBindings(*c, 0), 2 * kDefaultLayout);
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{0, 0}));
}

TEST_F(ControlsTest, TwoGamepadsMakeASecondPlayer) {
    connectPad(0);
    auto pad1 = connectPad(1);
    PlayerSettings::init();
    auto p2 = PlayerSettings::player2;
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
    EXPECT_EQ(p2->id, 1);
    EXPECT_EQ(p2->controls->name, "player1");
    EXPECT_EQ(p2->controls->keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(gamepadBindings(*p2->controls, 1), kDefaultLayout);
    // The count for id 1 and the count for any gamepad are both 28, so nothing of gamepad 0 is
    // bound to player two.
    EXPECT_EQ(gamepadBindings(*p2->controls, -1), kDefaultLayout);
    EXPECT_EQ(gamepadBindings(*PlayerSettings::player1->controls, -1), kDefaultLayout);

    pressRaw(pad1, XInputID::A);
    step();
    EXPECT_TRUE(p2->controls->get_ACCEPT());
    // Each gamepad drives its own player: A on the second one must not reach player one.
    EXPECT_FALSE(PlayerSettings::player1->controls->get_ACCEPT());

    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player2, p2);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
}

TEST_F(ControlsTest, AGamepadMissingUnderItsIdIsAnError) {
    connectPad(0);
    connectPad(1);
    // Removing id 0 after both are connected leaves a count of 1 while the remaining gamepad has
    // id 1. Start-up goes by the count, asks for id 0 and finds nothing there.
    gamepads->removeByID(0);
    ASSERT_EQ(gamepads->get_numActiveGamepads(), 1);
    try {
        PlayerSettings::init();
        // ADD_FAILURE does not leave the test, so the state checks below run even when no error
        // came.
        ADD_FAILURE() << "no error";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "Unexpected null gamepad. id:0");
    }
    // Player one is made and counted before its gamepad is looked up, so the error leaves a usable
    // player with no gamepad bindings.
    ASSERT_NE(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
    EXPECT_EQ(gamepadBindings(*PlayerSettings::player1->controls, -1), 0u);
}

TEST_F(ControlsTest, ResetAndTheStaticsByName) {
    // A value other than zero, so that the check after the reset can tell a kept count from a
    // cleared one.
    PlayerSettings::numAvatars = 3;
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::getStatic("numPlayers").asInt(), 1);
    EXPECT_TRUE(PlayerSettings::getStatic("player1").isObject());
    EXPECT_TRUE(PlayerSettings::getStatic("player2").isNull());
    EXPECT_TRUE(PlayerSettings::getStatic("onAvatarAdd").isOpaque());
    EXPECT_TRUE(PlayerSettings::getStatic("nothing").isNull());

    auto reset = PlayerSettings::getStatic("reset").opaqueAs<PixCallback<void()>>();
    ASSERT_NE(reset, nullptr);
    (*reset)();
    EXPECT_EQ(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    EXPECT_EQ(PlayerSettings::numAvatars, 3);
    // Puts the count back to zero, as statics outlive this test. The result tells whether the name
    // could be set: true here, false for player1.
    EXPECT_TRUE(PlayerSettings::setStatic("numAvatars", 0));
    EXPECT_FALSE(PlayerSettings::setStatic("player1", 0));

    // init again after a reset makes a fresh player one.
    PlayerSettings::init();
    EXPECT_NE(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
}

TEST_F(ControlsTest, SetKeyboardSchemeReplacesTheKeys) {
    auto p = make<PlayerSettings>(0, KeyboardScheme::Solo);
    // The gamepad is added before the scheme changes, so the last check shows that only keys are
    // replaced and all 28 gamepad bindings stay.
    p->controls->addDefaultGamepad(0);
    p->setKeyboardScheme(KeyboardScheme::Duo(false));
    EXPECT_EQ(p->controls->keyboardScheme, KeyboardScheme::Duo(false));
    // The whole list is compared, so a key left over from the Solo scheme would fail here.
    EXPECT_EQ(p->controls->getInputsFor(Control::UP, Device::Keys), (std::vector<int>{PixKey::UP}));
    EXPECT_EQ(gamepadBindings(*p->controls, 0), kDefaultLayout);
}
