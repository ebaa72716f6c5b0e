// A mutex whose holder inherits the priority of the threads it keeps waiting:
// the threads that answer a sound server run with a realtime priority, and a
// lock they share with the frame loop must not leave them waiting while the
// frame loop's thread, holding it, waits behind every busy process for a
// core (the server then plays silence where the frames were due).
#pragma once
#include <pthread.h>

namespace displaykit {

class InheritingMutex {
public:
    InheritingMutex();
    ~InheritingMutex();
    InheritingMutex(const InheritingMutex&) = delete;
    InheritingMutex& operator=(const InheritingMutex&) = delete;

    void lock();
    void unlock();

private:
    pthread_mutex_t mutex_;
};

}  // namespace displaykit
