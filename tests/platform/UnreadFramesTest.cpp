// A program on the frame clock that draws only the frames whose pixels are
// read (PIX_DRAW_READ_FRAMES_ONLY): each run is a process of its own, since the
// application reads its environment when it is made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 6;

void setOrClear(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

// Runs kFrames frames of a bitmap that moves one pixel a frame and changes a
// pixel of its own every frame, with the frame clock and the option as asked
// (args: clock, option, screenshot file, report file, "hook" to read every
// frame). The report holds the run's GL draws and, with the hook, the frames
// whose pixels did not show the bitmap where that frame put it.
PIX_TEST_CHILD(unread_frames_run) {
    setOrClear("PIX_FIXED_CLOCK", args.at(0));
    setOrClear("PIX_DRAW_READ_FRAMES_ONLY", args.at(1));
    setenv("PIX_SCREENSHOT", args.at(2).c_str(), 1);
    setenv("PIX_EXIT_AFTER_FRAMES", std::to_string(kFrames).c_str(), 1);
    unsetenv("PIX_INPUT_SCRIPT");
    windowkit::Application app;
    windowkit::WindowAttributes attrs;
    attrs.width = 64;
    attrs.height = 48;
    attrs.title = "unread frames";
    windowkit::Window& window = app.createWindow(attrs);
    window.stage().set_color(0x000000);
    auto pixels = std::make_shared<displaykit::BitmapData>(8, 8, true, 0xFFFF0000);
    auto bitmap = std::make_shared<displaykit::Bitmap>(pixels);
    window.stage().addChild(bitmap);
    int frame = 0;
    displaykit::EventDispatcher frames;
    frames.addEventListener(displaykit::Event::ENTER_FRAME, [&](displaykit::Event&) {
        ++frame;
        bitmap->set_x(frame);
        pixels->setPixel32(frame % 8, 0, 0xFF00FF00);
    });
    int unseen = 0;
    if (args.size() > 4 && args[4] == "hook")
        app.onFrameRendered = [&] {
            auto shot = window.readPixels();
            if (shot->getPixel32(frame + 4, 4) != 0xFFFF0000u ||
                shot->getPixel32(frame - 1, 4) != 0xFF000000u)
                ++unseen;
        };
    const int code = app.exec();
    std::ofstream(args.at(3)) << window.renderer().totalDrawCalls() << ' ' << unseen << ' ' << frame;
    return code;
}

class UnreadFrames : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pix-unread-frames-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    struct Run {
        long draws = -1;
        int unseen = -1, frames = -1;
        std::string shot;
    };
    Run run(const std::string& clock, const std::string& option, bool hook = false) {
        const std::string name = clock + "-" + option + (hook ? "-hook" : "");
        const fs::path shot = dir_ / (name + ".png"), report = dir_ / (name + ".txt");
        const int status = pixtest::runChild(
            "unread_frames_run", {clock, option, shot.string(), report.string(), hook ? "hook" : ""});
        Run r;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << status;
        std::ifstream(report) >> r.draws >> r.unseen >> r.frames;
        std::ifstream in(shot, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        r.shot = bytes.str();
        return r;
    }

    fs::path dir_;
};

}  // namespace

// With the option only the screenshot frame is drawn, and it is the very frame
// of a run that drew them all; without the frame clock, or with the hook that
// reads every frame, every frame is drawn.
TEST_F(UnreadFrames, OnlyTheScreenshotFrameIsDrawnAndItIsTheSame) {
    const Run all = run("1", "");
    ASSERT_EQ(all.frames, kFrames);
    ASSERT_GT(all.draws, 0);
    ASSERT_FALSE(all.shot.empty());
    const Run read = run("1", "1");
    EXPECT_EQ(read.frames, kFrames);
    EXPECT_EQ(read.draws * kFrames, all.draws);
    EXPECT_TRUE(read.shot == all.shot) << "the screenshot differs";
    EXPECT_EQ(run("1", "0").draws, all.draws);

    const Run wallClock = run("", "1");
    EXPECT_EQ(wallClock.draws, all.draws);
    EXPECT_TRUE(wallClock.shot == all.shot);
    const Run hooked = run("1", "1", true);
    EXPECT_EQ(hooked.draws, all.draws);
    EXPECT_EQ(hooked.unseen, 0);
    EXPECT_TRUE(hooked.shot == all.shot);
}
