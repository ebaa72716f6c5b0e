/*
 * Shows two buttons over a still background and an animated figure, and carries out the one
 * chosen. create builds the pictures, and update flips the choice on left or right and switches
 * state on accept. replaySelect alone records the choice; changeThing flips it and sets both
 * buttons' frames to match, so it may run only once both exist.
 */
#include "AltPauseState.h"

#include "Controls.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixCallback.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"

namespace {

// Binds a method to the shared instance and wraps it as a value for the class table. The table's
// getter passes a const state, while the binding needs a mutable shared pointer, hence the cast.
Dynamic operation(const AltPauseState& state, void (AltPauseState::*method)()) {
    auto self = const_cast<AltPauseState&>(state).sharedAs<AltPauseState>();
    return Dynamic::opaque(std::make_shared<PixCallback<void()>>(PixCallback<void()>::bind(self, method)));
}

// A button whose one animation runs from its plain frames into its highlighted
// ones and never advances by itself.
std::shared_ptr<PixSprite> button(double x, double y, const char* plainPrefix, const char* highlightPrefix) {
    auto b = make<PixSprite>(x, y);
    b->set_frames(Paths::getSparrowAtlas("pauseAlt/pauseUI"));
    // The order of these two calls numbers the frames: the plain look comes first, at 0, and the
    // highlighted one follows.
    b->animation->addByPrefix("selected", plainPrefix, 0, false);
    b->animation->appendByPrefix("selected", highlightPrefix);
    b->animation->play("selected");
    return b;
}

void showFrame(const std::shared_ptr<PixSprite>& b, int frame) {
    // A button with no current animation is left as it is.
    if (auto anim = b->animation->get_curAnim()) anim->set_curFrame(frame);
}

}  // namespace

const PixClass& AltPauseState::staticClass() {
    using A = AltPauseState;
    static const PixClass& cls =
        PixClass::define<AltPauseState>("AltPauseState")
            .extends<BeatState>()
            .field("replayButton", &A::replayButton)
            .field("cancelButton", &A::cancelButton)
            .field("replaySelect", &A::replaySelect)
            .custom(
                "changeThing", [](const A& s) { return operation(s, &A::changeThing); }, nullptr)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(AltPauseState)

void AltPauseState::init() {
    // Must start false, because create calls changeThing, whose flip then leaves replay
    // highlighted.
    replaySelect = false;
    BeatState::init();
}

void AltPauseState::create() {
    if (PixG::sound->music) PixG::sound->music->stop();

    auto bg = make<PixSprite>(0, 0);
    bg->loadGraphic(Paths::image("pauseAlt/pauseBG"));
    add(bg);

    auto hero = make<PixSprite>(0, 30);
    hero->set_frames(Paths::getSparrowAtlas("pauseAlt/heroLol"));
    hero->animation->addByPrefix("lol", "funnyThing", 13, true);
    hero->animation->play("lol");
    add(hero);
    hero->screenCenter(PixAxes::X);

    replayButton = button(PixG::width * 0.28, PixG::height * 0.7, "bluereplay", "yellowreplay");
    add(replayButton);
    cancelButton = button(PixG::width * 0.58, replayButton->y, "bluecancel", "cancelyellow");
    add(cancelButton);

    changeThing();

    BeatState::create();
}

void AltPauseState::changeThing() {
    replaySelect = !replaySelect;
    if (replaySelect) {
        showFrame(cancelButton, 0);
        showFrame(replayButton, 1);
    } else {
        showFrame(cancelButton, 1);
        showFrame(replayButton, 0);
    }
}

void AltPauseState::update(double elapsed) {
    if (auto controls = get_controls()) {
        // With only two buttons, either direction means the other one. This runs before accept is
        // read, so pressing both in one frame acts on the new choice.
        if (controls->get_LEFT_P() || controls->get_RIGHT_P()) changeThing();
        if (controls->get_ACCEPT()) {
            if (replaySelect)
                PixG::switchState(make<PlayState>());
            else
                PixG::switchState(make<MainMenuState>());
        }
    }
    BeatState::update(elapsed);
}
