// The root of a window's display list: its size, frame rate, scale mode,
// alignment, display state and background colour. The window keeps the size
// and the mouse position up to date and dispatches the input, focus and resize
// events here; the frame driver broadcasts "enterFrame" at `frameRate`.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>

#include "displaykit/display/DisplayObjectContainer.h"
#include "displaykit/display/StageAlign.h"
#include "displaykit/display/StageDisplayState.h"
#include "displaykit/display/StageScaleMode.h"

namespace windowkit {
class Window;
}

namespace displaykit {

class InteractiveObject;

class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, uint32_t color = 0);
    ~Stage() override;

    int get_stageWidth() const { return stageWidth_; }
    int get_stageHeight() const { return stageHeight_; }
    // Frames per second of "enterFrame"; values below 0.01 become 0.01.
    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double fps);
    StageScaleMode get_scaleMode() const { return scaleMode_; }
    StageScaleMode set_scaleMode(StageScaleMode m) { return scaleMode_ = m; }
    StageAlign get_align() const { return align_; }
    StageAlign set_align(StageAlign a) { return align_ = a; }
    // Reads the window's state; setting asks the window to change it.
    StageDisplayState get_displayState() const { return displayState_; }
    StageDisplayState set_displayState(StageDisplayState s);
    // Background 0xRRGGBB, cleared to every frame.
    uint32_t get_color() const { return color_; }
    uint32_t set_color(uint32_t c) { return color_ = c & 0xFFFFFF; }
    InteractiveObject* get_focus() const { return focus_; }
    void set_focus(InteractiveObject* f) { focus_ = f; }
    double get_mouseX_stage() const { return mouseX_; }
    double get_mouseY_stage() const { return mouseY_; }
    // The window showing this stage, null for a stage without one.
    windowkit::Window* get_window() const { return window_; }

    // Used by the window: no event is dispatched by these.
    void setSize(int width, int height);
    void setMousePosition(double x, double y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    void setDisplayStateFromWindow(StageDisplayState s) { displayState_ = s; }
    void attachWindow(windowkit::Window* window) { window_ = window; }

    Rectangle localBounds() const override;

    // The error handler for errors escaping the kit's callbacks: dispatches a
    // cancelable "uncaughtError" (UncaughtErrorEvent) on the stage; unless a
    // listener prevents the default, writes "Uncaught error: " and the error's
    // text to standard output and throws the error on. Returns only when prevented.
    void handleUncaughtError(std::exception_ptr error);

private:
    int stageWidth_, stageHeight_;
    double frameRate_ = 60;
    StageScaleMode scaleMode_ = StageScaleMode::NO_SCALE;
    StageAlign align_ = StageAlign::TOP_LEFT;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    uint32_t color_;
    InteractiveObject* focus_ = nullptr;
    double mouseX_ = 0, mouseY_ = 0;
    windowkit::Window* window_ = nullptr;
};

}  // namespace displaykit
