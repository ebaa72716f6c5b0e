// The play state from chart to running audio: the notes of the chart, the
// receptors, the five-beat count-in and the start of the instrumental and
// vocal tracks.
#include <algorithm>
#include <cmath>
#include <string>

#include "Character.h"
#include "Conductor.h"
#include "Hero.h"
#include "Note.h"
#include "Paths.h"
#include "SongTimes.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixBar.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PixTrace.h"
#include "PixTween.h"
#include "PlayState.h"
#include "PresenceClient.h"
#include "SongAudio.h"
#include "SoundFrontEnd.h"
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

// The sustain pieces one chart may make, whatever the number of its holds:
// more than a quarter of an hour of one lane held at 300 bpm (a real chart
// makes a few hundred). A damaged chart of absurd holds is cut short here, so
// generating any chart stays within a fixed memory and time.
constexpr int kMaxPieces = 20000;

// Where a chart's music would end, for a song that has no instrumental to
// end it: the end of its last section (each lasting its lengthInSteps at the
// tempo in force, as the conductor maps them), or, when later, the end of the
// hit window of its last note.
double chartEnd(const Dynamic& song, double lastNoteTime) {
    int bpm = song.get("bpm").asInt();
    double end = 0;
    const Dynamic sections = song.get("notes");
    for (size_t i = 0; i < sections.size(); ++i) {
        const Dynamic section = sections.at(i);
        if (section.get("changeBPM").asBool() && section.find("bpm")) bpm = section.get("bpm").asInt();
        if (bpm > 0) end += 60000.0 / bpm / 4 * section.get("lengthInSteps").asInt();
    }
    return std::max(end, lastNoteTime + Conductor::safeZoneOffset);
}

bool isPixelStage(const std::string& stage) { return stage == "academy" || stage == "academyEvil"; }

struct ReceptorLane {
    const char* staticPrefix;
    const char* pressPrefix;
    const char* confirmPrefix;
};
const ReceptorLane kReceptorLanes[4] = {{"arrowLEFT", "left press", "left confirm"},
                                        {"arrowDOWN", "down press", "down confirm"},
                                        {"arrowUP", "up press", "up confirm"},
                                        {"arrowRIGHT", "right press", "right confirm"}};

}  // namespace

void PlayState::generateSong(const std::string&) {
    Conductor::changeBPM(SONG.get("bpm").asInt());
    curSong = chartText("song");

    vocals = make<PixSound>();
    if (SONG.get("needsVoices").asBool()) vocals->loadEmbedded(SongAudio::playable(Paths::voices(curSong)));
    PixG::sound->list->add(vocals);

    notes = make<PixTypedGroup<Note>>();
    add(notes);

    const double halfWidth = PixG::width / 2.0;
    int piecesLeft = kMaxPieces;
    double piecesAsked = 0;
    const Dynamic sections = SONG.get("notes");
    for (size_t i = 0; i < sections.size(); ++i) {
        const Dynamic section = sections.at(i);
        const Dynamic sectionNotes = section.get("sectionNotes");
        if (!sectionNotes.isArray()) continue;
        const bool mustHit = section.get("mustHitSection").asBool();
        for (size_t j = 0; j < sectionNotes.size(); ++j) {
            const Dynamic entry = sectionNotes.at(j);
            const double time = entry.at(0).asFloat();
            const double code = entry.at(1).asFloat();
            const double sustain = entry.at(2).asFloat();
            // The lane is the code modulo 4; a negative code still lands on a lane.
            int lane = PixNumber::toInt(std::fmod(code, 4.0));
            if (lane < 0) lane += 4;
            const bool player = code > 3 ? !mustHit : mustHit;

            std::shared_ptr<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
            auto head = make<Note>(time, lane, previous, false);
            head->sustainLength = sustain;
            head->scrollFactor->set(0, 0);
            unspawnNotes.push_back(head);

            // Holds take their pieces from the chart's budget in chart order;
            // once it is spent, later holds keep only their heads.
            const double steps = sustain / Conductor::stepCrochet;
            const double whole = steps >= 1 ? std::floor(steps) : 0;
            piecesAsked += whole;
            const int pieces = static_cast<int>(std::min(whole, static_cast<double>(piecesLeft)));
            piecesLeft -= pieces;
            for (int k = 0; k < pieces; ++k) {
                previous = unspawnNotes.back();
                auto piece = make<Note>(time + Conductor::stepCrochet * k + Conductor::stepCrochet, lane,
                                        previous, true);
                piece->scrollFactor->set(0, 0);
                unspawnNotes.push_back(piece);
                piece->mustPress = player;
                if (player) piece->set_x(piece->x + halfWidth);
            }

            head->mustPress = player;
            if (player) head->set_x(head->x + halfWidth);
        }
    }

    if (piecesAsked > kMaxPieces)
        PIX_TRACE("The holds of the chart \"" + curSong + "\" ask for " + PixNumber::toString(piecesAsked) +
                  " sustain pieces; only " + std::to_string(kMaxPieces) + " are made");

    std::stable_sort(
        unspawnNotes.begin(), unspawnNotes.end(),
        [](const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b) { return sortByShit(a, b) < 0; });
    chartEnd_ = chartEnd(SONG, unspawnNotes.empty() ? 0 : unspawnNotes.back()->strumTime);
    generatedMusic = true;
}

int PlayState::sortByShit(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b) {
    if (a->strumTime < b->strumTime) return -1;
    if (a->strumTime > b->strumTime) return 1;
    return 0;
}

void PlayState::generateStaticArrows(int player) {
    const bool pixel = isPixelStage(curStage);
    for (int lane = 0; lane < 4; ++lane) {
        auto babyArrow = make<PixSprite>(0, strumLine->y);
        auto& anim = *babyArrow->animation;
        if (pixel) {
            babyArrow->loadGraphic(Paths::image("retro/pixelUI/arrows-pixels"), true, 17, 17);
            anim.add("green", {6});
            anim.add("red", {7});
            anim.add("blue", {5});
            anim.add("purplel", {4});
            babyArrow->setGraphicSize(PixNumber::toInt(babyArrow->get_width() * daPixelZoom));
            babyArrow->updateHitbox();
            babyArrow->set_antialiasing(false);
            babyArrow->set_x(babyArrow->x + Note::swagWidth * lane);
            anim.add("static", {lane});
            anim.add("pressed", {4 + lane, 8 + lane}, 12, false);
            anim.add("confirm", {12 + lane, 16 + lane}, lane == 2 ? 12 : 24, false);
        } else {
            babyArrow->set_frames(Paths::getSparrowAtlas("NOTE_assets"));
            anim.addByPrefix("green", "arrowUP");
            anim.addByPrefix("blue", "arrowDOWN");
            anim.addByPrefix("purple", "arrowLEFT");
            anim.addByPrefix("red", "arrowRIGHT");
            babyArrow->set_antialiasing(true);
            babyArrow->setGraphicSize(PixNumber::toInt(babyArrow->get_width() * 0.7));
            babyArrow->set_x(babyArrow->x + Note::swagWidth * lane);
            const ReceptorLane& r = kReceptorLanes[lane];
            anim.addByPrefix("static", r.staticPrefix);
            anim.addByPrefix("pressed", r.pressPrefix, 24, false);
            anim.addByPrefix("confirm", r.confirmPrefix, 24, false);
        }

        babyArrow->updateHitbox();
        babyArrow->scrollFactor->set(0, 0);

        if (!isStoryMode) {
            babyArrow->set_y(babyArrow->y - 10);
            babyArrow->set_alpha(0);
            PixTween::tween(Dynamic(babyArrow), Dynamic::record({{"y", babyArrow->y + 10}, {"alpha", 1}}), 1,
                            TweenOptions().ease(PixEase::circOut).startDelay(0.5 + 0.2 * lane));
        }

        babyArrow->ID = lane;
        if (player == 1) playerStrums->add(babyArrow);
        anim.play("static");
        babyArrow->set_x(babyArrow->x + 50);
        babyArrow->set_x(babyArrow->x + PixG::width / 2.0 * player);
        strumLineNotes->add(babyArrow);
    }
}

void PlayState::startCountdown() {
    inCutscene = false;
    generateStaticArrows(0);
    generateStaticArrows(1);
    talking = false;
    startedCountdown = true;
    Conductor::songPosition = 0 - Conductor::crochet * 5;

    // The count-in's sounds are placed now, each heard on its beat (the
    // timer's ticks, one beat apart), however late the frame of its tick:
    // all loaded first, so that each is placed from the frame heard as its
    // clock starts.
    static const char* const kSounds[4] = {"intro3", "intro2", "intro1", "introGo"};
    const std::string suffix = isPixelStage(curStage) ? "-pixel" : "";
    std::shared_ptr<PixSound> countIn[4];
    for (int beat = 0; beat < 4; ++beat)
        countIn[beat] = PixG::sound->load(Paths::sound(std::string(kSounds[beat]) + suffix), 0.6, false, nullptr, true);
    // The count-in's clock runs from the frame its sounds are placed from:
    // each is placed from there, however long starting those before took.
    reachedAt_ = displaykit::Lib::getTimerPrecise();
    heardFrame_ = displaykit::Mixer::heardFrame();
    SongTimes::positionTaken();
    for (int beat = 0; beat < 4; ++beat) {
        const double heardSince =
            (displaykit::Mixer::heardFrame() - heardFrame_) * 1000 / displaykit::Mixer::SAMPLE_RATE;
        if (countIn[beat]) countIn[beat]->playIn(Conductor::crochet * (beat + 1) - heardSince);
    }

    std::weak_ptr<PlayState> weak = weakSelf();
    auto counter = std::make_shared<int>(0);
    startTimer = make<PixTimer>();
    startTimer->start(
        Conductor::crochet / 1000,
        [weak, counter](std::shared_ptr<PixTimer>) {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            self->countdownTick((*counter)++);
        },
        5);
}

void PlayState::countdownTick(int counter) {
    if (rival) rival->dance();
    if (pal) pal->dance();
    if (hero) hero->playAnim("idle");

    const bool pixelKeys = isPixelStage(curStage);
    static const char* const kPlain[3] = {"ready", "set", "go"};
    static const char* const kPixel[3] = {"retro/pixelUI/ready-pixel", "retro/pixelUI/set-pixel",
                                          "retro/pixelUI/date-pixel"};
    const char* const* images = pixelKeys ? kPixel : kPlain;

    if (counter >= 4) return;
    if (counter >= 1) {
        auto sprite = make<PixSprite>();
        sprite->loadGraphic(Paths::image(images[counter - 1]));
        sprite->scrollFactor->set(0, 0);
        // Scaled about its centre: the hitbox stays the image's, so centring places the middle.
        if (curStage.rfind("academy", 0) == 0)
            sprite->setGraphicSize(PixNumber::toInt(sprite->get_width() * daPixelZoom));
        sprite->screenCenter();
        add(sprite);
        sprite->set_y(sprite->y + 100);
        std::weak_ptr<PlayState> weak = weakSelf();
        PixTween::tween(
            Dynamic(sprite), Dynamic::record({{"y", sprite->y}, {"alpha", 0}}), Conductor::crochet / 1000,
            TweenOptions().ease(PixEase::cubeInOut).onComplete([weak, sprite](std::shared_ptr<PixTween>) {
                auto self = weak.lock();
                if (!self || self->destroyed_) return;
                sprite->destroy();
            }));
    }
}

void PlayState::startSong() {
    startingSong = false;
    previousFrameTime = PixG::game ? PixG::game->ticks : 0;
    lastReportedPlayheadPosition = 0;

    const std::string instrumental = Paths::inst(chartText("song"));
    double startsFrom = Conductor::songPosition;
    // The frame heard when the song's start was worked out.
    double takenAt = displaykit::Mixer::heardFrame();
    if (!paused) {
        PixG::sound->playMusic(SongAudio::playable(instrumental), 1, false);
        // Opening the file takes a while: the count-in's clock has moved on
        // meanwhile, and the song starts where it is now.
        const auto music = PixG::sound->music;
        if (startedCountdown && music && music->_sound) {
            startsFrom = takeCountInNow();
            takenAt = heardFrame_;
        }
    }
    // A sound started now is heard a device's lead from now, when the
    // count-in's clock has run on by as much. Without a device (heard at
    // once) the song starts from its beginning.
    const double leadMs = displaykit::Mixer::startLeadFrames() * 1000.0 / displaykit::Mixer::SAMPLE_RATE;
    songStartsAt_ = leadMs > 0 ? std::max(0.0, startsFrom) + leadMs : -1;
    // Placed a lead from the frame heard when the clock was taken, however
    // long this frame of the program was held up since.
    if (!paused && songStartsAt_ > 0 && PixG::sound->music) {
        const double heardSince = (displaykit::Mixer::heardFrame() - takenAt) * 1000 / displaykit::Mixer::SAMPLE_RATE;
        PixG::sound->music->playIn(leadMs - std::max(0.0, heardSince), songStartsAt_);
    }
    if (auto music = PixG::sound->music) {
        std::weak_ptr<PlayState> weak = weakSelf();
        music->onComplete = [weak] {
            auto self = weak.lock();
            if (self && !self->destroyed_) self->endSong();
        };
    }

    vocals->play(false, std::max(0.0, songStartsAt_));

    if (option("songPosition")) {
        remove(songPosBG);
        remove(songPosBar);
        remove(songName);
        buildSongPositionBar(judgingOption("downscroll").asBool());
    }

    songLength = PixG::sound->music ? PixG::sound->music->get_length() : 0;
    // A chart started without its instrumental (the chart editor allows it)
    // plays on its own clock and ends with the chart.
    if (auto music = PixG::sound->music; !paused && music && !music->_sound) {
        PIX_TRACE("The instrumental " + instrumental + " is missing; the song keeps its own time");
        silentInstrumental_ = true;
        songLength = chartEnd_;
    }

    PresenceClient::changePresence(
        detailsText + " " + chartText("song") + " (" + storyDifficultyText + ") " + generateRanking(),
        "\nAcc: " + PixNumber::toString(truncateFloat(accuracy, 2)) +
            "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses),
        iconRPC);
    // Until the instrumental is heard the count-in's clock goes on: the notes
    // of this frame are drawn where it is once the song has started.
    if (countingIn()) takeCountInNow();
}
