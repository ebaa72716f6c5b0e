/*
 * Lookup and insert are one set operation under the mutex, so racing callers cannot both get true.
 */
#include "displaykit/TellOnce.h"

namespace displaykit {

bool TellOnce::first(std::string identity) {
    std::lock_guard<std::mutex> held(mutex_);
    return told_.insert(std::move(identity)).second;
}

void TellOnce::forget() {
    std::lock_guard<std::mutex> held(mutex_);
    told_.clear();
}

}  // namespace displaykit
