/*
 * Steps a position through a list of frame indices and reports when a run ends. Position changes
 * after setup go through set_curFrame, which handles range, direction and end, publishes the index
 * and tells the parent controller of a finish. update feeds it single steps as time passes; play,
 * reset and finish use it to jump.
 */
#include "PixAnimation.h"

#include <algorithm>

#include "PixAnimationController.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixRandom.h"

const PixClass& PixAnimation::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixAnimation>("pix.animation.PixAnimation")
            .extends<PixBaseAnimation>()
            .field("frameRate", &PixAnimation::frameRate, &PixAnimation::set_frameRate)
            .field("curFrame", &PixAnimation::curFrame, &PixAnimation::set_curFrame)
            .field("delay", &PixAnimation::delay)
            .field("finished", &PixAnimation::finished)
            .field("paused", &PixAnimation::paused)
            .field("looped", &PixAnimation::looped)
            .field("reversed", &PixAnimation::reversed)
            .field("flipX", &PixAnimation::flipX)
            .field("flipY", &PixAnimation::flipY)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAnimation)

void PixAnimation::init(PixAnimationController* Parent, std::optional<std::string> Name,
                        std::shared_ptr<std::vector<int>> Frames, double FrameRate, bool Looped, bool FlipX,
                        bool FlipY) {
    PixBaseAnimation::init(Parent, std::move(Name));
    // Through the setter, so that delay is derived from the rate.
    set_frameRate(FrameRate);
    looped = Looped;
    flipX = FlipX;
    frames = std::move(Frames);
    flipY = FlipY;
}

double PixAnimation::set_frameRate(double value) {
    delay = 0;
    frameRate = value;
    if (value > 0) delay = 1.0 / value;
    return value;
}

// directed is the distance from the start in playing direction. With 4 frames in reverse, 3 gives
// 0 and -1 gives 4, past the end, so a run without looping finishes at position 0. A negative
// distance picks a random position.
int PixAnimation::set_curFrame(int value) {
    const int last = get_numFrames() - 1;
    const int directed = reversed ? last - value : value;
    if (directed < 0) {
        curFrame = PixG::random->int_(0, last);
    } else if (!looped && directed > last) {
        finished = true;
        curFrame = reversed ? 0 : last;
    } else {
        curFrame = value;
    }
    set_curIndex(curFrame >= 0 && curFrame <= last ? (*frames)[curFrame] : 0);
    if (finished && parent) parent->fireFinishCallback(name);
    return value;
}

void PixAnimation::play(bool force, bool Reversed, int frame) {
    paused = false;
    // An unforced call for a run already under way in this direction only unpauses it, keeping
    // position and timer.
    if (!force && !finished && Reversed == reversed) return;
    reversed = Reversed;
    _frameTimer = 0;
    finished = delay == 0;
    const int last = get_numFrames() - 1;
    if (frame < 0) {
        set_curFrame(PixG::random->int_(0, last));
    } else {
        // frame counts from the start in playing direction: with 4 frames in reverse, 1 becomes
        // position 2.
        frame = std::min(frame, last);
        set_curFrame(reversed ? last - frame : frame);
    }
    if (finished && parent) parent->fireFinishCallback(name);
}

void PixAnimation::restart() { play(true, reversed, 0); }

void PixAnimation::stop() {
    finished = true;
    paused = true;
}

void PixAnimation::reset() {
    stop();
    set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void PixAnimation::finish() {
    stop();
    set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void PixAnimation::reverse() {
    reversed = !reversed;
    // A finished run starts over from its new start; an unfinished one turns round where it is.
    if (finished) play(false, reversed, 0);
}

void PixAnimation::update(double elapsed) {
    if (delay == 0 || finished || paused) return;
    _frameTimer += elapsed;
    // A long step can pass several frames: with a delay of 0.1, 0.25 seconds advance two and leave
    // 0.05.
    while (_frameTimer > delay && !finished) {
        _frameTimer -= delay;
        const int last = get_numFrames() - 1;
        if (reversed)
            set_curFrame(looped && curFrame == 0 ? last : curFrame - 1);
        else
            set_curFrame(looped && curFrame == last ? 0 : curFrame + 1);
    }
}

std::shared_ptr<PixBaseAnimation> PixAnimation::clone(PixAnimationController* Parent) {
    // The copy shares the frame list, so frames appended to one appear in both.
    return make<PixAnimation>(Parent, name, frames, frameRate, looped, flipX, flipY);
}

void PixAnimation::destroy() {
    frames = nullptr;
    name.reset();
    PixBaseAnimation::destroy();
}
