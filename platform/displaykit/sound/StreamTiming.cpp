#include "displaykit/sound/StreamTiming.h"

#include <algorithm>
#include <numeric>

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
    if (kept_.empty()) {
        countFromNs_ = ns;
        settled_ = false;
    } else if (!settled_ && ns - countFromNs_ >= SETTLE_NS) {
        // A count's first reports may be ahead of the rest: they are forgotten.
        kept_.clear();
        settled_ = true;
    }
    kept_.push_back({ns, start, readFrame});
    noteStep();
    while (kept_.size() > 1 && ns - kept_.front().ns > KEPT_NS) kept_.pop_front();
}

void StreamTiming::noteStep() {
    if (kept_.size() < STEP_REPORTS) return;
    int64_t step = 0;
    for (const Kept& k : kept_) step = std::gcd(step, k.index - kept_.front().index);
    if (step > 0 && (step_ == 0 || step < step_)) step_ = step;
}

double StreamTiming::takenAt(int64_t ns) const {
    if (kept_.empty()) return 0;
    return (double(ns) - startNs()) * rate_ * 1e-9;
}

}  // namespace displaykit
