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
    // Any thread. A job must not throw (what it throws all the same is
    // dropped, and the thread goes on). False, with the job dropped, when no
    // thread will run it: none could be started, or the program is ending
    // (from the moment the pool stops, during its own teardown included).
    static bool run(std::function<void()> job) noexcept;
    // How many threads the pool runs (one less than the machine's cores, 1 to 6).
    static int threadCount();
};

}  // namespace windowkit
