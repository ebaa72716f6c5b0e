// The mutex the mixer shares between the threads that answer a sound server
// and the frame loop: a realtime thread kept waiting lends the holder its
// priority.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "SoundServer.h"
#include "displaykit/sound/InheritingMutex.h"

using displaykit::InheritingMutex;

namespace {

// The kernel's priority of a thread of this process as it runs now (the
// "priority" of /proc's stat: 20 for a normal thread at nice 0, below 0 for
// a realtime one).
int runningPriority(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    for (int i = 0; i <= 15 && fields >> field; ++i) {
    }
    return std::stoi(field);
}

}  // namespace

// A normal thread holding the mutex while a realtime thread waits for it runs
// at the waiting thread's priority, ahead of every busy process, until it
// lets go; then at its own again.
TEST(InheritingMutexTest, AHolderKeepingARealtimeThreadWaitingRunsAtItsPriority) {
    if (!pixtest::realtimeAllowed()) GTEST_SKIP() << "this process may not run a thread with a realtime priority";
    InheritingMutex mutex;
    std::atomic<pid_t> holder{0};
    std::atomic<bool> letGo{false}, taken{false};
    std::thread holding([&] {
        mutex.lock();
        holder = gettid();
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mutex.unlock();
    });
    while (holder == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int own = runningPriority(holder);
    std::thread waiting([&] {
        sched_param p{};
        p.sched_priority = 4;
        pthread_setschedparam(pthread_self(), SCHED_RR, &p);
        mutex.lock();
        taken = true;
        mutex.unlock();
    });
    int lent = own;
    for (int i = 0; i < 2000 && lent == own; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lent = runningPriority(holder);
    }
    EXPECT_EQ(own, 20);
    EXPECT_LT(lent, 0) << "the holder's priority while a realtime thread waited";
    letGo = true;
    waiting.join();
    holding.join();
    EXPECT_TRUE(taken.load());
}
