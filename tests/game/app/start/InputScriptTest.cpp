// The key script of PIX_INPUT_SCRIPT: keys by the engine's names reach the
// stage just before their frame, and a bad script names the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "PixKey.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace fs = std::filesystem;

// Key names in a script are turned into codes by a resolver that the application takes from
// outside, so SetUp installs the game's and TearDown removes it. The display library is reset on
// both sides to keep a stage or timer source from reaching the next test.
class InputScript : public ::testing::Test {
protected:
    void SetUp() override {
        displaykit::Lib::resetForTests();
        windowkit::Application::setKeyNameResolver(ApplicationMain::scriptKeyCode);
        // The process id in the name keeps test programs running at the same time from overwriting
        // each other's script.
        file_ = fs::path(PIX_BINARY_DIR) / "test-data" / ("keys-" + std::to_string(::getpid()) + ".txt");
        fs::create_directories(file_.parent_path());
    }
    void TearDown() override {
        windowkit::Application::setKeyNameResolver(nullptr);
        std::error_code ec;
        fs::remove(file_, ec);
        displaykit::Lib::resetForTests();
    }
    // Opening the stream truncates the file, so each call replaces the previous script. The stream
    // is a temporary that closes at the end of its statement, so the text is on disk before the
    // path is returned.
    std::string write(const std::string& text) {
        std::ofstream(file_, std::ios::binary) << text;
        return file_.string();
    }
    fs::path file_;
};

TEST_F(InputScript, KeysReachTheStageBeforeTheirFrame) {
    windowkit::Application app;
    app.createWindow(windowkit::WindowAttributes());
    struct Seen {
        uint64_t frame;
        uint32_t key;
        bool down;
    };
    std::vector<Seen> seen;
    auto& stage = app.window()->stage();
    auto record = [&](bool down) {
        return [&seen, &app, down](displaykit::Event& e) {
            // Keys are delivered before their frame is counted, so the frame they belong to is
            // frameCount() + 1: a key seen while the count is 1 is recorded for frame 2.
            seen.push_back({app.frameCount() + 1, static_cast<displaykit::KeyboardEvent&>(e).keyCode, down});
        };
    };
    auto downToken = stage.addEventListener(displaykit::KeyboardEvent::KEY_DOWN, record(true));
    auto upToken = stage.addEventListener(displaykit::KeyboardEvent::KEY_UP, record(false));
    // The script is out of order on purpose and mixes in a comment, a blank line and a "\r\n"
    // ending. Events come out by frame, and those of one frame in script order: LEFT at 2, ENTER
    // then D at 3, ENTER up at 4.
    app.loadInputScript(write("3 ENTER down\n# a comment\n\n4 ENTER up\r\n2 LEFT down\n3 D down\n"));
    for (int i = 0; i < 5; ++i) app.frame();
    // The listeners hold a reference to seen, which is destroyed before app because it was
    // declared later, so they are removed while both still exist.
    stage.removeEventListener(displaykit::KeyboardEvent::KEY_DOWN, downToken);
    stage.removeEventListener(displaykit::KeyboardEvent::KEY_UP, upToken);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].frame, 2u);
    EXPECT_EQ(seen[0].key, uint32_t(PixKey::LEFT));
    EXPECT_EQ(seen[1].frame, 3u);
    EXPECT_EQ(seen[1].key, uint32_t(PixKey::ENTER));
    EXPECT_TRUE(seen[1].down);
    EXPECT_EQ(seen[2].key, uint32_t(PixKey::D));
    EXPECT_EQ(seen[3].frame, 4u);
    EXPECT_FALSE(seen[3].down);
}

// A key between two frames reaches the stage before the next whole frame,
// stamped that part of a frame after the frame before; a whole frame's key
// is stamped with its frame's time.
TEST_F(InputScript, AKeyBetweenTwoFramesIsStampedWhereItWasMade) {
    windowkit::Application app;
    app.createWindow(windowkit::WindowAttributes());
    double clock = 0;
    // The lambda reads the local clock by reference; the source is cleared again below, before
    // clock goes out of scope.
    displaykit::Lib::setPreciseTimerSource([&] { return clock; });
    struct Seen {
        uint64_t frame;
        double stamp, clock;
    };
    std::vector<Seen> seen;
    auto token = app.window()->stage().addEventListener(displaykit::KeyboardEvent::KEY_DOWN, [&](displaykit::Event& e) {
        seen.push_back({app.frameCount() + 1, static_cast<displaykit::KeyboardEvent&>(e).timeStamp, clock});
    });
    app.loadInputScript(write("2.25 LEFT down\n3 UP down\n3.5 DOWN down\n0.75 RIGHT down\n"));
    const double period = 1000.0 / app.window()->stage().get_frameRate();
    for (int i = 0; i < 5; ++i) {
        // The clock moves before the frame runs, so during frame n it reads n periods, and a stamp
        // can be checked as a distance back from that.
        clock += period;
        app.frame();
    }
    app.window()->stage().removeEventListener(displaykit::KeyboardEvent::KEY_DOWN, token);
    displaykit::Lib::setPreciseTimerSource(nullptr);
    struct Want {
        uint64_t frame;
        // A key at 2.25 is delivered before frame 3, when the clock reads 3 periods, so it is 0.75
        // early; 0.75 goes to frame 1 and is 0.25 early, and 3.5 goes to frame 4 and is 0.5 early.
        // The whole number 3 is 0 early and follows 2.25 within the same frame.
        double early;  // periods before the frame's clock
    } want[] = {{1, 0.25}, {3, 0.75}, {3, 0}, {4, 0.5}};
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, want[i].frame) << i;
        EXPECT_DOUBLE_EQ(seen[i].clock - seen[i].stamp, want[i].early * period) << i;
    }
}

// A frame has to be a plain decimal above zero: 0.0, a sign, an exponent or a second point is
// refused, though 0.75 is accepted in the test above. Each expected message is a fragment searched
// for in the full text, which must also contain the script's path.
TEST_F(InputScript, ABadScriptNamesTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"1 ENTER down\n2 SPARKLE down\n", "line 2: unknown key \"SPARKLE\""},
        {"0 ENTER down\n", "line 1: the frame"},
        {"x ENTER down\n", "line 1: the frame"},
        {"-3 ENTER down\n", "line 1: the frame"},
        {"0.0 ENTER down\n", "line 1: the frame"},
        {"2.5.1 ENTER down\n", "line 1: the frame"},
        {"1e3 ENTER down\n", "line 1: the frame"},
        {"5 ENTER\n", "line 1: expected"},
        {"5 ENTER down now\n", "line 1: expected"},
        {"5 ENTER pressed\n", "line 1: the action"},
        {"5 ANY down\n", "unknown key \"ANY\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new application for each case keeps anything loaded from one script out of the next.
        windowkit::Application app;
        std::string path = write(c.text);
        try {
            app.loadInputScript(path);
            ADD_FAILURE() << "no error";
        } catch (const displaykit::KitError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    windowkit::Application app;
    // A script that cannot be found is an error too, rather than a run without keys.
    EXPECT_THROW(app.loadInputScript((file_.parent_path() / "no-such-script.txt").string()),
                 displaykit::KitError);
}
