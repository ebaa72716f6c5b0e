/*
 * Queues libraries, then starts all their loads in one pass, without itself waiting on a future.
 * Success and failure both lead to one counter, which reports progress and runs the completion
 * callback once it reaches the queue's size.
 */
#include "windowkit/Preloader.h"

#include <cstdio>

#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

namespace windowkit {

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
    if (!library) return;
    // Read before the move below, which leaves `library` null.
    std::string name = library->name();
    items_.push_back({std::move(library), std::move(name)});
}

void Preloader::addLibraryName(const std::string& name) { items_.push_back({nullptr, name}); }

std::vector<std::string> Preloader::names() const {
    std::vector<std::string> out;
    for (const auto& item : items_) out.push_back(item.name);
    return out;
}

void Preloader::load() {
    if (started_) return;
    started_ = true;
    if (items_.empty()) {
        // An empty queue completes at once, with no progress call.
        ended();
        return;
    }
    // Copied: a listener may add to the queue, which then waits for no later load.
    std::vector<Item> items = items_;
    for (const auto& item : items) {
        Future<std::shared_ptr<AssetLibrary>> future =
            item.library ? item.library->load() : Assets::loadLibrary(item.name);
        // The error handler keeps its own copy, as it may run after `items` is gone.
        std::string name = item.name;
        // Both handlers hold a bare `this`, so the preloader must outlive its loads.
        future.onComplete([this](const std::shared_ptr<AssetLibrary>&) { ended(); });
        future.onError([this, name](const std::string& message) {
            if (onError)
                onError(name, message);
            else
                report(name, message);
            ended();
        });
    }
}

void Preloader::report(const std::string& library, const std::string& message) {
    std::fprintf(stderr, "Preloader: library \"%s\" failed to load: %s\n", library.c_str(), message.c_str());
}

void Preloader::ended() {
    if (complete_) return;
    // With three libraries of which one fails, progress still runs (1, 3), (2, 3), (3, 3).
    if (!items_.empty()) ++loaded_;
    if (onProgress && !items_.empty()) onProgress(loaded_, total());
    if (loaded_ >= total()) {
        complete_ = true;
        if (onComplete) onComplete();
    }
}

}  // namespace windowkit
