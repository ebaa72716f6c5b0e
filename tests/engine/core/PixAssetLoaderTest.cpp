// The engine's lookups of images, sounds and fonts: a damaged file answers
// null, as a missing asset does, with one trace naming it and the reason; a
// listed file that is not there at all stays an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PixAssetLoader.h"
#include "PixTrace.h"
#include "displaykit/Assets.h"
#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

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
