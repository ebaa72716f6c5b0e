// Focus changes with automatic pausing on and off, and the volume tray while paused.
#include "CoreTestSupport.h"
#include "InputFrontEnd.h"
#include "PixKeyboard.h"
#include "PixSoundTray.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"

using namespace coretest;

namespace {
constexpr int KEY_A = 65;

// Focus changes are broadcast to the listeners directly, so no real window is needed.
void loseFocus() { displaykit::EventDispatcher::broadcast(displaykit::Event::DEACTIVATE); }
void gainFocus() { displaykit::EventDispatcher::broadcast(displaykit::Event::ACTIVATE); }
}  // namespace

class FocusTest : public GameTest {
protected:
    std::shared_ptr<RecordingState> s;
    void SetUp() override {
        GameTest::SetUp();
        start();
        // The state is kept so that its counters can be compared across frames.
        s = current();
        listenToSignals();
    }
    double frameRate() const { return displaykit::Lib::stage()->get_frameRate(); }
};

TEST_F(FocusTest, AutoPauseStopsTheGameReleasesKeysAndDropsTheFrameRate) {
    // The key is held through a frame first, so that the release caused by the focus loss shows.
    PixG::keys->updateKeyStates(KEY_A, true);
    frame(17);
    ASSERT_TRUE(PixG::keys->checkStatus(KEY_A, PixInputStatus::PRESSED));
    events().clear();

    loseFocus();
    EXPECT_EQ(events(), std::vector<std::string>{"focusLost"});
    EXPECT_EQ(frameRate(), 10);
    EXPECT_EQ(PixG::keys->getKey(KEY_A)->current, PixInputStatus::JUST_RELEASED);

    // Counted after the focus loss, so any paused frame that updated or drew would change the
    // numbers.
    int updates = s->updates, draws = s->draws;
    frame(17);
    frame(100);
    EXPECT_EQ(s->updates, updates);
    EXPECT_EQ(s->draws, draws);
    EXPECT_EQ(events().size(), 1u) << "no update or draw signals while paused";

    gainFocus();
    EXPECT_EQ(events().back(), "focusGained");
    EXPECT_EQ(frameRate(), 60);
    // The 117 ms spent paused are not made up: one frame gives one update and one draw.
    frame(17);
    EXPECT_EQ(s->updates, updates + 1);
    EXPECT_EQ(s->draws, draws + 1);
}

TEST_F(FocusTest, WithoutAutoPauseOnlyTheSignalAndTheHooksRun) {
    PixG::autoPause = false;
    PixG::keys->updateKeyStates(KEY_A, true);
    frame(17);
    events().clear();

    loseFocus();
    EXPECT_EQ(events(), std::vector<std::string>{"focusLost"});
    EXPECT_EQ(frameRate(), 60);
    // Without the pause nothing releases the keys, so the held one stays down.
    EXPECT_TRUE(PixG::keys->checkStatus(KEY_A, PixInputStatus::PRESSED));

    int updates = s->updates;
    frame(17);
    EXPECT_EQ(s->updates, updates + 1);
    gainFocus();
    EXPECT_EQ(frameRate(), 60);
}

TEST_F(FocusTest, VolumeTrayCountsDownAndHidesWhilePaused) {
    ASSERT_TRUE(game->soundTray);
    game->soundTray->show(true);
    ASSERT_TRUE(game->soundTray->active);
    loseFocus();
    // The limit of 200 frames, 3.2 seconds in all, ends the loop even if the tray never hides.
    for (int i = 0; i < 200 && game->soundTray->active; i++) frame(16);
    EXPECT_FALSE(game->soundTray->active);
    EXPECT_FALSE(game->soundTray->get_visible());
    // At minus its own height or less, the tray lies wholly above the top edge.
    EXPECT_LE(game->soundTray->get_y(), -game->soundTray->get_height());
}
