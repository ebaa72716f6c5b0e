/*
 * Owns the game's sounds and applies master volume, mute and their keys. play, load and stream
 * share one path: take a recycled, reset sound from the list, load it, give it a volume and group,
 * and start it (load only on request). The music is kept in its own field, so pausing, updating,
 * focus changes and destroying handle it separately before walking the list. A volume change
 * passes through set_volume, which clamps it and tells the handler; the key, toggle and step paths
 * then show the tray. init must run first, because it makes the list and groups that are used
 * elsewhere without a null check.
 */
#include "SoundFrontEnd.h"

#include "PixAssetLoader.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSoundGroup.h"
#include "PixSoundTray.h"
#include "PixTypedGroup.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/Sound.h"

// volume is registered with its setter, so a reflected write is clamped and reported to
// volumeHandler; muted is a plain field, and writing it notifies nobody.
const PixClass& SoundFrontEnd::staticClass() {
    static const PixClass& cls = PixClass::define<SoundFrontEnd>("pix.system.frontEnds.SoundFrontEnd")
                                     .field("music", &SoundFrontEnd::music)
                                     .field("muted", &SoundFrontEnd::muted)
                                     .field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys)
                                     .field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys)
                                     .field("muteKeys", &SoundFrontEnd::muteKeys)
                                     .field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
                                     .field("defaultMusicGroup", &SoundFrontEnd::defaultMusicGroup)
                                     .field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup)
                                     .field("volume", &SoundFrontEnd::volume, &SoundFrontEnd::set_volume)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(SoundFrontEnd)

void SoundFrontEnd::init() {
    volume = 1;
    list = make<PixTypedGroup<PixSound>>();
    defaultSoundGroup = make<PixSoundGroup>(1.0);
    defaultMusicGroup = make<PixSoundGroup>(1.0);
    soundTrayEnabled = true;
    muteKeys = {48, 96};
    volumeDownKeys = {189, 109};
    volumeUpKeys = {187, 107};
    muted = false;
    // Must come last: the defaults above would otherwise overwrite the restored volume and mute.
    loadSavedPrefs();
}

void SoundFrontEnd::loadSavedPrefs() {
    if (!PixG::save) return;
    const Dynamic& data = PixG::save->data;
    if (!data.isRecord()) return;
    Dynamic savedVolume = data.get("volume");
    // Goes through the setter, so a stored 1.5 comes back as 1. A missing key leaves the default
    // in place.
    if (!savedVolume.isNull()) set_volume(savedVolume.asFloat());
    Dynamic savedMute = data.get("mute");
    if (!savedMute.isNull()) muted = savedMute.asBool();
}

std::shared_ptr<PixSound> SoundFrontEnd::recycleSound() {
    std::shared_ptr<PixSound> sound = list->recycle(&PixSound::staticClass());
    // A sound destroyed on a state switch has lost its transform and may still
    // hold its old settings; a reset gives it a fresh start either way.
    sound->reset();
    return sound;
}

void SoundFrontEnd::playMusic(const SoundSource& Music, double Volume, bool Looped,
                              std::shared_ptr<PixSoundGroup> group) {
    if (!music)
        music = make<PixSound>();
    else if (music->active)
        music->stop();
    // AutoDestroy keeps its default of false here, so a track that ends without looping is not
    // reset for recycling.
    music->loadEmbedded(Music, Looped);
    music->set_volume(Volume);
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup);
    music->play();
}

std::shared_ptr<PixSound> SoundFrontEnd::play(SoundSource embeddedSound, double Volume, bool Looped,
                                              std::shared_ptr<PixSoundGroup> group, bool AutoDestroy,
                                              Callback OnComplete) {
    // An id with no matching asset becomes a null source here. The call still goes on and returns
    // a sound, whereas load returns null for a null source.
    if (embeddedSound.isId()) embeddedSound = cache(embeddedSound.id());
    auto sound = recycleSound();
    sound->loadEmbedded(embeddedSound, Looped, AutoDestroy, std::move(OnComplete));
    sound->set_volume(Volume);
    sound->set_group(group ? group : defaultSoundGroup);
    sound->play();
    return sound;
}

std::shared_ptr<PixSound> SoundFrontEnd::load(const SoundSource& embeddedSound, double Volume, bool Looped,
                                              std::shared_ptr<PixSoundGroup> group, bool AutoDestroy,
                                              bool AutoPlay, std::optional<std::string> url,
                                              Callback OnComplete) {
    // Tested before recycling, so an empty request takes no sound from the list. When both are
    // given, the source wins and the url is ignored.
    if (embeddedSound.isNull() && !url) return nullptr;
    auto sound = recycleSound();
    if (!embeddedSound.isNull())
        sound->loadEmbedded(embeddedSound, Looped, AutoDestroy, std::move(OnComplete));
    else
        sound->loadStream(*url, Looped, AutoDestroy, std::move(OnComplete));
    sound->set_volume(Volume);
    if (AutoPlay) sound->play();
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

std::shared_ptr<PixSound> SoundFrontEnd::stream(std::optional<std::string> url, double Volume, bool Looped,
                                                std::shared_ptr<PixSoundGroup> group, bool AutoDestroy,
                                                Callback OnComplete) {
    if (!url) return nullptr;
    auto sound = recycleSound();
    sound->loadStream(*url, Looped, AutoDestroy, std::move(OnComplete));
    sound->set_volume(Volume);
    sound->play();
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

std::shared_ptr<displaykit::Sound> SoundFrontEnd::cache(const std::string& embeddedSound) {
    if (displaykit::Assets::exists(embeddedSound, "SOUND") ||
        displaykit::Assets::exists(embeddedSound, "MUSIC"))
        return PixAssetLoader::getSound(embeddedSound, true);
    return nullptr;
}

void SoundFrontEnd::cacheAll() {
    // Covers only the ids listed as "SOUND"; cache itself also accepts "MUSIC" ids.
    for (const std::string& id : displaykit::Assets::list("SOUND")) cache(id);
}

void SoundFrontEnd::pause() {
    if (music && music->exists && music->active) music->pause();
    for (int i = 0; i < list->length; i++) {
        // A copy of the pointer, not a reference into the list, so the sound stays alive through
        // the call even if its slot changes meanwhile.
        const auto sound = list->members[i];
        if (sound && sound->exists && sound->active) sound->pause();
    }
}

void SoundFrontEnd::resume() {
    if (music && music->exists) music->resume();
    for (int i = 0; i < list->length; i++) {
        const auto sound = list->members[i];
        if (sound && sound->exists) sound->resume();
    }
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    if (music && (forceDestroy || !music->persist)) {
        destroySound(music);
        // Cleared so that the next playMusic makes a new sound. List members keep their slots
        // instead, ready for recycleSound.
        music = nullptr;
    }
    for (int i = 0; i < list->length; i++) {
        const auto sound = list->members[i];
        if (sound && (forceDestroy || !sound->persist)) destroySound(sound);
    }
}

void SoundFrontEnd::destroySound(const std::shared_ptr<PixSound>& sound) {
    // The argument can be a reference to the music field itself, as in destroy. This copy keeps
    // the sound alive while the groups let go of it, until its own destroy has returned.
    const auto held = sound;
    defaultMusicGroup->remove(held);
    defaultSoundGroup->remove(held);
    held->destroy();
}

double SoundFrontEnd::set_volume(double value) {
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    // The handler runs before the field is stored, so it must use its argument: reading volume
    // there gives the old value. While muted it is told 0, yet the new value is still kept for
    // unmuting.
    if (volumeHandler) volumeHandler(muted ? 0 : value);
    volume = value;
    return value;
}

void SoundFrontEnd::toggleMuted() {
    // volume is left alone, so unmuting returns to the earlier level: at 0.6 the handler is told
    // 0, then 0.6 again.
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
    showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
    // Unmuted before the setter runs, so the handler hears the real level: muted at 0.5 with an
    // amount of 0.25, it is told 0.75, not 0.
    muted = false;
    set_volume(volume + amount);
    showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
    if (PixG::game && PixG::game->soundTray && soundTrayEnabled) PixG::game->soundTray->show();
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);

    const auto& keys = PixG::keys;
    if (!keys) return;
    // Acts on release, so holding a key down does not repeat the step. The chain handles one
    // action per update, with mute ahead of up and up ahead of down.
    if (keys->checkKeyArrayState(muteKeys, PixInputStatus::JUST_RELEASED)) {
        toggleMuted();
    } else if (keys->checkKeyArrayState(volumeUpKeys, PixInputStatus::JUST_RELEASED)) {
        muted = false;
        set_volume(volume + 0.1);
        showSoundTray();
    } else if (keys->checkKeyArrayState(volumeDownKeys, PixInputStatus::JUST_RELEASED)) {
        muted = false;
        set_volume(volume - 0.1);
        showSoundTray();
    }
}

// Unlike pause(), this tells every sound, whatever its exists and active flags; each sound
// remembers for itself whether it was already paused, which onFocus relies on.
void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    for (int i = 0; i < list->length; i++) {
        const auto sound = list->members[i];
        if (sound) sound->onFocusLost();
    }
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    for (int i = 0; i < list->length; i++) {
        const auto sound = list->members[i];
        if (sound) sound->onFocus();
    }
}
