#include "SoundFrontEnd.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixSave.h"
#include "PixSoundTray.h"

const PixClass& SoundFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<SoundFrontEnd>("pix.system.frontEnds.SoundFrontEnd")
                                     .field("muted", &SoundFrontEnd::muted)
                                     .field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
                                     .field("volume", &SoundFrontEnd::volume, &SoundFrontEnd::set_volume)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(SoundFrontEnd)

void SoundFrontEnd::init() {
    volume = 1;
    soundTrayEnabled = true;
    muteKeys = {48, 96};
    volumeDownKeys = {189, 109};
    volumeUpKeys = {187, 107};
    muted = false;
    loadSavedPrefs();
}

void SoundFrontEnd::loadSavedPrefs() {
    if (!PixG::save) return;
    const Dynamic& data = PixG::save->data;
    if (!data.isRecord()) return;
    Dynamic savedVolume = data.get("volume");
    if (!savedVolume.isNull()) set_volume(savedVolume.asFloat());
    Dynamic savedMute = data.get("mute");
    if (!savedMute.isNull()) muted = savedMute.asBool();
}

double SoundFrontEnd::set_volume(double value) {
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    if (volumeHandler) volumeHandler(muted ? 0 : value);
    volume = value;
    return value;
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
    showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
    muted = false;
    set_volume(volume + amount);
    showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
    if (PixG::game && PixG::game->soundTray && soundTrayEnabled) PixG::game->soundTray->show();
}

void SoundFrontEnd::update(double) {
    const auto& keys = PixG::keys;
    if (!keys) return;
    if (keys->checkKeyArrayState(muteKeys, PixInputStatus::JUST_RELEASED)) {
        toggleMuted();
    } else if (keys->checkKeyArrayState(volumeUpKeys, PixInputStatus::JUST_RELEASED)) {
        changeVolume(0.1);
    } else if (keys->checkKeyArrayState(volumeDownKeys, PixInputStatus::JUST_RELEASED)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::destroy(bool) {}

void SoundFrontEnd::onFocusLost() {}

void SoundFrontEnd::onFocus() {}
