/*
 * Shows a dancing screen while a song's sounds and asset libraries load, then switches to the
 * target state. create first obtains the "songs" library; startLoading then registers one part per
 * pending asset with a MultiCallback, which calls onLoad when the parts are done. Failures also
 * lead on to the target, so a missing asset does not hold the player here. What to load comes from
 * PlayState's SONG and storyWeek, which must be set beforehand. The static getNextState and
 * loadAndSwitchState go to the target without this screen.
 */
#include "LoadingState.h"

#include <filesystem>

#include "MultiCallback.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/AssetManifest.h"
#include "windowkit/Assets.h"

using windowkit::AssetLibrary;
using LibraryFuture = windowkit::Future<std::shared_ptr<AssetLibrary>>;

const PixClass& LoadingState::staticClass() {
    static const PixClass& cls = PixClass::define<LoadingState>("LoadingState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(LoadingState)

void LoadingState::init(std::shared_ptr<PixState> Target, bool StopMusic) {
    BeatState::init();
    target = std::move(Target);
    stopMusic = StopMusic;
}

void LoadingState::create() {
    // The base create is not run: the screen fades itself in once loading starts.
    logo = make<PixSprite>(-150, -100);
    logo->set_frames(Paths::getSparrowAtlas("logoBumpin"));
    logo->set_antialiasing(true);
    logo->animation->addByPrefix("bump", "logo bumpin", 24);
    logo->animation->play("bump");
    logo->updateHitbox();

    palDance = make<PixSprite>(PixG::width * 0.4, PixG::height * 0.07);
    palDance->set_frames(Paths::getSparrowAtlas("palDanceTitle"));
    static const std::vector<int> left = {30, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    static const std::vector<int> right = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    palDance->animation->addByIndices("danceLeft", "palDance", left, "", 24, false);
    palDance->animation->addByIndices("danceRight", "palDance", right, "", 24, false);
    palDance->set_antialiasing(true);
    add(palDance);
    add(logo);

    // The handlers hold the screen weakly, so a pending manifest does not keep it alive, and an
    // answer that arrives after it is gone does nothing.
    std::weak_ptr<LoadingState> self = std::static_pointer_cast<LoadingState>(shared_from_this());
    initSongsManifest()
        .onComplete([self](const std::shared_ptr<AssetLibrary>&) {
            if (auto me = self.lock()) me->startLoading();
        })
        .onError([self](const std::string& error) {
            // Without the song library there is nothing to wait for: go on to the target.
            PIX_TRACE(error);
            if (auto me = self.lock()) me->onLoad();
        });
}

void LoadingState::startLoading() {
    auto self = std::static_pointer_cast<LoadingState>(shared_from_this());
    callbacks = make<MultiCallback>(MultiCallback::Callback::bind(self, &LoadingState::onLoad));
    // Registered ahead of the assets and completed only by the timer at the end. The fan-in
    // therefore stays open while parts are still being added, even if everything is cached, and
    // the screen is shown for at least 0.5 s plus MIN_TIME.
    auto intro = callbacks->add("introComplete");
    try {
        checkLoadSong(getSongPath());
        if (PlayState::SONG.get("needsVoices").asBool()) checkLoadSong(getVocalPath());
        checkLibrary("shared");
        // Week 3 needs "week3"; week 0, which is also what a song without a known week gets, uses
        // "tutorial".
        if (PlayState::storyWeek > 0)
            checkLibrary("week" + std::to_string(PlayState::storyWeek));
        else
            checkLibrary("tutorial");
    } catch (const PixError& e) {
        // A library the game has no manifest for: the screen would wait for ever.
        // The parts already handed out fall silent with the fan-in.
        PIX_TRACE(e.message());
        // The fan-in is dropped before moving on, and the return skips the timer, so this path
        // calls onLoad directly and once.
        callbacks = nullptr;
        onLoad();
        return;
    }
    PixG::camera->fade(PixG::camera->bgColor, 0.5, true);
    make<PixTimer>()->start(0.5 + MIN_TIME, [intro](std::shared_ptr<PixTimer>) { intro(); });
}

void LoadingState::checkLoadSong(const std::string& path) {
    // A cached sound adds no part, so there is nothing to wait for.
    if (displaykit::Assets::cache.hasSound(path)) return;
    auto part = callbacks->add("song:" + path);
    displaykit::Assets::loadSound(path)
        .onComplete([part](const auto&) { part(); })
        .onError([part](const std::string& error) {
            // A sound that cannot be loaded is not waited for.
            PIX_TRACE(error);
            part();
        });
}

void LoadingState::checkLibrary(const std::string& library) {
    if (displaykit::Assets::getLibrary(library)) return;
    // Checked before a part is added, because a part for a library that is never requested would
    // stay open. startLoading catches the error.
    if (!windowkit::Assets::libraryPaths().count(library)) throw PixError("Missing library: " + library);
    auto part = callbacks->add("library:" + library);
    displaykit::Assets::loadLibrary(library)
        .onComplete([part](const auto&) { part(); })
        .onError([part](const std::string& error) {
            // A failed library still completes its part; otherwise onLoad would not be reached.
            PIX_TRACE(error);
            part();
        });
}

// Reached when the parts are done, when the songs library can't be had, or when a library is
// unknown, so it can't assume that anything was loaded.
void LoadingState::onLoad() {
    if (stopMusic && PixG::sound->music) PixG::sound->music->stop();
    PixG::switchState(target);
}

void LoadingState::update(double elapsed) { BeatState::update(elapsed); }

void LoadingState::beatHit() {
    BeatState::beatHit();
    logo->animation->play("bump");
    // Flipped before the choice, so successive beats alternate between the two dances. Both
    // animations are made without looping and are started again from here.
    danceLeft = !danceLeft;
    palDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
}

void LoadingState::destroy() {
    BeatState::destroy();
    // The fan-in was built around a callback bound to this screen, so the screen gives up its
    // reference when it is destroyed.
    callbacks = nullptr;
}

std::shared_ptr<PixState> LoadingState::getNextState(std::shared_ptr<PixState> target, bool stopMusic) {
    // Reads storyWeek at the time of the call, so callers set it first. Week 0 gives "week0" here,
    // not the "tutorial" used for the library.
    Paths::setCurrentLevel("week" + std::to_string(PlayState::storyWeek));
    if (stopMusic && PixG::sound->music) PixG::sound->music->stop();
    return target;
}

void LoadingState::loadAndSwitchState(std::shared_ptr<PixState> target, bool stopMusic) {
    PixG::switchState(getNextState(std::move(target), stopMusic));
}

std::string LoadingState::getSongPath() { return Paths::inst(PlayState::SONG.get("song").toString()); }

std::string LoadingState::getVocalPath() { return Paths::voices(PlayState::SONG.get("song").toString()); }

LibraryFuture LoadingState::initSongsManifest() {
    const std::string id = "songs";
    // Once an earlier visit has registered the library, the future returned already holds it and
    // the manifest is not read again.
    if (auto lib = windowkit::Assets::getLibrary(id)) return LibraryFuture::withValue(lib);

    auto& paths = windowkit::Assets::libraryPaths();
    std::string path = id;
    std::string rootPath;
    auto dirOf = [](const std::string& p) { return std::filesystem::path(p).parent_path().string(); };
    // A registered path wins over the bare id, and the manifest's folder becomes the root:
    // "manifest/songs.json" gives "manifest". For the bare id the root is empty.
    if (auto it = paths.find(id); it != paths.end()) {
        path = it->second;
        rootPath = dirOf(path);
    } else if (path.size() >= 7 && path.compare(path.size() - 7, 7, ".bundle") == 0) {
        rootPath = path;
        path += "/library.json";
    } else {
        rootPath = dirOf(path);
    }

    // Each branch of the two handlers below settles this promise, with the library or with an
    // error. create relies on that, since one of its own handlers must run for the screen to move
    // on.
    windowkit::Promise<std::shared_ptr<AssetLibrary>> promise;
    windowkit::AssetManifest::loadFromFile(path, rootPath)
        .onComplete([promise, id](const std::shared_ptr<windowkit::AssetManifest>& manifest) mutable {
            if (!manifest) {
                promise.error("Cannot parse asset manifest for library \"" + id + "\"");
                return;
            }
            auto library = AssetLibrary::fromManifest(manifest);
            if (!library) {
                promise.error("Cannot open library \"" + id + "\"");
                return;
            }
            // Registering connects the library's change signal to the kit's. The
            // library's files are read on use, so marking it loaded reads none.
            library->load();
            // Registered before the promise completes, so whoever waits on it can already find the
            // library by its id.
            windowkit::Assets::registerLibrary(id, library);
            promise.complete(library);
        })
        .onError([promise, id](const std::string&) mutable {
            promise.error("There is no asset library with an ID of \"" + id + "\"");
        });
    return promise.future();
}
