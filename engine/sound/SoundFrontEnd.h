// The engine's sound manager (PixG::sound): master volume and mute with their
// keys and saved values, the music and the recycled effect sounds. The game
// object updates it every step, pauses and resumes it on focus changes and
// destroys its sounds on state switches.
//
// The sounds themselves (music, the effect list and the volume groups) arrive
// with the sound object; until then there is nothing to update, pause or destroy.
#pragma once
#include <functional>
#include <vector>

#include "PixReflectable.h"

class SoundFrontEnd : public PixReflectable {
    PIX_CLASS(SoundFrontEnd)
public:
    bool muted = false;
    // Told the effective master volume (0 while muted) when volume or mute changes.
    std::function<void(double)> volumeHandler;
    std::vector<int> volumeUpKeys;
    std::vector<int> volumeDownKeys;
    std::vector<int> muteKeys;
    bool soundTrayEnabled = true;
    double volume = 1;

    SoundFrontEnd() = default;
    void init();

    // Restores the saved "volume" and "mute" of PixG::save.
    void loadSavedPrefs();
    double set_volume(double value);
    void toggleMuted();
    void changeVolume(double amount);
    void showSoundTray();

    // Once per update step.
    void update(double elapsed);
    // Destroys the sounds that are not persistent (all of them with forceDestroy).
    void destroy(bool forceDestroy = false);
    void onFocusLost();
    void onFocus();
};
