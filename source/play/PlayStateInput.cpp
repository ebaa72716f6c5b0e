// The play state's input: the four directions of player one (or of the replay
// being played back: by its events' times, or, for a run recorded with its
// frames' clocks, judged again as that run was) turned into hits and misses,
// the replay recording, the holds of sustain pieces, the player's return to
// idle and the receptors' animations. A press counts at the song time its key
// went down (its event's time on the song clock), not at the update that sees
// it: the notes it can hit and its rating are those of that time, whatever
// the frame rate.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Character.h"
#include "Conductor.h"
#include "Controls.h"
#include "Hero.h"
#include "Note.h"
#include "Paths.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixG.h"
#include "PixInputDevice.h"
#include "PixInputStatus.h"
#include "PixKeyboard.h"
#include "PixMath.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTrace.h"
#include "PlayState.h"
#include "Replay.h"
#include "SoundFrontEnd.h"

namespace {

// Lane order everywhere: 0 left, 1 down, 2 up, 3 right.
enum Lane { LEFT = 0, DOWN = 1, UP = 2, RIGHT = 3 };
const char* const kWords[4] = {"left", "down", "up", "right"};
const char* const kSing[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const kMiss[4] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

bool isLane(int n) { return n >= 0 && n < 4; }

std::string animName(const PixSprite& sprite) {
    auto anim = sprite.animation ? sprite.animation->get_curAnim() : nullptr;
    return anim && anim->name ? *anim->name : "";
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isCandidate(const Note& n) { return n.canBeHit && n.mustPress && !n.tooLate; }

// The recorded events of a replay list ("keyPresses" or "keyReleases"), or null.
const Dynamic* events(const std::shared_ptr<Replay>& rep, const char* key) {
    if (!rep || !rep->replay.isRecord()) return nullptr;
    const Dynamic* list = rep->replay.find(key);
    return list && list->isArray() ? list : nullptr;
}
int count(const Dynamic* list) { return list ? static_cast<int>(list->size()) : 0; }

// When the earliest key of the action that went down (press) or up in this
// step moved, on the kit's event clock; none for keys of unknown time and
// for other devices.
std::optional<double> keyStamp(const PixActionDigital& action, bool press) {
    if (!PixG::keys || !action.inputs) return std::nullopt;
    std::optional<double> best;
    for (const auto& input : *action.inputs) {
        if (!input || input->device != PixInputDevice::KEYBOARD) continue;
        const int code = input->inputID;
        if (!PixG::keys->checkStatus(code, press ? PixInputStatus::JUST_PRESSED : PixInputStatus::JUST_RELEASED))
            continue;
        const auto t = press ? PixG::keys->pressedAt(code) : PixG::keys->releasedAt(code);
        if (t && (!best || *t < *best)) best = t;
    }
    return best;
}

// How far ahead of the clock a recorded event may lie and still be replayed.
constexpr double kReplayMargin = 10;

// Replays the events of one recorded list that are due at the clock, in list
// order from index on, moving index past each: an event is due once the clock
// has reached its time, or when its time lies less than lookAhead ahead (both
// rounded to one decimal). lookAhead is half a step, at most the margin, so an
// event goes to the step whose clock is nearest its time, and one that no step
// came near (a slow frame) goes to the first step after it. The lane of each
// replayed event is set in lanes; the rest are cleared.
void replayDue(const Dynamic& list, int& index, double lookAhead, std::array<bool, 4>& lanes) {
    lanes = {};
    const double clock = PixMath::roundDecimal(Conductor::songPosition, 1);
    for (const int n = count(&list); index < n; ++index) {
        const Dynamic event = list.at(static_cast<size_t>(index));
        const double ahead = PixMath::roundDecimal(event.get("time").asFloat(), 1) - clock;
        if (ahead > 0 && ahead >= lookAhead) break;
        const std::string key = PixDynamicConvert<std::string>::from(event.get("key"));
        for (int lane = 0; lane < 4; ++lane)
            if (key == kWords[lane]) lanes[lane] = true;
    }
}

}  // namespace

bool PlayState::NearlyEquals(double a, double b, double margin) const {
    return std::abs(PixMath::roundDecimal(a, 1) - PixMath::roundDecimal(b, 1)) < margin;
}

bool PlayState::canHitNow(const Note& n) const {
    if (std::isnan(hitClock_)) return isCandidate(n);
    const double t =
        isLane(n.noteData) && std::isfinite(pressTimes_[n.noteData]) ? pressTimes_[n.noteData] : hitClock_;
    const double z = Conductor::safeZoneOffset;
    return n.mustPress && !n.wasGoodHit && n.strumTime > t - z && n.strumTime < t + z * 0.5;
}

int PlayState::getKeyPresses(const std::shared_ptr<Note>&) {
    int possible = 0;
    if (notes)
        notes->forEachAlive([&](std::shared_ptr<Note> n) {
            if (canHitNow(*n)) ++possible;
        });
    return possible == 1 ? 2 : possible;
}

void PlayState::keyShit() {
    auto controls = get_controls();
    if (!controls) return;

    // 1. Held, pressed and released, in lane order.
    std::array<bool, 4> held{}, pressed{}, released{};
    held[UP] = controls->get_UP();
    held[RIGHT] = controls->get_RIGHT();
    held[DOWN] = controls->get_DOWN();
    held[LEFT] = controls->get_LEFT();
    pressed[UP] = controls->get_UP_P();
    pressed[RIGHT] = controls->get_RIGHT_P();
    pressed[DOWN] = controls->get_DOWN_P();
    pressed[LEFT] = controls->get_LEFT_P();
    released[UP] = controls->get_UP_R();
    released[RIGHT] = controls->get_RIGHT_R();
    released[DOWN] = controls->get_DOWN_R();
    released[LEFT] = controls->get_LEFT_R();

    // When each lane's key went down or up, on the song clock.
    pressTimes_ = releaseTimes_ = ReplayFrame::nanLanes();
    const std::array<const PixActionDigital*, 4> pressActions = {controls->_leftP.get(), controls->_downP.get(),
                                                                 controls->_upP.get(), controls->_rightP.get()};
    const std::array<const PixActionDigital*, 4> releaseActions = {
        controls->_leftR.get(), controls->_downR.get(), controls->_upR.get(), controls->_rightR.get()};
    for (int lane = 0; lane < 4; ++lane) {
        if (pressed[lane]) pressTimes_[lane] = songTimeOf(keyStamp(*pressActions[lane], true));
        if (released[lane]) releaseTimes_[lane] = songTimeOf(keyStamp(*releaseActions[lane], false));
    }

    const Dynamic* presses = events(rep, "keyPresses");
    const Dynamic* releases = events(rep, "keyReleases");
    // A replay recorded with its frames' clocks is judged again as it was
    // played: its keys in the update that stands for their frame, that
    // frame's hit windows and clock, and the holds it kept.
    const bool judgedAgain = loadRep && timeline_;
    if (judgedAgain) {
        pressed = released = {};
        pressTimes_ = releaseTimes_ = ReplayFrame::nanLanes();
        if (replayedFrame_) {
            pressed = replayedFrame_->pressed;
            released = replayedFrame_->released;
            pressTimes_ = replayedFrame_->pressedAt;
            releaseTimes_ = replayedFrame_->releasedAt;
            repPresses += replayedFrame_->presses;
            repReleases += replayedFrame_->releases;
        }
        for (int lane = 0; lane < 4; ++lane)
            replayHeld_[lane] = pressed[lane] || (replayHeld_[lane] && !released[lane]);
        held = replayHeld_;
        stepPresses_ = pressed;
        // The pieces the recording's holds hit in the frames before this one.
        if (replayedFrame_ && generatedMusic && notes) holdFromRecord(replayedFrame_->lastWindow);
    } else if (loadRep) {
        // 2. Playback: the recorded events due in this step stand in for the
        // keys, all of them (a chord is several presses of one time), each list
        // on its own; a list that is used up leaves its flags to the controls.
        held = {};
        pressTimes_ = releaseTimes_ = ReplayFrame::nanLanes();
        const bool pressesLeft = repPresses < count(presses);
        const bool releasesLeft = repReleases < count(releases);
        if (pressesLeft || releasesLeft) {
            const double lookAhead = std::min(kReplayMargin, PixG::elapsed * 1000 / 2);
            if (pressesLeft) replayDue(*presses, repPresses, lookAhead, pressed);
            if (releasesLeft) replayDue(*releases, repReleases, lookAhead, released);
            upHold = pressed[UP] || !released[UP];
            downHold = pressed[DOWN] || !released[DOWN];
            rightHold = pressed[RIGHT] || !released[RIGHT];
            leftHold = pressed[LEFT] || !released[LEFT];
        }
    } else if (rep) {
        // 3. Recording, with the clocks the frame was judged by.
        ReplayFrame frame;
        frame.frame = updates_;
        frame.time = Conductor::songPosition;
        frame.window = windowClock_;
        frame.lastWindow = lastWindowClock_;
        frame.pressed = pressed;
        frame.released = released;
        frame.pressedAt = pressTimes_;
        frame.releasedAt = releaseTimes_;
        rep->recordKeys(frame);
    }

    // 4.
    hitClock_ = std::numeric_limits<double>::quiet_NaN();
    for (int lane = 0; lane < 4; ++lane)
        if (pressed[lane] && std::isfinite(pressTimes_[lane]) && !(pressTimes_[lane] >= hitClock_))
            hitClock_ = pressTimes_[lane];
    const std::array<bool, 4> controlArray = pressed;
    const bool anyPressed = pressed[0] || pressed[1] || pressed[2] || pressed[3];
    const bool anyHeld = held[0] || held[1] || held[2] || held[3];

    // 5. Presses.
    if (anyPressed && hero && !hero->stunned && generatedMusic && notes) {
        // While playing back, the index has already moved past this step's presses.
        if (!loadRep) repPresses++;
        hero->holdTimer = 0;

        std::vector<std::shared_ptr<Note>> possibleNotes;
        std::vector<int> laneList;
        notes->forEachAlive([&](std::shared_ptr<Note> n) {
            if (!canHitNow(*n)) return;
            possibleNotes.push_back(n);
            laneList.push_back(n->noteData);
        });
        // Earliest first; notes of equal time keep their order in the group.
        std::stable_sort(possibleNotes.begin(), possibleNotes.end(),
                         [](const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b) {
                             return a->strumTime < b->strumTime;
                         });
        auto lanePressed = [&](int lane) { return isLane(lane) && controlArray[lane]; };

        if (possibleNotes.empty()) {
            if (!theFunne) badNoteCheck();
        } else {
            const auto& first = possibleNotes[0];
            const bool several = possibleNotes.size() >= 2;
            if (several && first->strumTime == possibleNotes[1]->strumTime) {
                // A chord: every candidate in a pressed lane is hit.
                bool anyLanePressed = false;
                for (int lane : laneList) anyLanePressed = anyLanePressed || lanePressed(lane);
                for (const auto& coolNote : possibleNotes) {
                    if (lanePressed(coolNote->noteData))
                        goodNoteHit(coolNote);
                    else if (!anyLanePressed && !theFunne)
                        badNoteCheck();
                }
            } else if (several && first->noteData != possibleNotes[1]->noteData) {
                for (const auto& coolNote : possibleNotes) {
                    if (loadRep && !judgedAgain)
                        replayHit(controlArray, coolNote);
                    else
                        noteCheck(controlArray, coolNote);
                }
            } else {
                // A second note in the same lane needs a second press.
                if (loadRep && !judgedAgain)
                    replayHit(controlArray, first);
                else
                    noteCheck(controlArray, first);
            }
        }
    }

    // 6. Holds: sustain pieces are hit while their direction is held. Judged
    // again, the recording's holds decide, up to this frame's hit windows, or
    // between recorded frames up to those of the frame before the next.
    const bool anyHold = upHold || downHold || leftHold || rightHold;
    if (judgedAgain) {
        if (generatedMusic && notes) {
            const auto& frames = timeline_->frames;
            holdFromRecord(replayedFrame_ ? replayedFrame_->window
                           : nextReplayFrame_ < frames.size()
                               ? std::min(windowClock_, frames[nextReplayFrame_].lastWindow)
                               : windowClock_);
        }
    } else if (((anyHeld && generatedMusic) || (anyHold && loadRep && generatedMusic)) && notes) {
        const std::array<bool, 4> holding = {held[LEFT] || leftHold, held[DOWN] || downHold,
                                             held[UP] || upHold, held[RIGHT] || rightHold};
        notes->forEachAlive([&](std::shared_ptr<Note> n) {
            if (n->canBeHit && n->mustPress && n->isSustainNote && isLane(n->noteData) &&
                holding[n->noteData])
                goodNoteHit(n);
        });
    }

    // 7. Back to idle a beat after the last sing.
    if (hero && hero->holdTimer > Conductor::stepCrochet * 4 * 0.001 && !anyHeld) {
        const std::string name = animName(*hero);
        if (startsWith(name, "sing") && !endsWith(name, "miss")) hero->playAnim("idle");
    }

    // 8. Receptors.
    if (playerStrums)
        playerStrums->forEach([&](std::shared_ptr<PixSprite> spr) {
            const int id = spr->ID;
            if (isLane(id)) {
                if (pressed[id] && animName(*spr) != "confirm") {
                    spr->animation->play("pressed");
                    if (id == 2) PIX_TRACE("play");
                }
                if (released[id]) {
                    spr->animation->play("static");
                    if (!loadRep) repReleases++;
                }
            }
            if (animName(*spr) == "confirm" && !startsWith(curStage, "academy")) {
                spr->centerOffsets();
                spr->offset->x -= 13;
                spr->offset->y -= 13;
            } else {
                spr->centerOffsets();
            }
        });
    stepPresses_.reset();
    pressTimes_ = releaseTimes_ = ReplayFrame::nanLanes();
    hitClock_ = std::numeric_limits<double>::quiet_NaN();
}

void PlayState::holdFromRecord(double bound) {
    const double z = Conductor::safeZoneOffset;
    std::vector<std::shared_ptr<Note>> reached;
    notes->forEachAlive([&](std::shared_ptr<Note> n) {
        if (!n->mustPress || !n->isSustainNote || n->wasGoodHit || !isLane(n->noteData)) return;
        const double s = n->strumTime;
        // Whether a frame at hit-window position f could hit the piece.
        auto within = [&](double f) { return s > f - z && s < f + z * 0.5; };
        for (const ReplayHold& hold : timeline_->holds[n->noteData]) {
            if (hold.from > bound) break;
            const double until = std::min(hold.until, bound);
            // The frames of a hold lie closer together than a window is wide:
            // one of them hits the piece when the hold reaches into its window.
            if (hold.from <= until &&
                (within(hold.from) || within(until) || (!(s < hold.from + z * 0.5) && !(s > until - z)))) {
                reached.push_back(n);
                break;
            }
        }
    });
    for (const auto& n : reached) goodNoteHit(n);
}

void PlayState::replayHit(const std::array<bool, 4>& controlArray, const std::shared_ptr<Note>& note) {
    const Dynamic* presses = events(rep, "keyPresses");
    if (repPresses < count(presses) &&
        NearlyEquals(note->strumTime, presses->at(static_cast<size_t>(repPresses)).get("time").asFloat(),
                     30)) {
        goodNoteHit(note);
        PIX_TRACE("force note hit");
    } else {
        noteCheck(controlArray, note);
    }
}

void PlayState::noteCheck(const std::array<bool, 4>& controlArray, const std::shared_ptr<Note>& note) {
    const bool lanePressed = isLane(note->noteData) && controlArray[note->noteData];
    // A replay judged again goes through the rules of the run it recorded.
    if (loadRep && !timeline_) {
        if (lanePressed) {
            goodNoteHit(note);
        } else if (!theFunne) {
            badNoteCheck();
        } else {
            const Dynamic* presses = events(rep, "keyPresses");
            if (repPresses < count(presses)) {
                const double time = presses->at(static_cast<size_t>(repPresses)).get("time").asFloat();
                if (std::abs(PixMath::roundDecimal(note->strumTime, 1) - PixMath::roundDecimal(time, 1)) < 4)
                    goodNoteHit(note);
            }
        }
        return;
    }

    if (lanePressed) {
        for (bool p : controlArray)
            if (p) mashing++;
        // The anti-mash rule: no more directions than notes to hit (two for a single note).
        if (mashing <= getKeyPresses(note)) {
            mashViolations++;
            goodNoteHit(note, true);
        } else {
            if (playerStrums && note->noteData < playerStrums->length)
                if (auto strum = playerStrums->members[note->noteData]) strum->animation->play("static");
            PIX_TRACE("mash " + std::to_string(mashing));
        }
        mashing = 0;
    } else if (!theFunne) {
        badNoteCheck();
    }
}

void PlayState::badNoteCheck() {
    auto controls = get_controls();
    // A replay judged again misses with the presses of its frame.
    if (stepPresses_) {
        const auto& p = *stepPresses_;
        if (p[LEFT]) noteMiss(0);
        if (p[UP]) noteMiss(2);
        if (p[RIGHT]) noteMiss(3);
        if (p[DOWN]) noteMiss(1);
    } else if (controls) {
        const bool leftP = controls->get_LEFT_P();
        const bool upP = controls->get_UP_P();
        const bool rightP = controls->get_RIGHT_P();
        const bool downP = controls->get_DOWN_P();
        if (leftP) noteMiss(0);
        if (upP) noteMiss(2);
        if (rightP) noteMiss(3);
        if (downP) noteMiss(1);
    }
    updateAccuracy();
}

void PlayState::goodNoteHit(const std::shared_ptr<Note>& note, bool resetMashViolation) {
    if (resetMashViolation) mashViolations--;
    if (note->wasGoodHit) return;

    if (!note->isSustainNote) {
        // Rated at the song time its lane's key went down, when known.
        if (isLane(note->noteData) && std::isfinite(pressTimes_[note->noteData]))
            judgeTime_ = pressTimes_[note->noteData];
        popUpScore(note->strumTime);
        judgeTime_ = std::numeric_limits<double>::quiet_NaN();
        combo += 1;
    } else {
        totalNotesHit += 1;
    }

    if (hero && isLane(note->noteData)) hero->playAnim(kSing[note->noteData], true);

    const int lane = std::abs(note->noteData);
    if (playerStrums)
        playerStrums->forEach([&](std::shared_ptr<PixSprite> spr) {
            if (spr->ID == lane) spr->animation->play("confirm", true);
        });

    note->wasGoodHit = true;
    if (vocals) vocals->set_volume(1);

    note->kill();
    if (notes) notes->remove(note, true);
    note->destroy();

    updateAccuracy();
}

void PlayState::noteMiss(int direction) {
    if (!hero || hero->stunned) return;
    health -= 0.04;
    if (combo > 5 && pal && pal->animOffsets.count("sad")) pal->playAnim("sad");
    combo = 0;
    misses += 1;
    songScore -= 10;

    const int which = PixG::random->int_(1, 3);
    const double volume = PixG::random->float_(0.1, 0.2);
    PixG::sound->play(Paths::sound("missnote" + std::to_string(which)), volume);

    if (isLane(direction)) hero->playAnim(kMiss[direction], true);
    updateAccuracy();
}
