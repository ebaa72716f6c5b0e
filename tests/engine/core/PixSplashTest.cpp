// The start-up splash on a running game driven by a manual clock: the pieces
// of the logo and the colours of the name over time, the jingle, the fade and
// the hand-over to the initial state, the settings it changes and puts back,
// and the layout after a resize.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CameraFrontEnd.h"
#include "CoreTestSupport.h"
#include "PixKeyboard.h"
#include "PixReflect.h"
#include "PixSound.h"
#include "PixTypedGroup.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/text/TextField.h"
#include "windowkit/Assets.h"

using namespace coretest;

namespace {

// Runs the splash for real, from game start to the switch to RecordingState, and compares what is
// drawn, coloured, played and set against known times. The fixture puts a folder of its own, with
// a generated jingle, in place of the built-in assets, so a jingle must be installed before the
// game starts. startSplash() or a hand-built game begins a run; runTo() then feeds frames while
// elapsedMs keeps the time since creation. switchPending() marks the hand-over, one frame before
// the splash is destroyed. Two tests run several splashes by calling TearDown() and SetUp()
// between them.
const char* const JINGLE = "pix/sounds/pix.ogg";

struct Piece {
    int ms;          // the piece's time, rounded up to whole milliseconds
    uint32_t color;  // its colour and the name's colour from then on
    int commands;    // drawing commands once it is drawn (fill, move, lines, end)
    double x, y;     // a point inside the piece, relative to the logo's centre
};
// The command counts add up, because each piece is drawn in addition to the earlier ones: 11 for
// the first, then 8 more each time, up to 43.
const Piece kPieces[] = {
    {41, 0x00B922, 11, 0, 0},       // the diamond in the middle
    {184, 0xFFC132, 19, -45, -45},  // top left
    {334, 0xF5274E, 27, 45, -45},   // top right
    {495, 0x3641FF, 35, -45, 45},   // bottom left
    {636, 0x04CDFB, 43, 45, 45},    // bottom right
};

class PixSplashTest : public GameTest {
protected:
    // Has to match the frames already run: startSplash() sets it back to 0, and the tests that
    // build the game themselves rely on the initial 0.
    int elapsedMs = 0;  // milliseconds since the splash was created

    // The old asset root is read before installJingle() replaces it. The process id in the folder
    // name keeps test processes running at once from deleting each other's files.
    void SetUp() override {
        GameTest::SetUp();
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        PixSplash::muted = false;
        savedRoot_ = windowkit::Assets::embeddedRoot();
        root_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                ("splash-assets-" + std::to_string(::getpid()));
        installJingle(400);
    }

    // The cached jingle is dropped and the asset root put back before the folder goes, so later
    // tests find neither this run's sound nor a path to a deleted folder.
    void TearDown() override {
        displaykit::Mixer::stopAll();
        GameTest::TearDown();
        PixSplash::muted = false;
        displaykit::Assets::cache.removeSound(JINGLE);
        windowkit::Assets::setEmbeddedRoot(savedRoot_);
        std::filesystem::remove_all(root_);
    }

    // A folder of our own in place of the engine's built-in assets, with a
    // jingle of the milliseconds (none for 0, a damaged file for -1).
    void installJingle(int ms) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "pix" / "sounds");
        // Without this a jingle cached under the same name could be used instead of the new file.
        displaykit::Assets::cache.removeSound(JINGLE);
        auto file = root_ / "pix" / "sounds" / "pix.ogg";
        if (ms > 0) {
            // At 44100 Hz one millisecond is 44.1 samples, so 400 ms make 17640 samples of one
            // channel.
            std::vector<float> samples(static_cast<size_t>(44.1 * ms), 0.25f);
            displaykit::AudioSource::writeOggFile(file.string(), samples, 1, 44100);
        } else if (ms < 0) {
            std::ofstream(file) << "not a sound";
        }
        windowkit::Assets::setEmbeddedRoot(root_.string());
    }

    void startSplash() {
        start(&RecordingState::staticClass(), 60, 60, false);
        elapsedMs = 0;
    }

    // Null once another state has taken over, so tests keep the pointer they got at the start.
    std::shared_ptr<PixSplash> splash() const {
        return std::dynamic_pointer_cast<PixSplash>(PixG::get_state());
    }

    // Frames of at most 10 ms (one variable step each) until ms after create.
    void runTo(int ms) {
        // The target is a time since creation, not a duration; one already reached runs nothing.
        // From 42 to 183 this makes 14 steps of 10 ms and a last one of 1 ms, so the time lands
        // exactly on the target.
        while (elapsedMs < ms) {
            int step = std::min(10, ms - elapsedMs);
            frame(step);
            elapsedMs += step;
        }
    }

    // The splash only requests the next state; the game makes it current in a later step, so
    // between the two these pointers differ.
    bool switchPending() const { return game->_requestedState != game->_state; }

    // The logo's colour at a point relative to its centre (0 where nothing is drawn).
    static uint32_t logoPixel(const PixSplash& s, double x, double y) {
        // The sprite's origin is moved to (60, 60), so the 100 x 100 logo fits with a margin of 10
        // and points left of or above the centre stay in the bitmap: (-45, -45) reads pixel (15,
        // 15).
        displaykit::BitmapData bmp(120, 120, true, 0);
        displaykit::Matrix m(1, 0, 0, 1, 60, 60);
        bmp.draw(*s._sprite, &m);
        uint32_t p = bmp.getPixel32(static_cast<int>(60 + x), static_cast<int>(60 + y));
        return (p >> 24) == 0xFF ? (p & 0xFFFFFF) : 0;
    }

    static size_t commands(const PixSplash& s) { return s._gfx->commands().size(); }

    std::filesystem::path root_;
    std::string savedRoot_;
};

// What a whole splash looked like, to compare runs.
struct SplashRun {
    std::vector<int> pieceMs;  // when the command count grew
    std::vector<uint32_t> colors;
    int switchMs = -1;
    bool operator==(const SplashRun&) const = default;
};

}  // namespace

TEST_F(PixSplashTest, PiecesAppearOnTimeAndTheNameTakesTheirColours) {
    startSplash();
    auto s = splash();
    ASSERT_TRUE(s);
    auto stage = PixG::get_stage();
    ASSERT_EQ(s->_sprite->get_parent(), stage.get()) << "directly on the stage, above the game";
    EXPECT_GT(stage->getChildIndex(s->_sprite), stage->getChildIndex(displaykit::Lib::current()));
    EXPECT_EQ(stage->getChildIndex(s->_text), stage->getChildIndex(s->_sprite) + 1);
    EXPECT_EQ(s->_gfx.get(), &s->_sprite->get_graphics());
    EXPECT_EQ(s->_text->get_text(), "Gridmotor");
    EXPECT_FALSE(s->_text->selectable);
    EXPECT_TRUE(s->_text->get_embedFonts());
    auto format = s->_text->get_defaultTextFormat();
    EXPECT_EQ(format.font, "Nokia Cellphone FC Small");
    EXPECT_EQ(format.size, 16);
    EXPECT_EQ(format.align, displaykit::TextFormatAlign::CENTER);
    EXPECT_EQ(s->_text->get_textColor(), 0xFFFFFFu) << "white before the first piece";
    EXPECT_EQ(commands(*s), 0u);
    EXPECT_EQ(s->_curPart, 0);

    for (size_t i = 0; i < std::size(kPieces); i++) {
        const Piece& p = kPieces[i];
        // Each piece is checked 1 ms before and 1 ms after its time: the first is absent at 40 ms
        // and there at 42, when the next frame has drawn it.
        runTo(p.ms - 1);
        EXPECT_EQ(logoPixel(*s, p.x, p.y), 0u) << "piece " << i << " not yet at " << elapsedMs << " ms";
        EXPECT_EQ(s->_curPart, static_cast<int>(i));
        runTo(p.ms + 1);
        EXPECT_EQ(commands(*s), static_cast<size_t>(p.commands)) << "piece " << i;
        EXPECT_EQ(logoPixel(*s, p.x, p.y), p.color) << "piece " << i;
        EXPECT_EQ(s->_text->get_textColor(), p.color);
        EXPECT_EQ(s->_text->get_text(), "Gridmotor");
        EXPECT_EQ(s->_curPart, static_cast<int>(i) + 1);
    }
    // Earlier pieces stay: the whole logo.
    for (const Piece& p : kPieces) EXPECT_EQ(logoPixel(*s, p.x, p.y), p.color);
    EXPECT_EQ(logoPixel(*s, 0, -52), 0u) << "nothing outside the 100 x 100 square";

    // The fade: logo and name together, the name keeping the last colour.
    runTo(2000);
    double alpha = s->_sprite->get_alpha();
    EXPECT_GT(alpha, 0.0);
    EXPECT_LT(alpha, 1.0);
    EXPECT_DOUBLE_EQ(s->_text->get_alpha(), alpha);
    EXPECT_EQ(s->_text->get_textColor(), 0x04CDFBu);
    EXPECT_EQ(commands(*s), 43u);
    EXPECT_EQ(s->_curPart, 5);
}

TEST_F(PixSplashTest, HandsOverAboutThreePointSixFourSecondsAfterCreateWhenTheFadeEnds) {
    // Built by hand so that the signal listeners are in place before addChild(), which is where
    // the splash gets created.
    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, false);
    listenToSignals();
    displaykit::Lib::current()->addChild(game);
    auto s = splash();
    ASSERT_TRUE(s);
    auto sprite = s->_sprite;
    auto text = s->_text;
    while (!switchPending() && elapsedMs < 5000) {
        if (elapsedMs <= 3600) {
            ASSERT_GT(sprite->get_alpha(), 0.0) << "still fading at " << elapsedMs << " ms";
        }
        // Clearing before each frame leaves just the events of the hand-over frame, to which the
        // switch frame below adds its own. Across those two each start signal must come exactly
        // once.
        events().clear();
        runTo(elapsedMs + 10);
    }
    EXPECT_GE(elapsedMs, 3630);
    EXPECT_LE(elapsedMs, 3650);
    EXPECT_EQ(sprite->get_alpha(), 0.0);
    EXPECT_EQ(text->get_alpha(), 0.0) << "the name's fade ends in the same frame";
    EXPECT_EQ(sprite->get_parent(), nullptr);
    EXPECT_EQ(text->get_parent(), nullptr);
    EXPECT_TRUE(game->_gameJustStarted);
    EXPECT_EQ(PixG::get_state(), s) << "the switch waits for the next step";

    runTo(elapsedMs + 10);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->creates, 1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "preGameStart"), 1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "postGameStart"), 1);
    EXPECT_FALSE(game->_gameJustStarted);
    EXPECT_EQ(s->_sprite, nullptr) << "destroyed by the switch";
    EXPECT_FALSE(s->_functions.has_value());
}

TEST_F(PixSplashTest, MutedRunsTheSameWithoutTheJingle) {
    // Runs one splash to its hand-over in 1 ms frames, so each growth in the command count dates a
    // piece to the millisecond. The loop ends while the switch is still pending, before the next
    // frame destroys the splash it reads.
    auto record = [this](bool muted, size_t& soundsPlaying) {
        PixSplash::muted = muted;
        startSplash();
        auto s = splash();
        auto& list = *PixG::sound->list;
        soundsPlaying = 0;
        for (int i = 0; i < list.length; i++)
            if (list.members[i] && list.members[i]->get_playing()) soundsPlaying++;
        if (!muted && list.length == 1) {
            EXPECT_EQ(list.members[0]->_sound, displaykit::Assets::getSound(JINGLE));
        }
        SplashRun run;
        size_t count = 0;
        while (!switchPending() && elapsedMs < 5000) {
            runTo(elapsedMs + 1);
            if (commands(*s) != count) {
                count = commands(*s);
                run.pieceMs.push_back(elapsedMs);
                run.colors.push_back(s->_text->get_textColor());
            }
        }
        run.switchMs = elapsedMs;
        // Gives the next run a new game and a fresh jingle folder. The last SetUp() is matched by
        // the TearDown() that GoogleTest calls.
        TearDown();
        SetUp();
        return run;
    };
    size_t loud = 0, silent = 0;
    SplashRun withSound = record(false, loud);
    SplashRun muted = record(true, silent);
    EXPECT_EQ(loud, 1u) << "the jingle plays";
    EXPECT_EQ(silent, 0u);
    EXPECT_EQ(withSound, muted);
    ASSERT_EQ(withSound.pieceMs.size(), std::size(kPieces));
    for (size_t i = 0; i < std::size(kPieces); i++)
        EXPECT_NEAR(withSound.pieceMs[i], kPieces[i].ms, 1) << "piece " << i << " in 1 ms frames";
    EXPECT_NEAR(withSound.switchMs, 3640, 10);
    EXPECT_EQ(withSound.colors, (std::vector<uint32_t>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB}));
}

TEST_F(PixSplashTest, RunsSilentlyWhenTheJingleIsMissingOrDamaged) {
    for (int jingle : {0, -1}) {
        installJingle(jingle);
        startSplash();
        ASSERT_TRUE(splash()) << "jingle " << jingle;
        EXPECT_EQ(PixG::sound->list->length, 0) << "jingle " << jingle;
        // Past the latest hand-over of 3650 ms, with frames to spare for the switch itself.
        runTo(3700);
        EXPECT_TRUE(current()) << "the splash still hands over";
        TearDown();
        SetUp();
    }
}

TEST_F(PixSplashTest, SettingsAreChangedForTheSplashAndTheSavedOnesPutBack) {
    // Values of our own just before the splash saves them.
    PixColor before = 0xFF123456;
    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, false);
    // Runs as the splash is about to be created, inside addChild() below, so these are the values
    // it saves. addOnce keeps the callback from running again for the RecordingState that follows.
    PixG::signals->preStateCreate.addOnce(PixCallback<void(std::shared_ptr<PixState>)>([before](auto) {
        PixG::cameras->set_bgColor(before);
        PixG::fixedTimestep = true;
        PixG::autoPause = false;
        PixG::keys->enabled = false;
    }));
    displaykit::Lib::current()->addChild(game);
    auto s = splash();
    ASSERT_TRUE(s);
    EXPECT_EQ(PixG::cameras->get_bgColor(), PixColor::BLACK);
    EXPECT_FALSE(PixG::fixedTimestep);
    EXPECT_FALSE(PixG::autoPause);
    EXPECT_FALSE(PixG::keys->enabled);
    EXPECT_EQ(s->_cachedBgColor, before);
    EXPECT_TRUE(s->_cachedTimestep);
    EXPECT_FALSE(s->_cachedAutoPause);

    // A key pressed during the splash is not seen.
    runTo(100);
    displaykit::KeyboardEvent down(displaykit::KeyboardEvent::KEY_DOWN, true, false, 'A', 65);
    PixG::get_stage()->dispatchEvent(down);
    runTo(110);
    EXPECT_FALSE(PixG::keys->anyPressed({65}));
    displaykit::KeyboardEvent up(displaykit::KeyboardEvent::KEY_UP, true, false, 'A', 65);
    PixG::get_stage()->dispatchEvent(up);

    // Others change the settings during the splash; the saved values win.
    runTo(1000);
    PixG::cameras->set_bgColor(0xFF00FF00);
    PixG::autoPause = true;
    while (!switchPending() && elapsedMs < 5000) runTo(elapsedMs + 10);
    ASSERT_TRUE(switchPending());
    EXPECT_EQ(PixG::cameras->get_bgColor(), before);
    EXPECT_TRUE(PixG::fixedTimestep);
    EXPECT_FALSE(PixG::autoPause);
    EXPECT_TRUE(PixG::keys->enabled) << "enabled even though it was off before";

    runTo(elapsedMs + 20);
    ASSERT_TRUE(current());
    PixG::get_stage()->dispatchEvent(down);
    runTo(elapsedMs + 20);
    EXPECT_TRUE(PixG::keys->anyPressed({65})) << "keys work again";
}

TEST_F(PixSplashTest, AResizeRecentresAndRescalesLogoAndName) {
    startSplash();
    auto s = splash();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->_sprite->get_x(), 640);
    // Half of 720 less 20 is 340, and the name sits 80 below that at 420.
    EXPECT_EQ(s->_sprite->get_y(), 340);
    EXPECT_EQ(s->_text->get_x(), 0);
    EXPECT_EQ(s->_text->get_y(), 420);
    EXPECT_EQ(s->_text->get_width(), 1280);
    runTo(200);

    struct Case {
        int w, h;
        double scaleX, scaleY;
    };
    for (Case c : {Case{1600, 900, 1, 1}, Case{1000, 600, 2, 1.5}}) {
        // Scale and stage size are set before onResize(), since the new layout is worked out from
        // both.
        game->set_scaleX(c.scaleX);
        game->set_scaleY(c.scaleY);
        displaykit::Lib::stage()->setSize(c.w, c.h);
        game->onResize();
        // The offsets grow with the vertical scale: for 1000 x 600 at 1.5 the logo is at 300 - 30
        // = 270 and the name at 270 + 120 = 390.
        double y = c.h / 2.0 - 20 * c.scaleY;
        EXPECT_EQ(s->_sprite->get_x(), c.w / 2.0);
        EXPECT_EQ(s->_sprite->get_y(), y);
        EXPECT_EQ(s->_sprite->get_scaleX(), c.scaleX);
        EXPECT_EQ(s->_sprite->get_scaleY(), c.scaleY);
        EXPECT_EQ(s->_text->get_x(), 0);
        EXPECT_EQ(s->_text->get_y(), y + 80 * c.scaleY);
        EXPECT_EQ(s->_text->get_scaleX(), c.scaleX);
        EXPECT_EQ(s->_text->get_scaleY(), c.scaleY);
        EXPECT_DOUBLE_EQ(s->_text->get_width(), c.w) << "the field, scaled, spans the stage";
    }
    // The pieces drawn so far keep their shape around the sprite's origin.
    EXPECT_EQ(commands(*s), 19u);
    // logoPixel() draws with its own matrix, so the points are the same although the sprite is now
    // scaled by 2 and 1.5.
    EXPECT_EQ(logoPixel(*s, -45, -45), 0xFFC132u);
    EXPECT_EQ(logoPixel(*s, 0, 0), 0x00B922u);
}

TEST_F(PixSplashTest, FieldsAndStaticsByName) {
    startSplash();
    auto s = splash();
    ASSERT_TRUE(s);
    runTo(200);
    EXPECT_EQ(PixReflect::getField(*s, "_curPart").asInt(), 2);
    EXPECT_EQ(PixReflect::getField(*s, "_times").toString(), "[0.041,0.184,0.334,0.495,0.636]");
    EXPECT_EQ(PixReflect::getField(*s, "_colors").at(4).asInt(), 0x04CDFB);
    EXPECT_EQ(PixReflect::getField(*s, "_functions").size(), 5u);
    EXPECT_EQ(PixReflect::getField(*s, "_cachedTimestep").asBool(), true);
    EXPECT_EQ(PixReflect::getField(*s, "nextState").str(), "coretest.RecordingState");
    // muted is static, so setting it through one splash changes it for all; TearDown() sets it
    // back to false.
    EXPECT_TRUE(PixReflect::setField(*s, "muted", true));
    EXPECT_TRUE(PixSplash::muted);
    // The path goes through the sprite to its x, so the change must show on the real sprite and
    // not on a copy.
    EXPECT_TRUE(PixReflect::setPath(Dynamic(s), "_sprite.x", 12.5));
    EXPECT_EQ(s->_sprite->get_x(), 12.5);
    EXPECT_EQ(PixReflect::getPath(Dynamic(s), "_text.y").asFloat(), s->_text->get_y());
    EXPECT_EQ(PixReflect::getField(*s, "_gfx").opaqueAs<displaykit::Graphics>(), s->_gfx);
}
