// The program's own output through a real PulseAudio daemon, with the
// mixer's side played by the test.
#include "displaykit/sound/PulseOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <optional>
#include <thread>

#include "SoundServer.h"

using namespace displaykit;

namespace {

int64_t msNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The environment that reaches the test's daemon alone, for as long as it lives.
struct ServerEnv {
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    explicit ServerEnv(const pixtest::SoundServer& server) {
        for (const std::string& e : server.clientEnv()) {
            const std::string name = e.substr(0, e.find('='));
            const char* was = std::getenv(name.c_str());
            kept.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            ::setenv(name.c_str(), e.substr(e.find('=') + 1).c_str(), 1);
        }
    }
    ~ServerEnv() {
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
    }
};

}  // namespace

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
    ServerEnv env(server);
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
        dryFrom = msNow() + 60;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dryFrom = INT64_MAX;
        const int64_t before = given.load();
        holding = false;
        const int64_t from = msNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int64_t after = given.load() - before;
        const int64_t elapsed = msNow() - from;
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
