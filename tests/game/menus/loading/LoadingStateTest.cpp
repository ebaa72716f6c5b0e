/*
 * Runs the loading screen inside a started game, with small asset trees in place of the real
 * assets. The screen collects one part for its intro time and one for each song file or library
 * not yet available, and moves to its target when the last has fired. The tests steer this through
 * PlayState's song and week, the sound cache and the registered libraries, all of them shared
 * state, which is why set-up and tear-down reset it. They also cover the shortcut that skips the
 * screen and the registration of the songs library.
 */
#include <gtest/gtest.h>

#include "BlankState.h"
#include "GameTestSupport.h"
#include "LoadingState.h"
#include "LoadingTestSupport.h"
#include "MultiCallback.h"
#include "Paths.h"
#include "PixError.h"
#include "PixG.h"
#include "PixSound.h"
#include "PlayState.h"
#include "RunningGameTest.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/Sound.h"
#include "windowkit/Assets.h"

namespace {

using Strings = std::vector<std::string>;

// A constant signal of the given length made straight from samples, two floats for each frame, so
// no file has to be decoded.
std::shared_ptr<displaykit::Sound> tone(int ms) {
    std::vector<float> frames(static_cast<size_t>(displaykit::Mixer::msToFrames(ms)) * 2, 0.25f);
    return displaykit::Sound::fromSource(displaykit::AudioSource::fromFrames(std::move(frames)));
}

class LoadingStateTest : public RunningGameTest {
protected:
    void SetUp() override {
        // Set before the game starts and undone only after it has been torn down, so the game runs
        // under one kind of clock throughout.
        displaykit::Mixer::setManualClock(true);
        RunningGameTest::SetUp();
        PlayState::initStatics();
        Paths::initStatics();
        startGame(&BlankState::staticClass(), 120, 120);
        // Without voices the instrumental is the only song file to load. Tests that want the
        // second file replace the record.
        PlayState::SONG = Dynamic::record({{"song", "Tutorial"}, {"needsVoices", false}});
    }
    void TearDown() override {
        // The cache outlives a test. A tone left in it would make the next test find its song
        // cached and add no part for it.
        displaykit::Assets::cache.clear();
        RunningGameTest::TearDown();
        PlayState::initStatics();
        Paths::initStatics();
        displaykit::Mixer::setManualClock(false);
    }
    // The song, shared and tutorial libraries of a small tree; shared is listed
    // but not loaded.
    void libraries(AssetTree& tree) {
        tree.add("songs", "assets/songs/tutorial/Inst.ogg", "SOUND", "not audio")
            .add("songs", "assets/songs/tutorial/Voices.ogg", "SOUND", "not audio")
            .add("shared", "assets/shared/images/x.png", "IMAGE")
            .add("tutorial", "assets/tutorial/images/y.png", "IMAGE")
            .add("week3", "assets/week3/images/z.png", "IMAGE");
        tree.load();
        // Has to follow load(): the library stays listed, so it can be loaded again, but counts as
        // not loaded.
        windowkit::Assets::unloadLibrary("shared");
    }
    std::shared_ptr<LoadingState> openScreen(const std::shared_ptr<PixState>& target, bool stopMusic = false) {
        auto screen = make<LoadingState>(target, stopMusic);
        PixG::switchState(screen);
        // The switch is only requested above; this frame carries it out and lets the screen add
        // its parts.
        frame(9);
        EXPECT_EQ(game->_state, screen);
        return screen;
    }
    // Frames of about 1/120 s until `seconds` have passed.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just below a whole number
        // loses none: 1.45 s gives 174 frames and 0.1 s gives 12.
        for (int i = 0; i < int(seconds * 120 + 0.5); i++) frame(i % 3 == 2 ? 8 : 9);
    }
};

TEST_F(LoadingStateTest, GetNextStateHandsBackItsTargetAndChoosesTheLevel) {
    auto target = make<BlankState>();
    PixG::sound->playMusic(tone(5000));
    auto music = PixG::sound->music;
    ASSERT_TRUE(music->get_playing());
    for (int week : {0, 3}) {
        PlayState::storyWeek = week;
        // The target comes back unchanged; the call matters for its side effects, the current
        // level taken from storyWeek and, only when asked for, stopping the music.
        EXPECT_EQ(LoadingState::getNextState(target), target);
        EXPECT_EQ(Paths::currentLevel, "week" + std::to_string(week));
        EXPECT_TRUE(music->get_playing());
    }
    EXPECT_EQ(LoadingState::getNextState(target, true), target);
    EXPECT_FALSE(music->get_playing());

    LoadingState::loadAndSwitchState(target);
    // The target itself is requested, with no loading screen in between.
    EXPECT_EQ(game->_requestedState, target);
}

TEST_F(LoadingStateTest, PartsAreAddedOnlyForWhatIsMissingAndTheScreenWaitsItsTime) {
    AssetTree tree;
    libraries(tree);
    auto target = make<BlankState>();
    TraceLines trace;
    auto screen = openScreen(target);
    ASSERT_NE(screen->callbacks, nullptr);
    // The song is listed but undecodable and shared is listed but not loaded: both
    // load at once (the song's failure is traced, not waited for); tutorial is loaded.
    EXPECT_EQ(screen->callbacks->getFired(), (Strings{"1:song:songs:assets/songs/tutorial/Inst.ogg", "2:library:shared"}));
    EXPECT_EQ(screen->callbacks->getUnfired(), Strings{"0:introComplete"});
    EXPECT_TRUE(displaykit::Assets::hasLibrary("shared"));
    EXPECT_EQ(trace.lines.size(), 1u);

    // Only the intro part is still open, so this wait shows that it alone holds the screen back.
    run(1.45);
    EXPECT_EQ(game->_requestedState, screen);  // no switch pending yet
    run(0.1);
    EXPECT_EQ(game->_state, target);
    // Leaving drops the fan-in.
    EXPECT_EQ(screen->callbacks, nullptr);
}

TEST_F(LoadingStateTest, CachedAudioAndVoicesFollowTheChart) {
    AssetTree tree;
    libraries(tree);
    // A cached sound needs no part, so Voices gets number 1 here. The week3 library is loaded,
    // which leaves three parts: intro, voices and shared.
    displaykit::Assets::cache.sounds[Paths::inst("Tutorial")] = tone(100);
    PlayState::SONG = Dynamic::record({{"song", "Tutorial"}, {"needsVoices", true}});
    PlayState::storyWeek = 3;
    auto screen = openScreen(make<BlankState>());
    EXPECT_EQ(screen->callbacks->get_length(), 3);
    EXPECT_EQ(screen->callbacks->getFired(),
              (Strings{"1:song:songs:assets/songs/tutorial/Voices.ogg", "2:library:shared"}));
}

TEST_F(LoadingStateTest, AMissingLibraryIsRaisedBeforeAnyPartAndTheScreenGoesOn) {
    AssetTree tree;
    libraries(tree);
    auto screen = make<LoadingState>(make<BlankState>(), false);
    // The screen is never switched to, so it gets a fan-in by hand for checkLibrary to add to.
    screen->callbacks = make<MultiCallback>([] {});
    try {
        screen->checkLibrary("x");
        FAIL();
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "Missing library: x");
    }
    // The error has to come before the part is added: a part that nothing will ever fire would
    // keep the callback waiting forever.
    EXPECT_EQ(screen->callbacks->get_length(), 0);

    // On the screen itself the error is traced and the target follows at once.
    displaykit::Assets::cache.sounds[Paths::inst("Tutorial")] = tone(100);
    PlayState::storyWeek = 5;
    PixG::sound->playMusic(tone(5000));
    auto target = make<BlankState>();
    TraceLines trace;
    openScreen(target, true);
    EXPECT_EQ(trace.lines, Strings{"Missing library: week5"});
    EXPECT_EQ(game->_requestedState, target);
    EXPECT_FALSE(PixG::sound->music->get_playing());
}

TEST_F(LoadingStateTest, TheSongsLibraryIsRegisteredFromItsManifestOnce) {
    AssetTree tree;
    tree.add("songs", "assets/songs/tutorial/Inst.ogg", "SOUND");
    tree.load();
    auto registered = windowkit::Assets::getLibrary("songs");
    std::shared_ptr<windowkit::AssetLibrary> got;
    LoadingState::initSongsManifest().onComplete([&](const auto& lib) { got = lib; });
    // The future is already complete when the handler is attached, so the result can be read right
    // away.
    EXPECT_EQ(got, registered);

    // Unregistered, it is read from the manifest the kit lists and registered.
    windowkit::Assets::registerLibrary("songs", nullptr);
    int changes = 0;
    int token = windowkit::Assets::addChangeListener([&] { ++changes; });
    got = nullptr;
    LoadingState::initSongsManifest().onComplete([&](const auto& lib) { got = lib; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(windowkit::Assets::getLibrary("songs"), got);
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(windowkit::Assets::exists(Paths::inst("Tutorial")));
    // The listener refers to the local counter and must not outlive it.
    windowkit::Assets::removeChangeListener(token);

    // Without a manifest the future fails.
    windowkit::Assets::reset();
    std::string error;
    LoadingState::initSongsManifest().onError([&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "There is no asset library with an ID of \"songs\"");
}

}  // namespace
