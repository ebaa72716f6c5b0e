// Shared set-up of the graphics tests: an empty graphic cache before and after
// every test, and a folder of real PNG assets registered as the default library.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"
#include "windowkit/Image.h"

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PixG::bitmap->reset();
        PixGraphic::defaultPersist = false;
    }
    void TearDown() override {
        PixG::bitmap->reset();
        if (!assetRoot_.empty()) {
            windowkit::Assets::registerLibrary("default", nullptr);
            std::filesystem::remove_all(assetRoot_);
        }
    }

    // Writes a PNG of width x height filled with argb under the id and makes
    // the folder the default asset library.
    void addImageAsset(const std::string& id, int width, int height, uint32_t argb) {
        windowkit::Image image(width, height,
                               std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
        image.saveToFile(assetPath(id).string());
        registerAssets();
    }
    // The same with an OGG of a quiet tone lasting the milliseconds.
    void addSoundAsset(const std::string& id, int milliseconds) {
        std::vector<float> tone(static_cast<size_t>(44.1 * milliseconds), 0.25f);
        displaykit::AudioSource::writeOggFile(assetPath(id).string(), tone, 1, 44100);
        registerAssets();
    }

    std::filesystem::path assetPath(const std::string& id) {
        if (assetRoot_.empty())
            assetRoot_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                         ("graphics-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories((assetRoot_ / id).parent_path());
        return assetRoot_ / id;
    }
    void registerAssets() {
        auto library = windowkit::AssetLibrary::fromFolder("default", assetRoot_.string());
        library->load();
        windowkit::Assets::registerLibrary("default", library);
    }

public:
    static std::shared_ptr<displaykit::BitmapData> bitmap(int width, int height, uint32_t argb = 0xFF336699) {
        return std::make_shared<displaykit::BitmapData>(width, height, true, argb);
    }

protected:
    std::filesystem::path assetRoot_;
};
