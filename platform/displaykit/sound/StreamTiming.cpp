#include "displaykit/sound/StreamTiming.h"

#include <algorithm>

namespace displaykit {

double StreamTiming::startNs() const {
    double least = kept_.front().startNs;
    for (const Kept& k : kept_) least = std::min(least, k.startNs);
    return least;
}

void StreamTiming::report(int64_t readFrame, int64_t ns, bool playing) {
    if (!playing) {
        kept_.clear();
        return;
    }
    const double start = double(ns) - double(readFrame) * 1e9 / rate_;
    // Far behind the count: the server stalled, and runs on from here.
    if (!kept_.empty() && start - startNs() > double(STALL_NS)) kept_.clear();
    kept_.push_back({ns, start});
    while (kept_.size() > 1 && ns - kept_.front().ns > KEPT_NS) kept_.pop_front();
}

double StreamTiming::takenAt(int64_t ns) const {
    if (kept_.empty()) return 0;
    return (double(ns) - startNs()) * rate_ * 1e-9;
}

}  // namespace displaykit
