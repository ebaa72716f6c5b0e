// The way into a song: the static getNextState chooses the level's asset
// library (and stops the menu music when asked) and hands back the state to
// switch to. The loading screen built around it registers the "songs"
// library, loads the song's audio and the needed libraries, waits at least
// 1.5 s under the bumping logo and the dancing partner, then switches to its target.
#pragma once
#include <memory>
#include <string>

#include "BeatState.h"
#include "windowkit/Future.h"

class MultiCallback;
class PixSprite;
class PixState;

namespace windowkit {
class AssetLibrary;
}

class LoadingState : public BeatState {
    PIX_CLASS(LoadingState)
public:
    // How long the screen stays after its 0.5 s fade-in.
    static constexpr double MIN_TIME = 1.0;

    std::shared_ptr<PixState> target;
    bool stopMusic = false;
    // The fan-in of the running loads; null after destroy.
    std::shared_ptr<MultiCallback> callbacks;
    std::shared_ptr<PixSprite> logo;
    std::shared_ptr<PixSprite> palDance;
    bool danceLeft = false;

    LoadingState() = default;
    void init(std::shared_ptr<PixState> target = nullptr, bool stopMusic = false);

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void destroy() override;

    void onLoad();
    // Adds a part for a library that is not loaded yet and loads it. Throws
    // PixError "Missing library: <name>" for one the kit has no manifest for.
    void checkLibrary(const std::string& library);
    // Adds a part for a sound that is not cached yet and loads it.
    void checkLoadSong(const std::string& path);

    // Sets the level library "week<storyWeek>", stops the music when asked and
    // returns target itself.
    static std::shared_ptr<PixState> getNextState(std::shared_ptr<PixState> target, bool stopMusic = false);
    static void loadAndSwitchState(std::shared_ptr<PixState> target, bool stopMusic = false);
    static std::string getSongPath();
    static std::string getVocalPath();
    // The "songs" library: the registered one, or one read from its manifest
    // and registered without loading its files.
    static windowkit::Future<std::shared_ptr<windowkit::AssetLibrary>> initSongsManifest();

private:
    void startLoading();
};
