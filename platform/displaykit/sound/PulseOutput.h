// The mixer's output through a PulseAudio server (PipeWire's PulseAudio
// interface too), over libpulse's threaded main loop: a playback stream whose
// own timing (the frames the server's sink has taken, counted from its
// reports, which are asked for ten times a second) says which frame of the
// mixer's timeline is heard now, whatever latency the server settles on or
// changes to.
//
// The server asks for sound on the loop's thread; `fill` mixes it, `heard`
// is told the timeline frame played at a time after each request and each
// timing report. The stream's frames are the timeline's in order, but for the
// frames the mixer passes over (a gap): each run of them is kept with the
// timeline frame it began at.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "displaykit/sound/SoundOutput.h"

namespace displaykit {

class PulseOutputImpl;

class PulseOutput : public SoundOutput {
public:
    // Connects to the server the environment names (no daemon is started)
    // and opens a stream asking for `latencyMs` in all, requested
    // `requestMs` at a time (a player's PULSE_LATENCY_MSEC stands over both).
    // Null with `why` set when there is none within `waitMs`.
    static std::unique_ptr<PulseOutput> open(Calls calls, const std::string& name, int latencyMs, int requestMs,
                                             int waitMs, std::string& why);
    // Closes the stream and ends the loop's thread; no call follows.
    ~PulseOutput() override;

    bool lost() const override;

private:
    explicit PulseOutput(std::unique_ptr<PulseOutputImpl> impl);
    std::unique_ptr<PulseOutputImpl> impl_;
};

}  // namespace displaykit
