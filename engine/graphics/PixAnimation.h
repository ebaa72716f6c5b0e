// A named sequence of frame indices of a sprite's frame collection, played at
// a fixed frame rate, forwards or backwards, once or in a loop. It keeps its
// own position (curFrame) and publishes the frame index of that position
// (curIndex), which its controller shows while the animation is current.
#pragma once
#include <memory>
#include <vector>

#include "PixBaseAnimation.h"

class PixAnimation : public PixBaseAnimation {
    PIX_CLASS(PixAnimation)
public:
    double frameRate = 0;
    int curFrame = 0;
    // Seconds per frame; 0 (no advancing) for a rate of 0 or less.
    double delay = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    // Frame indices in playing order; shared with the list handed in.
    std::shared_ptr<std::vector<int>> frames;
    double _frameTimer = 0;

    PixAnimation() = default;
    void init(PixAnimationController* parent, std::optional<std::string> name,
              std::shared_ptr<std::vector<int>> frames, double frameRate = 0, bool looped = true,
              bool flipX = false, bool flipY = false);

    int get_numFrames() const { return frames ? static_cast<int>(frames->size()) : 0; }
    double set_frameRate(double value);
    int set_curFrame(int value);

    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void reset();
    void finish();
    void pause() { paused = true; }
    void resume() { paused = false; }
    void reverse();
    void update(double elapsed) override;
    std::shared_ptr<PixBaseAnimation> clone(PixAnimationController* parent) override;
    void destroy() override;
};
