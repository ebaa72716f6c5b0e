// The program's own outputs through a real sound server of the test's own:
// the frame they say is played keeps to the server's pace from a new stream's
// start, a server's loss is seen, and a PulseAudio server given less than it
// asked for is fed on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SoundServer.h"
#include "displaykit/sound/PipeWireOutput.h"
#include "displaykit/sound/PulseOutput.h"

using displaykit::PipeWireOutput;
using displaykit::PulseOutput;
using displaykit::SoundOutput;
using pixtest::SoundServer;

namespace {

constexpr int kOutputRate = 44100;

int64_t outputNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t outputMsNow() { return outputNowNs() / 1'000'000; }


// An output whose timeline is the stream's frames, as the mixer's is with no
// gap; `holdBack` says when the clock would let no frame be written.
struct OutputPlayed {
    std::mutex lock;
    std::vector<std::pair<double, int64_t>> heard;  // frame, ns
    std::vector<int64_t> filledNs;
    int64_t timeline = 0;
    std::function<bool(int64_t)> holdBack = [](int64_t) { return false; };

    SoundOutput::Calls calls() {
        SoundOutput::Calls c;
        c.fill = [this](float* out, int frames, int64_t ns, int64_t) {
            std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
            std::lock_guard<std::mutex> g(lock);
            filledNs.push_back(ns);
            const int64_t first = timeline;
            timeline += frames;
            return first;
        };
        c.heard = [this](double frame, int64_t ns) {
            std::lock_guard<std::mutex> g(lock);
            heard.emplace_back(frame, ns);
        };
        c.room = [this](int64_t ns, int64_t most) { return holdBack(ns) ? int64_t(0) : most; };
        return c;
    }
};

// A server, and which of the program's outputs reaches it.
struct OutputPath {
    const char* name;
    SoundServer::Kind kind;
    bool pipeWire;  // the program's own PipeWire stream, not its PulseAudio one
};
void PrintTo(const OutputPath& path, std::ostream* out) { *out << path.name; }

class OutputThrough : public ::testing::TestWithParam<OutputPath> {
protected:
    void SetUp() override {
        if (const std::string none = SoundServer::missing(GetParam().kind); !none.empty())
            GTEST_SKIP() << none << " not installed (scripts/setup.sh installs them)";
        const auto folder = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                            ("sound-output-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        server_ = std::make_unique<SoundServer>(folder.string(), GetParam().kind);
        ASSERT_EQ(server_->start("1"), "");
        reaching_ = std::make_unique<pixtest::ScopedEnvironment>(server_->clientEnv());
    }
    void TearDown() override {
        reaching_.reset();
        server_.reset();
    }
    std::unique_ptr<SoundOutput> open(OutputPlayed& played) {
        std::string why;
        std::unique_ptr<SoundOutput> out;
        if (GetParam().pipeWire)
            out = PipeWireOutput::open(played.calls(), "pix-test", 256, 2000, why);
        else
            out = PulseOutput::open(played.calls(), "pix-test", 24, 7, 2000, why);
        EXPECT_TRUE(out) << why;
        return out;
    }

    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<pixtest::ScopedEnvironment> reaching_;
};

class PulseOutputThrough : public OutputThrough {};

}  // namespace

// From a new stream's first second on, the frame said to be played runs at
// the server's pace (its null sink takes frames on the steady clock): each
// said frame within 2 ms of one line at the rate, over four seconds.
TEST_P(OutputThrough, TheFramePlayedKeepsToTheServersPaceFromANewStreamsStart) {
    OutputPlayed played;
    auto out = open(played);
    ASSERT_TRUE(out);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    out.reset();
    std::vector<double> offsets;  // said frame less the rate's line, ms
    {
        std::lock_guard<std::mutex> g(played.lock);
        ASSERT_FALSE(played.heard.empty());
        const int64_t from = played.heard.front().second + 1'000'000'000;
        for (const auto& [frame, ns] : played.heard)
            if (ns >= from) offsets.push_back(frame * 1000 / kOutputRate - double(ns - from) * 1e-6);
    }
    ASSERT_GT(offsets.size(), 100u);
    std::sort(offsets.begin(), offsets.end());
    const double median = offsets[offsets.size() / 2];
    double most = 0;
    for (double o : offsets) most = std::max(most, std::fabs(o - median));
    EXPECT_LE(most, 2.0) << "over " << offsets.size() << " frames said";
}

// The clock lets nothing be written for 300 ms from a request on, long enough
// for the server to play all it holds: once it lets frames be written again
// the server is fed again within 100 ms, though what it asked for was not all
// written (PipeWire's PulseAudio interface does not ask again).
TEST_P(PulseOutputThrough, AServerGivenLessThanItAskedForIsFedOnOnceTheClockLetsIt) {
    OutputPlayed played;
    // From the first request a second or more after the first (a server
    // whose sink wakes from its sleep may take its first frames and wait).
    std::atomic<int64_t> firstAsked{INT64_MAX}, holdFrom{INT64_MAX};
    played.holdBack = [&](int64_t ns) {
        if (firstAsked.load() == INT64_MAX) firstAsked.store(ns);
        if (holdFrom.load() == INT64_MAX && ns >= firstAsked.load() + 1'000'000'000) holdFrom.store(ns);
        return ns >= holdFrom.load() && ns < holdFrom.load() + 300'000'000;
    };
    auto out = open(played);
    ASSERT_TRUE(out);
    for (int waited = 0; waited < 500 && holdFrom.load() == INT64_MAX; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(holdFrom.load(), INT64_MAX) << "the server asked for nothing";
    const int64_t holdTo = holdFrom.load() + 300'000'000;
    std::this_thread::sleep_for(std::chrono::nanoseconds(holdTo - outputNowNs()) + std::chrono::seconds(1));
    out.reset();
    std::lock_guard<std::mutex> g(played.lock);
    int64_t firstAfter = -1;
    for (int64_t ns : played.filledNs)
        if (ns >= holdTo) {
            firstAfter = ns;
            break;
        }
    ASSERT_GE(firstAfter, 0) << "the server was not fed after the hold";
    EXPECT_LE(double(firstAfter - holdTo) * 1e-6, 100);
}

// A server that goes away is seen to be lost within a second, and the
// output can be let go then.
TEST_P(OutputThrough, AServerThatGoesAwayIsSeenLost) {
    OutputPlayed played;
    auto out = open(played);
    ASSERT_TRUE(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(out->lost());
    server_->kill();
    const int64_t killed = outputMsNow();
    while (!out->lost() && outputMsNow() - killed < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(out->lost()) << "still not lost " << outputMsNow() - killed << " ms after the server's kill";
    out.reset();
}

// A server stopped for six seconds and let go may make up the time it lost
// at once (PipeWire runs the cycles it missed one after another): the frame
// said to be played never runs ahead of the server's pace, so the song's
// clock does not leap.
TEST_P(OutputThrough, AServerLetGoAfterAStopIsNeverSaidToPlayFasterThanItsPace) {
    if (!GetParam().pipeWire)
        GTEST_SKIP() << "a PulseAudio server, let go, plays at once what it was given while stopped: how "
                        "much that is is the mixer's to bound (the output's room), not the output's";
    OutputPlayed played;
    auto out = open(played);
    ASSERT_TRUE(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server_->freeze();
    std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    const int64_t letGo = outputNowNs();
    server_->thaw();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    out.reset();
    std::lock_guard<std::mutex> g(played.lock);
    // The most the said frame ran ahead of the rate since any report before
    // it, from the last report before the stop on.
    double most = 0, least = 1e300;
    size_t after = 0;
    for (const auto& [frame, ns] : played.heard) {
        if (ns < letGo - 1'500'000'000) continue;
        const double line = frame - double(ns) * kOutputRate / 1e9;
        least = std::min(least, line);
        most = std::max(most, line - least);
        after += ns >= letGo ? 1 : 0;
    }
    ASSERT_GT(after, 10u) << "nothing said after the server was let go";
    EXPECT_LE(most * 1000 / kOutputRate, 25) << "ms ahead of the server's pace";
}

const OutputPath kOutputPaths[] = {{"PulseAudio", SoundServer::Kind::PulseAudio, false},
                                   {"PipeWire", SoundServer::Kind::PipeWire, false},
                                   {"PipeWireItself", SoundServer::Kind::PipeWire, true}};
std::string outputPathName(const ::testing::TestParamInfo<OutputPath>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Servers, OutputThrough, ::testing::ValuesIn(kOutputPaths), outputPathName);
// PipeWire's own stream takes what its graph asks for at every cycle.
INSTANTIATE_TEST_SUITE_P(Servers, PulseOutputThrough, ::testing::ValuesIn(kOutputPaths, kOutputPaths + 2),
                         outputPathName);

// The clock may hold back what the server asks for (a server let go after a
// stop asks for the time it lost). The server asks only for what it lacks,
// and a stream that ran dry asks for nothing more: what was held back is
// written once the clock allows it, and the sound goes on. While dry, the
// stream's time stands where the sink last took from it: the server is not
// said to play a frame of what it no longer holds.
TEST(PulseOutputTest, WhatTheClockHeldBackIsWrittenOnceItAllowsItAndADryStreamSaysNothing) {
    if (!pixtest::SoundServer::installed())
        GTEST_SKIP() << "pulseaudio or parec is not installed (scripts/setup.sh installs them)";
    const auto folder =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("pulse-output-" + std::to_string(::getpid()));
    pixtest::SoundServer server(folder.string());
    ASSERT_EQ(server.start("1"), "");
    pixtest::ScopedEnvironment env(server.clientEnv());
    std::atomic<int64_t> given{0};
    std::atomic<bool> holding{false};
    PulseOutput::Calls calls;
    calls.fill = [&](float* out, int frames, int64_t, int64_t) {
        for (int i = 0; i < 2 * frames; ++i) out[i] = 0.1f;
        return given.fetch_add(frames);
    };
    // Frames the server says it has yet to play while it holds none of ours.
    std::atomic<int64_t> dryFrom{INT64_MAX};
    std::atomic<int> saidWhileDry{0};
    calls.heard = [&](double frame, int64_t ns) {
        if (ns / 1'000'000 > dryFrom.load() && frame < double(given.load() - 1)) ++saidWhileDry;
    };
    calls.room = [&](int64_t, int64_t most) { return holding.load() ? 0 : most; };
    std::string why;
    auto output = PulseOutput::open(calls, "pulse-output-test", 24, 7, 2000, why);
    ASSERT_TRUE(output) << why;
    // Settled: the sink of a new stream first takes its frames a second at a time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    for (int hold = 1; hold <= 2; ++hold) {
        holding = true;
        // Long enough for the server to play all it holds (24 ms and its
        // sink's few) and run dry.
        dryFrom = outputMsNow() + 60;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dryFrom = INT64_MAX;
        const int64_t before = given.load();
        holding = false;
        const int64_t from = outputMsNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int64_t after = given.load() - before;
        const int64_t elapsed = outputMsNow() - from;
        // At the server's pace, less what it holds and what a busy machine costs.
        EXPECT_GT(after, (elapsed - 150) * 44100 / 1000)
            << "hold " << hold << ": " << after << " frames given in the " << elapsed
            << " ms after the clock allowed them";
    }
    EXPECT_EQ(saidWhileDry.load(), 0) << "reports of a frame played while the stream ran dry";
    EXPECT_FALSE(output->lost());
    output.reset();
    server.kill();
    if (!HasFailure()) std::filesystem::remove_all(folder);
}
