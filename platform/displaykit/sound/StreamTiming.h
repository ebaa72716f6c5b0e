// Which frame of a playback stream a sound server takes at a time, from the
// server's own reports of its read index, each stamped with when the server
// made it (steady clock, ns).
//
// A server takes frames at its rate, but says so coarsely: one that hands its
// graph a quantum at a time moves the index in whole quanta, so a report
// trails the frame being taken by anything up to a quantum, and a report that
// comes late trails it more. The frame taken is the report least behind of
// the last second's, run on at the stream's rate: it keeps to the server's
// pace from the first reports on, with none of the slow swings of a fitted
// rate (which a few coarse reports after a new stream, or a server's stalls,
// throw out by a per cent for seconds).
//
// Such a server (PipeWire's PulseAudio interface) says nothing of the sink's
// latency, and plays a quantum after it takes it: the quantum is the least
// step of the kept reports' indices seen on the stream (a step is believed
// from STEP_REPORTS reports on: fewer may all move by a few quanta), and
// follows the graph down to a smaller quantum.
//
// A new stream's first frames may be taken faster than the rest (the server
// fills its graph's buffers, then waits for them): the reports of a count's
// first SETTLE_NS are forgotten once it is past them.
//
// A server that stalls (stopped, starved, or one that took no frames while it
// had none) takes its next frames later than that: a report this far behind
// starts the count again from itself. Reports made while the server does not
// play say nothing; the next one that plays starts the count again.
#pragma once
#include <cstdint>
#include <deque>

namespace displaykit {

class StreamTiming {
public:
    // The last second's reports are kept: at four or more a second the least
    // behind trails the frame taken by a fifth of the index's steps or less.
    static constexpr int64_t KEPT_NS = 1'000'000'000;
    // A report this far behind the count (about 25 ms, more than a quantum
    // of PipeWire's largest and a late report) is the server's stall.
    static constexpr int64_t STALL_NS = 25'000'000;
    static constexpr size_t STEP_REPORTS = 7;
    static constexpr int64_t SETTLE_NS = 300'000'000;

    explicit StreamTiming(int rate) : rate_(rate) {}

    // The server's report: `readFrame` frames taken at `ns`, while it plays
    // (`playing`) or not.
    void report(int64_t readFrame, int64_t ns, bool playing);
    // Whether a report has said where the server is.
    bool known() const { return !kept_.empty(); }
    // The stream frame taken at `ns` (with its fraction); 0 while not known.
    double takenAt(int64_t ns) const;
    // The least the kept reports' indices have moved by (their greatest
    // common divisor) on the stream, 0 until known.
    int64_t step() const { return step_; }
    // The frame played at `ns` by a server that says nothing of its sink's
    // latency: taken a step before.
    double playedAt(int64_t ns) const { return takenAt(ns) - double(step()); }

private:
    // A report as the time the stream's first frame was taken at, by it.
    struct Kept {
        int64_t ns;
        double startNs;
        int64_t index;
    };
    double startNs() const;
    void noteStep();

    int rate_;
    std::deque<Kept> kept_;
    int64_t step_ = 0;
    int64_t countFromNs_ = 0;  // the count's first report
    bool settled_ = false;     // past its first SETTLE_NS
};

}  // namespace displaykit
