// The resampler against SDL's audio stream. SDL chooses its converters the
// first time a stream is made, into statics of its own with no guard, so the
// first stream must be made alone: the readers of several streams, each on a
// thread of its own, make theirs only after it. The test program stands
// between the platform and SDL's SDL_NewAudioStream (its definition here is
// the one the platform's library binds to, handing each call on to SDL's) and
// sees whether a stream was asked for while the first was still being made.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "displaykit/sound/Resampler.h"

namespace {

std::atomic<int> gMaking{0};          // calls inside SDL's
std::atomic<int> gMade{0};            // calls that returned
std::atomic<bool> gWatching{false};   // the first call lingers, for others to come
std::atomic<bool> gTogether{false};   // one came while the first was being made

}  // namespace

// SDL's own signature: formats are 16 bits, channel counts 8.
extern "C" void* SDL_NewAudioStream(uint16_t srcFormat, uint8_t srcChannels, int srcRate, uint16_t dstFormat,
                                     uint8_t dstChannels, int dstRate) {
    using Make = void* (*)(uint16_t, uint8_t, int, uint16_t, uint8_t, int);
    static const Make sdl = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "SDL_NewAudioStream"));
    const bool first = gMade.load() == 0;
    if (gMaking.fetch_add(1) > 0 && first) gTogether = true;
    if (first && gWatching) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    void* stream = sdl ? sdl(srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate) : nullptr;
    gMade.fetch_add(1);
    gMaking.fetch_sub(1);
    return stream;
}

namespace {

// In a fresh process, four threads make their first resamplers at once: 0
// when no stream was asked for while the first was being made, 1 when one
// was, 2 when a stream was made before the threads (nothing then to see).
PIX_TEST_CHILD(first_resamplers_together) {
    if (gMade.load() != 0) return 2;
    gWatching = true;
    std::mutex lock;
    std::condition_variable go;
    int ready = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            {
                std::unique_lock<std::mutex> held(lock);
                ++ready;
                go.notify_all();
                go.wait(held, [&] { return ready == 4; });
            }
            displaykit::Resampler resampler(48000, 44100);
        });
    for (std::thread& t : threads) t.join();
    return gTogether ? 1 : 0;
}

TEST(Resampler, TheFirstStreamIsMadeAloneThoughReadersOnSeveralThreadsMakeTheirsAtOnce) {
    const int status = pixtest::runChildWithin(60, "first_resamplers_together");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 2 ? "a stream was made before the threads"
                                                                    : "streams were made while the first was");
}

}  // namespace
