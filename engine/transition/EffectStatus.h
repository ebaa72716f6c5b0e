// The statuses that transitionable states, transition effects and tile sprites
// exchange: what an effect (or a tile) shows or is doing, and, as the argument
// of start, which way the effect runs.
#pragma once

class EffectStatus {
public:
    EffectStatus() = delete;

    // Moving from clear towards covered; as a start argument the end status is FULL.
    static constexpr int IN = 0;
    // Moving from covered towards clear; as a start argument the end status is EMPTY.
    static constexpr int OUT = 1;
    // Nothing covered.
    static constexpr int EMPTY = 2;
    // The region fully covered.
    static constexpr int FULL = 3;
    // No status pending (tile sprites only, which show it as empty).
    static constexpr int NONE = -1;
};
