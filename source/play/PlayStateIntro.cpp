// The scripted openings of the story songs that start with dialogue: a black
// cover fading out over 2.1 s before the dialogue box appears, and for
// "brambles" a red screen with a figure that fades in and explodes, then a
// flash of white.
#include <string>

#include "DialogueBox.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTimer.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

namespace {

// Stages the opening as a chain of timers, each step starting the next from its callback. One
// timer steps a cover's alpha down, then either hands over to the dialogue box or, when there is
// none, starts the countdown at once. For "brambles" a second timer fades the figure in first, and
// the box is added only after the death sound and a camera fade have finished. The callbacks share
// the sprites by pointer and reach the state through a weak one.
std::string chartText(const char* key) {
    return PixDynamicConvert<std::string>::from(PlayState::SONG.get(key));
}

}  // namespace

void PlayState::academyIntro(std::shared_ptr<DialogueBox> dialogueBox) {
    auto black = make<PixSprite>(-100, -100);
    black->makeGraphic(PixG::width * 2, PixG::height * 2, 0xFF000000);
    black->scrollFactor->set(0, 0);
    auto red = make<PixSprite>(-100, -100);
    red->makeGraphic(PixG::width * 2, PixG::height * 2, 0xFFFF1B31);
    red->scrollFactor->set(0, 0);
    // Built up front but added to the state only when its fade begins. The hitbox is updated after
    // the sixfold scaling and before centring, because centring goes by the hitbox.
    auto senpaiEvil = make<PixSprite>(0, 0);
    senpaiEvil->set_frames(Paths::getSparrowAtlas("retro/idolCrazy"));
    senpaiEvil->animation->addByPrefix("idle", "Idol Pre Explosion", 24, false);
    senpaiEvil->setGraphicSize(PixNumber::toInt(senpaiEvil->get_width() * 6));
    senpaiEvil->scrollFactor->set(0, 0);
    senpaiEvil->updateHitbox();
    senpaiEvil->screenCenter();
    add(black);

    const std::string song = TextUtil::lowerCase(chartText("song"));
    if (song == "lilies" || song == "brambles") {
        // The cover comes off the screen at once for these two songs, yet its alpha still drives
        // the timer below, so the 2.1 s wait is the same.
        remove(black);
        if (song == "brambles") add(red);
    }

    std::weak_ptr<PlayState> weak = weakSelf();
    // Callbacks can outlive the state, so each one asks here first and stops on null. They must
    // call members through self: a bare member call would make the [=] captures hold a raw this.
    auto alive = [weak]() -> std::shared_ptr<PlayState> {
        auto self = weak.lock();
        return self && !self->destroyed_ ? self : nullptr;
    };
    make<PixTimer>()->start(0.3, [=](std::shared_ptr<PixTimer> tmr) {
        auto self = alive();
        if (!self) return;
        // Seven ticks of 0.15 take alpha from 1 to nothing, 7 * 0.3 = 2.1 s; until then the timer
        // rearms itself and returns.
        black->set_alpha(black->alpha - 0.15);
        if (black->alpha > 0) {
            tmr->reset(0.3);
            return;
        }
        if (dialogueBox) {
            self->inCutscene = true;
            if (song == "brambles") {
                self->add(senpaiEvil);
                senpaiEvil->set_alpha(0);
                make<PixTimer>()->start(0.3, [=](std::shared_ptr<PixTimer> swagTimer) {
                    auto self = alive();
                    if (!self) return;
                    senpaiEvil->set_alpha(senpaiEvil->alpha + 0.15);
                    // Alpha is 0.9 after six ticks and reaches 1 on the seventh, so the explosion
                    // starts 2.1 s after the figure is added.
                    if (senpaiEvil->alpha < 1) {
                        swagTimer->reset();
                        return;
                    }
                    senpaiEvil->animation->play("idle");
                    PixG::sound->play(Paths::sound("Idol_Dies"), 1, false, nullptr, true, [=] {
                        auto self = alive();
                        if (!self) return;
                        self->remove(senpaiEvil);
                        self->remove(red);
                        PixG::camera->fade(
                            0xFFFFFFFF, 0.01, true,
                            [=] {
                                if (auto self = alive()) self->add(dialogueBox);
                            },
                            true);
                    });
                    // Runs beside the sound, not after it: the screen starts whitening 3.2 s into
                    // the explosion and is fully white at 4.8 s.
                    make<PixTimer>()->start(3.2, [alive](std::shared_ptr<PixTimer>) {
                        if (alive()) PixG::camera->fade(0xFFFFFFFF, 1.6, false);
                    });
                });
            } else {
                self->add(dialogueBox);
            }
        } else {
            self->startCountdown();
        }
        self->remove(black);
    });
}
