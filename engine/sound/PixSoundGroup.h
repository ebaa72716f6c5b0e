// A volume group of sounds: its members, in the order they were added, and a
// factor that every member multiplies into its applied volume. A sound is in
// at most one group; membership is kept consistent from both sides (the
// group's add and remove write the sound's group, and the sound's group
// setter tells the groups).
#pragma once
#include <memory>
#include <vector>

#include "PixReflectable.h"

class PixSound;

class PixSoundGroup : public PixReflectable {
    PIX_CLASS(PixSoundGroup)
public:
    std::vector<std::shared_ptr<PixSound>> sounds;
    // Not clamped: a group may make its members louder than their own volume.
    double volume = 1;

    PixSoundGroup() = default;
    // The constructor's body.
    void init(double Volume = 1);

    // False when the sound is already a member.
    bool add(const std::shared_ptr<PixSound>& sound);
    // False when the sound is not a member; true when it was and has been taken out.
    bool remove(const std::shared_ptr<PixSound>& sound);
    void pause();
    void resume();
    double set_volume(double value);
};
