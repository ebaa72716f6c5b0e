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

    explicit StreamTiming(int rate) : rate_(rate) {}

    // The server's report: `readFrame` frames taken at `ns`, while it plays
    // (`playing`) or not.
    void report(int64_t readFrame, int64_t ns, bool playing);
    // Whether a report has said where the server is.
    bool known() const { return !kept_.empty(); }
    // The stream frame taken at `ns` (with its fraction); 0 while not known.
    double takenAt(int64_t ns) const;
    // Forgets every report (a new stream).
    void reset() { kept_.clear(); }

private:
    // A report as the time the stream's first frame was taken at, by it.
    struct Kept {
        int64_t ns;
        double startNs;
    };
    double startNs() const;

    int rate_;
    std::deque<Kept> kept_;
};

}  // namespace displaykit
