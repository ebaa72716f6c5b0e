// The volume overlay shown at the top of the game when the master volume or
// mute changes: a translucent box labelled "VOLUME" with ten bars, lit by the
// volume, and a beep. It stays for one second, then slides up out of view. The
// volume and mute are stored in the save slot (and flushed) when it is shown
// and again when it has gone, each only when this copy of the game changed it.
// A display-kit sprite, updated by the game object once per frame event while
// active.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "displaykit/display/Sprite.h"

namespace displaykit {
class Bitmap;
}

class PixSoundTray : public displaykit::Sprite {
public:
    // The beep's asset id, without its ".ogg".
    static constexpr const char* BEEP_SOUND = "pix/sounds/beep";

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

    // Shows the tray for a second with the bars of the current volume; beeps unless silent.
    void show(bool silent = false);
    // Elapsed real milliseconds since the previous frame event.
    virtual void update(double ms);
    void screenCenter();
    // Writes "volume" and "mute" into PixG::save and flushes it, each only
    // when it changed since the tray last wrote it (or since the tray was
    // made, for the values the front end started with): a value this copy of
    // the game did not change is not put over one another copy stored.
    void saveSoundPreferences();
    // The volume and mute as the tray last wrote them, or as the front end
    // had them when the tray was made.
    std::optional<double> _savedVolume;
    std::optional<bool> _savedMute;
};
