#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "SoundServer.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/sound/SoundChannel.h"
#include "displaykit/sound/VoiceMixer.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIXER_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIXER_TEST_SANITIZED 1
#endif
#endif

using namespace displaykit;

namespace {

constexpr int64_t HOUR_NS = 3'600'000'000'000;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A streamed file of noise, so that every frame differs from its neighbours.
std::shared_ptr<AudioSource> noiseStream(const std::string& name, int frames, uint32_t seed) {
    std::vector<float> noise(size_t(frames) * 2);
    for (float& v : noise)
        v = float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) / 2 - 0.25f;
    const auto dir = std::filesystem::path(PIX_BINARY_DIR) / "test-data" / "mixer";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    AudioSource::writeOggFile(path, noise, 2, Mixer::SAMPLE_RATE);
    auto source = AudioSource::streamFile(path);
    EXPECT_TRUE(source->streamed());
    return source;
}

std::shared_ptr<AudioSource> ramp(int frames) {
    std::vector<float> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        s[size_t(2 * i)] = s[size_t(2 * i + 1)] = float(i + 1) / float(frames * 4);
    return AudioSource::fromFrames(std::move(s));
}

// The frames a voice plays: `plays` times the sound from `start` to its end.
std::vector<float> expectedPlays(const AudioSource& source, int64_t start, int plays) {
    std::vector<float> one(size_t(source.frames() - start) * 2);
    auto reader = source.openReader();
    reader->seek(start);
    one.resize(size_t(reader->read(one.data(), int(source.frames() - start))) * 2);
    std::vector<float> all;
    for (int i = 0; i < plays; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::setManualClock(true);
        Mixer::stopAll();
    }
    void TearDown() override { Mixer::stopAll(); }
};

}  // namespace

// Every frame of every play reaches the mix in order, whatever the size of the
// steps: a stream started part way with loops, and a sound so short that many
// of its plays fit in what a voice reads ahead.
TEST_F(MixerTest, TheManualClockMixesEveryFrameOfEachPlayInOrder) {
    const struct {
        const char* name;
        std::shared_ptr<AudioSource> source;
        double startMs;
        int loops;
    } cases[] = {{"stream", noiseStream("loops.ogg", 3 * 44100, 7), 500, 2}, {"short", ramp(100), 0, 199}};
    for (const auto& c : cases) {
        const std::vector<float> want = expectedPlays(*c.source, Mixer::msToFrames(c.startMs), c.loops + 1);
        auto sound = Sound::fromSource(c.source);
        auto channel = sound->play(c.startMs, c.loops);
        ASSERT_TRUE(channel) << c.name;
        int completions = 0;
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
        std::vector<float> got;
        for (int step = 1; got.size() < want.size() + 2000; step = step * 7 % 3001 + 1) {
            const std::vector<float> mixed = Mixer::advance(step);
            got.insert(got.end(), mixed.begin(), mixed.end());
        }
        ASSERT_GE(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << c.name << " at frame " << i / 2;
        for (size_t i = want.size(); i < got.size(); ++i)
            ASSERT_EQ(got[i], 0.0f) << c.name << " after the end";
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(Mixer::activeChannels(), 0) << c.name;
    }
}

// A device buffer is heard from its first frame on as the device plays it:
// the position is that frame while the device has not begun it, moves on with
// the time since, and stops at a loop's end until the next buffer.
TEST_F(MixerTest, OnADeviceThePositionIsTheFrameBeingPlayed) {
    const int buffer = Mixer::DEVICE_BUFFER_FRAMES;
    const struct {
        const char* name;
        int64_t playedAtOffsetNs;
        int64_t length, start;
        int64_t firstBuffer, secondBuffer;  // the positions after one and two buffers
    } cases[] = {
        {"not begun", HOUR_NS, 10000, 1000, 1000, 1000 + buffer},
        {"played through", -HOUR_NS, 10000, 1000, 1000 + buffer, 1000 + 2 * buffer},
        {"played to a loop's end", -HOUR_NS, 3000, 1000, 3000, 3000},
    };
    for (const auto& c : cases) {
        VoiceMixer voices;
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(voices.start(ramp(int(c.length)), c.start, 3, state, nullptr));
        std::vector<float> out(size_t(buffer) * 2);
        voices.mix(out.data(), buffer, true, nowNs() + c.playedAtOffsetNs);
        EXPECT_EQ(state->playedFrames(), c.firstBuffer) << c.name;
        voices.mix(out.data(), buffer, true, nowNs() + c.playedAtOffsetNs);
        EXPECT_EQ(state->playedFrames(), c.secondBuffer) << c.name;
    }
    // Stopped part way through a buffer, the position stays where it was heard.
    VoiceMixer voices;
    auto state = std::make_shared<ChannelState>();
    ASSERT_TRUE(voices.start(ramp(10000), 0, 1, state, nullptr));
    std::vector<float> out(size_t(buffer) * 2);
    voices.mix(out.data(), buffer, true, nowNs() - 10'000'000);
    voices.stop(state);
    const int64_t stopped = state->playedFrames();
    EXPECT_GE(stopped, Mixer::msToFrames(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(state->playedFrames(), stopped);
}

// The device's thread mixes what the feeder read ahead, while the main thread
// starts, stops and collects voices: every frame a voice mixes is the next of
// its sound, a buffer short of frames only waits, and every voice left to play
// out completes once.
TEST_F(MixerTest, TheFeederReadsAheadWhileADeviceMixesAndVoicesComeAndGo) {
    auto source = noiseStream("feeder.ogg", 44100, 11);
    const std::vector<float> want = expectedPlays(*source, 0, 1);
    VoiceMixer voices;
    voices.setFeeding(true);
    std::atomic<bool> done{false};
    std::atomic<int64_t> wrong{0};
    auto watched = std::make_shared<ChannelState>();
    ASSERT_TRUE(voices.start(source, 0, 1, watched, nullptr));
    std::thread device([&] {
        std::vector<float> out(size_t(Mixer::DEVICE_BUFFER_FRAMES) * 2);
        int64_t at = 0;  // the watched voice's next frame
        while (!done.load()) {
            voices.mix(out.data(), 512, false, nowNs() - HOUR_NS);
            // The frames the watched voice mixed lead the buffer; the rest is silence.
            const int64_t now = watched->playedFrames();
            for (int64_t i = 0; i < 512; ++i) {
                const float expect = i < now - at ? want[size_t(2 * (at + i))] : 0.0f;
                if (out[size_t(2 * i)] != expect ||
                    out[size_t(2 * i + 1)] != (i < now - at ? want[size_t(2 * (at + i) + 1)] : 0.0f))
                    ++wrong;
            }
            at = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::function<void()>> completions;
    std::vector<int> order;
    for (int i = 0; i < 40; ++i) {
        // Silent, so that the mix is the watched voice's alone. A voice to be
        // stopped lasts five seconds, so that the device cannot play it
        // through between its start and its stop, however the threads run.
        auto state = std::make_shared<ChannelState>();
        state->volume = 0;
        const bool stopped = i % 3 == 0;
        if (voices.start(ramp(stopped ? 5 * 44100 : 300 + 50 * i), 0, 1, state,
                         [&order, i] { order.push_back(i); }) &&
            stopped)
            voices.stop(state);
        voices.takeCompletions(completions);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    while (voices.playing() > 0) {
        voices.takeCompletions(completions);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done = true;
    device.join();
    voices.takeCompletions(completions);
    for (auto& f : completions) f();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(watched->playedFrames(), source->frames());
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) expected.push_back(i);
    // Voices that end in one buffer complete in the order of their slots.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, expected);
}

// Through a real sound server that dies and starts again, a playing voice's
// position (the song clock) goes on at wall speed from the frame last heard
// while no device plays, and from there once one plays again: it never stands
// still, jumps or steps back, whatever the device does. Only what a game sees
// is used: the clock, the pump and the voice's position.
TEST_F(MixerTest, ThePositionGoesOnAtWallSpeedWhileTheDeviceIsLostAndOpenedAgain) {
    if (!pixtest::SoundServer::installed())
        GTEST_SKIP() << "pulseaudio or parec is not installed (scripts/setup.sh installs them)";
#ifdef MIXER_TEST_SANITIZED
    constexpr double slack = 3;  // sanitized threads run late
#else
    constexpr double slack = 1;
#endif
    const auto folder =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("mixer-server-" + std::to_string(::getpid()));
    pixtest::SoundServer server(folder.string());
    ASSERT_EQ(server.start("1"), "");
    // The device through this daemon alone, and the test's settings back after.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    std::vector<std::string> wanted = server.clientEnv();
    wanted.push_back("SDL_AUDIODRIVER=pulseaudio");
    for (const std::string& e : wanted) {
        const std::string name = e.substr(0, e.find('='));
        const char* was = std::getenv(name.c_str());
        kept.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(name.c_str(), e.substr(e.find('=') + 1).c_str(), 1);
    }
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&] {
        Mixer::stopAll();
        Mixer::setManualClock(true);
        for (const auto& [name, value] : kept)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }};

    struct Seen {
        double ms, position;  // when, and the voice's position then (ms)
    };
    std::vector<Seen> seen;
    auto state = std::make_shared<ChannelState>();
    auto nowMs = [] { return double(nowNs()) / 1e6; };
    // Pumps as a frame loop would, and reads the position every millisecond.
    auto watch = [&](double ms, const std::function<bool()>& until) {
        for (const double end = nowMs() + ms; nowMs() < end && !(until && until());) {
            Mixer::pump();
            seen.push_back({nowMs(), double(state->playedFrames()) * 1000 / Mixer::SAMPLE_RATE});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    auto onDevice = [] { return Mixer::clock() == Mixer::Clock::DEVICE; };
    Mixer::setManualClock(false);
    watch(5000, onDevice);
    ASSERT_TRUE(onDevice()) << "no device through the daemon";
    ASSERT_TRUE(Mixer::startVoice(ramp(60 * Mixer::SAMPLE_RATE), 0, 1, state, nullptr));
    watch(5000, [&] { return state->playedFrames() > 0; });
    ASSERT_GT(state->playedFrames(), 0) << "the device does not play";
    watch(1000, nullptr);
    // The last position read before the daemon dies.
    const size_t fromKill = seen.size() - 1;
    const double killedAt = nowMs();
    server.kill();
    watch(2000, nullptr);
    const double startedAt = nowMs();
    ASSERT_EQ(server.start("2"), "");
    // Long enough to look for a device again and to play from it a while.
    watch(4000, nullptr);
    EXPECT_TRUE(onDevice()) << "no device 4 s after the daemon started again";

    // From the frame heard as the daemon died, at wall speed, within 40 ms.
    const Seen at = seen[fromKill];
    double furthest = 0, stillFor = 0, stillFrom = at.ms, back = 0;
    for (size_t i = fromKill + 1; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        furthest = std::max(furthest, std::fabs((s.position - at.position) - (s.ms - at.ms)));
        back = std::max(back, seen[i - 1].position - s.position);
        if (s.position > seen[i - 1].position) stillFrom = s.ms;
        stillFor = std::max(stillFor, s.ms - stillFrom);
    }
    const std::string said = "the daemon killed, started again " + std::to_string(startedAt - killedAt) +
                             " ms later: the position off the wall clock by up to " +
                             std::to_string(furthest) + " ms, still for up to " + std::to_string(stillFor) +
                             " ms, back by up to " + std::to_string(back) + " ms";
    EXPECT_LE(furthest, 40 * slack) << said;
    EXPECT_LE(stillFor, 50 * slack) << said;
    EXPECT_LE(back, 0) << said;
    server.kill();
    if (!HasFailure()) std::filesystem::remove_all(folder);
}
