// The play state around its frame: pauses and the count-in, the resync of
// the clock and vocals on the instrumental, the health icons, the beat
// events of the stages and the playback of a recorded replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Character.h"
#include "ChartingState.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixSubState.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PlayUpdateSupport.h"
#include "Replay.h"
#include "SoundFrontEnd.h"
#include "chatpresence/PresenceRpc.h"
#include "displaykit/sound/Mixer.h"

using namespace playupdate;

namespace {

class PlayHooksTest : public PlayUpdateTest {
protected:
    static std::string presenceDetails() {
        auto p = chatpresence::PresenceRpc::pendingPresence();
        return p && p->details ? *p->details : "";
    }
};

TEST_F(PlayHooksTest, DriftBeyond20msPullsTheClockAndVocalsToTheInstrumental) {
    struct Case {
        double musicTime;
        bool resync;
    };
    auto s = start(playerChart({{5000, 0}}));
    stepTo(500);
    for (const Case& c : std::vector<Case>{{1020, false}, {979.5, true}, {1020.5, true}, {980, false}}) {
        PixG::sound->music->set_time(c.musicTime);
        s->vocals->set_time(0);
        Conductor::songPosition = 1000;
        s->stepHit();
        EXPECT_DOUBLE_EQ(Conductor::songPosition, c.resync ? c.musicTime : 1000) << c.musicTime;
        EXPECT_DOUBLE_EQ(s->vocals->get_time(), c.resync ? c.musicTime : 0) << c.musicTime;
        EXPECT_EQ(presenceDetails().rfind("Freeplay Dudivadaz (Normal) ", 0), 0u) << presenceDetails();
    }
}

// The notes at the heard position: each update's song position is the
// instrumental's position heard then, at any frame length, and the vocals
// keep their channel while the stems agree (the resync compares the
// instrumental heard now with the position carried on to now, not with the
// position of the update before).
TEST_F(PlayHooksTest, TheSongPositionIsTheInstrumentalHeardAtEachUpdate) {
    struct Case {
        int frameMs;
        int heardMs;  // what the device takes in that time
    };
    for (const Case c : std::vector<Case>{{8, 8}, {50, 50}, {100, 100}, {10, 12}, {20, 17}}) {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames hearing " + std::to_string(c.heardMs));
        auto s = start(playerChart({{9000, 0}}));
        ASSERT_TRUE(s->vocals && s->vocals->_channel);
        const auto vocalChannel = s->vocals->_channel;
        for (int i = 0; i < 4000 / c.frameMs; ++i) {
            displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(c.heardMs)));
            frame(c.frameMs);
            const double heard = PixG::sound->music->get_time();
            ASSERT_GE(Conductor::songPosition, heard) << i;
            ASSERT_LE(Conductor::songPosition, heard + 1) << i;
        }
        if (c.frameMs == c.heardMs)
            EXPECT_EQ(s->vocals->_channel, vocalChannel) << "the vocals were started again";
    }
}

// A pause taken in an update shows the song where it was heard then, and the
// resume goes on from there: no step across the pause is longer than the
// update it is made in.
TEST_F(PlayHooksTest, AResumeContinuesFromWhereTheSongWasHeard) {
    auto s = start(playerChart({{9000, 0}}));
    stepTo(2000);
    const double before = Conductor::songPosition;
    key(PixKey::ENTER, true);
    step();
    key(PixKey::ENTER, false);
    ASSERT_TRUE(s->paused);
    const double shown = Conductor::songPosition;
    EXPECT_DOUBLE_EQ(shown, before + 10) << "the pause's update";
    EXPECT_DOUBLE_EQ(PixG::sound->music->get_time(), shown) << "where the instrumental stopped";
    for (int i = 0; i < 30; ++i) step();
    EXPECT_DOUBLE_EQ(Conductor::songPosition, shown);
    // The song resumes at once; the pause menu goes in the next step, which
    // the notes go on in.
    s->closeSubState();
    EXPECT_DOUBLE_EQ(Conductor::songPosition, shown) << "the resume";
    for (int i = 1; i <= 3; ++i) {
        step();
        EXPECT_DOUBLE_EQ(Conductor::songPosition, shown + 10 * i) << i;
    }
    EXPECT_EQ(s->subState, nullptr);
    EXPECT_FALSE(s->persistentUpdate);
}

TEST_F(PlayHooksTest, APauseInTheCountInFreezesItsTimer) {
    auto s = play(playerChart({{5000, 0}}));
    step();
    ASSERT_TRUE(s->startTimer->active);
    const double before = s->startTimer->get_elapsedTime();
    s->paused = true;
    s->openSubState(make<PixSubState>());
    EXPECT_FALSE(s->startTimer->active);
    EXPECT_EQ(presenceDetails().rfind("PAUSED on Dudivadaz", 0), 0u) << presenceDetails();
    const double clock = Conductor::songPosition;
    for (int i = 0; i < 20; ++i) step();
    EXPECT_DOUBLE_EQ(s->startTimer->get_elapsedTime(), before);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, clock);

    s->closeSubState();
    EXPECT_FALSE(s->paused);
    EXPECT_TRUE(s->startTimer->active);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, clock);  // no resync before the song
    EXPECT_EQ(presenceDetails(), s->detailsText);
    step();
    step();
    EXPECT_GT(s->startTimer->get_elapsedTime(), before);
}

// The count-in's sounds are placed at their beats when it begins, so its
// clock keeps the time that passed, a frame longer than the step's cap too:
// the song starts on the beat after the last of them.
TEST_F(PlayHooksTest, TheCountInKeepsTheTimeThatPassedThroughALongFrame) {
    auto s = play(playerChart({{5000, 0}}));
    step();
    ASSERT_TRUE(s->startingSong);
    const double before = Conductor::songPosition;
    step(1100);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, before + 1100);
    // Paused for a while in the count-in: the clock goes on from the resume.
    s->paused = true;
    s->openSubState(make<PixSubState>());
    for (int i = 0; i < 10; ++i) step(100);
    s->closeSubState();
    step();
    EXPECT_DOUBLE_EQ(Conductor::songPosition, before + 1110);
}

// Each count-in sound is heard on its beat as the count-in's clock puts it,
// whatever the frames: the first step (as long as the frame before the play
// state, though nothing has been heard since the sounds were placed), frames
// past the step's cap, and a device that takes more or less than a frame's
// time in a frame. The song then starts on the beat after the last of them.
TEST_F(PlayHooksTest, EachCountInSoundIsHeardOnTheBeatOfTheCountInsClock) {
    struct Case {
        int frameMs;
        int heardMs;  // what the device takes in that time
    };
    const char* const names[4] = {"intro3", "intro2", "intro1", "introGo"};
    for (const Case c : std::vector<Case>{{8, 8}, {33, 33}, {150, 150}, {10, 12}, {20, 17}}) {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames hearing " + std::to_string(c.heardMs));
        auto s = play(playerChart({{5000, 0}}));
        ASSERT_TRUE(s->startingSong);
        std::shared_ptr<PixSound> sounds[4];
        for (const auto& m : PixG::sound->list->members)
            for (int k = 0; k < 4; ++k)
                if (m && m->_sound == displaykit::Assets::getSound(Paths::sound(names[k]))) sounds[k] = m;
        for (int k = 0; k < 4; ++k) ASSERT_NE(sounds[k], nullptr) << names[k];
        int heardOn = 0;
        for (int i = 0; s->startingSong; ++i) {
            ASSERT_LT(i, 1000) << "the song never starts";
            for (int k = 0; k < 4; ++k) {
                // Into the sound by as much as the clock is past its beat.
                const double into = Conductor::songPosition - Conductor::crochet * (k - 4);
                if (into < 1 || into > sounds[k]->get_length() - 1 || !sounds[k]->get_playing()) continue;
                EXPECT_NEAR(sounds[k]->get_time(), into, 1) << names[k] << " at " << Conductor::songPosition;
                ++heardOn;
            }
            displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(c.heardMs)));
            frame(c.frameMs);
        }
        EXPECT_GE(heardOn, 4);
        // The first frame past zero starts the song, within a frame of the beat.
        EXPECT_GE(Conductor::songPosition, 0);
        EXPECT_LT(Conductor::songPosition, c.heardMs * 1.0 + 1);
    }
}

// The song starts where the count-in's clock is when the song is started,
// also when time was heard since the update took the clock (the
// instrumental's file takes a while to open): the notes of that frame are
// drawn there, and the instrumental is placed from there.
TEST_F(PlayHooksTest, TheSongStartsWhereTheCountInsClockIsThen) {
    auto s = play(playerChart({{5000, 0}}));
    stepTo(-10);
    ASSERT_TRUE(s->startingSong);
    displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(40)));
    s->startSong();
    EXPECT_FALSE(s->startingSong);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 30);
}

// An instrumental whose first frames come late (a server that holds them)
// never takes the notes back from where the count-in left them: they wait
// for the music, then follow it.
TEST_F(PlayHooksTest, TheNotesNeverStepBackToAnInstrumentalHeardLate) {
    auto s = play(playerChart({{5000, 0}}));
    stepTo(-10);
    double last = Conductor::songPosition;
    for (int i = 0; i < 6; ++i) {
        // Past zero within a frame the device takes 17 ms in; then the server takes nothing.
        if (i == 0)
            step(17);
        else
            frame(10);
        ASSERT_GE(Conductor::songPosition, last) << i;
        last = Conductor::songPosition;
    }
    ASSERT_FALSE(s->startingSong);
    ASSERT_GT(last, 1);
    for (int i = 0; i < 20; ++i) {
        step();
        ASSERT_GE(Conductor::songPosition, last) << i;
        last = Conductor::songPosition;
    }
    const double heard = PixG::sound->music->get_time();
    EXPECT_GE(Conductor::songPosition, heard);
    EXPECT_LE(Conductor::songPosition, heard + 1);
}

TEST_F(PlayHooksTest, APausedStepNeitherMovesTheClockNorStartsTheSong) {
    auto s = play(playerChart({{5000, 0}}));
    Conductor::songPosition = -3;
    s->paused = true;
    step();
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -3);
    EXPECT_TRUE(s->startingSong);
    s->paused = false;
    step();
    EXPECT_FALSE(s->startingSong);
    ASSERT_TRUE(PixG::sound->music);
    EXPECT_TRUE(PixG::sound->music->get_playing());
}

TEST_F(PlayHooksTest, TheIconsShowTheLosingSide) {
    struct Case {
        double health;
        int p1, p2;
    };
    auto s = start(playerChart({{5000, 0}}));
    for (const Case& c : std::vector<Case>{{0.38, 1, 0}, {0.4, 0, 0}, {1.6, 0, 0}, {1.62, 0, 1}}) {
        s->health = c.health;
        step();
        EXPECT_EQ(s->iconP1->animation->get_curAnim()->curFrame, c.p1) << c.health;
        EXPECT_EQ(s->iconP2->animation->get_curAnim()->curFrame, c.p2) << c.health;
    }
    s->health = 2.3;
    step();
    EXPECT_DOUBLE_EQ(s->health, 2);
}

TEST_F(PlayHooksTest, ZoomPulsesOnBeats) {
    auto s = start(playerChart({{5000, 0}}));
    struct Case {
        const char* song;
        bool zooming;
        int beat;
        double zoom, zoomAfter, hudAfter;
    };
    const std::vector<Case> cases = {
        {"Dudivadaz", true, 4, 1.05, 1.065, 1.03}, {"Dudivadaz", true, 5, 1.05, 1.05, 1},
        {"Dudivadaz", false, 4, 1.05, 1.05, 1},    {"Dudivadaz", true, 8, 1.35, 1.35, 1},
        {"Dudivadaz", true, 8, 1.34, 1.355, 1.03}, {"Glamour", true, 168, 1.05, 1.08, 1.06},
        {"Glamour", true, 169, 1.05, 1.065, 1.03}, {"Glamour", true, 201, 1.05, 1.05, 1},
    };
    for (const auto& c : cases) {
        s->curSong = c.song;
        s->camZooming = c.zooming;
        s->curBeat = c.beat;
        s->curStep = c.beat * 4;
        PixG::camera->set_zoom(c.zoom);
        s->camHUD->set_zoom(1);
        s->beatHit();
        EXPECT_NEAR(PixG::camera->zoom, c.zoomAfter, 1e-12) << c.song << " " << c.beat;
        EXPECT_NEAR(s->camHUD->zoom, c.hudAfter, 1e-12) << c.song << " " << c.beat;
    }
}

TEST_F(PlayHooksTest, ThePartnerDancesEveryPalSpeedBeats) {
    auto s = start(playerChart({{5000, 0}}));
    s->palSpeed = 2;
    for (int beat = 1; beat <= 6; ++beat) {
        const bool before = s->pal->danced;
        s->curBeat = beat;
        s->beatHit();
        EXPECT_EQ(s->pal->danced != before, beat % 2 == 0) << beat;
    }
}

TEST_F(PlayHooksTest, MetroLightsAndTrain) {
    auto s = start(playerChart({{5000, 0}}, "Metro"));
    ASSERT_EQ(PlayState::curStage, "metro");
    auto litCount = [&] {
        int n = 0;
        for (const auto& l : s->metroCityLights->members) n += l->visible ? 1 : 0;
        return n;
    };
    s->trainCooldown = 0;
    for (int beat = 1; beat <= 11; ++beat) {
        s->curBeat = beat;
        s->curStep = beat * 4;
        s->beatHit();
        EXPECT_EQ(litCount(), beat < 4 ? 0 : 1) << beat;
        EXPECT_FALSE(s->trainMoving) << beat;
    }
    EXPECT_EQ(s->trainCooldown, 11);
    // Beat 12 has a 30 % chance to start the train.
    bool started = false;
    for (int attempt = 0; attempt < 60 && !started; ++attempt) {
        s->trainCooldown = 11;
        s->curBeat = 12;
        s->beatHit();
        started = s->trainMoving;
    }
    ASSERT_TRUE(started);
    EXPECT_GE(s->trainCooldown, -4);
    EXPECT_LE(s->trainCooldown, 0);
    EXPECT_TRUE(s->trainSound->get_playing());
}

TEST_F(PlayHooksTest, NearlyEqualsRoundsToOneDecimal) {
    auto s = start(playerChart({{5000, 0}}));
    EXPECT_TRUE(s->NearlyEquals(1000.04, 990.1));
    EXPECT_FALSE(s->NearlyEquals(1000.04, 990.0));
    EXPECT_TRUE(s->NearlyEquals(1000, 1029.9, 30));
    EXPECT_FALSE(s->NearlyEquals(1000, 1030, 30));
}

TEST_F(PlayHooksTest, ARecordedRunPlaysItselfBack) {
    setOption("accuracyDisplay", true);
    const Dynamic song = playerChart({{1000, 2}, {1500, 3}, {2000, 1}, {2500, 0}});
    auto s = start(song);
    const int lanes[4] = {2, 3, 1, 0};
    for (int i = 0; i < 4; ++i) pressAt(1000 + 500 * i + 20 * i, {kLaneKey[lanes[i]]});
    step();
    const std::string line = s->scoreTxt->text;
    const int score = s->songScore;
    const int sicks = PlayState::sicks, goods = PlayState::goods;
    const std::string path = PlayState::rep->SaveReplay(PlayState::SONG, PlayState::storyDifficulty);
    const std::string file = path.substr(path.rfind('/') + 1);

    auto loaded = Replay::LoadReplay(file);
    std::remove(path.c_str());
    ASSERT_EQ(loaded->replay.get("keyPresses").size(), 4u);
    PlayState::rep = loaded;
    PlayState::loadRep = true;
    auto again = start(song);
    EXPECT_EQ(PlayState::rep, loaded);
    stepTo(3200);
    EXPECT_EQ(again->songScore, score);
    EXPECT_EQ(PlayState::sicks, sicks);
    EXPECT_EQ(PlayState::goods, goods);
    EXPECT_EQ(again->scoreTxt->text, line);
    EXPECT_EQ(PlayState::misses, 0);
}

// Playback takes every recorded event whose time has come in the step: the
// several presses and releases of a chord, and an event that a slow frame
// jumped over, after which the later events still play.
TEST_F(PlayHooksTest, PlaybackReplaysEveryEventThatIsDue) {
    struct Event {
        const char* key;
        double time;
    };
    struct Case {
        const char* what;
        std::vector<N> notes;
        std::vector<Event> presses, releases;
        double slowFrom;  // a 50 ms step from this clock (0: none)
    };
    const std::vector<Case> cases = {
        {"a chord of three, then one note",
         {{1000, 0}, {1000, 1}, {1000, 2}, {1500, 3}},
         {{"up", 1000}, {"down", 1000}, {"left", 1000}, {"right", 1500}},
         {{"up", 1010}, {"down", 1010}, {"left", 1010}, {"right", 1510}},
         0},
        {"a press no step comes near",
         {{1000, 0}, {1500, 1}, {2000, 2}},
         {{"left", 1000}, {"down", 1500}, {"up", 2000}},
         {{"left", 1010}, {"down", 1510}, {"up", 2010}},
         980},
    };
    auto list = [](const std::vector<Event>& events) {
        Dynamic::Array a;
        for (const auto& e : events) a.push_back(Dynamic::record({{"key", e.key}, {"time", e.time}}));
        return Dynamic(a);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rep = make<Replay>("handmade.velkReplay");
        rep->replay.set("keyPresses", list(c.presses));
        rep->replay.set("keyReleases", list(c.releases));
        PlayState::rep = rep;
        PlayState::loadRep = true;
        auto s = start(playerChart(c.notes));
        if (c.slowFrom > 0) {
            stepTo(c.slowFrom);
            step(50);
        }
        if (c.notes.size() == 4) {
            stepTo(1000);
            for (int lane = 0; lane < 3; ++lane)
                EXPECT_EQ(*s->playerStrums->members[lane]->animation->get_curAnim()->name, "confirm") << lane;
            step();
            for (int lane = 0; lane < 3; ++lane)
                EXPECT_EQ(*s->playerStrums->members[lane]->animation->get_curAnim()->name, "static") << lane;
        }
        stepTo(2600);
        EXPECT_EQ(PlayState::sicks, static_cast<int>(c.notes.size()));
        EXPECT_EQ(s->notes->length, 0);
        EXPECT_TRUE(s->unspawnNotes.empty());
        EXPECT_NEAR(s->health, 1 + 0.1 * static_cast<double>(c.notes.size()), 1e-9);
        EXPECT_EQ(PlayState::repPresses, static_cast<int>(c.presses.size()));
        EXPECT_EQ(PlayState::repReleases, static_cast<int>(c.releases.size()));
    }
}

// A run recorded with its frames' clocks is watched frame by frame: each
// recorded frame is played at the first update whose clock reaches that
// frame's time (that update's clock becomes the frame's), never one update
// before or after, one frame an update, whatever the watching frames' lengths.
TEST_F(PlayHooksTest, EachRecordedFrameIsPlayedAtTheFirstUpdateWhoseClockReachesIt) {
    struct Case {
        const char* what;
        std::vector<double> frameTimes;  // the recorded frames' clocks
        std::vector<int> steps;          // the watching updates' lengths, repeated
    };
    const std::vector<Case> cases = {
        {"frames on and between the updates' clocks", {1000, 1003.5, 1201.5, 1400}, {10}},
        {"uneven updates", {1000, 1003.5, 1201.5, 1400}, {7, 13, 9}},
        {"two frames inside one update", {1000, 1001, 1002, 1500}, {10}},
        {"a slow update", {1000, 1004, 1500}, {10, 10, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dynamic::Array presses, releases;
        int number = 100;
        for (double t : c.frameTimes) {
            presses.push_back(Dynamic::record({{"key", "left"},
                                               {"time", t},
                                               {"frame", number},
                                               {"window", t - 10},
                                               {"lastWindow", t - 20}}));
            releases.push_back(Dynamic::record({{"key", "left"},
                                                {"time", t + 0.5},
                                                {"frame", number + 1},
                                                {"window", t - 9},
                                                {"lastWindow", t - 10}}));
            number += 2;
        }
        auto rep = make<Replay>("clocked.velkReplay");
        rep->replay.set("keyPresses", Dynamic(presses));
        rep->replay.set("keyReleases", Dynamic(releases));
        rep->replay.set("offset", 0);
        PlayState::rep = rep;
        PlayState::loadRep = true;
        auto s = start(playerChart({{3000, 0}}));
        stepTo(900);
        // The frames to come, each with its time, press first and release after.
        std::vector<double> due;
        for (double t : c.frameTimes) due.insert(due.end(), {t, t + 0.5});
        size_t next = 0, n = 0;
        while (next < due.size() && Conductor::songPosition < 1600) {
            const double before = Conductor::songPosition;
            const int ms = c.steps[n++ % c.steps.size()];
            step(ms);
            if (Conductor::songPosition == due[next]) {
                // Not due at the update before, and this one's own clock reached it.
                EXPECT_LT(before, due[next]) << next;
                EXPECT_GE(PixG::sound->music->get_time() + 1, due[next]) << next;
                ++next;
            } else {
                EXPECT_GT(due[next], Conductor::songPosition)
                    << "frame " << next << " was not played when due";
                if (due[next] <= Conductor::songPosition) break;
            }
        }
        EXPECT_EQ(next, due.size());
    }
}

TEST_F(PlayHooksTest, AReplayThatFailedToLoadPlaysNothing) {
    PlayState::rep = Replay::LoadReplay("no-such-replay.velkReplay");
    PlayState::loadRep = true;
    auto s = start(playerChart({{1000, 2}, {1500, 3}}));
    stepTo(2500);
    EXPECT_EQ(PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits, 0);
    EXPECT_EQ(PlayState::misses, 0);
    EXPECT_EQ(s->notes->length, 0);
    EXPECT_NEAR(s->health, 1 - 0.15, 1e-12);
}

TEST_F(PlayHooksTest, TheOpponentSingsItsNotesAtTheirTime) {
    auto s = start(playtest::chart("Dudivadaz", 120, {{false, {{1000, 1}}}, {false, {}}}));
    // Its time is reached by the clock before the step's advance.
    stepTo(1000);
    ASSERT_EQ(s->notes->length, 1);
    EXPECT_FALSE(s->camZooming);
    step();
    EXPECT_EQ(s->notes->length, 0);
    EXPECT_EQ(*s->rival->animation->get_curAnim()->name, "singDOWN");
    EXPECT_TRUE(s->camZooming);
    auto mid = s->rival->getMidpoint();
    EXPECT_DOUBLE_EQ(s->camFollow->x, mid->x + 150);
    mid->put();
    EXPECT_EQ(PlayState::misses, 0);
    EXPECT_DOUBLE_EQ(s->health, 1);
}

TEST_F(PlayHooksTest, SevenOpensTheChartEditorAndEnterPlaysItsChart) {
    auto s = start(playerChart({{5000, 0}}));
    const Dynamic chart = PlayState::SONG;
    key(55, true);
    step();
    key(55, false);
    step();
    auto editor = std::dynamic_pointer_cast<ChartingState>(PixG::get_state());
    ASSERT_TRUE(editor);
    EXPECT_EQ(presenceDetails(), "Chart Editor");
    EXPECT_EQ(editor->_song.toJson(), chart.toJson());
    key(13, true);
    step();
    key(13, false);
    step();
    auto back = std::dynamic_pointer_cast<PlayState>(PixG::get_state());
    ASSERT_TRUE(back);
    EXPECT_NE(back, s);
    EXPECT_EQ(PlayState::SONG.toJson(), chart.toJson());
}

}  // namespace
