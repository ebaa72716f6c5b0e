// The facade's settings and services: web pages, resets, the display list,
// full screen, the render method and the scale modes.
#include "BaseScaleMode.h"
#include "CoreTestSupport.h"
#include "DebuggerFrontEnd.h"
#include "LabelValuePair.h"
#include "PixCamera.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixStringUtil.h"
#include "PixTimer.h"
#include "PixTween.h"
#include "PixVersion.h"
#include "RatioScaleMode.h"
#include "TweenOptions.h"
#include "displaykit/events/Event.h"
#include "displaykit/display/Lib.h"

using namespace coretest;

class FacadeTest : public GameTest {};

// Only the http and https schemes count as present. An ftp address gets the prefix too, and the
// target is _blank when none is given.
TEST_F(FacadeTest, OpenURLPrefixesAddressesWithoutAScheme) {
    std::vector<std::pair<std::string, std::string>> opened;
    // The opener refers to a local vector, so it has to be taken out again before the test
    // returns.
    displaykit::Lib::setURLOpener(
        [&](const std::string& url, const std::string& target) { opened.emplace_back(url, target); });
    PixG::openURL("example.com");
    PixG::openURL("https://example.com/a", "_self");
    PixG::openURL("http://x.org");
    PixG::openURL("ftp://x.org");
    displaykit::Lib::setURLOpener(nullptr);
    std::vector<std::pair<std::string, std::string>> expected = {{"http://example.com", "_blank"},
                                                                 {"https://example.com/a", "_self"},
                                                                 {"http://x.org", "_blank"},
                                                                 {"http://ftp://x.org", "_blank"}};
    EXPECT_EQ(opened, expected);
}

TEST_F(FacadeTest, StaticsAfterInitialisation) {
    EXPECT_TRUE(PixG::autoPause);
    EXPECT_TRUE(PixG::fixedTimestep);
    EXPECT_EQ(PixG::timeScale, 1.0);
    EXPECT_EQ(PixG::worldDivisions, 6);
    EXPECT_EQ(PixG::maxElapsed, 0.1);
    EXPECT_EQ(PixG::VERSION->toString(), "Gridmotor 4.8.1");
    // The default mode keeps the game's ratio and, with fillScreen off, leaves bars instead of
    // cropping.
    EXPECT_TRUE(std::dynamic_pointer_cast<RatioScaleMode>(PixG::scaleMode));
    EXPECT_FALSE(std::static_pointer_cast<RatioScaleMode>(PixG::scaleMode)->fillScreen);
    EXPECT_EQ(PixG::game, nullptr);
    EXPECT_FALSE(PixG::get_onMobile());

    start();
    EXPECT_EQ(PixG::game, game);
    EXPECT_EQ(PixG::initialWidth, 1280);
    EXPECT_EQ(PixG::initialHeight, 720);
    EXPECT_EQ(PixCamera::defaultZoom, 1.0);
    // Without a window there is no GL context: blit rendering.
    EXPECT_EQ(PixG::renderMethod, PixRenderMethod::BLITTING);
    EXPECT_TRUE(PixG::renderBlit);
    EXPECT_FALSE(PixG::renderTile);
    EXPECT_TRUE(PixObject::defaultPixelPerfectPosition);
}

TEST_F(FacadeTest, SwitchRequestBeforeTheFirstStateIsRecorded) {
    // The game is only constructed here and not added to the display list, so no state has been
    // created when the switch is asked for.
    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, true);
    auto early = recording("early");
    PixG::switchState(early);
    EXPECT_EQ(game->_requestedState, early);
    // With no current state to make anew, the reset leaves the pending request as it was.
    PixG::resetState();
    EXPECT_EQ(game->_requestedState, early);
}

TEST_F(FacadeTest, ResetPutsWorldBoundsAroundTheGameArea) {
    start();
    // The settings are spoilt first so that reset has something to restore. The bounds get a
    // margin of 10 on each side: they start at -10 and measure 1280 + 20 = 1300 by 720 + 20 = 740.
    PixG::worldBounds->set(0, 0, 5, 5);
    PixG::worldDivisions = 2;
    PixG::maxElapsed = 1;
    PixG::autoPause = false;
    PixG::reset();
    EXPECT_EQ(PixG::worldBounds->x, -10);
    EXPECT_EQ(PixG::worldBounds->y, -10);
    EXPECT_EQ(PixG::worldBounds->width, 1300);
    EXPECT_EQ(PixG::worldBounds->height, 740);
    EXPECT_EQ(PixG::worldDivisions, 6);
    EXPECT_EQ(PixG::maxElapsed, 0.1);
    EXPECT_TRUE(PixG::autoPause);
}

TEST_F(FacadeTest, AddChildBelowMouseClampsTheIndexToTheChildCount) {
    start();
    // Children now: the input container (0) and the volume tray (1); a camera goes below the container.
    ASSERT_EQ(game->getChildIndex(game->_inputContainer), 1);
    ASSERT_EQ(game->get_numChildren(), 3);
    auto child = std::make_shared<displaykit::Sprite>();
    // An index of 5 lies past the three children, so the sprite is appended at index 3.
    PixG::addChildBelowMouse(child, 5);
    EXPECT_EQ(game->getChildIndex(child), 3);

    auto below = std::make_shared<displaykit::Sprite>();
    // Without an index the sprite takes the input container's own place, 1, and pushes the
    // container up to 2, which keeps it below the mouse.
    PixG::addChildBelowMouse(below);
    EXPECT_EQ(game->getChildIndex(below), 1);
    EXPECT_EQ(game->getChildIndex(game->_inputContainer), 2);

    EXPECT_EQ(PixG::removeChild(below), below);
    EXPECT_EQ(below->get_parent(), nullptr);
    // Removing an object that was never added does no harm and still returns it.
    auto stranger = std::make_shared<displaykit::Sprite>();
    EXPECT_EQ(PixG::removeChild(stranger), stranger);
}

TEST_F(FacadeTest, FullscreenReadsBothFullScreenStates) {
    auto stage = displaykit::Lib::stage();
    // Sets the state as the window would report it, so the facade has to read the stage rather
    // than remember its own last request.
    stage->setDisplayStateFromWindow(displaykit::StageDisplayState::FULL_SCREEN);
    EXPECT_TRUE(PixG::get_fullscreen());
    stage->setDisplayStateFromWindow(displaykit::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(PixG::get_fullscreen());
    EXPECT_FALSE(PixG::set_fullscreen(false));
    EXPECT_EQ(stage->get_displayState(), displaykit::StageDisplayState::NORMAL);
    EXPECT_FALSE(PixG::get_fullscreen());
}

TEST_F(FacadeTest, DebugStringsUseTheDebuggerPrecision) {
    EXPECT_EQ(PixG::debugger->precision, 3);
    EXPECT_EQ(PixStringUtil::getDebugString({LabelValuePair::weak("v", 0.33333)}), "(v: 0.333)");
    // The precision is read at each call: 0.33333 gives 0.333 with three decimals and 0.3 with
    // one.
    PixG::debugger->precision = 1;
    EXPECT_EQ(PixStringUtil::getDebugString({LabelValuePair::weak("v", 0.33333)}), "(v: 0.3)");
}

TEST_F(FacadeTest, StageResizeRemeasuresThenTellsTheStateCamerasAndListeners) {
    start();
    listenToSignals();
    // Drops what the start recorded, so the resize signal must be the only entry.
    events().clear();
    auto stage = displaykit::Lib::stage();
    stage->setSize(800, 600);
    // The size change alone does not reach the game; the event starts the measuring.
    displaykit::Event resize(displaykit::Event::RESIZE);
    stage->dispatchEvent(resize);
    EXPECT_EQ(events(), std::vector<std::string>{"gameResized 800x600"});
    EXPECT_EQ(PixG::scaleMode->gameSize->x, 800);
    // At 800 wide the 16:9 game is 800 x 720 / 1280 = 450 high. The 150 rows left over are halved
    // into an offset of 75, and the scale is 800 / 1280 = 0.625.
    EXPECT_EQ(PixG::scaleMode->gameSize->y, 450);
    EXPECT_EQ(game->get_y(), 75) << "the game object is moved to the letterbox offset";
    EXPECT_EQ(PixG::camera->totalScaleX, 0.625) << "the cameras took the new scale";
    EXPECT_EQ(PixG::width, 1280) << "the logical size stays";
}

TEST_F(FacadeTest, PixelPerfectOverlapChecksOpaquePixels) {
    start();
    // The first sprite covers 10 to 18 and the second 14 to 22 on both axes, so they share a 4 by
    // 4 opaque square.
    auto a = make<PixSprite>(10, 10);
    a->makeGraphic(8, 8, PixColor::RED);
    auto b = make<PixSprite>(14, 14);
    b->makeGraphic(8, 8, PixColor::BLUE);
    auto far = make<PixSprite>(100, 100);
    far->makeGraphic(8, 8, PixColor::BLUE);
    EXPECT_TRUE(PixG::pixelPerfectOverlap(a, b));
    EXPECT_FALSE(PixG::pixelPerfectOverlap(a, far));
}

TEST_F(FacadeTest, ReplacingTheScaleModeRemeasuresAtOnce) {
    start();
    auto stretch = make<BaseScaleMode>();
    // No resize event follows, so the size and scale checked below can only come from the setter's
    // own measuring.
    PixG::set_scaleMode(stretch);
    EXPECT_EQ(stretch->gameSize->x, 1280);
    EXPECT_EQ(stretch->scale->x, 1);
}

namespace {
// One window size with the whole-pixel game size expected for it; fill chooses covering the window
// over fitting inside it.
struct RatioCase {
    int windowW, windowH;
    bool fill;
    double gameW, gameH;
};
}  // namespace

class RatioScaleModeTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioScaleModeTest, FitsTheGameRatioIntoTheWindow) {
    const RatioCase& c = GetParam();
    PixG::staticInit();
    PixG::initialWidth = 1280;
    PixG::initialHeight = 720;
    PixG::initialZoom = 1;
    auto mode = make<RatioScaleMode>(c.fill);
    mode->onMeasure(c.windowW, c.windowH);
    EXPECT_EQ(mode->gameSize->x, c.gameW);
    EXPECT_EQ(mode->gameSize->y, c.gameH);
    EXPECT_EQ(mode->deviceSize->x, c.windowW);
    EXPECT_EQ(PixG::width, 1280);
    EXPECT_DOUBLE_EQ(mode->scale->x, c.gameW / 1280);
    // Half pixels round up: a 1365 wide game in a 1366 window starts at 1. When filling, the
    // offset can be negative, as with 1066 in 800, which gives -133 and crops both sides.
    EXPECT_EQ(mode->offset->x, std::ceil((c.windowW - c.gameW) * 0.5));
    EXPECT_EQ(mode->offset->y, std::ceil((c.windowH - c.gameH) * 0.5));
    PixG::staticInit();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RatioScaleModeTest,
    ::testing::Values(RatioCase{1280, 720, false, 1280, 720}, RatioCase{1920, 1080, false, 1920, 1080},
                      RatioCase{1366, 768, false, 1365, 768}, RatioCase{800, 600, false, 800, 450},
                      RatioCase{1280, 1024, false, 1280, 720}, RatioCase{800, 600, true, 1066, 600},
                      RatioCase{1366, 768, true, 1366, 768}));

TEST(BaseScaleModeTest, StretchesAndAlignsTheGame) {
    PixG::staticInit();
    PixG::initialWidth = 1280;
    PixG::initialHeight = 720;
    PixG::initialZoom = 1;
    auto mode = make<BaseScaleMode>();
    // Each axis is scaled by itself, 1920 / 1280 = 1.5 and 720 / 720 = 1, so nothing is left over
    // to align.
    mode->onMeasure(1920, 720);
    EXPECT_EQ(mode->scale->x, 1.5);
    EXPECT_EQ(mode->scale->y, 1);
    EXPECT_EQ(mode->offset->x, 0);

    // A fixed game size placed in a bigger window by the alignments.
    struct Fixed : BaseScaleMode {
        // Holding the size fixed leaves spare room in the window; with the base behaviour every
        // alignment would give offset 0.
        void updateGameSize(int, int) override { gameSize->set(1280, 720); }
    };
    auto fixed = make<Fixed>();
    fixed->onMeasure(1920, 1200);
    // Centred by default: (1920 - 1280) / 2 = 320 and (1200 - 720) / 2 = 240.
    EXPECT_EQ(fixed->offset->x, 320);
    EXPECT_EQ(fixed->offset->y, 240);
    // The alignment setters work out the offset at once, without another measure; right and bottom
    // take the whole spare 640 and 480.
    fixed->set_horizontalAlign(PixHorizontalAlign::RIGHT);
    fixed->set_verticalAlign(PixVerticalAlign::BOTTOM);
    EXPECT_EQ(fixed->offset->x, 640);
    EXPECT_EQ(fixed->offset->y, 480);
    // One spare column: its half, 0.5, is rounded up to 1.
    fixed->onMeasure(1281, 720);
    fixed->set_horizontalAlign(PixHorizontalAlign::CENTER);
    EXPECT_EQ(fixed->offset->x, 1);
    // The initial size and zoom set above are static, so they are reset for the next test.
    PixG::staticInit();
}

// The facade's reset ends the game: timers and tweens still running let go of
// what their callbacks hold then, while the pools and caches those objects give
// back to are still there (and not when the statics go at the program's exit).
TEST_F(FacadeTest, TheResetLetsGoOfWhatRunningTimersAndTweensHold) {
    start();
    auto timerHeld = make<PixSprite>();
    auto tweenHeld = make<PixSprite>();
    // Weak pointers watch the sprites without keeping them alive.
    std::weak_ptr<PixSprite> timerWeak = timerHeld, tweenWeak = tweenHeld;
    // No frame runs after this, so the five seconds never pass and the callback is still held at
    // the reset.
    make<PixTimer>()->start(5, [timerHeld](std::shared_ptr<PixTimer>) {});
    PixTween::tween(Dynamic(tweenHeld), Dynamic::record({{"x", 100}}), 5,
                    TweenOptions().onComplete([tweenHeld](std::shared_ptr<PixTween>) {}));
    // From here the sprites live only through what the running timer and tween hold.
    timerHeld = nullptr;
    tweenHeld = nullptr;
    // Without this check the final expectations would also pass if the sprites had died too early.
    ASSERT_FALSE(timerWeak.expired());
    ASSERT_FALSE(tweenWeak.expired());

    // The game is taken down before the statics it uses are reset.
    stopGame();
    PixG::staticInit();
    EXPECT_TRUE(timerWeak.expired());
    EXPECT_TRUE(tweenWeak.expired());
}
