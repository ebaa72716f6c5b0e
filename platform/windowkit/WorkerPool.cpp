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
    ~Pool() {
        {
            std::lock_guard<std::mutex> g(lock_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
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

Pool& pool() {
    static Pool p;
    return p;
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
