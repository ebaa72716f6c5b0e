// Entry of every test executable: headless video and audio, then GoogleTest,
// or one child part when the program was started as a test's child process.
#include <cstdlib>
#include <gtest/gtest.h>

#include "ChildProcess.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    bool child = false;
    const int result = pixtest::runChildPartIfAsked(argc, argv, &child);
    if (child) return result;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
