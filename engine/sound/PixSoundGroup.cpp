#include "PixSoundGroup.h"

#include <algorithm>

#include "PixClass.h"
#include "PixSound.h"

const PixClass& PixSoundGroup::staticClass() {
    static const PixClass& cls = PixClass::define<PixSoundGroup>("pix.sound.PixSoundGroup")
                                     .field("volume", &PixSoundGroup::volume, &PixSoundGroup::set_volume)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSoundGroup)

void PixSoundGroup::init(double Volume) {
    sounds.clear();
    set_volume(Volume);
}

bool PixSoundGroup::add(const std::shared_ptr<PixSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
    // Held for the call: the group field settles through re-entrant calls.
    std::shared_ptr<PixSound> member = sound;
    sounds.push_back(member);
    member->set_group(sharedAs<PixSoundGroup>());
    return true;
}

bool PixSoundGroup::remove(const std::shared_ptr<PixSound>& sound) {
    if (!sound || std::find(sounds.begin(), sounds.end(), sound) == sounds.end()) return false;
    std::shared_ptr<PixSound> member = sound;
    // The sound's setter calls back into this remove, which takes it out of
    // the list; it was a member, so the answer is true either way.
    member->set_group(nullptr);
    auto it = std::find(sounds.begin(), sounds.end(), member);
    if (it != sounds.end()) sounds.erase(it);
    return true;
}

void PixSoundGroup::pause() {
    for (size_t i = 0; i < sounds.size(); i++) sounds[i]->pause();
}

void PixSoundGroup::resume() {
    for (size_t i = 0; i < sounds.size(); i++) sounds[i]->resume();
}

double PixSoundGroup::set_volume(double value) {
    volume = value;
    for (size_t i = 0; i < sounds.size(); i++) {
        // A destroyed member has no transform to recompute; it gets one at its next load.
        if (sounds[i]->_transform) sounds[i]->updateTransform();
    }
    return value;
}
