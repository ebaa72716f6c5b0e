#include "displaykit/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace displaykit {

namespace {

struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> work;
};

Queue& queue() {
    static Queue* q = new Queue();  // never destroyed: workers may post during exit
    return *q;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> g(queue().lock);
    queue().work.push_back(std::move(work));
}

int MainThreadQueue::runPending() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> g(queue().lock);
        run.swap(queue().work);
    }
    size_t i = 0;
    try {
        for (; i < run.size(); ++i) run[i]();
    } catch (...) {
        // What did not run yet stays first in line for the next call.
        std::lock_guard<std::mutex> g(queue().lock);
        auto& q = queue().work;
        q.insert(q.begin(), std::make_move_iterator(run.begin() + i + 1), std::make_move_iterator(run.end()));
        throw;
    }
    return int(run.size());
}

}  // namespace displaykit
