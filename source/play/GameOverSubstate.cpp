/*
 * Runs the game-over screen in stages told apart by the dead character's current animation. init
 * places the character and starts "firstDeath"; update watches that animation to start the camera
 * move and then the music, and feeds the music's time back to the conductor. ACCEPT goes through
 * endBullshit, which leaves by a timer and a fade, while BACK switches state at once.
 */
#include "GameOverSubstate.h"

#include "Conductor.h"
#include "Controls.h"
#include "FreeplayState.h"
#include "Hero.h"
#include "LoadingState.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCallback.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixTimer.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "StoryMenuState.h"

namespace {

// Wraps a member function of this object as a callable value. Reading a property hands over a
// const object, so the const is cast away to get the shared pointer that the callback is bound to.
Dynamic operation(const GameOverSubstate& state, void (GameOverSubstate::*method)()) {
    auto self = const_cast<GameOverSubstate&>(state).sharedAs<GameOverSubstate>();
    return Dynamic::opaque(std::make_shared<PixCallback<void()>>(PixCallback<void()>::bind(self, method)));
}
Dynamic updateOperation(const GameOverSubstate& state) {
    using Callback = PixCallback<void(double)>;
    auto self = const_cast<GameOverSubstate&>(state).sharedAs<GameOverSubstate>();
    return Dynamic::opaque(std::make_shared<Callback>(Callback::bind(self, &GameOverSubstate::update)));
}

// The screen's tracks are music files: "music/<key>.ogg".
std::string musicPath(const std::string& key) { return Paths::getPath("music/" + key + ".ogg", "MUSIC"); }

void stopMusic() {
    if (PixG::sound->music) PixG::sound->music->stop();
}

}  // namespace

const PixClass& GameOverSubstate::staticClass() {
    using G = GameOverSubstate;
    static const PixClass& cls =
        PixClass::define<GameOverSubstate>("GameOverSubstate")
            .extends<BeatSubstate>()
            .field("hero", &G::hero)
            .field("camFollow", &G::camFollow)
            .field("stageSuffix", &G::stageSuffix)
            .field("isEnding", &G::isEnding)
            .custom("update", updateOperation, nullptr)
            .custom(
                "beatHit", [](const G& s) { return operation(s, &G::beatHit); }, nullptr)
            .custom(
                "endBullshit", [](const G& s) { return operation(s, &G::endBullshit); }, nullptr)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(GameOverSubstate)

void GameOverSubstate::init(double x, double y) {
    stageSuffix = "";
    isEnding = false;

    std::string character = "hero";
    if (PlayState::curStage == "academy" || PlayState::curStage == "academyEvil") {
        stageSuffix = "-pixel";
        character = "hero-pixel-dead";
    }

    BeatSubstate::init();

    // Steps and beats count from zero again here, not from where the song stopped.
    Conductor::songPosition = 0;

    hero = make<Hero>(x, y, character);
    add(hero);

    auto mid = hero->getGraphicMidpoint();
    camFollow = make<PixObject>(mid->x, mid->y, 1, 1);
    mid->put();
    add(camFollow);

    PixG::sound->play(Paths::sound("otq_loss_sfx" + stageSuffix));
    // 100 beats a minute makes a beat 600 ms long.
    Conductor::changeBPM(100);

    PixG::camera->scroll->set(0, 0);
    // Without a target the camera rests at the origin until update makes it follow camFollow.
    PixG::camera->target.reset();

    hero->playAnim("firstDeath");
}

void GameOverSubstate::update(double elapsed) {
    // Runs before the song position is refreshed below, so steps are taken from the music time
    // stored by the previous update.
    BeatSubstate::update(elapsed);

    auto controls = get_controls();
    if (controls && controls->get_ACCEPT()) endBullshit();

    if (controls && controls->get_BACK()) {
        stopMusic();
        if (PlayState::isStoryMode)
            PixG::switchState(make<StoryMenuState>());
        else
            PixG::switchState(make<FreeplayState>());
        PlayState::loadRep = false;
    }

    auto anim = hero->animation->get_curAnim();
    // False also when there is no current animation, which keeps the reads of anim below from
    // touching a null pointer.
    const bool firstDeath = anim && anim->name && *anim->name == "firstDeath";
    // Frames count from zero, so 12 is the thirteenth.
    if (firstDeath && anim->curFrame == 12)
        PixG::camera->follow(camFollow, PixCameraFollowStyle::LOCKON, 0.01);
    if (firstDeath && anim->finished) PixG::sound->playMusic(musicPath("gameOver" + stageSuffix));

    // Leaves the position alone while no music plays, so it stays 0 from init until a track runs.
    if (PixG::sound->music && PixG::sound->music->get_playing())
        Conductor::songPosition = PixG::sound->music->get_time();
}

void GameOverSubstate::beatHit() {}

void GameOverSubstate::endBullshit() {
    // ACCEPT can come again during the 2.7 seconds before the switch; without this guard another
    // press would start a second timer and jingle.
    if (isEnding) return;
    isEnding = true;
    hero->playAnim("deathConfirm", true);
    stopMusic();
    PixG::sound->play(musicPath("gameOverEnd" + stageSuffix));
    // Neither callback captures this object, so they do not depend on it still being there when
    // they run.
    make<PixTimer>()->start(0.7, [](std::shared_ptr<PixTimer>) {
        PixG::camera->fade(0xFF000000, 2, false,
                           [] { PixG::switchState(LoadingState::getNextState(make<PlayState>(), false)); });
    });
}
