// The thread that gives freed memory back: whoever asks goes on at once,
// the release runs on the releaser's own thread, and what is asked while one
// runs is served by one more.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "windowkit/MemoryRelease.h"

namespace {

using namespace std::chrono_literals;

// A release that tells when it starts and holds until it is let go.
struct HeldRelease {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::thread::id> threads;
    bool held = true;

    void operator()() {
        std::unique_lock<std::mutex> g(lock);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
        changed.wait_for(g, 10s, [this] { return !held; });
    }
    bool started(size_t n) {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, 10s, [&] { return threads.size() >= n; });
    }
    void letGo() {
        std::lock_guard<std::mutex> g(lock);
        held = false;
        changed.notify_all();
    }
};

TEST(MemoryRelease, AskingReturnsWhileTheReleaseRunsOnItsOwnThread) {
    HeldRelease release;
    windowkit::MemoryRelease releaser([&release] { release(); });
    releaser.request();
    ASSERT_TRUE(release.started(1)) << "the release never ran";
    // The release holds; asking again returns and is served once after it.
    for (int i = 0; i < 3; ++i) releaser.request();
    EXPECT_EQ(releaser.released(), 0);
    release.letGo();
    releaser.settle();
    EXPECT_EQ(releaser.released(), 2);
    ASSERT_EQ(release.threads.size(), 2u);
    for (const auto& id : release.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(MemoryRelease, EndingWaitsForTheReleaseThatRuns) {
    HeldRelease release;
    std::atomic<bool> ended{false};
    {
        windowkit::MemoryRelease releaser([&] {
            release();
            ended = true;
        });
        releaser.request();
        ASSERT_TRUE(release.started(1));
        std::thread([&release] {
            std::this_thread::sleep_for(20ms);
            release.letGo();
        }).detach();
    }
    EXPECT_TRUE(ended);
}

}  // namespace
