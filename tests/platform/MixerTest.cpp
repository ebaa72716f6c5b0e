#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "SoundServer.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/MixerClock.h"
#include "displaykit/sound/MixerFeed.h"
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


int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A streamed file of noise, so that every frame differs from its neighbours.
// With `mono`, both channels carry the same noise.
std::shared_ptr<AudioSource> noiseStream(const std::string& name, int frames, uint32_t seed,
                                         bool mono = false) {
    std::vector<float> noise(size_t(frames) * 2);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = mono && i % 2 ? noise[i - 1]
                                 : float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) / 2 - 0.25f;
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

// The program's sound through a private daemon alone (and SDL's driver for
// it), with the test's settings back and the manual clock again after.
struct ThroughDaemon {
    pixtest::ScopedEnvironment env;
    ThroughDaemon(const pixtest::SoundServer& server, std::vector<std::string> more = {})
        : env(settings(server, std::move(more))) {}
    ~ThroughDaemon() {
        Mixer::stopAll();
        Mixer::setManualClock(true);
    }
    static std::vector<std::string> settings(const pixtest::SoundServer& server, std::vector<std::string> more) {
        std::vector<std::string> wanted = server.clientEnv();
        wanted.push_back("SDL_AUDIODRIVER=pulseaudio");
        wanted.insert(wanted.end(), more.begin(), more.end());
        return wanted;
    }
};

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

// A buffer is heard from its first frame on as the clock says: the position
// is that frame while the clock has not reached the buffer, moves on with the
// clock since, and stops at a loop's end until the next buffer.
TEST_F(MixerTest, ThePositionIsTheFrameTheClockSaysIsHeard) {
    const int buffer = Mixer::DEVICE_BUFFER_FRAMES;
    const struct {
        const char* name;
        double heardFromFrame;  // the frame heard now, far before or past the buffers
        int64_t length, start;
        int64_t firstBuffer, secondBuffer;  // the positions after one and two buffers
    } cases[] = {
        {"not begun", -1e9, 10000, 1000, 1000, 1000 + buffer},
        {"played through", 1e9, 10000, 1000, 10000, 10000},
        {"played to a loop's end", 1e9, 3000, 1000, 3000, 3000},
    };
    for (const auto& c : cases) {
        VoiceMixer voices;
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(voices.start(ramp(int(c.length)), c.start, 3, state, nullptr));
        std::vector<float> out(size_t(buffer) * 2);
        // Not begun: the first buffer is heard once the second is mixed.
        voices.clock()->runFrom(c.heardFromFrame, nowNs());
        voices.mix(out.data(), buffer, true);
        EXPECT_EQ(state->playedFrames(), c.firstBuffer) << c.name;
        voices.mix(out.data(), buffer, true);
        if (c.heardFromFrame < 0) voices.clock()->setExact(buffer);
        EXPECT_EQ(state->playedFrames(), c.secondBuffer) << c.name;
    }
    // Stopped part way through a buffer, the position stays where it was heard.
    VoiceMixer voices;
    auto state = std::make_shared<ChannelState>();
    ASSERT_TRUE(voices.start(ramp(10000), 0, 1, state, nullptr));
    std::vector<float> out(size_t(buffer) * 2);
    voices.mix(out.data(), buffer, true);
    voices.clock()->runFrom(Mixer::msToFrames(10), nowNs());
    voices.stop(state);
    const int64_t stopped = state->playedFrames();
    EXPECT_GE(stopped, Mixer::msToFrames(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(state->playedFrames(), stopped);
}

// The device's thread mixes what the feeder read ahead, while the main thread
// starts, stops and collects voices: every frame a voice mixes is the frame of
// its sound due at that frame of the timeline (a buffer short of frames plays
// silence where they were due, and the voice stays in step), and every voice
// left to play out completes once.
TEST_F(MixerTest, TheFeederReadsAheadWhileADeviceMixesAndVoicesComeAndGo) {
    auto source = noiseStream("feeder.ogg", 44100, 11);
    const std::vector<float> want = expectedPlays(*source, 0, 1);
    VoiceMixer voices;
    voices.setFeeding(true);
    std::atomic<bool> done{false};
    std::atomic<int64_t> wrong{0}, dry{0};
    auto watched = std::make_shared<ChannelState>();
    ASSERT_TRUE(voices.start(source, 0, 1, watched, nullptr));
    std::thread device([&] {
        std::vector<float> out(size_t(512) * 2);
        while (!done.load()) {
            const int64_t first = voices.mix(out.data(), 512, false);
            // The watched voice started at the timeline's first frame.
            for (int64_t i = 0; i < 512; ++i) {
                const int64_t f = first + i;
                const bool due = f < int64_t(want.size() / 2);
                const float l = out[size_t(2 * i)], r = out[size_t(2 * i + 1)];
                if (l == 0 && r == 0) {
                    if (due) ++dry;
                } else if (!due || l != want[size_t(2 * f)] || r != want[size_t(2 * f + 1)]) {
                    ++wrong;
                }
            }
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
    // A ring that the feeder keeps full is never short on an idle enough machine.
    EXPECT_LT(dry.load(), int64_t(want.size() / 2)) << "the watched voice never played";
    voices.clock()->setExact(voices.cursor());
    EXPECT_EQ(watched->playedFrames(), source->frames());
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) expected.push_back(i);
    // Voices that end in one buffer complete in the order of their slots.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, expected);
}

// A voice started at the position of another playing voice, as a song's
// vocals at its instrumental's time, plays the same frame of its sound at
// every frame of the timeline, sample for sample, however far into a buffer
// the position was read: at the start of both, after a pause of both, and
// restarted alone while the other plays. A restart of a voice already in
// step changes nothing that is heard.
TEST_F(MixerTest, AVoiceStartedAtAnotherVoicesPositionJoinsItSampleForSample) {
    auto source = noiseStream("joined.ogg", 3 * 44100, 23, true);
    auto inst = Sound::fromSource(source), vocals = Sound::fromSource(source);
    const SoundTransform left{1, -1}, right{1, 1};
    for (const int step : {512, 441, 1000, 37}) {
        std::vector<float> mixed;
        auto advance = [&](int frames) {
            for (int done = 0; done < frames; done += step) {
                const std::vector<float> got = Mixer::advance(std::min(step, frames - done));
                mixed.insert(mixed.end(), got.begin(), got.end());
            }
        };
        // Started together.
        auto a = inst->play(0, 0, &left), b = vocals->play(0, 0, &right);
        advance(12345);
        // The vocals restarted at the instrumental's position, in whole ms.
        b->stop();
        b = vocals->play(a->get_position(), 0, &right);
        advance(20011);
        // Both paused and resumed at the instrumental's position.
        const int at = a->get_position();
        a->stop();
        b->stop();
        advance(3000);
        a = inst->play(at, 0, &left);
        b = vocals->play(a->get_position(), 0, &right);
        advance(30000);
        a->stop();
        b->stop();
        ASSERT_EQ(mixed.size() % 2, 0u);
        int64_t heard = 0;
        for (size_t i = 0; i < mixed.size(); i += 2) {
            ASSERT_EQ(mixed[i], mixed[i + 1]) << "step " << step << ", frame " << i / 2;
            heard += mixed[i] != 0;
        }
        EXPECT_GT(heard, 60000) << step;
        // Nothing skipped or repeated at the vocals' restart: the mix runs on
        // the sound's frames in order until the pause.
        const std::vector<float> want = expectedPlays(*source, 0, 1);
        for (size_t i = 0; i < size_t(12345 + 20011) * 2; i += 2)
            ASSERT_EQ(mixed[i], want[i]) << "step " << step << ", frame " << i / 2;
    }
}

// A start is placed on the timeline where it was asked for, at any frame of a
// buffer; one asked for a frame already mixed is heard from its first frame
// at the next, while a voice that has begun passes over the frames it is late
// for (a device back from a gap), so that it stays in step.
TEST_F(MixerTest, StartsArePlacedOnTheTimelineAndBegunVoicesStayInStep) {
    const int buffer = 512;
    auto sound = ramp(4000);
    auto firstHeard = [](const std::vector<float>& out) {
        for (size_t i = 0; i < out.size(); i += 2)
            if (out[i] != 0) return int64_t(i / 2);
        return int64_t(-1);
    };
    std::vector<float> out(size_t(buffer) * 2);
    {
        VoiceMixer voices;
        voices.mix(out.data(), buffer, true);
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(voices.start(sound, 0, 1, state, nullptr, VoiceStart{buffer + 300}));
        EXPECT_EQ(voices.mix(out.data(), buffer, true), buffer);
        EXPECT_EQ(firstHeard(out), 300);
        EXPECT_EQ(out[600], float(1) / float(4000 * 4));
    }
    {
        VoiceMixer voices;
        voices.mix(out.data(), buffer, true);
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(voices.start(sound, 0, 1, state, nullptr, VoiceStart{100}));
        voices.mix(out.data(), buffer, true);
        EXPECT_EQ(firstHeard(out), 0);
        EXPECT_EQ(out[0], float(1) / float(4000 * 4)) << "a late start is heard from its first frame";
        // Back from a gap of 1000 frames: the voice plays what is due now.
        EXPECT_EQ(voices.mix(out.data(), buffer, true, 2 * buffer + 1000), 2 * buffer + 1000);
        EXPECT_EQ(out[0], float(buffer + 1000 + 1) / float(4000 * 4));
        voices.clock()->setExact(voices.cursor());
        EXPECT_EQ(state->playedFrames(), 2 * buffer + 1000);
    }
}

// The song clock through a device that stops asking for sound for six
// seconds and then comes back: the position never stands still or jumps
// while the frame loop mixes in the device's place, and the device's first
// buffer after the gap plays the frames the position has reached.
TEST_F(MixerTest, TheSongClockGoesOnThroughALostAndReturnedDevice) {
    VoiceMixer voices;
    MixerFeed feed(voices);
    const int buffer = Mixer::DEVICE_BUFFER_FRAMES;
    auto clock = voices.clock();
    const int64_t t0 = 1'000'000'000'000, bufferNs = int64_t(buffer) * 1'000'000'000 / Mixer::SAMPLE_RATE;
    clock->runFrom(0, t0);
    auto state = std::make_shared<ChannelState>();
    const int64_t songFrames = 20 * Mixer::SAMPLE_RATE;
    ASSERT_TRUE(voices.start(ramp(int(songFrames)), 0, 1, state, nullptr, VoiceStart{0}));
    std::vector<float> out(size_t(buffer) * 2);
    int64_t t = t0, lastPosition = -1, lastT = t0;
    auto look = [&](const char* when) {
        const int64_t p = state->framesAt(clock->heardAt(t));
        ASSERT_GE(p, lastPosition) << when << " at " << (t - t0) / 1'000'000 << " ms";
        // No stand-still or jump beyond a frame of the program (8.3 ms) and
        // a little: the position follows the time.
        const int64_t expect = (t - lastT) * Mixer::SAMPLE_RATE / 1'000'000'000;
        if (lastPosition >= 0) {
            EXPECT_NEAR(double(p - lastPosition), double(expect), 0.0095 * Mixer::SAMPLE_RATE)
                << when << " at " << (t - t0) / 1'000'000 << " ms";
        }
        lastPosition = p;
        lastT = t;
    };
    auto deviceBuffer = [&] { return feed.deviceMix(out.data(), buffer, t, buffer, true, true); };
    // Two seconds of a device asking a little early and late in turn.
    feed.deviceOpened(t);
    for (int i = 0; t < t0 + 2'000'000'000; ++i) {
        const int64_t asked = t;
        deviceBuffer();
        for (int k = 0; k < 2; ++k) {
            t += bufferNs / 3;
            look("playing");
        }
        t = asked + bufferNs + (i % 2 ? 1 : -1) * 1'000'000;
    }
    // Six seconds without the device: the frame loop mixes what is heard.
    for (const int64_t end = t + 6'000'000'000; t < end; t += 8'333'333) {
        feed.pump(t, false);
        look("no device");
    }
    // The device again: its first buffer starts where the song is heard, past what it holds.
    t += 3'000'000;
    const int64_t heard = int64_t(std::floor(clock->heardAt(t)));
    const int64_t mixed = deviceBuffer();
    EXPECT_NEAR(double(mixed), double(heard + buffer), 1.0);
    EXPECT_EQ(out[0], float(mixed + 1) / float(songFrames * 4)) << "the device plays the frame due";
    for (int i = 0; i < 50; ++i) {
        t += bufferNs;
        look("back");
        deviceBuffer();
    }
    // A server that catches up after a stop asks for a tenth of a second of
    // buffers at once: it gets every frame in order, and the song clock
    // does not jump.
    int64_t next = voices.cursor();
    for (int i = 0; i < 17; ++i) {
        const int64_t first = deviceBuffer();
        EXPECT_EQ(first, next) << "a frame passed over in a burst";
        EXPECT_EQ(out[0], float(first + 1) / float(songFrames * 4)) << "silence in a burst";
        next = first + buffer;
    }
    t += 1'000'000;
    look("after a burst");
}

// A device's buffer only mixes what was read ahead: with nothing reading, a
// voice plays the frames read at its start and then silence, and once frames
// are read again it plays the frame due at that point of the timeline.
TEST_F(MixerTest, ADeviceBufferNeverReadsAndAVoiceShortOfFramesStaysInStep) {
    const int buffer = 512, length = 40000;
    VoiceMixer voices;  // no feeder
    auto state = std::make_shared<ChannelState>();
    ASSERT_TRUE(voices.start(ramp(length), 0, 1, state, nullptr));
    std::vector<float> out(size_t(buffer) * 2);
    int64_t heard = 0;
    for (int i = 0; i < 20; ++i) {
        const int64_t first = voices.mix(out.data(), buffer, false);
        for (int f = 0; f < buffer; ++f) {
            if (out[size_t(2 * f)] == 0) continue;
            ++heard;
            ASSERT_EQ(out[size_t(2 * f)], float(first + f + 1) / float(length * 4)) << "frame " << first + f;
        }
    }
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, 20 * buffer) << "a device buffer read the sound";
    // Read again (the frame loop mixing in the device's place): in step.
    const int64_t first = voices.mix(out.data(), buffer, true);
    EXPECT_EQ(out[0], float(first + 1) / float(length * 4));
    voices.clock()->setExact(voices.cursor());
    EXPECT_EQ(state->playedFrames(), voices.cursor());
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
    ThroughDaemon through(server);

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
    watch(3000, nullptr);
    EXPECT_TRUE(onDevice()) << "no device 3 s after the daemon started again";
    // And the daemon hears it.
    pixtest::MonitorRecording monitor(server, (folder / "monitor.err").string());
    watch(1000, nullptr);
    monitor.end();
    const std::vector<float> monitored = monitor.samples();
    EXPECT_TRUE(std::any_of(monitored.begin(), monitored.end(), [](float v) { return v != 0; }))
        << "the daemon hears nothing 3 s after it started again (" << monitored.size() / 2 << " frames)";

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

// A voice stopped and another started on one frame of the timeline (the
// vocals restarted at their instrumental's time on a device, where both are
// placed past the buffer being heard) hand over on that frame: no frame of
// silence between them and none of both at once.
TEST_F(MixerTest, AVoiceStoppedAndOneStartedOnOneFrameHandOverWithoutAGap) {
    auto source = noiseStream("handover.ogg", 44100, 31, true);
    // Where the stop and the start are placed past the frames mixed: on one
    // frame, and the stop asked for on a frame mixed already (a device that
    // asked ahead) with the start after it, where the vocals stopped play on
    // until their new voice takes over.
    const struct {
        int64_t stop, start;
    } cases[] = {{300, 300}, {-100, 200}};
    for (const auto& c : cases) {
        VoiceMixer voices;
        auto inst = std::make_shared<ChannelState>(), vocals = std::make_shared<ChannelState>();
        inst->pan = -1;
        vocals->pan = 1;
        ASSERT_TRUE(voices.start(source, 0, 1, inst, nullptr, VoiceStart{0}));
        ASSERT_TRUE(voices.start(source, 0, 1, vocals, nullptr, VoiceStart{0, true, 0, 0}));
        std::vector<float> mixed, out(size_t(256) * 2);
        auto mix = [&](int buffers) {
            for (int i = 0; i < buffers; ++i) {
                voices.mix(out.data(), 256, true);
                mixed.insert(mixed.end(), out.begin(), out.end());
            }
        };
        mix(4);
        voices.clock()->setExact(voices.cursor());
        const int64_t heard = voices.cursor();
        voices.stop(vocals, heard + c.stop);
        auto again = std::make_shared<ChannelState>();
        again->pan = 1;
        // At the instrumental's position in whole milliseconds, as a game reads it.
        const int64_t position = Mixer::msToFrames(Mixer::framesToMs(inst->playedFrames()));
        ASSERT_TRUE(
            voices.start(source, position, 1, again, nullptr, VoiceStart{heard + c.start, true, heard, heard}));
        mix(8);
        for (size_t i = 0; i < mixed.size(); i += 2)
            ASSERT_EQ(mixed[i], mixed[i + 1]) << "stop at " << c.stop << ", frame " << i / 2;
        EXPECT_EQ(voices.playing(), 2);
    }
}

// A song's vocals started from its first frame in the frame of the program
// that started its instrumental join it, however long the instrumental's
// file took to open; a sound from its first frame after that frame does not.
TEST_F(MixerTest, AStartFromTheFirstFrameJoinsOnlyAVoiceStartedInTheSameFrame) {
    auto source = noiseStream("together.ogg", 44100, 41, true);
    for (const bool sameFrame : {true, false}) {
        VoiceMixer voices;
        std::vector<float> out(size_t(256) * 2);
        voices.mix(out.data(), 256, true);
        auto inst = std::make_shared<ChannelState>(), vocals = std::make_shared<ChannelState>();
        inst->pan = -1;
        vocals->pan = 1;
        // The frame began with frame 200 heard; the instrumental is placed at 300.
        ASSERT_TRUE(voices.start(source, 0, 1, inst, nullptr, VoiceStart{300, true, 200, 200}));
        // Heard already past the instrumental's first frame when the vocals start.
        const int64_t frameBegan = sameFrame ? 200 : 310;
        ASSERT_TRUE(voices.start(source, 0, 1, vocals, nullptr, VoiceStart{320, true, frameBegan, 310}));
        std::vector<float> mixed;
        for (int i = 0; i < 6; ++i) {
            voices.mix(out.data(), 256, true);
            mixed.insert(mixed.end(), out.begin(), out.end());
        }
        bool inStep = true;
        for (size_t i = 0; i < mixed.size(); i += 2) inStep = inStep && mixed[i] == mixed[i + 1];
        EXPECT_EQ(inStep, sameFrame) << (sameFrame ? "in one frame" : "in the next frame");
    }
}

// The thread that answers a sound server's requests runs with a realtime
// priority where the system allows one, and above every normal process
// where it does not: a PipeWire server asks for frames when it holds only
// about ten milliseconds of them, and a busy machine made it wait longer.
TEST_F(MixerTest, ThroughADaemonTheServersRequestsAreAnsweredAboveEveryBusyProcess) {
    if (!pixtest::SoundServer::installed())
        GTEST_SKIP() << "pulseaudio or parec is not installed (scripts/setup.sh installs them)";
    const bool realtime = pixtest::realtimeAllowed();
    const auto folder =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("mixer-priority-" + std::to_string(::getpid()));
    pixtest::SoundServer server(folder.string());
    ASSERT_EQ(server.start("1"), "");
    {
        ThroughDaemon through(server);
        Mixer::setManualClock(false);
        for (int i = 0; i < 3000 && Mixer::clock() != Mixer::Clock::DEVICE; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Mixer::clock(), Mixer::Clock::DEVICE) << "no device through the daemon";
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The server's requests are answered on libpulse's own loop thread.
        int answering = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::string name;
            std::getline(std::ifstream(task.path() / "comm"), name);
            if (name != "threaded-ml") continue;
            ++answering;
            const pid_t tid = pid_t(std::stol(task.path().filename().string()));
            const int policy = sched_getscheduler(tid);
            if (realtime) {
                EXPECT_EQ(policy, SCHED_RR) << "thread " << tid;
            } else {
                errno = 0;
                EXPECT_LT(getpriority(PRIO_PROCESS, id_t(tid)), 0) << "thread " << tid;
            }
        }
        EXPECT_EQ(answering, 1);
    }
    server.kill();
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// Through a real sound server, the position is the frame the server plays:
// a click of the sound reaches the server's monitor when the position reaches
// it, whatever latency the stream holds (its own choice, a player's), and
// through PipeWire's own stream as through its PulseAudio interface.
TEST_F(MixerTest, ThroughADaemonThePositionIsTheFrameItPlays) {
    if (!pixtest::SoundServer::installed())
        GTEST_SKIP() << "pulseaudio or parec is not installed (scripts/setup.sh installs them)";
#ifdef MIXER_TEST_SANITIZED
    constexpr double slack = 3;  // sanitized threads run late
#else
    constexpr double slack = 1;
#endif
    const auto folder =
        std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("mixer-heard-" + std::to_string(::getpid()));
    // A click every quarter of a second, each of its own height.
    constexpr int every = Mixer::SAMPLE_RATE / 4, clicks = 16;
    std::vector<float> frames(size_t(every) * clicks * 2);
    for (int k = 1; k < clicks; ++k)
        frames[size_t(2 * k * every)] = frames[size_t(2 * k * every + 1)] = float(k) / 32;
    auto source = AudioSource::fromFrames(std::move(frames));
    struct Case {
        std::string name;
        pixtest::SoundServer::Kind kind;
        std::vector<std::string> env;
    };
    const Case cases[] = {{"the program's own", pixtest::SoundServer::Kind::PulseAudio, {}},
                          {"PULSE_LATENCY_MSEC=60", pixtest::SoundServer::Kind::PulseAudio, {"PULSE_LATENCY_MSEC=60"}},
                          {"PipeWire's own stream", pixtest::SoundServer::Kind::PipeWire, {"SDL_AUDIODRIVER=pipewire"}}};
    for (const Case& c : cases) {
        const std::string& name = c.name;
        if (!pixtest::SoundServer::installed(c.kind)) continue;
        pixtest::SoundServer server(folder.string(), c.kind);
        ASSERT_EQ(server.start("1"), "") << name;
        ThroughDaemon through(server, c.env);
        Mixer::setManualClock(false);
        for (int i = 0; i < 3000 && Mixer::clock() != Mixer::Clock::DEVICE; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Mixer::clock(), Mixer::Clock::DEVICE) << name << ": no device through the daemon";
        // Settled: a new stream's sink takes its first frames as they come
        // and says nothing of them, for a second or two.
        for (int i = 0; i < 2500; ++i) {
            Mixer::pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pixtest::MonitorRecording monitor(server, (folder / "monitor.err").string());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(Mixer::startVoice(source, 0, 1, state, nullptr));
        // When the position reached each click's frame.
        std::vector<double> reached(clicks, -1);
        for (const double end = double(nowNs()) / 1e6 + 1000.0 * clicks / 4 + 300; double(nowNs()) / 1e6 < end;) {
            Mixer::pump();
            const int64_t p = state->playedFrames();
            const double ms = double(nowNs()) / 1e6;
            // Back from the read to the click's frame, at the frame rate:
            // a read the machine held up tells the same time.
            for (int k = 1; k < clicks; ++k)
                if (reached[size_t(k)] < 0 && p > int64_t(k) * every && p < int64_t(k) * every + every / 10)
                    reached[size_t(k)] = ms - double(p - int64_t(k) * every) * 1000 / Mixer::SAMPLE_RATE;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // What the recorder still has on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        monitor.end();
        const std::vector<float> heard = monitor.samples();
        const auto times = monitor.times();
        std::vector<double> offsets;  // the position's time minus the time the server played the click
        std::string said = name + ": the position reaches a click, after the daemon plays it (ms):";
        for (size_t i = 0; i < heard.size(); i += 2) {
            const long k = std::lround(heard[i] * 32);
            if (k > 0 && k < clicks && reached[size_t(k)] >= 0) {
                offsets.push_back(reached[size_t(k)] - times.at(int64_t(i / 2)));
                said += " " + std::to_string(offsets.back()).substr(0, 5);
            }
        }
        ASSERT_GE(offsets.size(), size_t(clicks / 2)) << name << ": clicks heard";
        std::sort(offsets.begin(), offsets.end());
        const double median = offsets[offsets.size() / 2];
        EXPECT_NEAR(median, 0, 3 * slack) << said;
        // The null sink renders a block (4-6.5 ms) at a time and its monitor
        // gets the block at once: a click can reach it up to a block early.
        EXPECT_LE(offsets[offsets.size() * 9 / 10] - offsets[offsets.size() / 10], 8 * slack) << said;
        std::printf("%s\n", said.c_str());
    }
    if (!HasFailure()) std::filesystem::remove_all(folder);
}
