// The volume overlay shown at the top of the game when the master volume or
// mute changes: a translucent box labelled "VOLUME" with ten bars, lit by the
// volume. It stays for one second, slides up out of view and then stores the
// volume and mute in the save slot. A display-kit sprite, updated by the game
// object once per frame event while active.
#pragma once
#include <memory>
#include <vector>

#include "displaykit/Sprite.h"

namespace displaykit {
class Bitmap;
}

class PixSoundTray : public displaykit::Sprite {
public:
    // Shown or sliding away; the game object updates it only while true.
    bool active = false;
    // Seconds left before the slide starts.
    double _timer = 0;
    // The ten volume bars, lowest first.
    std::vector<std::shared_ptr<displaykit::Bitmap>> _bars;
    int _width = 80;
    double _defaultScale = 2.0;

    PixSoundTray() = default;
    ~PixSoundTray() override = default;
    virtual void init();

    void show(bool silent = false);
    // Elapsed real milliseconds since the previous frame event.
    virtual void update(double ms);
    void screenCenter();
};
