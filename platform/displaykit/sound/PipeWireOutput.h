// The mixer's output straight to a PipeWire server, over libpipewire's
// threaded loop: a playback stream whose process call, once every cycle of
// the server's graph, mixes the frames the graph asks for and says from the
// server's own time of that cycle (its time to the device, what the stream
// and its resampler still hold) which frame of the mixer's timeline is heard
// now. The stream's frames are the timeline's in order, but for the frames
// the mixer passes over (a gap): each run of them is kept with the timeline
// frame it began at.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "displaykit/sound/SoundOutput.h"

namespace displaykit {

class PipeWireOutputImpl;

class PipeWireOutput : public SoundOutput {
public:
    // Connects to the server the environment names (PIPEWIRE_REMOTE, or
    // PIPEWIRE_RUNTIME_DIR / XDG_RUNTIME_DIR; no server is started) and
    // opens a stream asking the graph for `quantumFrames` a cycle. Null with
    // `why` set when there is none, or the stream is not linked within
    // `waitMs`.
    static std::unique_ptr<PipeWireOutput> open(Calls calls, const std::string& name, int quantumFrames, int waitMs,
                                                std::string& why);
    // Closes the stream and ends the loop's thread; no call follows.
    ~PipeWireOutput() override;

    bool lost() const override;

private:
    explicit PipeWireOutput(std::unique_ptr<PipeWireOutputImpl> impl);
    std::unique_ptr<PipeWireOutputImpl> impl_;
};

}  // namespace displaykit
