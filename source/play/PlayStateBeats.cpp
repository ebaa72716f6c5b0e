// The play state's beats and steps: the notes re-ordered on screen, tempo
// changes and the opponent's dance at section boundaries, the camera's zoom
// pulses, the icon bump, the dances of the characters and stage extras, the
// stage events (the passing car, the train with the city lights, the
// lightning), and the hooks that keep the audio, its clock and the presence
// in step around pauses and drift.
#include <algorithm>
#include <string>

#include "BackgroundDancer.h"
#include "Character.h"
#include "Conductor.h"
#include "CrowdDancers.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "Note.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSort.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixSubState.h"
#include "PixTimer.h"
#include "PlayState.h"
#include "SongTimes.h"
#include "PresenceClient.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"
#include "WiggleEffect.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"

namespace {

std::string animName(const PixSprite& sprite) {
    auto anim = sprite.animation ? sprite.animation->get_curAnim() : nullptr;
    return anim && anim->name ? *anim->name : "";
}

// A chance of percent: one draw from the global generator, made whatever follows.
bool chance(double percent) { return PixG::random->float_(0, 100) < percent; }

std::string chartSong() { return PixDynamicConvert<std::string>::from(PlayState::SONG.get("song")); }

}  // namespace

// --- Sub-state hooks and the vocal resync.

std::string PlayState::presenceLine(bool lineBreak) const {
    return std::string(lineBreak ? "\nAcc: " : "Acc: ") + PixNumber::toString(truncateFloat(accuracy, 2)) +
           "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses);
}

void PlayState::openSubState(std::shared_ptr<PixSubState> subState) {
    if (paused) {
        if (auto music = PixG::sound->music) {
            music->pause();
            if (vocals) vocals->pause();
        }
        PresenceClient::changePresence(
            "PAUSED on " + chartSong() + " (" + storyDifficultyText + ") " + generateRanking(),
            presenceLine(false), iconRPC);
        if (startTimer && !startTimer->finished) startTimer->active = false;
    }
    BeatState::openSubState(std::move(subState));
}

void PlayState::closeSubState() {
    if (paused) {
        if (PixG::sound->music && !startingSong) resyncVocals();
        // The sub-state goes only at the next step, after the update this
        // state would then miss while the song plays on: that update runs,
        // so the notes go on from where the song was heard, a step at a time.
        if (!persistentUpdate) {
            persistentUpdate = true;
            updateAcrossClose_ = true;
        }
        if (startTimer && !startTimer->finished) startTimer->active = true;
        // The count-in's clock goes on from the resume, not across the pause.
        reachedAt_ = displaykit::Lib::getTimerPrecise();
        heardFrame_ = displaykit::Mixer::heardFrame();
        paused = false;
        if (startTimer && startTimer->finished)
            PresenceClient::changePresence(
                detailsText + " " + chartSong() + " (" + storyDifficultyText + ") " + generateRanking(),
                presenceLine(true), iconRPC, true, songLength - Conductor::songPosition);
        else
            PresenceClient::changePresence(
                detailsText, chartSong() + " (" + storyDifficultyText + ") " + generateRanking(), iconRPC);
    }
    BeatState::closeSubState();
}

void PlayState::resyncVocals() {
    auto music = PixG::sound->music;
    if (!music) return;
    if (vocals) vocals->pause();
    // Without an instrumental the clock is the song's own: the vocals follow it.
    if (music->_sound) {
        music->play();
        Conductor::songPosition = music->get_time();
        reachedAt_ = displaykit::Lib::getTimerPrecise();
        SongTimes::positionTaken();
        heardFrame_ = displaykit::Mixer::heardFrame();
    }
    if (vocals) {
        vocals->set_time(Conductor::songPosition);
        vocals->play();
    }
    PresenceClient::changePresence(
        detailsText + " " + chartSong() + " (" + storyDifficultyText + ") " + generateRanking(),
        presenceLine(true), iconRPC);
}

void PlayState::stepHit() {
    BeatState::stepHit();
    // Without an instrumental (none, or one whose file is missing) there is
    // nothing to drift from, and the song's length stays the chart's.
    if (auto music = PixG::sound->music; music && music->_sound) {
        // The instrumental heard now against the song position carried on to
        // now: a step is seen before this update moves the clock.
        const double since = startingSong || !music->get_playing()
                                 ? 0
                                 : std::max(0.0, displaykit::Lib::getTimerPrecise() - reachedAt_);
        const double expected = Conductor::songPosition + since;
        if (music->get_time() > expected + 20 || music->get_time() < expected - 20) resyncVocals();
        songLength = music->get_length();
    }
    PresenceClient::changePresence(
        detailsText + " " + chartSong() + " (" + storyDifficultyText + ") " + generateRanking(),
        presenceLine(false), iconRPC, true, songLength - Conductor::songPosition);
}

// --- Beats.

void PlayState::beatHit() {
    // 1. Largest y first.
    if (generatedMusic && notes)
        notes->sort(
            [](int order, std::shared_ptr<Note> a, std::shared_ptr<Note> b) {
                if (!a || !b) return 0;
                return PixSort::byY(order, a, b);
            },
            PixSort::DESCENDING);

    // 2. Section boundaries.
    const Dynamic section = currentSection();
    if (section.isRecord()) {
        if (section.get("changeBPM").asBool()) Conductor::changeBPM(section.get("bpm").asInt());
        if (section.get("mustHitSection").asBool() && rival) rival->dance();
    }

    // 3.
    if (wiggleShit) wiggleShit->update(Conductor::crochet);

    // 4, 5. Zoom pulses.
    auto cam = PixG::camera;
    if (cam && TextUtil::lowerCase(curSong) == "glamour" && curBeat >= 168 && curBeat <= 199 && camZooming &&
        cam->zoom < 1.35) {
        cam->set_zoom(cam->zoom + 0.015);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03);
    }
    if (cam && camZooming && cam->zoom < 1.35 && curBeat % 4 == 0) {
        cam->set_zoom(cam->zoom + 0.015);
        if (camHUD) camHUD->set_zoom(camHUD->zoom + 0.03);
    }

    // 6. Icon bump; the frame update eases them back.
    if (iconP1 && iconP2) {
        iconP1->setGraphicSize(PixNumber::toInt(iconP1->get_width() + 30));
        iconP2->setGraphicSize(PixNumber::toInt(iconP2->get_width() + 30));
        iconP1->updateHitbox();
        iconP2->updateHitbox();
    }

    // 7-9. Dances.
    if (pal && palSpeed != 0 && curBeat % palSpeed == 0) pal->dance();
    if (hero && animName(*hero).rfind("sing", 0) != 0) hero->playAnim("idle");
    if (hero && curBeat % 8 == 7 && curSong == "Skiddle") hero->playAnim("hey", true);

    // 10. Stage extras.
    if (curStage == "cruiser") {
        if (grpCruiserDancers)
            grpCruiserDancers->forEach([](std::shared_ptr<BackgroundDancer> d) { d->dance(); });
        if (chance(10) && fastCarCanDrive) fastCarDrive();
    } else if (curStage == "plaza") {
        if (upperBoppers) upperBoppers->animation->play("bop", true);
        if (bottomBoppers) bottomBoppers->animation->play("bop", true);
        if (santa) santa->animation->play("idle", true);
    } else if (curStage == "metro") {
        if (!trainMoving) trainCooldown += 1;
        if (curBeat % 4 == 0 && metroCityLights && metroCityLights->length > 0) {
            metroCityLights->forEach([](std::shared_ptr<PixSprite> light) { light->visible = false; });
            curLight = PixG::random->int_(0, metroCityLights->length - 1);
            if (auto light = metroCityLights->members[curLight]) light->visible = true;
        }
        if (curBeat % 8 == 4 && chance(30) && !trainMoving && trainCooldown > 8) {
            trainCooldown = PixG::random->int_(-4, 0);
            trainStart();
        }
    } else if (curStage == "academy") {
        if (bgGirls) bgGirls->dance();
    }

    // 11. Lightning.
    if (isHalloween && chance(10) && curBeat > lightningStrikeBeat + lightningOffset) lightningStrikeShit();
}

void PlayState::fastCarDrive() {
    PixG::sound->play(Paths::sound("carPass" + std::to_string(PixG::random->int_(0, 1))), 0.7);
    if (fastCar) fastCar->velocity->x = PixG::random->int_(170, 220) / PixG::elapsed * 3;
    fastCarCanDrive = false;
    std::weak_ptr<PlayState> weak = weakSelf();
    make<PixTimer>()->start(2, [weak](std::shared_ptr<PixTimer>) {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->resetFastCar();
    });
}

void PlayState::trainStart() {
    trainMoving = true;
    if (trainSound && !trainSound->get_playing()) trainSound->play(true);
}

void PlayState::updateTrainPos() {
    if (trainSound && trainSound->get_time() >= 4700) {
        startedMoving = true;
        if (pal) pal->playAnim("hairBlow");
    }
    if (startedMoving && metroTrain) {
        metroTrain->set_x(metroTrain->x - 400);
        if (metroTrain->x < -2000 && !trainFinishing) {
            metroTrain->set_x(-1150);
            trainCars -= 1;
            if (trainCars <= 0) trainFinishing = true;
        }
        if (metroTrain->x < -4000 && trainFinishing) trainReset();
    }
}

void PlayState::trainReset() {
    if (pal) pal->playAnim("hairFall");
    if (metroTrain) metroTrain->set_x(PixG::width + 200);
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    startedMoving = false;
}

void PlayState::lightningStrikeShit() {
    PixG::sound->play(Paths::sound("thunder_" + std::to_string(PixG::random->int_(1, 2))));
    if (halloweenBG) halloweenBG->animation->play("lightning");
    lightningStrikeBeat = curBeat;
    lightningOffset = PixG::random->int_(8, 24);
    if (hero) hero->playAnim("scared", true);
    if (pal) pal->playAnim("scared", true);
}
