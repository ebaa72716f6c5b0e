// The volume tray: its layout, the lit bars, the beep, the slide out of view
// and the saved volume and mute.
#include <cmath>
#include <fstream>
#include <sstream>

#include "PixSound.h"
#include "PixSoundTray.h"
#include "PixTypedGroup.h"
#include "SoundFrontEnd.h"
#include "SoundTestSupport.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/storage/SharedObject.h"

using namespace soundtest;

namespace {

class PixSoundTrayTest : public SoundTest {
protected:
    PixSoundTray& tray() { return *game->soundTray; }
    int litBars() {
        int n = 0;
        for (auto& bar : tray()._bars) n += bar->get_alpha() == 1 ? 1 : 0;
        return n;
    }
    // The slot's file as written by its last flush.
    Dynamic onDisk() {
        std::ifstream in(displaykit::SharedObject::getLocal(slot_)->filePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str().empty() ? Dynamic() : Dynamic::parseJson(text.str());
    }
    // Frame events of ms until the tray stops (at most limit of them); returns how many ran.
    int runUntilHidden(int ms, int limit = 1000) {
        int n = 0;
        while (tray().active && n < limit) {
            now += ms;
            game->onEnterFrame();
            n++;
        }
        return n;
    }
};

TEST_F(PixSoundTrayTest, IsAHiddenBoxWithALabelAndTenRisingBars) {
    auto& t = tray();
    EXPECT_FALSE(t.get_visible());
    EXPECT_FALSE(t.active);
    EXPECT_EQ(t.get_scaleX(), 2.0);
    EXPECT_EQ(t.get_y(), -t.get_height());
    ASSERT_EQ(t._bars.size(), 10u);
    for (int i = 0; i < 10; i++) {
        const auto& bar = t._bars[i];
        EXPECT_EQ(bar->get_x(), 10 + 6 * i);
        EXPECT_EQ(bar->get_y(), 14 - i);
        EXPECT_EQ(bar->get_bitmapData()->get_width(), 4);
        EXPECT_EQ(bar->get_bitmapData()->get_height(), i + 1);
    }
    // Centred on the stage: 0.5 × (stage width − 80 × 2) − the game's x.
    const double stageWidth = displaykit::Lib::stage()->get_stageWidth();
    EXPECT_EQ(t.get_x(), 0.5 * (stageWidth - 160) - game->get_x());
}

TEST_F(PixSoundTrayTest, LightsOneBarPerTenthRoundedHalfUp) {
    struct Case {
        double volume;
        bool muted;
        int lit;
    };
    for (const Case& c :
         {Case{1, false, 10}, Case{0.7000000000000001, false, 7}, Case{0.05, false, 1}, Case{0.04, false, 0},
          Case{1.3877787807814457e-16, false, 0}, Case{1, true, 0}, Case{0.45, false, 5}}) {
        PixG::sound->volume = c.volume;
        PixG::sound->muted = c.muted;
        tray().show(true);
        EXPECT_EQ(litBars(), c.lit) << c.volume << (c.muted ? " muted" : "");
        for (auto& bar : tray()._bars) EXPECT_TRUE(bar->get_alpha() == 1 || bar->get_alpha() == 0.5);
    }
}

TEST_F(PixSoundTrayTest, StaysASecondThenSlidesAwayAndSaves) {
    auto& t = tray();
    PixG::sound->volume = 0.7000000000000001;
    PixG::sound->muted = false;
    t.show(true);
    EXPECT_TRUE(t.get_visible());
    EXPECT_EQ(t.get_y(), 0);
    PixG::sound->muted = true;  // changed behind the tray's back: saved when it has gone

    // 63 frames of 16 ms run the timer out; the tray moves from the next one on.
    for (int i = 0; i < 63; i++) {
        now += 16;
        game->onEnterFrame();
    }
    EXPECT_EQ(t.get_y(), 0) << "the timer ran out without moving the tray";
    now += 16;
    game->onEnterFrame();
    EXPECT_DOUBLE_EQ(t.get_y(), -0.016 * 720 * 2);

    const double height = t.get_height();
    const int frames = runUntilHidden(16);
    EXPECT_EQ(frames, static_cast<int>(std::ceil(height / (0.016 * 720 * 2))) - 1);
    EXPECT_FALSE(t.get_visible());
    EXPECT_LE(t.get_y(), -height);
    EXPECT_EQ(PixG::save->data.get("volume").asFloat(), 0.7000000000000001);
    EXPECT_EQ(PixG::save->data.get("mute").asBool(), true);
    Dynamic saved = onDisk();
    ASSERT_TRUE(saved.isRecord());
    // The save file keeps 15 significant digits.
    EXPECT_DOUBLE_EQ(saved.get("volume").asFloat(), 0.7000000000000001);
    EXPECT_EQ(saved.get("mute").asBool(), true);
}

// Volume and mute reach the save slot at once, not only once the tray has
// slid away, so a change just before the program ends is kept.
TEST_F(PixSoundTrayTest, AChangeIsSavedAtOnce) {
    PixG::sound->set_volume(1);
    tapKey(189);
    EXPECT_TRUE(tray().active);
    EXPECT_DOUBLE_EQ(onDisk().get("volume").asFloat(), 0.9);
    EXPECT_EQ(onDisk().get("mute").asBool(), false);
    tapKey(48);
    EXPECT_EQ(onDisk().get("mute").asBool(), true);
    EXPECT_EQ(PixG::save->data.get("mute").asBool(), true);
}

TEST_F(PixSoundTrayTest, BeepsUnlessSilentAndEachBeepFreesItself) {
    auto& list = *PixG::sound->list;
    installBeep(0);
    tray().show();
    EXPECT_EQ(list.length, 0) << "without the beep asset the tray only shows";
    EXPECT_TRUE(tray().active);

    installBeep(60);
    tray().show(true);
    EXPECT_EQ(list.length, 0);
    EXPECT_EQ(displaykit::Mixer::activeChannels(), 0);

    tray().show();
    ASSERT_EQ(list.length, 1);
    auto beep = list.members[0];
    EXPECT_TRUE(beep->get_playing());
    EXPECT_EQ(beep->get_length(), 60);
    EXPECT_EQ(beep->get_group(), PixG::sound->defaultSoundGroup);
    advance(60);
    EXPECT_FALSE(beep->exists) << "a finished beep is free again";
    tray().show();
    tray().show();
    EXPECT_EQ(list.length, 2) << "two beeps at once, the first one reused";
    EXPECT_EQ(list.members[0], beep);
}

TEST_F(PixSoundTrayTest, AResizeRecentresItWithoutMovingItVertically) {
    tray().show(true);
    tray().set_y(-7);
    displaykit::Lib::stage()->setSize(1600, 900);
    game->onResize();
    EXPECT_EQ(tray().get_y(), -7);
    EXPECT_EQ(tray().get_x(), 0.5 * (1600 - 160) - game->get_x());
}

}  // namespace
