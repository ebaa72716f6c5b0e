// Work handed from other threads to the main thread: a worker posts a function,
// and the application runs every posted function between frames, before the
// frame's "enterFrame", in the order they were posted. A program (or a test)
// that steps frames without the application calls `runPending` itself.
#pragma once
#include <functional>

namespace displaykit {

class MainThreadQueue {
public:
    MainThreadQueue() = delete;
    // Any thread.
    static void post(std::function<void()> work);
    // Main thread: runs what was posted before the call; work posted while it
    // runs waits for the next call. Returns how many functions ran.
    static int runPending();
};

}  // namespace displaykit
