// A sequence lock: a writer moves a few atomics together and readers on any
// thread take a consistent copy of them without waiting on a lock. The
// version is odd while a write is under way; a read taken across a write is
// taken again. Writers must not overlap.
#pragma once
#include <atomic>
#include <cstdint>

namespace displaykit {

class SeqLock {
public:
    // Runs `write`, which stores the guarded atomics (relaxed).
    template <class Write>
    void write(Write&& write) {
        const uint32_t v = version_.load(std::memory_order_relaxed);
        version_.store(v + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        write();
        version_.store(v + 2, std::memory_order_release);
    }
    // Runs `read`, which loads the guarded atomics (relaxed), until it ran
    // between two writes.
    template <class Read>
    void read(Read&& read) const {
        for (;;) {
            const uint32_t v = version_.load(std::memory_order_acquire);
            if (v & 1) continue;
            read();
            std::atomic_thread_fence(std::memory_order_acquire);
            if (version_.load(std::memory_order_relaxed) == v) return;
        }
    }

private:
    std::atomic<uint32_t> version_{0};
};

}  // namespace displaykit
