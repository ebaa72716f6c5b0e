// The program's start-up: the fit of the game area to the stage, the library
// and font registration, the window and context configuration, and whole runs
// of the start-up's event loop over the generated assets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "Main.h"
#include "ManifestResources.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixBasic.h"
#include "PixClass.h"
#include "PixMake.h"
#include "PixState.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/FPS.h"
#include "displaykit/text/Font.h"
#include "displaykit/events/FullScreenEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "displaykit/events/UncaughtErrorEvent.h"
#include "windowkit/Application.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/AssetManifest.h"
#include "windowkit/Assets.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

namespace fs = std::filesystem;

// Checks start-up at two levels: small tests call the sizing, registration and configuration
// functions directly, while StartupRun lets the program's own event loop run and inspects the
// outcome. For a run, SetUp enters the program's folder and sets a frame limit, run listens to the
// frame event, and that listener copies the game, window and counter into a Frame before calling
// onFrame, where a test can step in. Assets, fonts, stage, arguments and environment are
// process-wide, so the fixtures reset them; leftovers would let one test decide another's result.
TEST(StartupZoom, FitsTheGameAreaToTheStage) {
    struct Case {
        int stageWidth, stageHeight;
        double zoom;
        int gameWidth, gameHeight;
    } cases[] = {
        {1280, 720, 1, 1280, 720},
        {1920, 1080, 1.5, 1280, 720},
        {2560, 1440, 2, 1280, 720},
        {1000, 1000, 0.78125, 1280, 1280},
        {800, 600, 0.625, 1280, 960},
        {1366, 768, 1.0666666666666667, 1281, 720},
        // No area: the game keeps its own size instead of zoom 0 and NaN sizes.
        {0, 0, 1, 1280, 720},
        {1280, 0, 1, 1280, 720},
    };
    // A fresh Main for each case, because fitToStage stores its zoom and a zoom already set is
    // kept. The smaller ratio wins and the game area is the stage divided by it, rounded up: for
    // 1366 x 768 the ratios are 1.0672 and 1.0667, so the width is 1366 / 1.0667 = 1280.6, stored
    // as 1281, and the height 720.
    for (const Case& c : cases) {
        Main m;
        m.fitToStage(c.stageWidth, c.stageHeight);
        SCOPED_TRACE(std::to_string(c.stageWidth) + " x " + std::to_string(c.stageHeight));
        EXPECT_EQ(m.zoom, c.zoom);
        EXPECT_EQ(m.gameWidth, c.gameWidth);
        EXPECT_EQ(m.gameHeight, c.gameHeight);
    }
    // A zoom set beforehand is a fixed choice. 1920 x 1080 would fit at 1.5, yet 2 stays, and the
    // width remains 1280 instead of becoming 1920 / 2 = 960.
    Main fixed;
    fixed.zoom = 2;
    fixed.fitToStage(1920, 1080);
    EXPECT_EQ(fixed.zoom, 2);
    EXPECT_EQ(fixed.gameWidth, 1280);
}

TEST(StartupZoom, MainStartsWithItsConfiguration) {
    Main m;
    EXPECT_EQ(m.gameWidth, 1280);
    EXPECT_EQ(m.gameHeight, 720);
    // The -1 is what lets fitToStage work out a zoom; a fixed number here would switch the fitting
    // off, as the test above shows with 2.
    EXPECT_EQ(m.zoom, -1);
    EXPECT_EQ(m.framerate, 120);
    EXPECT_TRUE(m.skipSplash);
    EXPECT_FALSE(m.startFullscreen);
    ASSERT_NE(m.initialState, nullptr);
}

// ManifestResources::init writes to process-wide registries, so both are emptied after a test.
// Otherwise the week3 registered by one test would still count as registered in the next.
class ManifestResourcesTest : public ::testing::Test {
protected:
    void TearDown() override {
        windowkit::Assets::reset();
        displaykit::Font::resetRegistry();
    }
};

TEST_F(ManifestResourcesTest, RegistersTheTwelveLibrariesUnderTheRoot) {
    const std::vector<std::string> order = {"songs", "shared", "tutorial", "week1", "week2", "week3",
                                            "week4", "week5",  "week6",    "week7", "week8", "default"};
    struct Case {
        Dynamic config;
        std::string root;
    } cases[] = {
        {nullptr, "./"},
        {Dynamic::record({{"rootPath", "x/"}}), "x/"},
        {Dynamic::record({{"vsync", true}}), "./"},
    };
    for (const Case& c : cases) {
        // Without this reset, a path left by the previous pass could stand in for one that this
        // pass failed to register.
        windowkit::Assets::reset();
        ManifestResources::init(c.config);
        EXPECT_EQ(*ManifestResources::rootPath, c.root);
        EXPECT_EQ(ManifestResources::preloadLibraryNames, order);
        EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
        // The root brings its own slash and is put in front as it is: "x/" and week1 give
        // "x/manifest/week1.json".
        for (const std::string& library : order)
            EXPECT_EQ(windowkit::Assets::libraryPaths()[library], c.root + "manifest/" + library + ".json");
    }
}

TEST_F(ManifestResourcesTest, ARegisteredLibraryIsPreloadedAsItIs) {
    auto manifest = std::make_shared<windowkit::AssetManifest>();
    manifest->name = "week3";
    auto week3 = windowkit::AssetLibrary::fromManifest(manifest);
    windowkit::Assets::registerLibrary("week3", week3);
    ManifestResources::init(nullptr);
    // A library that is already registered goes into the list of objects and drops out of the list
    // of names. That leaves 12 - 1 = 11 names, and week4 moves up to index 5, where week3 stood.
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0], week3);
    EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 11u);
    EXPECT_EQ(ManifestResources::preloadLibraryNames[5], "week4");
}

TEST(StartupConfiguration, WindowRecordAndConfigurationOverrides) {
    windowkit::WindowAttributes a = ApplicationMain::windowAttributes();
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 720);
    EXPECT_TRUE(a.resizable);
    EXPECT_FALSE(a.fullscreen);
    EXPECT_FALSE(a.borderless);
    EXPECT_FALSE(a.hidden);
    EXPECT_EQ(a.title, "Orvik Tamsel Quaverly' Vs Brontel");
    EXPECT_FALSE(a.x.has_value());
    EXPECT_FALSE(a.frameRate.has_value());
    EXPECT_TRUE(a.context.depth);
    EXPECT_TRUE(a.context.stencil);
    EXPECT_TRUE(a.context.hardware);
    EXPECT_EQ(a.context.colorDepth, 32);
    EXPECT_EQ(a.context.antialiasing, 0);
    EXPECT_FALSE(a.context.vsync);

    // The configuration is a flat record, but vsync has to land in the nested context. Keys that
    // are no window attribute, here rootPath and noSuchField, must not make the call fail, and a
    // field the record doesn't name, such as height, keeps its value.
    ApplicationMain::applyConfig(a, Dynamic::record({{"vsync", true},
                                                     {"width", 640},
                                                     {"rootPath", "x/"},
                                                     {"noSuchField", 3},
                                                     {"title", "T"}}));
    EXPECT_TRUE(a.context.vsync);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.title, "T");
    EXPECT_EQ(a.height, 720);
}

// Comparing vectors checks the order as well as the pairs: the entries come sorted by key.
TEST(StartupConfiguration, MetadataInOrder) {
    std::vector<std::pair<std::string, std::string>> expected = {
        {"build", "44"},
        {"company", "corvo177"},
        {"file", "VsBrontel"},
        {"name", "Orvik Tamsel Quaverly' Vs Brontel"},
        {"packageName", "com.corvo17.quaverly"},
        {"version", "0.2.7.1"}};
    EXPECT_EQ(ApplicationMain::metadata(), expected);
}

TEST(StartupErrors, AnErrorReachingTheStageGoesOnUnlessPrevented) {
    displaykit::Stage stage(100, 100);
    // No listener is registered yet, so nothing can prevent the default and the same exception is
    // thrown on to the caller.
    EXPECT_THROW(stage.handleUncaughtError(std::make_exception_ptr(std::runtime_error("bad create"))),
                 std::runtime_error);
    std::string seen;
    auto token = stage.addEventListener(displaykit::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                        [&](displaykit::Event& e) {
                                            seen = static_cast<displaykit::UncaughtErrorEvent&>(e).text;
                                            e.preventDefault();
                                        });
    // Now the listener calls preventDefault, which is what makes handleUncaughtError return
    // normally; reading the text alone would not stop the error.
    EXPECT_NO_THROW(stage.handleUncaughtError(std::make_exception_ptr(std::runtime_error("caught"))));
    EXPECT_EQ(seen, "caught");
    stage.removeEventListener(displaykit::UncaughtErrorEvent::UNCAUGHT_ERROR, token);
}

TEST(StartupErrors, TheProgramsGuardShowsErrorWithTheTextAndNullForNull) {
    std::string title, message;
    // The sink is process-wide and holds references to two locals of this test, so it has to be
    // cleared before they go out of scope, which the last line does.
    windowkit::System::setErrorSink([&](const std::string& t, const std::string& m) {
        title = t;
        message = m;
    });
    // A thrown nullptr carries no text, so the guard reports the word "null". The result -1 stands
    // for the failure, since the lambda never returns a value of its own.
    EXPECT_EQ(windowkit::System::runGuarded([]() -> int { throw nullptr; }), -1);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(message, "null");
    // An error out of start passes the stage's handler and reaches the guard.
    displaykit::Stage stage(10, 10);
    EXPECT_EQ(windowkit::System::runGuarded([&]() -> int {
                  try {
                      throw std::runtime_error("Unexpected null gamepad. id:0");
                  } catch (...) {
                      // With no listener on this stage the handler throws again from inside the
                      // catch block, so the return 0 below is not reached and the guard sees the
                      // original text.
                      stage.handleUncaughtError(std::current_exception());
                  }
                  return 0;
              }),
              -1);
    EXPECT_EQ(message, "Unexpected null gamepad. id:0");
    windowkit::System::setErrorSink(nullptr);
}

// Whole runs of ApplicationMain::create over the generated assets, in the
// program's folder, ended after a few frames.
class StartupRun : public ::testing::Test {
protected:
    void SetUp() override {
        bin_ = fs::path(PIX_BINARY_DIR) / "bin";
        // The skip leaves SetUp before previous_ is set, and TearDown still runs afterwards; its
        // test for an empty previous_ relies on this order.
        if (!fs::exists(bin_ / "manifest" / "default.json")) GTEST_SKIP() << "no generated assets";
        previous_ = fs::current_path();
        // The default root is "./", so manifests are looked up relative to the working directory,
        // which must be the program's folder before a run starts.
        fs::current_path(bin_);
        displaykit::Lib::resetForTests();
        windowkit::Assets::reset();
        // Four frames are enough for the tests that read frames[2], and leave room for the one
        // that throws in the third. The other two variables are removed so that the caller's
        // environment cannot change a run.
        setenv("PIX_EXIT_AFTER_FRAMES", "4", 1);
        unsetenv("PIX_SCREENSHOT");
        unsetenv("PIX_INPUT_SCRIPT");
    }
    void TearDown() override {
        unsetenv("PIX_EXIT_AFTER_FRAMES");
        // Arguments outlive a test too: without this, the next run would still open 800 wide and
        // in full screen.
        windowkit::System::setArguments(0, nullptr);
        if (!previous_.empty()) fs::current_path(previous_);
        displaykit::Lib::resetForTests();
        windowkit::Assets::reset();
        displaykit::Font::resetRegistry();
    }

    // What one frame saw.
    struct Frame {
        std::string state;
        bool stateCreated = false;
        int width = 0, height = 0, updateRate = 0, drawRate = 0;
        int windowWidth = 0;
        bool fullscreen = false;
        std::string fpsText;
        // Starts at -1 so that a frame in which no counter was found cannot be mistaken for one at
        // its expected place, 10 and 3.
        double fpsX = -1, fpsY = -1;
        uint32_t fpsColor = 0;
        std::vector<std::string> queue;
        std::map<std::string, std::string> meta;
        // The attributes the window was opened with. They can differ from its present state, which
        // fullscreen and windowWidth hold: a window opened in full screen and then put back has
        // attributes.fullscreen true and fullscreen false.
        windowkit::WindowAttributes attributes;
    };

    // Runs the whole program once and returns its exit code. The frame listener sits on a
    // dispatcher of its own, outside the display tree, and ENTER_FRAME reaches it there, so noting
    // frames adds nothing to the stage under test.
    int run(const Dynamic& config = nullptr) {
        displaykit::EventDispatcher frameHook;
        frameHook.addEventListener(displaykit::Event::ENTER_FRAME, [this](displaykit::Event&) {
            Frame f;
            // There may be no state yet in the early frames, while libraries are still loading;
            // the name then stays empty.
            if (auto state = PixG::get_state()) f.state = state->pixClass().name();
            f.width = PixG::width;
            f.height = PixG::height;
            f.updateRate = PixG::updateFramerate;
            f.drawRate = PixG::drawFramerate;
            auto* app = windowkit::Application::current();
            f.queue = app->preloader.names();
            f.meta = app->meta;
            if (app->window()) {
                f.attributes = app->window()->attributes();
                f.windowWidth = app->window()->get_width();
                f.fullscreen = app->window()->get_fullscreen();
            }
            // The counter is a child of Main, and Main a child of the root, hence the two nested
            // searches. Before Main has been added, the fps fields keep their defaults.
            auto root = displaykit::Lib::current();
            for (int i = 0; i < root->get_numChildren(); ++i)
                if (auto m = std::dynamic_pointer_cast<Main>(root->getChildAt(i)))
                    for (int j = 0; j < m->get_numChildren(); ++j)
                        if (auto fps = std::dynamic_pointer_cast<displaykit::FPS>(m->getChildAt(j))) {
                            f.fpsText = fps->get_text();
                            f.fpsX = fps->get_x();
                            f.fpsY = fps->get_y();
                            f.fpsColor = fps->get_textColor();
                        }
            frames.push_back(f);
            // Called after the frame is stored, so the count includes the present frame: 3 means
            // frames[2] exists. An exception thrown in here leaves through the event loop like an
            // error of the game's own.
            if (onFrame) onFrame(frames.size());
        });
        auto stage = displaykit::Lib::stage();
        auto resizeToken =
            stage->addEventListener(displaykit::Event::RESIZE, [this](displaykit::Event&) { ++resizes; });
        // Leaving full screen is reported too; only an entered full screen counts.
        auto fullToken = stage->addEventListener(displaykit::Event::FULLSCREEN, [this](displaykit::Event& e) {
            if (static_cast<displaykit::FullScreenEvent&>(e).fullScreen) ++fullScreens;
        });
        // Both listeners refer to this fixture but sit on the shared stage, so they must come off
        // on either way out of run, by return or by exception.
        auto unhook = [&] {
            stage->removeEventListener(displaykit::Event::RESIZE, resizeToken);
            stage->removeEventListener(displaykit::Event::FULLSCREEN, fullToken);
        };
        int code = 0;
        try {
            code = ApplicationMain::create(config);
        } catch (...) {
            unhook();
            // Passed on unchanged, because the failure tests check the exception's type and text.
            throw;
        }
        unhook();
        return code;
    }

    // Called after each frame is noted, with the number of frames so far.
    std::function<void(size_t)> onFrame;
    std::vector<Frame> frames;
    int resizes = 0;
    int fullScreens = 0;

private:
    fs::path bin_, previous_;
};

TEST_F(StartupRun, PreloadsTheLibrariesAndStartsTheGame) {
    TraceCapture trace;
    ASSERT_EQ(run(), 0);
    ASSERT_GE(frames.size(), 3u);
    const std::vector<std::string> order = {"songs", "shared", "tutorial", "week1", "week2", "week3",
                                            "week4", "week5",  "week6",    "week7", "week8", "default"};
    // The queue holds names, not library objects, since nothing was registered before the run;
    // "default" comes last.
    EXPECT_EQ(frames[0].queue, order);
    for (const std::string& library : order) {
        SCOPED_TRACE(library);
        auto lib = windowkit::Assets::getLibrary(library);
        ASSERT_NE(lib, nullptr);
        EXPECT_TRUE(lib->isLoaded());
    }
    // The third frame is used because the libraries have to end loading before the game and its
    // title state exist.
    const Frame& f = frames[2];
    EXPECT_EQ(f.state, "TitleState");
    EXPECT_EQ(f.width, 1280);
    EXPECT_EQ(f.height, 720);
    EXPECT_EQ(f.updateRate, 120);
    EXPECT_EQ(f.drawRate, 120);
    EXPECT_EQ(f.fpsX, 10);
    EXPECT_EQ(f.fpsY, 3);
    EXPECT_EQ(f.fpsColor, 0xFFFFFFu);
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // means "begins with"; the number after it varies from run to run.
    EXPECT_EQ(f.fpsText.rfind("FPS: ", 0), 0u) << f.fpsText;
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(fullScreens, 0);
    EXPECT_EQ(f.attributes.title, "Orvik Tamsel Quaverly' Vs Brontel");
    EXPECT_EQ(f.attributes.width, 1280);
    EXPECT_TRUE(f.attributes.resizable);
    EXPECT_FALSE(f.attributes.context.vsync);
    ASSERT_EQ(f.meta.size(), 6u);
    EXPECT_EQ(f.meta.at("packageName"), "com.corvo17.quaverly");
    EXPECT_EQ(f.meta.at("version"), "0.2.7.1");

    std::vector<std::string> fonts;
    for (const auto& font : displaykit::Font::enumerateFonts()) fonts.push_back(font->fontName);
    for (const char* name : {"VCR OSD Mono", "Pixel Arial 11 Bold"})
        EXPECT_NE(std::find(fonts.begin(), fonts.end(), name), fonts.end()) << name;
}

namespace {
// A member of the game that notes, when it goes, whether the application
// running the game still exists.
class AppWatcher : public PixBasic {
public:
    int* wentWithAppAlive = nullptr;
    int* wentAfterApp = nullptr;
    ~AppWatcher() override {
        // The pointers are null until a test sets them, so a watcher destroyed before that counts
        // nothing.
        if (!wentWithAppAlive) return;
        (windowkit::Application::current() ? *wentWithAppAlive : *wentAfterApp) += 1;
    }
};
}  // namespace

// An error escaping a frame leaves the loop with the game torn down while the
// application and its kits still exist, before the error reaches the caller:
// nothing of the game is left for the statics that end at exit, where what it
// listens to may be gone before it.
TEST_F(StartupRun, AnErrorEscapingAFrameTearsTheGameDownBeforeTheApplicationGoes) {
    // Static because the watcher writes to them from its destructor, which in the failing case
    // could run after this test has returned. They are set to zero separately, as a repeated test
    // would otherwise keep the old counts.
    static int wentWithAppAlive = 0, wentAfterApp = 0;
    wentWithAppAlive = wentAfterApp = 0;
    // Frame 2 puts the watcher into the running state, which then keeps it alive once the local
    // pointer is gone. Frame 3 throws, one frame before the limit of 4 would end the run normally.
    onFrame = [](size_t n) {
        if (n == 2) {
            auto watcher = make<AppWatcher>();
            watcher->wentWithAppAlive = &wentWithAppAlive;
            watcher->wentAfterApp = &wentAfterApp;
            ASSERT_TRUE(PixG::get_state());
            PixG::get_state()->add(watcher);
        }
        if (n == 3) throw std::runtime_error("a frame fails");
    };
    EXPECT_THROW(run(), std::runtime_error);
    onFrame = nullptr;
    // One destruction while the application existed and none after it. Two zeros would mean that
    // the watcher was still alive, held by something that outlasted the run.
    EXPECT_EQ(wentWithAppAlive, 1);
    EXPECT_EQ(wentAfterApp, 0);
    EXPECT_FALSE(PixG::get_state());
}

TEST_F(StartupRun, WindowArgumentsAndConfiguration) {
    TraceCapture trace;
    const char* argv[] = {"PixRhythm", "--window-width=800", "--window-fullscreen=true",
                          "--window-sparkles=yes"};
    windowkit::System::setArguments(4, const_cast<char**>(argv));
    // The width comes from the arguments and vsync from the record, so this run shows both sources
    // taking effect together; the key "colour" matches nothing and must do no harm.
    ASSERT_EQ(run(Dynamic::record({{"vsync", true}, {"rootPath", "./"}, {"colour", 3}})), 0);
    ASSERT_GE(frames.size(), 3u);
    const Frame& f = frames.back();
    EXPECT_EQ(f.attributes.width, 800);
    EXPECT_TRUE(f.attributes.context.vsync);
    // Opened in full screen, the game object puts the window back.
    EXPECT_TRUE(f.attributes.fullscreen);
    EXPECT_FALSE(f.fullscreen);
    EXPECT_EQ(fullScreens, 0);
    // An unknown window argument is reported in the trace with its full text, while one that was
    // understood leaves no line.
    EXPECT_TRUE(trace.any("--window-sparkles=yes"));
    EXPECT_FALSE(trace.any("--window-width"));
}

// Another root finds no library there; without "shared" and "default" the
// game does not start: the error names both manifests under that root, in
// the libraries' order, and no frame runs.
TEST_F(StartupRun, AnotherRootFindsNoLibraryAndTheStartEndsNamingTheOnesItNeeds) {
    std::string error;
    try {
        run(Dynamic::record({{"rootPath", "x/"}}));
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_EQ(error,
              "The game cannot start without its asset libraries "
              "\"shared\": Asset manifest not found: x/manifest/shared.json; "
              "\"default\": Asset manifest not found: x/manifest/default.json");
    // Paths are registered before loading begins, so week5 has its path under the new root
    // although no library was found there.
    EXPECT_EQ(windowkit::Assets::libraryPaths()["week5"], "x/manifest/week5.json");
    EXPECT_EQ(windowkit::Assets::getLibrary("default"), nullptr);
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(PixG::get_state());
}

// The container is put on the stage first and handed to the constructor, which adds the document
// to it. Counting the games among the children catches a start that ran twice or not at all.
TEST(StartupDocumentClass, JoinsItsContainerAndStartsOnce) {
    displaykit::Lib::resetForTests();
    auto holder = std::make_shared<displaykit::Sprite>();
    displaykit::Lib::stage()->addChild(holder);
    auto doc = make<DocumentClass>(std::static_pointer_cast<displaykit::DisplayObjectContainer>(holder));
    EXPECT_EQ(doc->get_parent(), holder.get());
    int games = 0;
    for (int i = 0; i < doc->get_numChildren(); ++i)
        if (std::dynamic_pointer_cast<PixGame>(doc->getChildAt(i))) ++games;
    EXPECT_EQ(games, 1);
    // No longer the -1 that Main starts with, so the stage has been fitted by the time the
    // constructor returns.
    EXPECT_EQ(doc->zoom, 1);
    // The document leaves the display tree before the game's globals and the stage are reset, so
    // the game is not left on a stage whose globals have been replaced.
    holder->removeChildren();
    PixG::staticInit();
    displaykit::Lib::resetForTests();
}
