// The mixer's output through a sound server of the program's own (not SDL's
// device): a stream whose timing says which frame of the mixer's timeline is
// heard now. The server asks for sound on a thread of the output's; `fill`
// mixes it, `heard` is told the timeline frame played at a time.
#pragma once
#include <cstdint>
#include <functional>

namespace displaykit {

class SoundOutput {
public:
    struct Calls {
        // Mixes `frames` stereo frames into `out` at `ns` (steady clock), with
        // `held` frames written before them not yet played; returns the
        // timeline frame of the first.
        std::function<int64_t(float* out, int frames, int64_t ns, int64_t held)> fill;
        // The timeline frame played at `ns`.
        std::function<void(double frame, int64_t ns)> heard;
        // How many frames may be mixed at `ns` so that no more than `most`
        // lie ahead of the frame heard.
        std::function<int64_t(int64_t ns, int64_t most)> room;
    };

    virtual ~SoundOutput() = default;
    SoundOutput() = default;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // The server went away or refused the stream.
    virtual bool lost() const = 0;
};

}  // namespace displaykit
