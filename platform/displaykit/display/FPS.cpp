/*
 * Queues the time of each frame and shows how many fall within the last second.
 */
#include "displaykit/display/FPS.h"

#include "displaykit/display/Lib.h"

namespace displaykit {

FPS::FPS(double x, double y, uint32_t color) {
    set_x(x);
    set_y(y);
    selectable = false;
    mouseEnabled = false;
    set_defaultTextFormat(TextFormat("_sans", 12, color));
    set_text("FPS: ");
    token_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { frameAt(Lib::getTimer()); });
}

FPS::~FPS() = default;

void FPS::frameAt(int now) {
    // At 2000 a queued 999 is dropped but 1000 stays, and the frame just added counts too.
    times_.push_back(now);
    while (!times_.empty() && times_.front() < now - 1000) times_.pop_front();
    currentFPS_ = static_cast<int>(times_.size());
    if (currentFPS_ != shown_ && get_visible()) {
        shown_ = currentFPS_;
        set_text("FPS: " + std::to_string(currentFPS_));
    }
}

}  // namespace displaykit
