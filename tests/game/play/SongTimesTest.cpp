#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SongTimes.h"

namespace {

double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Two lines, the first written 40 ms after its position was taken; exits 0
// when the file gives each the time it should.
[[noreturn]] void linesWrittenLate(const std::filesystem::path& file) {
    ::setenv("PIX_SONG_TIMES", file.c_str(), 1);
    const double taken = monotonicMs();
    SongTimes::positionTaken();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    SongTimes::record(1234.5, -1);
    // A frame that took no position gives the time it is written.
    const double late = monotonicMs();
    SongTimes::record(1300, -1);
    SongTimes::write();
    std::ifstream in(file);
    double frame = 0, at = 0, position = 0, music = 0, frame2 = 0, at2 = 0;
    in >> frame >> at >> position >> music >> frame2 >> at2;
    std::exit(in && at - taken < 20 && position == 1234.5 && at2 >= late ? 0 : 1);
}

}  // namespace

// A line's time is when its song position was taken from the clock, not when
// the frame got round to writing it down: a busy machine holds a frame up
// between the two, and a line then seemed to move the notes more than its
// time (and the next one less). In a process of its own: the file is named
// once, at the first line.
TEST(SongTimesTest, ALinesTimeIsWhenItsPositionWasTaken) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path file =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("song-times-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::create_directories(file.parent_path());
    EXPECT_EXIT(linesWrittenLate(file), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove(file);
}
