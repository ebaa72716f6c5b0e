#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/storage/ByteArray.h"
#include "displaykit/KitError.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/sound/OggChecksums.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/sound/SoundChannel.h"

using namespace displaykit;

namespace {

// The reports of sounds that load damaged part way, as the hook receives them.
std::vector<std::pair<std::string, std::string>> gDamage;
void collectDamage(const std::string& file, const std::string& message) {
    gDamage.emplace_back(file, message);
}

std::string soundFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads a sound file each way the game does, and ends normally whatever it
// holds: decoded whole and streamed, each read from the start, seeked to
// points spread over it and read there, and played from points of its first
// half with loops, as the pause menu's music starts.
PIX_TEST_CHILD(sound_every_way) {
    Mixer::setManualClock(true);
    for (bool stream : {false, true}) {
        std::shared_ptr<Sound> sound;
        try {
            sound = Sound::fromFile(args.at(0), stream);
        } catch (const KitError&) {
            continue;  // named, and left out
        }
        const int64_t frames = sound->source()->frames();
        auto reader = sound->source()->openReader();
        std::vector<float> buffer(2 * 4096);
        while (reader->read(buffer.data(), 4096) == 4096) {
        }
        for (int k = 0; k <= 6; ++k) {
            reader->seek(frames * k / 5);
            reader->read(buffer.data(), 4096);
        }
        for (int k = 0; k < 4; ++k) {
            if (sound->play(sound->get_length() / 2 * k / 4.0, 2)) Mixer::advance(int(std::min<int64_t>(frames, 441000)) * 3 + 1);
        }
        Mixer::stopAll();
    }
    return 0;
}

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
    // The bytes of a mono OGG file of noise, from a seed.
    std::string noiseFile(const std::string& name, int seconds, uint32_t seed) {
        std::vector<float> noise(size_t(seconds) * 44100);
        for (float& v : noise) v = float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) - 0.5f;
        const std::string path = (dir_ / name).string();
        AudioSource::writeOggFile(path, noise, 1, 44100);
        return soundFileBytes(path);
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
    // No bytes at all (an empty array's data is a null pointer).
    Sound empty;
    empty.addEventListener(Sound::IO_ERROR, [&] { ++errors; });
    empty.loadCompressedDataFromByteArray(ByteArray(), 0);
    EXPECT_EQ(errors, 2);
    EXPECT_NE(empty.lastError().find("compressed sound data"), std::string::npos) << empty.lastError();
}

// A file damaged or cut short part way opens and plays what can be read; each
// load reports it once, naming the file and how far it plays. A whole file,
// or one with bytes after the page that ends its stream, is not reported.
TEST_F(SoundTest, DataDamagedPartWayPlaysWhatCanBeReadAndEachLoadReportsItOnce) {
    // Noise takes many pages, so that half the file holds seconds of sound.
    const std::string whole = noiseFile("whole.ogg", 6, 1);
    ASSERT_GT(whole.size(), 40000u);
    const size_t half = whole.size() / 2;
    std::string holed = whole, garbled = whole;
    for (size_t i = half; i < half + 600; ++i) holed[i] = char(holed[i] ^ 0x5A);
    for (size_t i = half; i < garbled.size(); ++i) garbled[i] = char(i * 13);
    // An ID3v2 tag block (version 3, 20 bytes of frames) before the first page.
    const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + "TIT2" +
                            std::string("\x00\x00\x00\x0A\x00\x00\x00", 7) + "Breakfast";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // none: whole
    };
    const Case cases[] = {
        {"whole", whole, nullptr},
        {"an ID3v2 tag before its first page", id3 + whole, nullptr},
        {"bytes after its end", whole + "TAG and other bytes that are no page", nullptr},
        {"two links", whole + whole, nullptr},
        {"cut", whole.substr(0, half), "where it stops"},
        {"cut at a page's end", whole.substr(0, whole.rfind("OggS")), "where it stops"},
        {"damaged in the middle", holed, "where it skips what cannot be read"},
        {"garbage from the middle on", garbled, "where it stops"},
    };
    Sound::setDamageReport(&collectDamage);
    for (const Case& c : cases) {
        const std::string path = (dir_ / "damaged.ogg").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        for (int mode = 0; mode < 3; ++mode) {
            const std::string how = std::string(c.name) + (mode == 0   ? ", decoded"
                                                           : mode == 1 ? ", streamed"
                                                                       : ", bytes");
            gDamage.clear();
            std::shared_ptr<Sound> sound;
            if (mode < 2) {
                ASSERT_NO_THROW(sound = Sound::fromFile(path, mode == 1)) << how;
            } else {
                sound = std::make_shared<Sound>();
                sound->loadCompressedDataFromByteArray(
                    ByteArray(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())),
                    uint32_t(c.bytes.size()));
            }
            ASSERT_TRUE(sound->loaded()) << how;
            // A stream is named once the walk of its pages is done, from the main thread's queue.
            (void)sound->source()->damage();
            MainThreadQueue::runPending();
            const int64_t frames = sound->source()->frames();
            EXPECT_GT(frames, 44100) << how;
            if (!c.says) {
                EXPECT_TRUE(gDamage.empty()) << how << ": " << gDamage[0].second;
                EXPECT_GE(sound->get_length(), 6000) << how;
                continue;
            }
            ASSERT_EQ(gDamage.size(), 1u) << how;
            const std::string& message = gDamage[0].second;
            EXPECT_NE(message.find(c.says), std::string::npos) << how << ": " << message;
            EXPECT_NE(message.find(mode < 2 ? path : "compressed sound data"), std::string::npos) << message;
            EXPECT_EQ(gDamage[0].first, mode < 2 ? path : "") << how;
            // How far it plays: a sound that stops there ends there, one that
            // skips the damage plays on past it.
            const int64_t tenths = frames * 10 / 44100;
            const std::string end =
                "after " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
            if (std::string(c.says) == "where it stops") {
                EXPECT_NE(message.find(end), std::string::npos) << how << ": " << message;
                EXPECT_LT(sound->get_length(), 6000) << how;
            } else {
                EXPECT_EQ(message.find(end), std::string::npos) << how << ": " << message;
            }
            // And it plays through to its end.
            auto channel = sound->play();
            ASSERT_TRUE(channel) << how;
            int completions = 0;
            channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&] { ++completions; });
            Mixer::advance(int(frames) + Mixer::BUFFER_FRAMES);
            EXPECT_EQ(completions, 1) << how;
        }
    }
    Sound::setDamageReport(nullptr);
}

// A page whose granule position says more than the sound holds, then the
// file cut: the time the report gives is never past the sound's length.
TEST_F(SoundTest, TheTimeOfADamageReportIsNeverPastTheSoundsLength) {
    const std::string whole = soundFileBytes(toneFile("granules.ogg", 3 * 44100));
    // The last page before the one that ends the stream, and the end of it.
    const size_t last = whole.rfind("OggS");
    const size_t before = whole.rfind("OggS", last - 1);
    ASSERT_NE(before, std::string::npos);
    const struct {
        const char* name;
        uint64_t granule;
    } cases[] = {
        {"a granule position no data holds", 0x0000100000000000ull},
        {"one a minute past the end", 3 * 44100 + 60 * 44100},
    };
    Sound::setDamageReport(&collectDamage);
    for (const auto& c : cases) {
        std::string bytes = whole.substr(0, last);
        for (int i = 0; i < 8; ++i) bytes[before + 6 + size_t(i)] = char(c.granule >> (8 * i));
        bytes = OggChecksums::set(bytes);
        const std::string path = (dir_ / "granules-cut.ogg").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        for (bool stream : {false, true}) {
            gDamage.clear();
            auto sound = Sound::fromFile(path, stream);
            (void)sound->source()->damage();
            MainThreadQueue::runPending();
            ASSERT_EQ(gDamage.size(), 1u) << c.name << (stream ? ", streamed" : ", decoded");
            const std::string& message = gDamage[0].second;
            const size_t after = message.find("after ");
            ASSERT_NE(after, std::string::npos) << message;
            const double seconds = std::stod(message.substr(after + 6));
            EXPECT_LE(seconds * 1000, sound->get_length()) << c.name << ": " << message;
        }
    }
    Sound::setDamageReport(nullptr);
}

// A stream seeked to any point plays the very frames its whole decode has
// there: one link, two links of one stream number, two of different numbers.
TEST_F(SoundTest, AStreamSeekedAnywherePlaysTheFramesOfItsWholeDecode) {
    const std::string one = noiseFile("seek-one.ogg", 4, 3);
    // The second link under another stream number (bytes 14 to 17 of each page).
    std::string other = one;
    for (size_t at = other.find("OggS"); at != std::string::npos; at = other.find("OggS", at + 4)) other[at + 14] ^= 0x7F;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"one link", one}, {"two links of one number", one + one}, {"two numbers", one + OggChecksums::set(other)}};
    for (const auto& c : cases) {
        const std::string path = (dir_ / "seek.ogg").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        auto decoded = AudioSource::decodeFile(path);
        auto streamed = AudioSource::streamFile(path);
        ASSERT_TRUE(streamed->streamed());
        ASSERT_LE(streamed->frames(), decoded->frames()) << c.name;
        std::vector<float> all(size_t(decoded->frames()) * 2);
        ASSERT_EQ(decoded->openReader()->read(all.data(), int(decoded->frames())), decoded->frames());
        auto reader = streamed->openReader();
        const int64_t n = streamed->frames();
        for (int64_t at : {n / 2, int64_t(0), n - 700, n / 3, int64_t(1), 3 * n / 4, n / 2 + 1}) {
            reader->seek(at);
            std::vector<float> got(2 * 600);
            const int64_t want = std::min<int64_t>(600, decoded->frames() - at);
            ASSERT_EQ(reader->read(got.data(), int(want)), want) << c.name << " at " << at;
            for (int64_t i = 0; i < want * 2; ++i)
                ASSERT_EQ(got[size_t(i)], all[size_t(at * 2 + i)]) << c.name << " at " << at << " + " << i / 2;
        }
    }
}

// Damaged sounds that ended the program by a signal in libvorbis (a SIGFPE
// and a SIGSEGV, on a seek), and inputs fuzzing found. Each is read every way
// in a child process of its own, which ends normally.
TEST_F(SoundTest, ADamagedSoundFileEndsNoWayTheGameReadsIt) {
    const char* const files[] = {
        "pause-music-sigfpe.ogg",    "pause-music-sigsegv.ogg",   "found-seek-sigfpe-1.ogg",
        "found-seek-sigfpe-2.ogg",   "found-seek-sigsegv-1.ogg",  "found-seek-sigsegv-2.ogg",
    };
    const std::filesystem::path corpus = std::filesystem::path(PIX_SOURCE_DIR) / "fuzz" / "corpus" / "ogg";
    for (const char* file : files) {
        const std::string path = (corpus / file).string();
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const int status = pixtest::runChildWithin(120, "sound_every_way", {path});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << file << ": " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "status " + std::to_string(status));
    }
}

}  // namespace
