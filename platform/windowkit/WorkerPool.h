// A few threads beside the main thread for work that needs nothing of it,
// such as decoding images. Jobs start in the order they were handed in; the
// threads are made with the first job and joined when the program ends (jobs
// not started by then are dropped).
#pragma once
#include <functional>

namespace windowkit {

class WorkerPool {
public:
    WorkerPool() = delete;
    // Any thread. A job must not throw.
    static void run(std::function<void()> job);
    // How many threads the pool runs (one less than the machine's cores, 1 to 6).
    static int threadCount();
};

}  // namespace windowkit
