// The runs of the end-to-end tests draw only the frame they show the test
// (PIX_DRAW_READ_FRAMES_ONLY): that frame is the very one a run drawing every
// frame shows, byte for byte, on the screens the other tests look at.
#include "EndToEndSupport.h"

namespace {

struct Screen {
    const char* name;
    int frames;
    std::vector<std::string> script;
    const char* scriptFile = nullptr;  // in scripts/, in place of `script`
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class DrawnFrames : public EndToEnd, public ::testing::WithParamInterface<Screen> {};

}  // namespace

TEST_P(DrawnFrames, TheFrameShownIsTheOneEveryFrameDrawnGives) {
    const Screen& screen = GetParam();
    const std::vector<std::string> script = screen.scriptFile ? scriptFile(screen.scriptFile) : screen.script;
    ProgramRun read = run(screen.frames, script);
    ASSERT_EQ(read.exitCode, 0) << read.out;
    ASSERT_TRUE(read.hasFrame);
    extraEnv_.erase(std::find(extraEnv_.begin(), extraEnv_.end(), std::string(kDrawReadFramesOnly)));
    ProgramRun all = run(screen.frames, script);
    ASSERT_EQ(all.exitCode, 0) << all.out;
    ASSERT_TRUE(all.hasFrame);
    size_t differ = 0;
    for (size_t i = 0; i < read.frame.pixels.size() && i < all.frame.pixels.size(); ++i)
        if (read.frame.pixels[i] != all.frame.pixels[i]) ++differ;
    EXPECT_EQ(differ, 0u);
    EXPECT_TRUE(read.frameFile == all.frameFile)
        << read.frameFile.size() << " and " << all.frameFile.size() << " bytes";
    // The program says the same, line for line.
    EXPECT_EQ(read.out, all.out);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DrawnFrames,
    ::testing::Values(
        // The title once the intro is skipped and its flash has gone.
        Screen{"title", 700, {"200 ENTER down", "202 ENTER up"}},
        // The title confirmed, fading out to the main menu.
        Screen{"fadeFromTheTitle", 540, kToMainMenu},
        // The first song of the first week, under way.
        Screen{"song", 1500, keys({"750 ENTER down", "752 ENTER up", "1000 ENTER down", "1002 ENTER up"})},
        Screen{"gameOver", 2250, {}, "pause-while-leaving-a-song-then-game-over.txt"},
        Screen{"editor", 1900, kIntoTheEditor}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });
