// The base of the draw batches of a camera's draw stack. The batches arrive
// with the camera's drawing; the game object already resets the per-draw
// batch counter.
#pragma once

class PixDrawBaseItem {
public:
    // The batches rendered in the current draw (reset at the start of every draw in tile mode).
    static int drawCalls;
};
