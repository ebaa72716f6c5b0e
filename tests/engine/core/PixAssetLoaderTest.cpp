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
#include "displaykit/Assets.h"
#include "displaykit/AudioSource.h"
#include "displaykit/BitmapData.h"
#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "displaykit/Sound.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"
#include "windowkit/Image.h"

namespace fs = std::filesystem;

namespace {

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
