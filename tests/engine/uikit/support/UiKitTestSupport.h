// Shared set-up of the UI kit support tests: an empty graphic cache around
// every test, and a folder of files registered as the default asset library.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"
#include "windowkit/Image.h"
#include "windowkit/XmlDocument.h"

class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        PixG::bitmap->reset();
        PixGraphic::defaultPersist = false;
        displaykit::Assets::cache.clear();
    }
    void TearDown() override {
        PixG::bitmap->reset();
        displaykit::Assets::cache.clear();
        if (!root_.empty()) {
            windowkit::Assets::registerLibrary("default", nullptr);
            std::filesystem::remove_all(root_);
        }
    }

    // A PNG of the pixels (row by row) under the id.
    void addImage(const std::string& id, int width, int height, const std::vector<uint32_t>& pixels) {
        windowkit::Image image(width, height, pixels);
        image.saveToFile(path(id).string());
        registerAssets();
    }
    void addImage(const std::string& id, int width, int height, uint32_t argb) {
        addImage(id, width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
    }
    void addText(const std::string& id, const std::string& text) {
        std::ofstream(path(id), std::ios::binary) << text;
        registerAssets();
    }
    // An empty file under the id, enough for the registry to know the asset.
    void addFile(const std::string& id) { addText(id, ""); }

    std::filesystem::path path(const std::string& id) {
        if (root_.empty())
            root_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                    ("uikit-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories((root_ / id).parent_path());
        return root_ / id;
    }
    void registerAssets() {
        auto library = windowkit::AssetLibrary::fromFolder("default", root_.string());
        library->load();
        windowkit::Assets::registerLibrary("default", library);
    }

public:
    static windowkit::XmlElement element(const std::string& xml) {
        return windowkit::XmlDocument::parse(xml).firstElement();
    }

    static std::shared_ptr<displaykit::BitmapData> bitmapOf(int width, int height, uint32_t argb) {
        return std::make_shared<displaykit::BitmapData>(width, height, true, argb);
    }

protected:
    std::filesystem::path root_;
};
