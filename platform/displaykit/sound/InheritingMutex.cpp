/*
 * Wraps a pthread mutex created with priority inheritance, in the lock/unlock form std::lock_guard
 * accepts, and throws std::system_error when creating or locking fails.
 */
#include "displaykit/sound/InheritingMutex.h"

#include <system_error>

namespace displaykit {

InheritingMutex::InheritingMutex() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    // Where the system has no priority inheritance the mutex is a plain one.
    int made = pthread_mutex_init(&mutex_, &attr);
    // Destroying the attributes leaves an initialised mutex unaffected.
    pthread_mutexattr_destroy(&attr);
    if (made != 0) made = pthread_mutex_init(&mutex_, nullptr);
    if (made != 0) throw std::system_error(made, std::generic_category(), "mutex");
}

InheritingMutex::~InheritingMutex() { pthread_mutex_destroy(&mutex_); }

void InheritingMutex::lock() {
    const int r = pthread_mutex_lock(&mutex_);
    // pthread calls return the error number instead of setting errno, so r is passed on directly.
    if (r != 0) throw std::system_error(r, std::generic_category(), "mutex lock");
}

void InheritingMutex::unlock() { pthread_mutex_unlock(&mutex_); }

}  // namespace displaykit
