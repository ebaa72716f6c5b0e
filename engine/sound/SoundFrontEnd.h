// The engine's sound manager (PixG::sound): the one music sound, the list of
// effect sounds it recycles, the master volume and mute with their keys and
// saved values, and the two default volume groups. The game object updates it
// every step, pauses and resumes it on focus changes and destroys its sounds
// on state switches (the music survives: playMusic marks it persistent).
//
//   PixG::sound->playMusic("music/menu.ogg");          // looped, persistent
//   PixG::sound->play("sounds/select.ogg");            // an effect, freed at its end
//   auto vocals = make<PixSound>()->loadEmbedded(id);  // game-made sounds join the
//   PixG::sound->list->add(vocals);                    // list to be updated with it
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixCallback.h"
#include "PixReflectable.h"
#include "SoundSource.h"

class PixSound;
class PixSoundGroup;
template <class T>
class PixTypedGroup;
namespace displaykit {
class Sound;
}

class SoundFrontEnd : public PixReflectable {
    PIX_CLASS(SoundFrontEnd)
public:
    using Callback = PixCallback<void()>;

    // Created by the first playMusic and reused for every later track.
    std::shared_ptr<PixSound> music;
    // Sounds apply volume 0 while true.
    bool muted = false;
    // Told the effective master volume (0 while muted) when volume or mute changes.
    std::function<void(double)> volumeHandler;
    std::vector<int> volumeUpKeys;
    std::vector<int> volumeDownKeys;
    std::vector<int> muteKeys;
    // The volume tray is shown on volume and mute changes.
    bool soundTrayEnabled = true;
    std::shared_ptr<PixSoundGroup> defaultMusicGroup;
    std::shared_ptr<PixSoundGroup> defaultSoundGroup;
    // Effect sounds and sounds added by game code; members are recycled, never removed.
    std::shared_ptr<PixTypedGroup<PixSound>> list;
    // 0 to 1; written through set_volume.
    double volume = 1;

    SoundFrontEnd() = default;
    void init();

    // Replaces the music's track (starting from 0) and plays it.
    void playMusic(const SoundSource& Music, double Volume = 1, bool Looped = true,
                   std::shared_ptr<PixSoundGroup> group = nullptr);
    // Plays an effect on a recycled sound; with the defaults the sound frees itself at its end.
    std::shared_ptr<PixSound> play(SoundSource embeddedSound, double Volume = 1, bool Looped = false,
                                   std::shared_ptr<PixSoundGroup> group = nullptr, bool AutoDestroy = true,
                                   Callback OnComplete = nullptr);
    // Loads a recycled sound from a source or, without one, streams the url. Null for neither.
    std::shared_ptr<PixSound> load(const SoundSource& embeddedSound = nullptr, double Volume = 1,
                                   bool Looped = false, std::shared_ptr<PixSoundGroup> group = nullptr,
                                   bool AutoDestroy = false, bool AutoPlay = false,
                                   std::optional<std::string> url = std::nullopt,
                                   Callback OnComplete = nullptr);
    // Streams and plays the url on a recycled sound. Null without url.
    std::shared_ptr<PixSound> stream(std::optional<std::string> url, double Volume = 1, bool Looped = false,
                                     std::shared_ptr<PixSoundGroup> group = nullptr, bool AutoDestroy = true,
                                     Callback OnComplete = nullptr);
    // The platform sound of a "SOUND" or "MUSIC" asset, kept in the kit's cache; null when there is none.
    std::shared_ptr<displaykit::Sound> cache(const std::string& embeddedSound);
    void cacheAll();
    void pause();
    void resume();
    // Destroys the sounds that are not persistent (all of them, and the music, with forceDestroy).
    void destroy(bool forceDestroy = false);
    void destroySound(const std::shared_ptr<PixSound>& sound);
    void toggleMuted();
    void changeVolume(double amount);
    void showSoundTray();
    double set_volume(double value);
    // Restores the saved "volume" and "mute" of PixG::save.
    void loadSavedPrefs();
    void onFocusLost();
    void onFocus();

    // Once per update step: the music, the list, then the volume and mute keys.
    void update(double elapsed);

private:
    // The list's recycled sound (the first member that does not exist, revived,
    // or a new sound added to it), reset so that nothing of its last use remains.
    std::shared_ptr<PixSound> recycleSound();
};
