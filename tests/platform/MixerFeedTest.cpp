// The rules between the mixer's timeline, a simulated device and the frame
// loop, on simulated time: the clock at the frame a device plays, every frame
// taken in order however the device asks, no position stepping back, starts
// and stops placed, joins and resumes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/MixerClock.h"
#include "displaykit/sound/MixerFeed.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/sound/SoundChannel.h"
#include "displaykit/sound/VoiceMixer.h"

using namespace displaykit;

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int kRate = Mixer::SAMPLE_RATE;

int64_t feedFramesIn(int64_t ns) { return ns * kRate / 1'000'000'000; }

// Frame i holds (i + 1) / (4 * frames) on both sides.
std::shared_ptr<AudioSource> feedRamp(int frames) {
    std::vector<float> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) s[size_t(2 * i)] = s[size_t(2 * i + 1)] = float(i + 1) / float(frames * 4);
    return AudioSource::fromFrames(std::move(s));
}

// The frame of a ramp of `frames` a mixed sample holds; -1 for silence.
int64_t rampFrame(float sample, int frames) {
    if (sample == 0) return -1;
    return int64_t(std::llround(double(sample) * frames * 4)) - 1;
}

// A timeline and its rules, with a device that asks as a test says.
struct Simulated {
    VoiceMixer voices;
    MixerFeed feed{voices};
    std::shared_ptr<MixerClock> clock = voices.clock();
    // Simulated time starts at the steady clock's now and runs ahead of it,
    // so that what reads the clock now (a stop's position) sees no later frame.
    const int64_t t0 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    int64_t t = t0;
    std::vector<float> out;

    Simulated() {
        clock->runFrom(0, t0);
        feed.deviceOpened(t0);
    }
    // A device that says only what it holds (SDL's): `held` frames.
    int64_t pull(int frames, int64_t held = Mixer::DEVICE_BUFFER_FRAMES) {
        out.assign(size_t(frames) * 2, 0);
        return feed.deviceMix(out.data(), frames, t, held, true, true);
    }
    int64_t heard() const { return int64_t(std::floor(clock->heardAt(t))); }
};

class MixerFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::setManualClock(true);
        Mixer::stopAll();
    }
    void TearDown() override { Mixer::stopAll(); }
};

}  // namespace

// A server that counts what it played: the clock is that frame, however much
// the server holds ahead of it and whenever that changes (a player's latency,
// a server raising its own after an underrun, one lowering it); what a start
// is placed past the frame heard follows what it holds.
TEST_F(MixerFeedTest, TheClockIsTheFrameAServerSaysItPlaysAndFollowsItsLatency) {
    const struct {
        const char* name;
        int fromMs, toMs;
    } cases[] = {{"a player's 60 ms", 20, 60}, {"raised after an underrun", 26, 80}, {"lowered", 60, 20}};
    for (const auto& c : cases) {
        Simulated s;
        int64_t written = 0, streamStart = -1;
        double worst = 0;
        for (int64_t elapsed = 0; elapsed < 2'600 * kMs; elapsed += 10 * kMs) {
            s.t = s.t0 + elapsed;
            const int latencyMs = elapsed < 1'000 * kMs ? c.fromMs : c.toMs;
            const int64_t played = feedFramesIn(elapsed);
            const int64_t want = int64_t(latencyMs) * kRate / 1000 - (written - played);
            if (want > 0) {
                std::vector<float> buf(size_t(want) * 2);
                const int64_t first = s.feed.deviceMix(buf.data(), int(want), s.t, written - played, false);
                if (streamStart < 0) streamStart = first;
                EXPECT_EQ(first, streamStart + written) << c.name << ": a frame passed over";
                written += want;
            }
            if (written > played) s.feed.deviceHeard(double(streamStart + played), s.t);
            // Between the server's reports, the clock runs on with it.
            for (int64_t k = 0; k < 10 * kMs && elapsed > 50 * kMs; k += 2 * kMs) {
                const double off = s.clock->heardAt(s.t + k) - double(streamStart + feedFramesIn(elapsed + k));
                worst = std::max(worst, std::fabs(off));
            }
            if (elapsed == 990 * kMs || elapsed == 2'490 * kMs) {
                const int64_t most = int64_t(latencyMs) * kRate / 1000;
                EXPECT_GE(s.feed.leadFrames(true), most) << c.name << " at " << elapsed / kMs << " ms";
                EXPECT_LE(s.feed.leadFrames(true), most + MixerFeed::LEAD_MARGIN_FRAMES + 10 * kRate / 1000)
                    << c.name << " at " << elapsed / kMs << " ms";
            }
        }
        EXPECT_LT(worst, kRate / 1000) << c.name << ": the clock off the frame played by up to " << worst;
    }
}

// A server that lost time (stopped, then let go) says it plays frames far
// behind the clock while it plays what it held: the clock keeps its pace,
// and the next frames it is given pass over the gap, once.
TEST_F(MixerFeedTest, AServerThatLostTimeIsPassedOverAndTheSongNeverCrawls) {
    Simulated s;
    const int64_t held = 24 * kRate / 1000;
    std::vector<float> buf(size_t(held) * 2);
    s.feed.deviceMix(buf.data(), int(held), s.t, 0, false);
    for (int i = 1; i <= 50; ++i) {
        s.t = s.t0 + i * 10 * kMs;
        s.feed.deviceMix(buf.data(), 441, s.t, held, false);
        s.feed.deviceHeard(double(s.voices.cursor() - held), s.t);
    }
    // Stopped for 300 ms; let go, it says it plays where it stopped.
    const double stoppedAt = double(s.voices.cursor() - held);
    s.t += 300 * kMs;
    const double before = s.clock->heardAt(s.t);
    s.feed.deviceHeard(stoppedAt, s.t);
    EXPECT_NEAR(s.clock->heardAt(s.t + 50 * kMs) - before, double(feedFramesIn(50 * kMs)), 2.0)
        << "the clock slowed for a server that lost time";
    const int64_t cursor = s.voices.cursor();
    const int64_t first = s.feed.deviceMix(buf.data(), 441, s.t, held, false);
    EXPECT_EQ(first, int64_t(std::floor(before)) + held) << "the gap is passed over";
    EXPECT_GT(first, cursor);
    // Once past it, no more is passed over.
    s.t += 10 * kMs;
    s.feed.deviceHeard(double(first - held), s.t);
    EXPECT_EQ(s.feed.deviceMix(buf.data(), 441, s.t, held, false), first + 441);
}

// However unevenly a device asks (SDL's disk driver every 5 ms for 5.8 ms of
// sound, SDL's pipewire driver in bursts, a server asking for much at once), it gets
// every frame of a voice in order, with no silence put in and none left out,
// and the clock never steps back.
TEST_F(MixerFeedTest, UnevenPullsGetEveryFrameInOrder) {
    const struct {
        const char* name;
        int frames, perBurst;
        int64_t everyNs, jitterNs;
    } cases[] = {
        {"every 5 ms", 256, 1, 5 * kMs, 0},
        {"in bursts of four", 256, 4, 23'220'000, 0},
        {"a large buffer, late and early", 1024, 1, 23'220'000, 6 * kMs},
        {"a server asking for 46 ms at once", 256, 8, 46'440'000, 0},
    };
    const int length = 10 * kRate;
    for (const auto& c : cases) {
        Simulated s;
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(s.voices.start(feedRamp(length), 0, 1, state, nullptr, VoiceStart{0}));
        int64_t expect = -1;
        double lastHeard = -1;
        int bad = 0;
        for (int i = 0; s.t < s.t0 + 3'000 * kMs; ++i) {
            for (int b = 0; b < c.perBurst; ++b) {
                s.pull(c.frames);
                for (int f = 0; f < c.frames; ++f) {
                    const int64_t got = rampFrame(s.out[size_t(2 * f)], length);
                    if (expect >= 0 && got != expect) ++bad;
                    expect = got + 1;
                }
            }
            const double h = s.clock->heardAt(s.t);
            EXPECT_GE(h, lastHeard) << c.name << " at pull " << i;
            lastHeard = h;
            s.t = s.t0 + (i + 1) * c.everyNs + (i % 2 ? c.jitterNs : -c.jitterNs);
        }
        EXPECT_EQ(bad, 0) << c.name << ": frames out of order or silent";
        EXPECT_GT(expect, kRate) << c.name;
    }
}

// A device that stops asking for a while (a server frozen at a song's start):
// a voice's position never steps back, begun before the stall or placed on
// the timeline and not yet mixed; after it the voice plays the frames due.
TEST_F(MixerFeedTest, NoPositionStepsBackThroughAStall) {
    for (const int stallMs : {40, 100, 240}) {
        for (const bool begun : {true, false}) {
            Simulated s;
            const int length = 5 * kRate;
            auto state = std::make_shared<ChannelState>();
            int64_t last = -1, back = 0;
            auto watch = [&](int64_t untilNs) {
                for (; s.t < untilNs; s.t += kMs) {
                    const int64_t p = state->framesAt(s.clock->heardAt(s.t));
                    back = std::max(back, last - p);
                    last = std::max(last, p);
                }
            };
            auto play = [&](int64_t untilNs) {
                while (s.t < untilNs) {
                    s.pull(256);
                    watch(s.t + 5'805'000);
                }
            };
            play(s.t0 + 200 * kMs);
            if (begun) {
                ASSERT_TRUE(s.voices.start(feedRamp(length), 0, 1, state, nullptr, VoiceStart{s.heard()}));
                play(s.t + 200 * kMs);
            } else {
                ASSERT_TRUE(s.voices.start(feedRamp(length), 0, 1, state, nullptr,
                                           VoiceStart{s.feed.placement(s.t, true, false)}));
            }
            watch(s.t + stallMs * kMs);
            play(s.t + 300 * kMs);
            const std::string name = std::to_string(stallMs) + " ms, " + (begun ? "begun" : "not begun");
            EXPECT_EQ(back, 0) << name << ": stepped back " << back << " frames";
            EXPECT_GT(last, 0) << name;
            // What is mixed now is the frame the position says is due there.
            const int64_t first = s.pull(256);
            EXPECT_EQ(rampFrame(s.out[0], length), state->framesAt(double(first))) << name;
        }
    }
}

// A stop placed past the frame heard keeps the frame after the last one the
// voice plays, and a play from the position it tells (whole milliseconds,
// as a pause saves it) goes on from that very frame: no frame twice, none
// left out.
TEST_F(MixerFeedTest, APauseResumesAtTheFrameAfterTheLastOneHeard) {
    const int length = 3 * kRate;
    {
        // Placed 300 frames past the frame heard.
        VoiceMixer voices;
        auto state = std::make_shared<ChannelState>();
        ASSERT_TRUE(voices.start(feedRamp(length), 0, 1, state, nullptr, VoiceStart{0}));
        std::vector<float> out(size_t(1024) * 2);
        voices.mix(out.data(), 1024, true);
        voices.clock()->setExact(1024);
        voices.stop(state, 1324);
        EXPECT_EQ(state->playedFrames(), 1324);
        voices.mix(out.data(), 1024, true);
        EXPECT_EQ(rampFrame(out[2 * 299], length), 1323) << "the last frame played";
        EXPECT_EQ(out[2 * 300], 0.0f);
    }
    // Through the sound and its channel, paused at frames inside and on a millisecond.
    for (const int stopAt : {12345, 22050, 441 * 7 + 13}) {
        auto sound = Sound::fromSource(feedRamp(length));
        auto channel = sound->play();
        ASSERT_TRUE(channel);
        std::vector<float> heard = Mixer::advance(stopAt);
        channel->stop();
        channel = sound->play(channel->get_position());
        const std::vector<float> after = Mixer::advance(2000);
        heard.insert(heard.end(), after.begin(), after.end());
        for (size_t i = 0; i < heard.size(); i += 2)
            ASSERT_EQ(rampFrame(heard[i], length), int64_t(i / 2)) << "paused at " << stopAt;
        channel->stop();
    }
}

// A start placed ahead (a song placed on a count-in's beat) that opening and
// seeking its file outlast is mixed in step: from the frame due at the next
// frame mixed. A start that is not placed ahead is heard late, whole.
TEST_F(MixerFeedTest, AStartPlacedAheadThatComesLateKeepsInStep) {
    const int length = kRate;
    for (const bool ahead : {true, false}) {
        VoiceMixer voices;
        std::vector<float> out(size_t(512) * 2);
        voices.mix(out.data(), 512, true);  // frames 0-511 are mixed
        auto state = std::make_shared<ChannelState>();
        VoiceStart when{300};
        when.keepsStep = ahead;
        ASSERT_TRUE(voices.start(feedRamp(length), 1000, 1, state, nullptr, when));
        voices.mix(out.data(), 512, true);
        EXPECT_EQ(rampFrame(out[0], length), ahead ? 1212 : 1000) << (ahead ? "placed ahead" : "not placed ahead");
        EXPECT_EQ(state->framesAt(600), ahead ? 1300 : 1088);
    }
}

// A start from a sound's first frame joins a voice started in the same frame
// of the program (a song's vocals after its instrumental), never one started
// in a frame before: an effect played again in the next frame keeps its
// first frames, however far past the frame heard the first was placed.
TEST_F(MixerFeedTest, AStartJoinsOnlyAVoiceOfTheSameFrameOfTheProgram) {
    const int length = kRate;
    for (const bool sameFrame : {true, false}) {
        Simulated s;
        // A device that holds a few buffers: starts are placed well past the frame heard.
        for (int i = 0; i < 20; ++i, s.t += 5'805'000) s.pull(256, 1024);
        s.feed.pump(s.t, true);
        auto first = std::make_shared<ChannelState>(), again = std::make_shared<ChannelState>();
        auto sound = feedRamp(length);
        ASSERT_TRUE(s.voices.start(sound, 0, 1, first, nullptr, s.feed.start(s.t + kMs, true, false, 0)));
        if (!sameFrame) {
            s.t += 8'333'333;
            s.pull(256, 1024);
            s.feed.pump(s.t, true);
        }
        ASSERT_TRUE(s.voices.start(sound, 0, 1, again, nullptr, s.feed.start(s.t + 2 * kMs, true, false, 0)));
        const bool joined = again->firstFrame.load() != 0 ||
                            again->atFrame.load() == first->atFrame.load();
        EXPECT_EQ(joined, sameFrame) << (sameFrame ? "in one frame" : "in the next frame");
    }
}

// A sound started to be heard a time from now is heard from its first frame
// at that frame of the timeline: on the manual clock, and past the frame
// heard on a device when that is past what the device holds (sooner, as soon
// as a start can be).
TEST_F(MixerFeedTest, ASoundIsPlacedToBeHeardATimeFromNow) {
    const int length = 2000;
    for (const double delayMs : {0.0, 12.5, 500.0, 1000.0}) {
        auto sound = Sound::fromSource(feedRamp(length));
        ASSERT_TRUE(sound->play(0, 0, nullptr, delayMs));
        const std::vector<float> mixed = Mixer::advance(kRate + length);
        int64_t firstHeard = -1;
        for (size_t i = 0; i < mixed.size() && firstHeard < 0; i += 2)
            if (mixed[i] != 0) firstHeard = int64_t(i / 2);
        EXPECT_EQ(firstHeard, Mixer::msToFrames(delayMs)) << delayMs << " ms";
        EXPECT_EQ(rampFrame(mixed[size_t(2 * firstHeard)], length), 0) << delayMs << " ms";
    }
    Simulated s;
    for (int i = 0; i < 20; ++i, s.t += 5'805'000) s.pull(256);
    const int64_t lead = s.feed.leadFrames(true);
    for (const int64_t delay : {int64_t(0), lead / 2, lead + 100, int64_t(kRate) / 2}) {
        const VoiceStart when = s.feed.start(s.t + 3 * kMs * (delay + 1), true, false, delay);
        const int64_t heard = int64_t(std::floor(s.clock->heardAt(s.t + 3 * kMs * (delay + 1))));
        EXPECT_EQ(when.at, heard + std::max(delay, lead)) << delay << " frames from now";
        EXPECT_EQ(when.joins, delay == 0) << delay;
    }
}

// The frame loop's rules: it mixes at the wall clock's pace with no device
// and while a device is silent, starts and stops asked for within 2 ms
// share a frame, a stop is placed where a start would be, and a start joins
// a position read at most a second before.
TEST_F(MixerFeedTest, TheFrameLoopMixesPlacesAndJoinsByItsRules) {
    {
        // No device: the frames mixed are the wall's, frame by frame of the program.
        Simulated s;
        for (int64_t k = 1; k <= 300; ++k) {
            s.t = s.t0 + k * 8'333'333;
            s.feed.pump(s.t, false);
            ASSERT_EQ(s.voices.cursor(), feedFramesIn(k * 8'333'333)) << "frame " << k;
        }
        // A device that stopped asking for a quarter of a second: the frame loop goes on from it.
        s.pull(256);
        const int64_t mixed = s.voices.cursor();
        s.t += MixerFeed::SILENT_NS + kMs;
        s.feed.pump(s.t, true);
        EXPECT_TRUE(s.feed.pumping());
        EXPECT_GT(s.voices.cursor(), mixed);
        EXPECT_EQ(s.voices.cursor(), s.heard());
    }
    {
        Simulated s;
        for (int i = 0; i < 20; ++i, s.t += 5'805'000) s.pull(256);
        const int64_t at = s.feed.placement(s.t, true, false);
        EXPECT_EQ(at, s.heard() + s.feed.leadFrames(true));
        EXPECT_EQ(s.feed.placement(s.t + MixerFeed::TOGETHER_NS - 1, true, false), at) << "within 2 ms";
        EXPECT_NE(s.feed.placement(s.t + MixerFeed::TOGETHER_NS + kMs, true, false), at) << "3 ms later";
        // A stop placed there: the voice plays up to that frame and no further.
        auto state = std::make_shared<ChannelState>();
        const int length = kRate;
        ASSERT_TRUE(s.voices.start(feedRamp(length), 0, 1, state, nullptr, VoiceStart{s.voices.cursor()}));
        const int64_t started = s.voices.cursor();
        s.t += 20 * kMs;
        const int64_t stopAt = s.feed.placement(s.t, true, false);
        s.voices.stop(state, stopAt);
        int64_t lastHeard = -1;
        for (int i = 0; i < 40; ++i) {
            const int64_t first = s.pull(256);
            for (int f = 0; f < 256; ++f)
                if (s.out[size_t(2 * f)] != 0) lastHeard = first + f;
        }
        EXPECT_EQ(lastHeard, stopAt - 1);
        EXPECT_EQ(state->framesAt(s.clock->heardAt(s.t)), stopAt - started);
    }
    for (const int64_t readMsBefore : {500, 1500}) {
        // The vocals started at the instrumental's position read at the
        // frame's start, a long frame ago.
        Simulated s;
        auto inst = std::make_shared<ChannelState>(), vocals = std::make_shared<ChannelState>();
        auto sound = feedRamp(10 * kRate);
        s.feed.pump(s.t, false);
        ASSERT_TRUE(s.voices.start(sound, 0, 1, inst, nullptr, VoiceStart{0}));
        s.t += 100 * kMs;
        s.feed.pump(s.t, false);
        const int64_t read = inst->framesAt(s.clock->heardAt(s.t));
        s.t += readMsBefore * kMs;
        ASSERT_TRUE(s.voices.start(sound, read, 1, vocals, nullptr, s.feed.start(s.t, false, false, 0)));
        const bool joined = vocals->atFrame.load() != s.heard();
        EXPECT_EQ(joined, readMsBefore < 1000) << "read " << readMsBefore << " ms before";
    }
}
