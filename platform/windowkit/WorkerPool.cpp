#include "windowkit/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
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

    void run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> g(lock_);
            if (stopping_) return;
            if (threads_.empty())
                for (int i = 0; i < WorkerPool::threadCount(); ++i) threads_.emplace_back([this] { work(); });
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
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
            job();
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

void WorkerPool::run(std::function<void()> job) { pool().run(std::move(job)); }

int WorkerPool::threadCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 6);
}

}  // namespace windowkit
