#include "windowkit/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace windowkit {

namespace {

class Pool {
public:
    // When the program ends: the threads finish the jobs they run and are
    // joined, and the jobs not started are dropped. From now on no job is
    // taken. A job dropped may hold what asks for another (the last reference
    // to a decode gives its room back, which lets a waiting file through), so
    // none is destroyed under the lock.
    void stop() noexcept {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> g(lock_);
            stopping_ = true;
            dropped.swap(jobs_);
        }
        wake_.notify_all();
        dropped.clear();
        for (auto& t : threads_) t.join();
    }

    bool run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> g(lock_);
            if (stopping_) return false;
            // Threads the system will not give are asked for again with the next job.
            if (threads_.empty()) {
                const int count = WorkerPool::threadCount();
                threads_.reserve(static_cast<size_t>(count));
                try {
                    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                }
                if (threads_.empty()) return false;
            }
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return true;
    }

private:
    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> g(lock_);
                wake_.wait(g, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
            }
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Never destroyed: what is dropped during or after the stop (a job, a
// decode held by another static) may still hand it a job, which it refuses.
Pool& pool() {
    static Pool* const p = new Pool;
    // Made after the pool, so ended before the statics made before it.
    static const struct Stop {
        ~Stop() { p->stop(); }
    } stop;
    return *p;
}

}  // namespace

bool WorkerPool::run(std::function<void()> job) noexcept {
    try {
        return pool().run(std::move(job));
    } catch (...) {
        return false;
    }
}

int WorkerPool::threadCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 6);
}

}  // namespace windowkit
