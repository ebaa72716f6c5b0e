// Volume and pan handed to a sound channel. Values are kept as given (a product
// of volumes may exceed 1); the mixer clamps them when it mixes.
#pragma once

namespace displaykit {

struct SoundTransform {
    double volume = 1.0;  // 0 silent, 1 full
    double pan = 0.0;     // -1 left, 0 centre, 1 right

    SoundTransform() = default;
    SoundTransform(double vol, double panning) : volume(vol), pan(panning) {}
};

}  // namespace displaykit
