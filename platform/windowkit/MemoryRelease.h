// Giving the memory the allocator holds freed back to the system on a thread
// of its own, so that the thread that asks for it goes on at once: the
// allocator's pass over its heaps takes milliseconds after a screen with
// hundreds of megabytes, too long for a frame.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace windowkit {

class MemoryRelease {
public:
    using Release = std::function<void()>;
    // A releaser whose thread runs `release` (by default
    // System::releaseFreeMemory) for each request. The thread is made with
    // the first request.
    explicit MemoryRelease(Release release = {});
    // A release running ends, one only asked for is dropped, and the thread is joined.
    ~MemoryRelease();
    MemoryRelease(const MemoryRelease&) = delete;
    MemoryRelease& operator=(const MemoryRelease&) = delete;

    // Any thread; returns at once. Requests made while no release has started
    // yet are one release; a request made while one runs gets another after
    // it. When no thread can be started, the release runs here.
    void request() noexcept;
    // Waits until every release requested before the call has run.
    void settle();
    // How many releases have run to their end.
    int64_t released() const;

    // The program's own, ended with the program.
    static MemoryRelease& shared();

private:
    void work();
    // From now on requests are dropped; the thread is joined.
    void stop() noexcept;

    Release release_;
    mutable std::mutex lock_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool asked_ = false, stopping_ = false;
    // Requests made, requests whose release has ended, releases run.
    int64_t requested_ = 0, served_ = 0, runs_ = 0;
};

}  // namespace windowkit
