/*
 * Turns played stream frames into timeline frames through runs, a new one begun wherever the two
 * counts stop advancing together.
 */
#include "displaykit/sound/StreamRuns.h"

#include <algorithm>

namespace displaykit {

void StreamRuns::wrote(int64_t stream, int64_t timeline, int frames) {
    // After run {0, 400} with end_ 100, timeline 500 continues it; 520 begins another.
    if (runs_.empty() || stream != end_ || runs_.back().timeline + (stream - runs_.back().stream) != timeline)
        runs_.push_back({stream, timeline});
    end_ = stream + frames;
}

double StreamRuns::timelineOf(double played) {
    while (runs_.size() > 1 && double(runs_[1].stream) <= played) runs_.pop_front();
    // Needs a run: wrote() must come first.
    const Run& r = runs_.front();
    return double(r.timeline) + std::max(0.0, played - double(r.stream));
}

}  // namespace displaykit
