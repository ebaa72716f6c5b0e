// The cameras of the running game (PixG::cameras): adds them to the game
// object's display list and removes them, replaces them all on every state
// switch, and runs each camera's update and its lock, render and unlock
// phases around the state's draw. Flashes, fades, shakes and background
// colours can be given to every camera at once; a completion callback given
// to all of them runs once per camera.
#pragma once
#include <memory>
#include <vector>

#include "PixAxes.h"
#include "PixCallback.h"
#include "PixColor.h"
#include "PixReflectable.h"
#include "PixSignal.h"

class PixCamera;

class CameraFrontEnd : public PixReflectable {
    PIX_CLASS(CameraFrontEnd)
public:
    using CameraList = std::vector<std::shared_ptr<PixCamera>>;

    // The cameras in the order they were added; PixCamera::defaultCameras is this list.
    std::shared_ptr<CameraList> list = std::make_shared<CameraList>();
    PixSignal1<std::shared_ptr<PixCamera>> cameraAdded;
    PixSignal1<std::shared_ptr<PixCamera>> cameraRemoved;
    PixSignal1<std::shared_ptr<PixCamera>> cameraResized;
    // Blit mode only; locking the buffer changes nothing here.
    bool useBufferLocking = false;

    CameraFrontEnd() = default;
    void init();

    std::shared_ptr<PixCamera> add(std::shared_ptr<PixCamera> camera);
    void remove(std::shared_ptr<PixCamera> camera, bool destroy = true);
    // Replaces every camera by one main camera (a new one of the game size when none is given).
    void reset(std::shared_ptr<PixCamera> newCamera = nullptr);
    void update(double elapsed);
    void lock();
    void render();
    void unlock();
    void resize();

    void flash(PixColor color = PixColor::WHITE, double duration = 1,
               PixCallback<void()> onComplete = nullptr, bool force = false);
    void fade(PixColor color = PixColor::BLACK, double duration = 1, bool fadeIn = false,
              PixCallback<void()> onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, PixCallback<void()> onComplete = nullptr,
               bool force = true, PixAxes axes = PixAxes::XY);

    // The main camera's background colour, opaque black without one.
    PixColor get_bgColor() const;
    // Sets every camera's background colour.
    PixColor set_bgColor(PixColor value);
};
