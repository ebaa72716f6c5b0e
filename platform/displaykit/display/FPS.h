// The frame-rate counter: a text field that shows "FPS: " and the number of
// frames of the last second, updated on every "enterFrame".
#pragma once
#include <deque>

#include "displaykit/text/TextField.h"

namespace displaykit {

class FPS : public TextField {
public:
    explicit FPS(double x = 10, double y = 10, uint32_t color = 0x000000);
    ~FPS() override;

    int get_currentFPS() const { return currentFPS_; }
    // One frame at the time `now` (milliseconds); the frame listener passes Lib::getTimer.
    void frameAt(int now);

private:
    std::deque<int> times_;
    int currentFPS_ = 0;
    int shown_ = -1;
    ListenerToken token_ = 0;
};

}  // namespace displaykit
