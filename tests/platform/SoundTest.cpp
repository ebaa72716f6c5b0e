#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "displaykit/AudioSource.h"
#include "displaykit/KitError.h"
#include "displaykit/Mixer.h"
#include "displaykit/Sound.h"
#include "displaykit/SoundChannel.h"

using namespace displaykit;

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mixer::setManualClock(true);
        Mixer::stopAll();
        dir_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" / "sound";
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { Mixer::stopAll(); }

    // A mono sine tone written as OGG.
    std::string toneFile(const std::string& name, int frames) {
        std::vector<float> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) s[size_t(i)] = 0.5f * std::sin(2 * M_PI * 440.0 * i / 44100.0);
        std::string path = (dir_ / name).string();
        AudioSource::writeOggFile(path, s, 1, 44100, {"Tone", "Tester"});
        return path;
    }
    // Exact frames: a constant level on both sides.
    static std::shared_ptr<Sound> constant(float level, int frames) {
        return Sound::fromSource(AudioSource::fromFrames(std::vector<float>(size_t(frames) * 2, level)));
    }

    std::filesystem::path dir_;
};

TEST_F(SoundTest, DecodedToneReportsLengthAndExactPosition) {
    for (bool stream : {false, true}) {
        auto sound = Sound::fromFile(toneFile(stream ? "tone-s.ogg" : "tone.ogg", 44100), stream);
        EXPECT_EQ(sound->get_length(), 1000);
        EXPECT_EQ(sound->get_id3().songName, "Tone");
        auto ch = sound->play();
        ASSERT_TRUE(ch);
        int completions = 0;
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
        Mixer::advance(22050);
        EXPECT_EQ(ch->get_position(), 500);
        EXPECT_GT(ch->get_leftPeak(), 0.3);
        Mixer::advance(22049);
        EXPECT_EQ(ch->get_position(), 999);
        EXPECT_EQ(completions, 0);
        Mixer::advance(10);
        EXPECT_EQ(completions, 1);
        Mixer::advance(44100);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Mixer::activeChannels(), 0);
    }
}

TEST_F(SoundTest, StartTimeAndLoops) {
    auto sound = constant(0.25f, 44100);
    auto ch = sound->play(250, 1);
    int completions = 0;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
    EXPECT_EQ(ch->get_position(), 250);
    Mixer::advance(33075);  // to the end of the first play
    Mixer::advance(4410);   // 100 ms into the loop, which restarts at 250
    EXPECT_EQ(ch->get_position(), 350);
    EXPECT_EQ(completions, 0);
    Mixer::advance(33075);
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, ChannelsMixAndVolumeScales) {
    auto sound = constant(0.25f, 4410);
    auto one = sound->play();
    auto single = Mixer::advance(100);
    EXPECT_FLOAT_EQ(single[0], 0.25f);
    auto two = sound->play();
    auto both = Mixer::advance(100);
    EXPECT_FLOAT_EQ(both[0], 0.5f);
    EXPECT_FLOAT_EQ(both[1], 0.5f);
    two->stop();
    SoundTransform half(0.5, 0);
    one->set_soundTransform(half);
    auto halved = Mixer::advance(100);
    EXPECT_FLOAT_EQ(halved[0], 0.125f);
    // Pan right silences the left side; volumes above 1 are clamped in the mixer.
    one->set_soundTransform(SoundTransform(3.0, 1.0));
    auto right = Mixer::advance(10);
    EXPECT_FLOAT_EQ(right[0], 0.0f);
    EXPECT_FLOAT_EQ(right[1], 0.25f);
    EXPECT_DOUBLE_EQ(one->get_soundTransform().volume, 3.0);
}

TEST_F(SoundTest, StopDeliversNoCompletionAndChannelsAreLimited) {
    auto sound = constant(0.01f, 441);
    auto ch = sound->play();
    int completions = 0;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
    Mixer::advance(100);
    ch->stop();
    int at = ch->get_position();
    Mixer::advance(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ch->get_position(), at);

    std::vector<std::shared_ptr<SoundChannel>> all;
    for (int i = 0; i < Mixer::MAX_CHANNELS; ++i) all.push_back(sound->play());
    for (auto& c : all) EXPECT_TRUE(c);
    EXPECT_FALSE(sound->play());
    Mixer::advance(441);
    EXPECT_TRUE(sound->play());
}

TEST_F(SoundTest, MissingOrDamagedFileNamesIt) {
    std::string missing = (dir_ / "nothing-here.ogg").string();
    try {
        Sound::fromFile(missing);
        FAIL();
    } catch (const KitError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    std::string bad = (dir_ / "bad.ogg").string();
    FILE* f = fopen(bad.c_str(), "wb");
    fputs("not an ogg file at all", f);
    fclose(f);
    EXPECT_THROW(Sound::fromFile(bad, true), KitError);
    Sound s;
    int errors = 0;
    s.addEventListener(Sound::IO_ERROR, [&] { ++errors; });
    s.load(URLRequest(missing));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(s.get_length(), 0);
    EXPECT_FALSE(s.play());
}

}  // namespace
