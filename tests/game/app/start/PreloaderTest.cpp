// The preloader queue and the loading display it feeds: progress per ended
// library, a failed library that does not hold the queue up, and a display
// that keeps the game waiting until it lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "displaykit/events/Event.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Preloader.h"
#include "displaykit/events/ProgressEvent.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/AssetManifest.h"
#include "windowkit/Assets.h"
#include "windowkit/Preloader.h"

TEST(PreloaderQueue, ReportsEveryEndedLibraryAndCompletesDespiteAFailure) {
    windowkit::Assets::reset();
    auto manifest = std::make_shared<windowkit::AssetManifest>();
    manifest->name = "songs";
    auto songs = windowkit::AssetLibrary::fromManifest(manifest);
    windowkit::Preloader queue;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> failed;
    int completions = 0;
    queue.onProgress = [&](int loaded, int total) { progress.emplace_back(loaded, total); };
    queue.onError = [&](const std::string& library, const std::string&) { failed.push_back(library); };
    queue.onComplete = [&] { ++completions; };
    queue.addLibrary(songs);
    queue.addLibraryName("nowhere");
    EXPECT_EQ(queue.names(), (std::vector<std::string>{"songs", "nowhere"}));
    queue.load();
    queue.load();
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(failed, std::vector<std::string>{"nowhere"});
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(songs->isLoaded());
    windowkit::Assets::reset();
}

namespace {
// A display that keeps the start waiting, as the engine's preloader does.
class HoldingDisplay : public displaykit::Sprite {
public:
    std::vector<double> loaded;
    HoldingDisplay() {
        addEventListener(displaykit::ProgressEvent::PROGRESS, [this](displaykit::Event& e) {
            loaded.push_back(static_cast<displaykit::ProgressEvent&>(e).bytesLoaded);
        });
        addEventListener(displaykit::Event::COMPLETE, [](displaykit::Event& e) { e.preventDefault(); });
    }
    void letGo() {
        displaykit::Event unload("unload");
        dispatchEvent(unload);
    }
};
}  // namespace

TEST(PreloaderDisplay, WaitsForTheDisplayThenLeavesTheStage) {
    displaykit::Lib::resetForTests();
    auto display = std::make_shared<HoldingDisplay>();
    int started = 0;
    {
        displaykit::Preloader preloader(display);
        preloader.onComplete = [&] { ++started; };
        EXPECT_EQ(display->get_stage(), displaykit::Lib::stage().get());
        preloader.update(1, 2);
        preloader.update(2, 2);
        EXPECT_EQ(display->loaded, (std::vector<double>{1, 2}));
        preloader.start();
        EXPECT_EQ(started, 0);
        display->letGo();
        EXPECT_EQ(started, 1);
        display->letGo();
        EXPECT_EQ(started, 1);
        EXPECT_EQ(display->get_parent(), nullptr);
    }
    // A display that lets go before the start is done at the start.
    auto early = std::make_shared<HoldingDisplay>();
    displaykit::Preloader second(early);
    second.onComplete = [&] { ++started; };
    early->letGo();
    EXPECT_EQ(started, 1);
    second.start();
    EXPECT_EQ(started, 2);
    displaykit::Lib::resetForTests();
}
