// The engine's lookups of images, sounds and fonts: a damaged file answers
// null, as a missing asset does, with one trace naming it and the reason; a
// listed file that is not there at all stays an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../platform/PngBytes.h"
#include "PixAssetLoader.h"
#include "PixTrace.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "displaykit/sound/OggChecksums.h"
#include "displaykit/sound/Sound.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"
#include "windowkit/Image.h"

namespace fs = std::filesystem;

namespace {

// An Ogg page holding one packet of under 255 bytes (flags: 2 begins the
// stream, 4 ends it), its checksum set.
std::string oggPage(unsigned flags, uint64_t granule, uint32_t number, const std::string& packet) {
    std::string page = std::string("OggS\0", 5) + char(flags);
    for (int i = 0; i < 8; ++i) page += char(granule >> (8 * i));
    for (uint32_t v : {0x5049584Fu, number, 0u})
        for (int i = 0; i < 4; ++i) page += char(v >> (8 * i));
    page += char(1);
    page += char(packet.size());
    return displaykit::OggChecksums::set(page + packet);
}

// A second of Ogg Opus: its two headers, then 20 ms packets of one frame that
// holds nothing (silence).
std::string opusSecond() {
    const std::string head = std::string("OpusHead\x01\x01\x38\x01\x80\xBB\0\0\0\0\0", 19);
    const std::string tags = std::string("OpusTags\x04\0\0\0ours\0\0\0\0", 20);
    std::string file = oggPage(2, 0, 0, head) + oggPage(0, 0, 1, tags);
    for (uint32_t i = 1; i <= 50; ++i) file += oggPage(i == 50 ? 4 : 0, 312 + 960 * i, i + 1, "\xF8");
    return file;
}

// The start of a FLAC stream in Ogg: its first packet ("\x7F" "FLAC", version
// 1.0, one header after it, then the native stream's "fLaC" and its
// stream-info block of 34 bytes: 4096-frame blocks, 44.1 kHz, mono, 16 bits).
std::string flacStart() {
    std::string info = std::string("\x10\x00\x10\x00\0\0\0\0\0\0\x0A\xC4\x40\xF0\0\0\xAC\x44", 18);
    info.resize(34, '\0');
    const std::string first = std::string("\x7F" "FLAC\x01\x00\x00\x01" "fLaC\x00\x00\x00\x22", 17) + info;
    return oggPage(2, 0, 0, first) + oggPage(4, 0, 1, std::string("\x84\0\0\0", 4));
}

class PixAssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(PIX_BINARY_DIR) / "test-data" / ("asset-loader-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // An Ogg page's capture pattern and then nothing a decoder takes.
        std::string cut = "OggS";
        cut.resize(64, '\0');
        write("assets/images/bad.png", "not a png");
        write("assets/sounds/cut.ogg", cut);
        write("assets/fonts/bad.ttf", "not a font");
        write("assets/images/gone.png", "listed, then removed");
        write("assets/sounds/opus.ogg", opusSecond());
        write("assets/music/flac.ogg", flacStart());
        // Whole chunks with matching checksums around a broken compressed stream.
        std::vector<uint8_t> png = windowkit::Image(40, 30, std::vector<uint32_t>(1200, 0xFF336699u)).encodePNG();
        platformtest::breakDataStream(png, 2, png.size());
        write("assets/images/stream.png", std::string(png.begin(), png.end()));
        // Two seconds of noise, cut after its first half.
        std::vector<float> noise(2 * 44100);
        uint32_t seed = 7;
        for (float& v : noise) v = float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) - 0.5f;
        const fs::path half = root_ / "assets/sounds/half.ogg";
        fs::create_directories(half.parent_path());
        displaykit::AudioSource::writeOggFile(half.string(), noise, 1, 44100);
        fs::resize_file(half, fs::file_size(half) / 2);
        auto library = windowkit::AssetLibrary::fromFolder("default", root_.string());
        library->load();
        windowkit::Assets::registerLibrary("default", library);
        displaykit::Assets::cache.clear();
        fs::remove(root_ / "assets/images/gone.png");
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& m, const PixTracePos&) { lines.push_back(m); });
    }
    void TearDown() override {
        PixTrace::setHandler({});
        PixTrace::setSilent(true);
        windowkit::Assets::registerLibrary("default", nullptr);
        displaykit::Assets::cache.clear();
        fs::remove_all(root_);
    }
    void write(const std::string& id, const std::string& bytes) {
        fs::create_directories((root_ / id).parent_path());
        std::ofstream(root_ / id, std::ios::binary) << bytes;
    }
    fs::path root_;
    std::vector<std::string> lines;
};

TEST_F(PixAssetLoaderTest, ADamagedFileAnswersNullWithOneTraceNamingIt) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(PixAssetLoader::getBitmapData("assets/images/bad.png", false), nullptr);
        EXPECT_EQ(PixAssetLoader::getSound("assets/sounds/cut.ogg"), nullptr);
        EXPECT_EQ(PixAssetLoader::getFont("assets/fonts/bad.ttf"), nullptr);
    }
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    const char* names[] = {"bad.png", "cut.ogg", "bad.ttf"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(lines[i].find(names[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("damaged"), std::string::npos) << lines[i];
    }
    EXPECT_NE(lines[0].find("Not a PNG"), std::string::npos) << lines[0];
}

// Damage found only by the decode: a transparent image of the file's size,
// traced once by name however often the file is loaded, and nothing on standard error.
TEST_F(PixAssetLoaderTest, DamageInsideAnImagesDataIsTracedOnceNamingTheFile) {
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        auto bitmap = PixAssetLoader::getBitmapData("assets/images/stream.png", false);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->get_width(), 40);
        EXPECT_EQ(bitmap->getPixel32(39, 29), 0u);
        EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("stream.png"), std::string::npos) << lines[0];
}

// A sound damaged part way loads and plays as far as it goes, traced once by
// name however often it is loaded, and nothing on standard error.
TEST_F(PixAssetLoaderTest, ASoundDamagedPartWayLoadsAndIsTracedOnceNamingTheFile) {
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        auto sound = PixAssetLoader::getSound("assets/sounds/half.ogg", false);
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->get_length(), 0);
        EXPECT_LT(sound->get_length(), 2000);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("half.ogg"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("where it stops"), std::string::npos) << lines[0];
}

// A whole file in a codec the game does not play is left out with one line
// saying so, not called damaged.
TEST_F(PixAssetLoaderTest, ASoundInACodecTheGameDoesNotPlayIsNamedAsSuchNotAsDamaged) {
    const struct {
        const char* id;
        const char* says;
    } cases[] = {
        {"assets/sounds/opus.ogg", "holds Opus, which the game does not play"},
        {"assets/music/flac.ogg", "holds FLAC, which the game does not play"},
    };
    for (const auto& c : cases) {
        lines.clear();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(PixAssetLoader::getSound(c.id, false), nullptr) << c.id;
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(fs::path(c.id).filename().string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("damaged"), std::string::npos) << lines[0];
    }
}

TEST_F(PixAssetLoaderTest, AListedFileThatIsNotThereStaysAnError) {
    try {
        PixAssetLoader::getBitmapData("assets/images/gone.png", false);
        ADD_FAILURE() << "no error";
    } catch (const displaykit::DecodeError& e) {
        ADD_FAILURE() << "taken for a damaged file: " << e.what();
    } catch (const displaykit::KitError& e) {
        EXPECT_NE(std::string(e.what()).find("gone.png"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(lines.empty());
}

}  // namespace
