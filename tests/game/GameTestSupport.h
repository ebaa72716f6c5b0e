// Asset libraries for the game's tests: a small tree written per test with one
// manifest per library (the generator's format), and the generated game assets
// of the build when it has them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "windowkit/Assets.h"

class AssetTree {
public:
    AssetTree() {
        root_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                ("game-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
    }
    ~AssetTree() {
        windowkit::Assets::reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A file of the library under its id ("assets/week6/images/x.png"), with
    // the manifest type; the bytes are the content.
    AssetTree& add(const std::string& library, const std::string& id, const std::string& type,
                   const std::string& content = "") {
        write(id, content);
        Dynamic entry = Dynamic::record({{"id", id}, {"type", type}});
        entries_[library].push_back(entry);
        return *this;
    }
    // Writes the bytes of a file without listing it.
    void write(const std::string& id, const std::string& content) {
        auto path = root_ / id;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::filesystem::path path(const std::string& id) const { return root_ / id; }

    // Writes the manifests and loads every library.
    void load() {
        windowkit::Assets::reset();
        for (auto& [library, entries] : entries_) {
            Dynamic manifest = Dynamic::record({{"version", 1},
                                                {"name", library},
                                                {"rootPath", ".."},
                                                {"preload", true},
                                                {"assets", Dynamic(entries)}});
            auto file = root_ / "manifest" / (library + ".json");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << manifest.toJson();
            windowkit::Assets::libraryPaths()[library] = file.string();
            windowkit::Assets::loadLibrary(library);
        }
    }

    // Loads the libraries of the generated game assets; false when this build
    // has none.
    static bool loadGenerated() {
        auto manifests = std::filesystem::path(PIX_BINARY_DIR) / "bin" / "manifest";
        if (!std::filesystem::exists(manifests / "default.json")) return false;
        windowkit::Assets::reset();
        for (const auto& file : std::filesystem::directory_iterator(manifests)) {
            if (file.path().extension() != ".json") continue;
            std::string library = file.path().stem().string();
            windowkit::Assets::libraryPaths()[library] = file.path().string();
            windowkit::Assets::loadLibrary(library);
        }
        return true;
    }

private:
    std::filesystem::path root_;
    std::map<std::string, Dynamic::Array> entries_;
};
