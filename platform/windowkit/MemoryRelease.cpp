/*
 * Runs a memory release function on a background thread that starts with the first request.
 * Requests are counted under one lock, the worker serves them in batches, and settle waits until
 * the count it saw has been served. Stopping is final: later requests are dropped and waiters are
 * let go.
 */
#include "windowkit/MemoryRelease.h"

#include <algorithm>
#include <system_error>

#include "windowkit/System.h"

namespace windowkit {

MemoryRelease::MemoryRelease(Release release)
    : release_(release ? std::move(release) : Release(System::releaseFreeMemory)) {}

MemoryRelease::~MemoryRelease() { stop(); }

void MemoryRelease::stop() noexcept {
    {
        std::lock_guard<std::mutex> g(lock_);
        // Set under the lock so the worker cannot miss the wake-up between checking the flag and
        // starting to wait.
        stopping_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    // A stop called from the worker itself skips the join, since a thread cannot wait for its own
    // end.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void MemoryRelease::request() noexcept {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (stopping_) return;
        ++requested_;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
            }
        }
        if (thread_.joinable()) {
            asked_ = true;
            wake_.notify_one();
            return;
        }
    }
    // No thread: the memory is given back all the same.
    release_();
    std::lock_guard<std::mutex> g(lock_);
    ++runs_;
    served_ = std::max(served_, requested_);
    done_.notify_all();
}

void MemoryRelease::settle() {
    std::unique_lock<std::mutex> g(lock_);
    const int64_t wanted = requested_;
    done_.wait(g, [&] { return stopping_ || served_ >= wanted; });
}

int64_t MemoryRelease::released() const {
    std::lock_guard<std::mutex> g(lock_);
    return runs_;
}

void MemoryRelease::work() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        wake_.wait(g, [this] { return stopping_ || asked_; });
        if (stopping_) return;
        // Cleared before the lock is dropped, so a request arriving during the release sets it
        // again and gets another run; three requests made before this point share one.
        asked_ = false;
        // Every request made so far is served by this release.
        const int64_t serving = requested_;
        g.unlock();
        release_();
        g.lock();
        ++runs_;
        served_ = serving;
        done_.notify_all();
    }
}

// Never destroyed: a request made during or after the program's teardown is dropped.
MemoryRelease& MemoryRelease::shared() {
    static MemoryRelease* const release = new MemoryRelease;
    static const struct Stop {
        ~Stop() { release->stop(); }
    } stop;
    return *release;
}

}  // namespace windowkit
