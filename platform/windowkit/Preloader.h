// The application's preloader queue: asset libraries to load before the game
// starts, given as registered libraries or by name (read from the manifest of
// `Assets::libraryPaths`). `load` starts them in the order they were added;
// every library that ends (loaded or failed) reports progress as (ended,
// total), and once all have ended `onComplete` runs. A library that fails to
// load is reported through `onError` with the library's name and the reason
// (`report`, to standard error, when no handler is set) and does not hold the
// queue up.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace windowkit {

class AssetLibrary;

class Preloader {
public:
    std::function<void(int loaded, int total)> onProgress;
    std::function<void()> onComplete;
    std::function<void(const std::string& library, const std::string& message)> onError;

    void addLibrary(std::shared_ptr<AssetLibrary> library);
    void addLibraryName(const std::string& name);
    // Starts every queued load (once; later calls do nothing).
    void load();

    bool complete() const { return complete_; }
    int loaded() const { return loaded_; }
    int total() const { return static_cast<int>(items_.size()); }
    // The names of the libraries in queue order ("" for an unnamed library).
    std::vector<std::string> names() const;

    // How a failed library is reported when there is no `onError`: one line on standard error.
    static void report(const std::string& library, const std::string& message);

private:
    struct Item {
        std::shared_ptr<AssetLibrary> library;  // null: load by name
        std::string name;
    };
    void ended();

    std::vector<Item> items_;
    int loaded_ = 0;
    bool started_ = false;
    bool complete_ = false;
};

}  // namespace windowkit
