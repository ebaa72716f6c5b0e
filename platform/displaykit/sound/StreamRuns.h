// Which timeline frame a frame of an output's stream is. The stream's frames
// are the mixer's timeline in order but for the frames the mixer passes over
// (a gap): each run of them is kept with the timeline frame it began at, until
// the stream has played past it.
#pragma once
#include <cstdint>
#include <deque>

namespace displaykit {

class StreamRuns {
public:
    // `frames` stream frames from `stream` on were mixed from timeline frame `timeline` on.
    void wrote(int64_t stream, int64_t timeline, int frames);
    bool empty() const { return runs_.empty(); }
    // The timeline frame of stream frame `played` (with its fraction); runs
    // before the one before it are let go. A frame before the first run kept
    // is the first run's first.
    double timelineOf(double played);

private:
    struct Run {
        int64_t stream = 0, timeline = 0;
    };
    std::deque<Run> runs_;
    int64_t end_ = 0;  // the stream frame after the last written
};

}  // namespace displaykit
