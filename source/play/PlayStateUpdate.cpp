// The play state's frame: the heads-up display, the pause, editor and icon
// keys, the health icons, the song clock, the camera by section and its zoom,
// the songs' scripted events, death, the note that comes on screen, the pass
// over the notes and the player's input; last, the frame's song times
// (PIX_SONG_TIMES).
#include <algorithm>
#include <cmath>
#include <string>

#include "AltPauseState.h"
#include "Character.h"
#include "ChartingState.h"
#include "Conductor.h"
#include "GameOverSubstate.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "Note.h"
#include "PauseSubState.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixInputStatus.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTween.h"
#include "PlayState.h"
#include "PresenceClient.h"
#include "Replay.h"
#include "SongTimes.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"
#include "TweenOptions.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"

namespace {

bool option(const char* key) {
    if (!PixG::save || !PixG::save->data.isRecord()) return false;
    return PixG::save->data.get(key).asBool();
}

std::string chartText(const char* key) {
    return PixDynamicConvert<std::string>::from(PlayState::SONG.get(key));
}

bool justPressed(int key) { return PixG::keys && PixG::keys->checkStatus(key, PixInputStatus::JUST_PRESSED); }

std::string animName(const PixSprite& sprite) {
    auto anim = sprite.animation ? sprite.animation->get_curAnim() : nullptr;
    return anim && anim->name ? *anim->name : "";
}

// The midpoint of an object as two numbers (the pooled point goes back at once).
struct Mid {
    double x, y;
};
Mid midpoint(PixObject& object) {
    auto p = object.getMidpoint();
    Mid m{p->x, p->y};
    p->put();
    return m;
}

const char* const kSing[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};

}  // namespace

Dynamic PlayState::currentSection() const {
    const Dynamic sections = SONG.get("notes");
    const int index = curStep / 16;
    if (!sections.isArray() || index < 0 || index >= static_cast<int>(sections.size())) return Dynamic();
    return sections.at(index);
}

void PlayState::update(double elapsed) {
    updates_++;
    if (updateAcrossClose_) {
        updateAcrossClose_ = false;
        persistentUpdate = false;
    }
    lastSongPosition_ = Conductor::songPosition;
    // 1.
    perfectMode = false;
    songPositionBar = Conductor::songPosition;

    // 2. The player's old icon.
    if (justPressed(PixKey::NINE) && iconP1) {
        if (animName(*iconP1) == "hero-old")
            iconP1->animation->play(chartText("player1"));
        else
            iconP1->animation->play("hero-old");
    }

    // 3.
    if (curStage == "metro" && trainMoving) {
        trainFrameTiming += elapsed;
        if (trainFrameTiming >= 1.0 / 24.0) {
            updateTrainPos();
            trainFrameTiming = 0;
        }
    }

    // 4. Steps and beats, then the members (the notes' hit flags against the clock before the advance).
    BeatState::update(elapsed);
    // Without a chart the state only waits for the switch back to its menu.
    if (noChart_) return;
    // The notes have taken their hit windows at the clock as it stands now.
    lastWindowClock_ = updates_ == 1 ? Conductor::songPosition : windowClock_;
    windowClock_ = Conductor::songPosition;
    const double positionTakenAt = reachedAt_;
    const double heardFrom = heardFrame_;
    reachedAt_ = displaykit::Lib::getTimerPrecise();
    heardFrame_ = std::max(heardFrom, displaykit::Mixer::heardFrame());
    const double heardSince = (heardFrame_ - heardFrom) * 1000 / displaykit::Mixer::SAMPLE_RATE;
    reachedClock_ = songClockNow(std::max(0.0, reachedAt_ - positionTakenAt), heardSince);
    SongTimes::positionTaken();
    reachedHeard_ = heardClock();
    replayedFrame_ = nullptr;
    if (timeline_) takeRecordedFrame();

    // 5. Score line.
    if (scoreTxt) {
        if (option("accuracyDisplay"))
            scoreTxt->set_text("Score:" + std::to_string(songScore) + " | Misses:" + std::to_string(misses) +
                               " | Accuracy:" + PixNumber::toString(truncateFloat(accuracy, 2)) + "% | " +
                               generateRanking());
        else
            scoreTxt->set_text("Score:" + std::to_string(songScore));
    }

    // 6. Pause.
    if (justPressed(PixKey::ENTER) && startedCountdown && canPause) {
        persistentUpdate = false;
        persistentDraw = true;
        paused = true;
        const double r = PixG::random->float_(0, 100);
        if (r < 0.1) {
            PixG::switchState(make<AltPauseState>());
        } else {
            auto pos = hero->getScreenPosition();
            const double px = pos->x, py = pos->y;
            pos->put();
            openSubState(make<PauseSubState>(px, py));
        }
    }

    // 7. Chart editor.
    if (justPressed(PixKey::SEVEN)) {
        PresenceClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
        PixG::switchState(make<ChartingState>());
    }

    // 8. Health icons.
    if (iconP1 && iconP2 && healthBar) {
        for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
            icon->setGraphicSize(PixNumber::toInt(150 + (icon->get_width() - 150) * 0.5));
            icon->updateHitbox();
        }
        const double percent = healthBar->get_percent();
        const double m = PixMath::remapToRange(percent, 0, 100, 100, 0) * 0.01;
        iconP1->set_x(healthBar->x + healthBar->get_width() * m - 26);
        iconP2->set_x(healthBar->x + healthBar->get_width() * m - (iconP2->get_width() - 26));
        if (health > 2) health = 2;
        if (auto a = iconP1->animation->get_curAnim()) a->set_curFrame(healthBar->get_percent() < 20 ? 1 : 0);
        if (auto a = iconP2->animation->get_curAnim()) a->set_curFrame(healthBar->get_percent() > 80 ? 1 : 0);
    } else if (health > 2) {
        health = 2;
    }

    // 9. Song clock. A pause taken in this frame holds it (and the song's start) where it is.
    // While the instrumental plays it is the position heard; an update standing
    // for a recorded frame reaches that frame's time.
    auto advance = [&] { Conductor::songPosition = replayedFrame_ ? replayedFrame_->time : reachedClock_; };
    if (!paused) {
        if (startingSong) {
            if (startedCountdown) {
                advance();
                if (Conductor::songPosition >= 0) startSong();
            }
        } else {
            advance();
            const int ticks = PixG::game ? PixG::game->ticks : 0;
            songTime += ticks - previousFrameTime;
            previousFrameTime = ticks;
            if (Conductor::lastSongPos != Conductor::songPosition) {
                songTime = (songTime + Conductor::songPosition) / 2;
                Conductor::lastSongPos = Conductor::songPosition;
            }
            // No instrumental completes this song: its end is the chart's.
            if (silentInstrumental_ && Conductor::songPosition >= songLength) endSong();
        }
    } else if (reachedHeard_) {
        // Paused in this update: the instrumental played up to the pause, and
        // the resume goes on from where it stopped; the clock shows where it
        // was heard, so the notes do not jump at the resume.
        Conductor::songPosition = reachedClock_;
    }
    if (replayedFrame_) Conductor::songPosition = replayedFrame_->time;

    // 10. Camera by section.
    const Dynamic section = generatedMusic ? currentSection() : Dynamic();
    if (generatedMusic && section.isRecord() && camFollow && rival && hero) {
        const bool mustHit = section.get("mustHitSection").asBool();
        const Mid dad = midpoint(*rival);
        if (camFollow->x != dad.x + 150 && !mustHit) {
            camFollow->setPosition(dad.x + 150, dad.y - 100);
            if (rival->curCharacter == "diva") {
                camFollow->set_y(dad.y);
            } else if (rival->curCharacter == "idol" || rival->curCharacter == "idol-angry") {
                camFollow->set_y(dad.y - 430);
                camFollow->set_x(dad.x - 100);
            }
            if (rival->curCharacter == "diva" && vocals) vocals->set_volume(1);
            if (TextUtil::lowerCase(chartText("song")) == "tutorial") tweenCamIn();
        }
        const Mid bf = midpoint(*hero);
        if (mustHit && camFollow->x != bf.x - 100) {
            camFollow->setPosition(bf.x - 100, bf.y - 100);
            if (curStage == "cruiser") {
                camFollow->set_x(bf.x - 300);
            } else if (curStage == "plaza") {
                camFollow->set_y(bf.y - 200);
            } else if (curStage == "academy" || curStage == "academyEvil") {
                camFollow->set_x(bf.x - 200);
                camFollow->set_y(bf.y - 200);
            }
            if (TextUtil::lowerCase(chartText("song")) == "tutorial")
                PixTween::tween(Dynamic(PixG::camera), Dynamic::record({{"zoom", 1}}),
                                Conductor::stepCrochet * 4 / 1000, TweenOptions().ease(PixEase::elasticInOut));
        }
    }

    // 11. Zoom ease, once per step.
    if (camZooming) {
        if (PixG::camera)
            PixG::camera->set_zoom(defaultCamZoom + (PixG::camera->zoom - defaultCamZoom) * 0.95);
        if (camHUD) camHUD->set_zoom(1 + (camHUD->zoom - 1) * 0.95);
    }

    // 12.
    songEvents();

    // 13. Death (the rest of the frame still runs).
    if (health <= 0 && hero) {
        hero->stunned = true;
        persistentUpdate = false;
        persistentDraw = false;
        paused = true;
        if (vocals) vocals->stop();
        if (auto music = PixG::sound->music) music->stop();
        auto pos = hero->getScreenPosition();
        const double px = pos->x, py = pos->y;
        pos->put();
        openSubState(make<GameOverSubstate>(px, py));
        PresenceClient::changePresence(
            "GAME OVER -- " + chartText("song") + " (" + storyDifficultyText + ") " + generateRanking(),
            "\nAcc: " + PixNumber::toString(truncateFloat(accuracy, 2)) +
                "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses),
            iconRPC);
    }

    // 14. At most one note comes on screen.
    if (!unspawnNotes.empty() && notes && unspawnNotes.front()->strumTime - Conductor::songPosition < 1500) {
        notes->add(unspawnNotes.front());
        unspawnNotes.erase(unspawnNotes.begin());
    }

    // 15. The notes on screen.
    if (generatedMusic && notes) {
        const double speed = PixMath::roundDecimal(SONG.get("speed").asFloat(), 2);
        const bool downscroll = judgingOption("downscroll").asBool();
        notes->forEachAlive([&](std::shared_ptr<Note> note) { updateNote(note, speed, downscroll); });
    }

    // 16.
    if (!inCutscene) keyShit();

    const auto music = PixG::sound->music;
    SongTimes::record(Conductor::songPosition, music && music->_sound ? music->get_time() : -1);
}

bool PlayState::heardClock() const {
    const auto music = PixG::sound ? PixG::sound->music : nullptr;
    // Until its first frame placed past the count-in is heard, the count-in's
    // clock goes on.
    return !startingSong && !silentInstrumental_ && music && music->_sound && music->get_playing() &&
           music->get_time() > songStartsAt_;
}

bool PlayState::countingIn() const {
    if (startingSong) return startedCountdown;
    const auto music = PixG::sound ? PixG::sound->music : nullptr;
    return !silentInstrumental_ && music && music->_sound && music->get_playing() && !heardClock();
}

double PlayState::takeCountInNow() {
    const double heard = displaykit::Mixer::heardFrame();
    const double at = Conductor::songPosition + (heard - heardFrame_) * 1000 / displaykit::Mixer::SAMPLE_RATE;
    if (heard > heardFrame_) {
        Conductor::songPosition = at;
        heardFrame_ = heard;
    }
    reachedAt_ = displaykit::Lib::getTimerPrecise();
    SongTimes::positionTaken();
    return at;
}

double PlayState::songClockNow(double since, double heardSince) const {
    if (!heardClock()) {
        // The count-in keeps time with its sounds, which are placed at their
        // beats on the mixer's timeline: it moves on by what was heard since
        // the update before, however long the frame or the step's cap, so
        // that the song starts on the beat after its last sound.
        if (countingIn()) return Conductor::songPosition + heardSince;
        // Without an instrumental the song keeps its own clock.
        return Conductor::songPosition + PixG::elapsed * 1000;
    }
    // The channel counts whole ms: inside the ms heard the clock runs on evenly
    // from where it was taken (the last update, or a resync since).
    const double heard = PixG::sound->music->get_time();
    const double reached = std::clamp(Conductor::songPosition + since, heard, heard + 1);
    // Never back: when the instrumental's first frames are heard later than
    // the count-in reached zero (a server that holds them), or the server
    // stalls, the notes wait for the music at the position they have reached.
    return std::max(reached, Conductor::songPosition);
}

double PlayState::songTimeOf(std::optional<double> stamp) const {
    const double now = Conductor::songPosition;
    if (!stamp || !std::isfinite(*stamp)) return now;
    const double t = now - (reachedAt_ - *stamp);
    return std::clamp(t, std::min(lastSongPosition_, now), now);
}

void PlayState::takeRecordedFrame() {
    if (nextReplayFrame_ >= timeline_->frames.size()) return;
    const ReplayFrame& next = timeline_->frames[nextReplayFrame_];
    // The clock this update reaches in step 9.
    const bool advances = !paused && (!startingSong || startedCountdown);
    if (next.time > (advances ? reachedClock_ : Conductor::songPosition)) return;
    replayedFrame_ = &next;
    nextReplayFrame_++;
    Conductor::songPosition = next.window;
    windowClock_ = next.window;
    if (notes)
        notes->forEachAlive([&](std::shared_ptr<Note> note) { note->checkHitWindow(next.window, true); });
}

void PlayState::dropNote(const std::shared_ptr<Note>& note) {
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

void PlayState::updateNote(const std::shared_ptr<Note>& note, double speed, bool downscroll) {
    if (note->y > PixG::height) {
        note->active = false;
        note->visible = false;
    } else {
        note->visible = true;
        note->active = true;
    }

    if (!note->mustPress && note->wasGoodHit) {
        if (chartText("song") != "Tutorial") camZooming = true;
        const Dynamic section = currentSection();
        const std::string suffix = section.isRecord() && section.get("altAnim").asBool() ? "-alt" : "";
        const int lane = std::abs(note->noteData);
        if (lane < 4 && rival) rival->playAnim(std::string(kSing[lane]) + suffix, true);
        if (rival) rival->holdTimer = 0;
        if (SONG.get("needsVoices").asBool() && vocals) vocals->set_volume(1);
        // Gone from the song: its position and passing no longer matter.
        dropNote(note);
        return;
    }

    const double travel = (Conductor::songPosition - note->strumTime) * 0.45 * speed;
    const double lineY = strumLine ? strumLine->y : 0;
    note->set_y(downscroll ? lineY + travel : lineY - travel);

    const bool passed = downscroll ? note->y >= lineY + 106 : note->y < -note->get_height();
    if (!passed) return;
    if (!(note->isSustainNote && note->wasGoodHit)) {
        health -= 0.075;
        if (vocals) vocals->set_volume(0);
        if (theFunne) noteMiss(note->noteData);
    }
    note->active = false;
    note->visible = false;
    dropNote(note);
}

void PlayState::songEvents() {
    if (curSong == "Zesty") {
        if (curBeat == 16) {
            camZooming = true;
            palSpeed = 2;
        } else if (curBeat == 48) {
            palSpeed = 1;
        } else if (curBeat == 80) {
            palSpeed = 2;
        } else if (curBeat == 112) {
            palSpeed = 1;
        }
    } else if (curSong == "Nightmare") {
        const double zoom = PixG::camera ? PixG::camera->zoom : 1;
        if (curStep == -15) {
            blackMama = make<PixSprite>(-PixG::width * zoom, -PixG::height * zoom);
            blackMama->makeGraphic(3 * PixG::width, 3 * PixG::height, PixColor(0xFF000000));
        } else if (curStep == -10 && blackMama) {
            blackMama->scrollFactor->set(0, 0);
            add(blackMama);
            if (camHUD) camHUD->visible = false;
            if (rival) rival->visible = true;
            if (flower) remove(flower);
        } else if (curStep == -2 && blackMama) {
            // Out of the members as well, so nothing draws or updates a destroyed sprite.
            remove(blackMama);
            blackMama->destroy();
            if (camHUD) camHUD->visible = true;
            defaultCamZoom = 0.4;
        }
    } else if (curSong == "Skiddle") {
        if ((curBeat == 128 || curBeat == 129 || curBeat == 130) && vocals) vocals->set_volume(0);
    }
}
