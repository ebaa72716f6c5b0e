// The play state from create to the song's start: notes from a chart, the
// layout of the strum line, receptors and health bar, the stages, the count-in
// and the start of the audio, every generated chart, and what happens when a
// chart or a dialogue file cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "BackgroundDancer.h"
#include "Character.h"
#include "FreeplayState.h"
#include "HealthIcon.h"
#include "Hero.h"
#include "Note.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixGraphic.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTimer.h"
#include "PlayTestSupport.h"
#include "Replay.h"
#include "StoryMenuState.h"
#include "TextUtil.h"
#include "displaykit/display/Assets.h"
#include "windowkit/Assets.h"

using namespace playtest;

namespace {

// Starts play states through the PlayTest helpers and adds ways to question them: whether a group
// holds an object, at which draw position, which picture a sprite shows and which animation it
// plays.
class PlayStateSetUpTest : public PlayTest {
protected:
    // Compares pointers, so a different object with the same contents does not count as a member.
    static bool isMember(const std::shared_ptr<PixGroup>& group, const std::shared_ptr<PixBasic>& object) {
        for (const auto& m : group->members)
            if (m == object) return true;
        return false;
    }
    // The index in the member list is also the drawing order, back to front. An object that is not
    // in the group gives -1.
    static int indexIn(const std::shared_ptr<PixGroup>& group, const std::shared_ptr<PixBasic>& object) {
        for (size_t i = 0; i < group->members.size(); ++i)
            if (group->members[i] == object) return static_cast<int>(i);
        return -1;
    }
    // The graphic key of a sprite ("" without one).
    static std::string keyOf(const std::shared_ptr<PixBasic>& basic) {
        auto sprite = std::dynamic_pointer_cast<PixSprite>(basic);
        // Each link is tested before the next is followed, so an object that is no sprite, or a
        // sprite without a graphic or key, gives the empty text.
        return sprite && sprite->graphic && sprite->graphic->key ? *sprite->graphic->key : "";
    }
    static std::string animName(const std::shared_ptr<PixSprite>& s) {
        auto a = s->animation->get_curAnim();
        return a ? *a->name : "";
    }
    // One note in a player section at 1 s and one in an opponent section at 3 s. Other tests rely
    // on that last time, as the end of the chart.
    Dynamic simple(const std::string& song = "Fixture", int bpm = 120) {
        return chart(song, bpm, {{true, {{1000, 1}}}, {false, {{3000, 2}}}});
    }
};

// Note codes 0 to 3 belong to the section's own side and 4 to 7 to the other side, with the lane
// being the code modulo four. Code 5 in a player section is therefore the opponent's lane 1, and
// code 4 in an opponent section is the player's lane 0.
TEST_F(PlayStateSetUpTest, TheChartBecomesTimeOrderedNotes) {
    // 120 bpm: a step is 125 ms.
    auto s = play(
        chart("Fixture", 120,
              {{true, {{1000, 5}, {500, 1, 437.5}, {2000, 2, 100}}}, {false, {{1500, 0}, {1200, 4, 250}}}}));
    ASSERT_TRUE(s->generatedMusic);
    EXPECT_EQ(s->curSong, "Fixture");
    struct Expect {
        double time;
        int lane;
        bool player;
        bool sustain;
    };
    // A hold adds one piece for each whole step of its length: 437.5 / 125 is 3.5, so three pieces
    // follow the note at 500, at 625, 750 and 875. The hold of 100 ms is shorter than a step and
    // gets none. The list is sorted across sections, which puts 1500 from the second before 2000
    // from the first.
    const std::vector<Expect> expected = {
        {500, 1, true, false},   {625, 1, true, true},   {750, 1, true, true},  {875, 1, true, true},
        {1000, 1, false, false}, {1200, 0, true, false}, {1325, 0, true, true}, {1450, 0, true, true},
        {1500, 0, false, false}, {2000, 2, true, false},
    };
    // The count-in has not reached the first note: nothing has been spawned.
    ASSERT_EQ(s->unspawnNotes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& n = s->unspawnNotes[i];
        const auto& e = expected[i];
        EXPECT_EQ(n->strumTime, e.time) << i;
        EXPECT_EQ(n->noteData, e.lane) << i;
        EXPECT_EQ(n->mustPress, e.player) << i;
        EXPECT_EQ(n->isSustainNote, e.sustain) << i;
        EXPECT_EQ(n->scrollFactor->x, 0) << i;
        // Pieces are left out because only the heads are expected exactly on their lane. A
        // player's note in lane 1 is at 50 + 112 + 640 = 802.
        if (!e.sustain) {
            EXPECT_EQ(n->x, 50 + 112 * e.lane + (e.player ? 640 : 0)) << i;
        }
    }
    // The head keeps the length from the chart, not one cut down to whole steps.
    EXPECT_EQ(s->unspawnNotes[0]->sustainLength, 437.5);
    // Each piece links to the note made before it.
    EXPECT_EQ(s->unspawnNotes[2]->prevNote, s->unspawnNotes[1]);
    EXPECT_TRUE(PixG::sound->list->members.size() > 0);
    EXPECT_TRUE(isMember(s, s->notes));
    // The comparison looks at the strum times, here 500 and 625, and returns -1, 1 or 0 as a sort
    // callback needs.
    EXPECT_EQ(PlayState::sortByShit(s->unspawnNotes[0], s->unspawnNotes[1]), -1);
    EXPECT_EQ(PlayState::sortByShit(s->unspawnNotes[1], s->unspawnNotes[0]), 1);
    EXPECT_EQ(PlayState::sortByShit(s->unspawnNotes[0], s->unspawnNotes[0]), 0);
}

TEST_F(PlayStateSetUpTest, OddNoteCodesAndSectionsAreReadAsLanes) {
    // Code 9 is lane 9 % 4 = 1 on the other side. Code -1 wraps to lane 3 and, not being above 3,
    // stays with the section's side. Code 3.5 is above 3, so it changes side, and its lane is cut
    // to 3.
    Dynamic song = chart("Fixture", 120, {{true, {{100, 9}, {200, -1}, {300, 3.5}}}});
    // A section without notes contributes nothing.
    song.get("notes").push(Dynamic::record({{"lengthInSteps", 16}}));
    auto s = play(song);
    ASSERT_EQ(s->unspawnNotes.size(), 3u);
    EXPECT_EQ(s->unspawnNotes[0]->noteData, 1);
    EXPECT_FALSE(s->unspawnNotes[0]->mustPress);
    EXPECT_EQ(s->unspawnNotes[1]->noteData, 3);
    EXPECT_TRUE(s->unspawnNotes[1]->mustPress);
    EXPECT_EQ(s->unspawnNotes[2]->noteData, 3);
    EXPECT_FALSE(s->unspawnNotes[2]->mustPress);
}

TEST_F(PlayStateSetUpTest, LayoutOfTheStrumLineReceptorsAndHealthBar) {
    for (bool downscroll : {false, true}) {
        // Must be set before the state is started, because the layout is made while it is being
        // created.
        setOption("downscroll", downscroll);
        auto s = play(simple());
        EXPECT_EQ(s->strumLine->y, downscroll ? 555 : 50);
        EXPECT_EQ(s->strumLine->get_width(), 1280);
        // The strum line only supplies a height for the receptors; it is not drawn, so it is not a
        // member.
        EXPECT_FALSE(isMember(s, s->strumLine));
        EXPECT_EQ(s->healthBarBG->y, downscroll ? 50 : 720 * 0.9);
        EXPECT_EQ(s->healthBar->y, s->healthBarBG->y + 4);
        EXPECT_EQ(s->iconP1->y, s->healthBar->y - s->iconP1->get_height() / 2);

        ASSERT_EQ(s->strumLineNotes->members.size(), 8u);
        ASSERT_EQ(s->playerStrums->members.size(), 4u);
        // Lanes are 112 px apart from x = 50, and the player's half is 640 px further right: the
        // fifth receptor is at 50 + 640 = 690.
        const double xs[8] = {50, 162, 274, 386, 690, 802, 914, 1026};
        for (int i = 0; i < 8; ++i) {
            auto r = s->strumLineNotes->members[i];
            EXPECT_EQ(r->x, xs[i]) << i;
            EXPECT_EQ(r->ID, i % 4) << i;
            EXPECT_EQ(animName(r), "static") << i;
            EXPECT_TRUE(r->antialiasing) << i;
            // The player's group holds the same objects as the last four of the full group, so a
            // change through one group shows in the other.
            if (i >= 4) {
                EXPECT_EQ(s->playerStrums->members[i - 4], r);
            }
        }
        // Free play: each lane drops in from 10 px above, 0.2 s after the one before.
        auto lane = [&](int i) { return s->strumLineNotes->members[i]; };
        EXPECT_EQ(lane(0)->alpha, 0);
        EXPECT_EQ(lane(0)->y, s->strumLine->y - 10);
        // Seconds at which the four lanes begin to appear. Each is checked 50 ms later, when it
        // must be partly visible while the next, still 150 ms away, must not be.
        const double times[4] = {0.5, 0.7, 0.9, 1.1};
        // Starting the state has already taken one step of the clock, so the count begins there
        // and not at zero.
        double t = firstStepMs / 1000;
        for (int k = 0; k < 4; ++k) {
            while (t < times[k] + 0.05) {
                frame(10);
                t += 0.01;
            }
            // Both sides drop in together: receptors k and k + 4 start at the same time.
            for (int side = 0; side < 2; ++side) {
                EXPECT_GT(lane(side * 4 + k)->alpha, 0) << k;
                if (k < 3) {
                    EXPECT_EQ(lane(side * 4 + k + 1)->alpha, 0) << k;
                }
            }
        }
        // A further 1.2 s brings the last lane to its end. The height is compared with a tolerance
        // because the movement adds up fractions.
        frames(24, 50);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(lane(i)->alpha, 1);
            EXPECT_NEAR(lane(i)->y, s->strumLine->y, 1e-9);
        }
    }
}

// The drop-in belongs to free play. In story mode the receptors are fully visible and in place as
// soon as the state is up.
TEST_F(PlayStateSetUpTest, StoryReceptorsShowAtOnceAndPixelReceptorsAreUnsmoothed) {
    auto story = play(simple(), true);
    for (const auto& r : story->strumLineNotes->members) {
        EXPECT_EQ(r->alpha, 1);
        EXPECT_EQ(r->y, story->strumLine->y);
    }
    auto pixel = play(chart("Idol", 144, {{true, {{1000, 1}}}}, "hero-pixel", "idol"), false, 6);
    EXPECT_EQ(PlayState::curStage, "academy");
    ASSERT_EQ(pixel->strumLineNotes->members.size(), 8u);
    for (const auto& r : pixel->strumLineNotes->members) {
        EXPECT_EQ(r->get_width(), 102);
        EXPECT_FALSE(r->antialiasing);
    }
    // Looked up by name in two different lanes because the rate is not the same for all: lane 2
    // confirms at 12 frames per second and lane 0 at 24.
    auto upConfirm = pixel->strumLineNotes->members[2]->animation->getByName("confirm");
    auto leftConfirm = pixel->strumLineNotes->members[0]->animation->getByName("confirm");
    ASSERT_TRUE(upConfirm && leftConfirm);
    EXPECT_EQ(upConfirm->frameRate, 12);
    EXPECT_EQ(leftConfirm->frameRate, 24);
}

TEST_F(PlayStateSetUpTest, TheReplayTextAndRecordFollowTheMode) {
    auto s = play(simple());
    // The text object is made in every mode, but it is added to the state, and so drawn, only
    // while a replay is watched.
    ASSERT_NE(s->replayTxt, nullptr);
    EXPECT_FALSE(isMember(s, s->replayTxt));
    ASSERT_NE(PlayState::rep, nullptr);
    EXPECT_EQ(PlayState::rep->path, "na");

    auto watched = make<Replay>("replay-fixture.velkReplay");
    // Both statics must be set before the state starts. With loadRep on, the state keeps the
    // replay it is given; otherwise it makes a new record whose path is "na".
    PlayState::rep = watched;
    PlayState::loadRep = true;
    setOption("downscroll", true);
    auto replaying = play(simple());
    EXPECT_TRUE(isMember(replaying, replaying->replayTxt));
    EXPECT_EQ(replaying->replayTxt->text, "REPLAY");
    EXPECT_EQ(replaying->replayTxt->y, replaying->healthBarBG->y + 100);
    EXPECT_EQ(PlayState::rep, watched);
}

// The song's name selects the stage, and the stage selects the partner and the camera zoom. A zoom
// of 1.05 is also what a new state starts with.
TEST_F(PlayStateSetUpTest, StagesBySong) {
    struct Case {
        const char* song;
        const char* stage;
        double zoom;
        const char* partner;
    };
    const std::vector<Case> cases = {
        {"Idol", "academy", 1.05, "pal-pixel"},
        {"Tutorial", "stage", 0.9, "pal"},
        {"Skiddle", "stage", 0.9, "pal"},
        {"Cider", "plaza", 0.8, "pal-frost"},
        {"creepers", "ghoul", 1.05, "pal"},
        {"Metro", "metro", 1.05, "pal"},
        {"Frost-Fearland", "plazaEvil", 1.05, "pal-frost"},
        {"Lilies", "academy", 1.05, "pal-pixel"},
        {"Brambles", "academyEvil", 1.05, "pal-pixel"},
        {"Glamour", "cruiser", 0.9, "pal-car"},
        {"Stronger", "verdicthall", 0.9, "pal"},
        {"Darker", "void", 0.9, "pal"},
        {"Rib-Rumble", "terror", 0.9, "pal"},
        {"Strikes", "nothingness", 0.9, "pal"},
        {"Nightmare", "finale", 0.9, "pal"},
    };
    for (const auto& c : cases) {
        auto s = play(chart(c.song, 120, {{true, {{1000, 1}}}}));
        EXPECT_EQ(PlayState::curStage, c.stage) << c.song;
        EXPECT_EQ(s->defaultCamZoom, c.zoom) << c.song;
        // The running camera must have taken over the stage's zoom, not just the field it goes
        // back to.
        EXPECT_EQ(PixG::camera->zoom, c.zoom) << c.song;
        EXPECT_EQ(s->pal->curCharacter, c.partner) << c.song;
        // The two static lookups are asked directly as well, so the table holds both for them and
        // for the state built from them.
        EXPECT_EQ(PlayState::stageForSong(c.song), c.stage);
        EXPECT_EQ(PlayState::partnerForStage(c.stage), c.partner);
        // Exactly one stage in the table sets this flag, and exactly one has the flower; for the
        // others the flag is off and the pointer null.
        EXPECT_EQ(s->isHalloween, std::string(c.stage) == "ghoul") << c.song;
        EXPECT_EQ(s->flower != nullptr, std::string(c.stage) == "finale") << c.song;
    }
}

TEST_F(PlayStateSetUpTest, TheMetroStageHasHiddenLightsAndAQuietTrain) {
    auto s = play(chart("Metro", 150, {{true, {{1000, 1}}}}, "hero", "jet"), false, 3);
    ASSERT_NE(s->metroCityLights, nullptr);
    ASSERT_EQ(s->metroCityLights->members.size(), 5u);
    for (const auto& light : s->metroCityLights->members) {
        // All five lights start hidden.
        EXPECT_FALSE(light->visible);
        EXPECT_EQ(light->x, -10);
        EXPECT_EQ(light->scrollFactor->x, 0.3);
    }
    ASSERT_NE(s->trainSound, nullptr);
    // The sound is kept in the game's sound list and not among the state's members, and it stays
    // silent until a train comes. The train's sprite is a member and is drawn.
    EXPECT_TRUE(isMember(PixG::sound->list, s->trainSound));
    EXPECT_FALSE(s->trainSound->get_playing());
    EXPECT_FALSE(isMember(s, s->trainSound));
    EXPECT_TRUE(isMember(s, s->metroTrain));
}

TEST_F(PlayStateSetUpTest, DrawOrderBackToFront) {
    auto s = play(simple("Skiddle"));
    const std::vector<std::shared_ptr<PixBasic>> order = {
        s->pal,       s->rival,       s->hero,      s->strumLineNotes,      s->notes,
        s->camFollow, s->healthBarBG, s->healthBar, s->velkEngineWatermark, s->scoreTxt,
        s->iconP1,    s->iconP2};
    // Starts below every valid index. As a missing object has index -1, it fails the strict
    // comparison too and cannot slip through.
    int previous = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const int at = indexIn(s, order[i]);
        EXPECT_GT(at, previous) << i;
        previous = at;
    }
    // The three stage pictures come first, the back first.
    EXPECT_NE(keyOf(s->members[0]).find("stageback"), std::string::npos);
    EXPECT_NE(keyOf(s->members[2]).find("stagecurtains"), std::string::npos);
    // The stage pictures take indices 0 to 2, so the partner is the first thing drawn in front of
    // them.
    EXPECT_EQ(indexIn(s, s->pal), 3);

    // The heads-up display is drawn by its own camera.
    for (const auto& hud : std::vector<std::shared_ptr<PixBasic>>{s->strumLineNotes, s->notes, s->healthBar,
                                                                  s->healthBarBG, s->iconP1, s->scoreTxt})
        EXPECT_EQ(hud->get_cameras()->front(), s->camHUD);
    EXPECT_EQ(s->rival->get_cameras()->front(), s->camGame);
    // The display's camera lies over the game camera, so its background must be fully transparent
    // or it would hide the stage.
    EXPECT_EQ(s->camHUD->bgColor.get_alpha(), 0);

    // On the cruiser the car comes before the partner and the cruiser after it.
    auto c = play(chart("Glamour", 160, {{true, {{1000, 1}}}}, "hero-car", "diva-car"), false, 4);
    // Drawing order decides what covers what: the car passes behind the partner, the cruiser is
    // drawn directly after the partner, and the rival directly after the cruiser.
    EXPECT_LT(indexIn(c, c->fastCar), indexIn(c, c->pal));
    EXPECT_EQ(indexIn(c, c->cruiser), indexIn(c, c->pal) + 1);
    EXPECT_EQ(indexIn(c, c->rival), indexIn(c, c->cruiser) + 1);
    EXPECT_EQ(c->fastCar->x, -12600);
    ASSERT_EQ(c->grpCruiserDancers->members.size(), 5u);
    EXPECT_EQ(c->grpCruiserDancers->members[4]->x, 1610);
    EXPECT_EQ(c->grpCruiserDancers->members[4]->y, 80);
}

// The clock starts five beats before the song, at -5 * 500 = -2500 ms. The first four ticks each
// play a sound, ticks two to four also add a picture, and the fifth only ends the timer.
TEST_F(PlayStateSetUpTest, FiveTicksCountIn) {
    // 120 bpm: a beat is 500 ms.
    for (const std::string stage : {"stage", "academyEvil"}) {
        // The pixel stage has its own sounds, pictures and scale, so the whole count-in is run
        // once in each style.
        const bool pixel = stage == "academyEvil";
        auto s = play(
            pixel ? chart("Brambles", 120, {{true, {{3000, 1}}}}, "hero-pixel", "wraith") : simple("Fixture"),
            false, pixel ? 6 : 1);
        ASSERT_EQ(PlayState::curStage, stage);
        EXPECT_TRUE(s->startedCountdown);
        EXPECT_FALSE(s->talking);
        EXPECT_TRUE(s->startingSong);
        // Nothing has been heard since the count-in's sounds were placed: the
        // first step after create, however long, leaves its clock where it began.
        EXPECT_DOUBLE_EQ(Conductor::songPosition, -2500);
        ASSERT_NE(s->startTimer, nullptr);
        EXPECT_EQ(s->startTimer->loops, 5);

        const std::string suffix = pixel ? "-pixel" : "";
        const std::vector<std::string> sounds = {"intro3", "intro2", "intro1", "introGo"};
        const std::vector<std::string> images =
            pixel ? std::vector<std::string>{"", "ready-pixel", "set-pixel", "date-pixel"}
                  : std::vector<std::string>{"", "ready", "set", "go"};
        // Taken before the first tick, so that each picture shows as exactly one more member.
        size_t members = s->members.size();
        // Includes the step made while the state was started; otherwise every tick would be looked
        // for too late.
        double elapsed = firstStepMs;
        for (int tick = 0; tick < 5; ++tick) {
            // Runs on until tick number tick + 1 is due, at 500, 1000, 1500, 2000 and 2500 ms.
            while (elapsed < 500 * (tick + 1)) {
                frame(50);
                elapsed += 50;
            }
            if (tick < 4) {
                EXPECT_TRUE(playing(Paths::sound(sounds[tick] + suffix))) << stage << " tick " << tick;
                if (tick == 0) {
                    EXPECT_EQ(s->members.size(), members) << "no image on the first tick";
                } else {
                    ASSERT_EQ(s->members.size(), members + 1) << stage << " tick " << tick;
                    // A new picture is appended, so it is the last member right after its tick.
                    auto sprite = std::dynamic_pointer_cast<PixSprite>(s->members.back());
                    EXPECT_NE(keyOf(sprite).find(images[tick] + ".png"), std::string::npos) << keyOf(sprite);
                    if (pixel) {
                        // The width is scaled by six and cut to whole pixels before it is turned
                        // back into a scale, so the expected value follows the same steps.
                        EXPECT_EQ(sprite->scale->x,
                                  std::floor(sprite->frameWidth * 6.0) / sprite->frameWidth);
                    }
                }
                // Read again after each tick, because the picture just added belongs to the count
                // the next tick is compared with.
                members = s->members.size();
            } else {
                EXPECT_EQ(s->members.size(), members) << "nothing on the fifth tick";
            }
            EXPECT_EQ(s->startTimer->_loopsCounter, tick + 1);
        }
        EXPECT_TRUE(s->startTimer->finished);
    }
}

// What counts is the clock after the step: -3 + 8 is past zero and starts the song, -10 + 10 is
// exactly zero and starts it as well, and -12 + 8 is still -4 and does not.
TEST_F(PlayStateSetUpTest, TheAudioStartsInTheFirstStepAtOrAboveZero) {
    struct Case {
        double before;
        int ms;
        bool starts;
    };
    // The count-in's clock moves on by the time heard: 10 ms is 441 frames.
    const std::vector<Case> cases = {{-3, 8, true}, {-10, 10, true}, {-12, 8, false}, {-0.5, 1, true}};
    for (const auto& c : cases) {
        auto s = play(simple("Skiddle"));
        // Placed by hand after the state is up, which skips the count-in and puts the clock just
        // before the start.
        Conductor::songPosition = c.before;
        heardFrame(c.ms);
        EXPECT_EQ(!s->startingSong, c.starts) << c.before;
        // When the song has not started there is no playing music or length to look at.
        if (!c.starts) continue;
        ASSERT_NE(PixG::sound->music, nullptr);
        EXPECT_TRUE(PixG::sound->music->get_playing());
        // The song's folder is the lower-case form of its name, while the chart keeps the capital.
        EXPECT_EQ(PixG::sound->music->_sound,
                  displaykit::Assets::getSound("songs:assets/songs/skiddle/Inst.ogg"));
        EXPECT_TRUE(s->vocals->get_playing());
        EXPECT_GT(s->songLength, 0);
        // The song's timing goes on from the tick count of the very step that started the audio.
        EXPECT_EQ(s->previousFrameTime, game->ticks);
    }
}

TEST_F(PlayStateSetUpTest, TheCountInStopsWithItsState) {
    auto s = play(simple());
    // Held here, so that the timer and its callback can still be reached after the state has been
    // switched away.
    auto timer = s->startTimer;
    PixG::switchState(make<FreeplayState>());
    frame(10);
    // The timers went with the state; a tick arriving anyway does nothing.
    const size_t members = s->members.size();
    // Calls the tick by hand, as if it had come late. It must neither add a picture nor play the
    // first sound.
    timer->onComplete(timer);
    EXPECT_EQ(s->members.size(), members);
    EXPECT_FALSE(playing(Paths::sound("intro3")));
}

TEST_F(PlayStateSetUpTest, EveryGeneratedHardChartCountsIn) {
    struct SongWeek {
        const char* name;
        int week;
    };
    // The week goes with the song because it is set for the state and, in story mode, is part of
    // the text shown.
    const std::vector<SongWeek> songs = {
        {"Tutorial", 0},       {"Skiddle", 1},       {"Zesty", 1},      {"Dudivadaz", 1}, {"Creepers", 2},
        {"Hollow", 2},         {"Beast", 2},         {"Jet", 3},        {"Metro", 3},     {"Blasted", 3},
        {"Silk-Ribbons", 4},   {"Skyward", 4},       {"Glamour", 4},    {"Cider", 5},     {"Mulled", 5},
        {"Frost-Fearland", 5}, {"Idol", 6},          {"Lilies", 6},     {"Brambles", 6},  {"Stronger", 7},
        {"Grandiose", 7},      {"Reality-Check", 7}, {"Rib-Rumble", 8}, {"Darker", 8},    {"Nightmare", 8},
        {"Strikes", 8}};
    // Made outside both loops, so that the two checks at the end cover the messages of every song
    // in both modes.
    TraceCapture traces;
    for (bool story : {false, true}) {
        for (const auto& song : songs) {
            // Difficulty 2 is the one shown as "Hard"; the chart file for it has the suffix
            // "-hard".
            PlayState::storyDifficulty = 2;
            Dynamic chartSong = Song::loadFromJson(std::string(song.name) + "-hard", song.name);
            auto s = play(chartSong, story, song.week);
            // A state that gave up on its chart would already have been replaced by a menu.
            ASSERT_EQ(PixG::get_state(), s) << song.name;
            EXPECT_GT(s->unspawnNotes.size(), 0u) << song.name;
            // The comparison is strictly less, so notes at the same time, as in a chord, still
            // count as sorted.
            EXPECT_TRUE(
                std::is_sorted(s->unspawnNotes.begin(), s->unspawnNotes.end(),
                               [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; }))
                << song.name;
            EXPECT_EQ(s->velkEngineWatermark->text, std::string(song.name) + " Hard - VE 1.3");
            EXPECT_EQ(s->storyDifficultyText, "Hard");
            EXPECT_EQ(s->detailsText, story ? "Story Mode: Week " + std::to_string(song.week) : "Freeplay");
            EXPECT_EQ(s->detailsPausedText, "Paused - " + s->detailsText);
            // It draws, and the count-in starts at once except for a story intro.
            s->visible = true;
            // The state is visible for just these three frames of each song; the rest runs without
            // drawing it.
            frames(3, 10);
            s->visible = false;
            // Only free play is sure to be counting in by now, as some story songs still show
            // their intro.
            if (!story) {
                EXPECT_TRUE(s->startedCountdown) << song.name;
                EXPECT_EQ(s->strumLineNotes->members.size(), 8u) << song.name;
            }
            // Either way, once the count-in has begun the clock runs towards the song.
            heardFrames(70, 50);
            // The count-in begins five beats before zero, so a clock beyond that point has moved.
            // A story song still in its intro is left out.
            if (s->startedCountdown) {
                EXPECT_GT(Conductor::songPosition, -5 * Conductor::crochet) << song.name;
            }
        }
    }
    // Every character the charts name is one the game has, and every song's audio is whole.
    EXPECT_FALSE(traces.any("does not have")) << ::testing::PrintToString(traces.messages);
    EXPECT_FALSE(traces.any("Sound file")) << ::testing::PrintToString(traces.messages);
}

// A damaged chart of 1,000 holds of a million seconds each: the sustain
// pieces of the whole chart stay within one bound (20,000), handed out in chart
// order, with one trace naming the chart; the song still counts in.
TEST_F(PlayStateSetUpTest, AbsurdHoldsAreBoundedForTheWholeChart) {
    // Must exist before the state starts, since the message about the bound comes while the notes
    // are being made.
    TraceCapture traces;
    // As on a GL window: sprites bake no frame pixels of their own.
    PixG::renderBlit = false;
    PixG::renderTile = true;
    std::vector<N> holds;
    // The heads are 10 ms apart and go through all eight codes. Unbounded, a single hold would
    // need 1e9 / 125 = 8,000,000 pieces.
    for (int i = 0; i < 1000; ++i) holds.push_back({1000.0 + 10 * i, static_cast<double>(i % 8), 1e9});
    auto s = play(chart("Fixture", 120, {{true, holds}}));
    size_t heads = 0, pieces = 0;
    // Notes whose time is near may already have moved to the active group, so heads and pieces are
    // counted over both lists.
    for (const auto& n : s->unspawnNotes) (n->isSustainNote ? pieces : heads)++;
    for (const auto& n : s->notes->members) (n->isSustainNote ? pieces : heads)++;
    EXPECT_EQ(heads, 1000u);
    EXPECT_EQ(pieces, 20000u);
    // The first hold takes the whole budget: its pieces run on from it, one step apart.
    double last = 0;
    for (const auto& n : s->unspawnNotes)
        if (n->isSustainNote && n->noteData == 0) last = std::max(last, n->strumTime);
    // The first hold is in lane 0 at 1000 ms, and 20,000 pieces of 125 ms each end at 2,501,000
    // ms. An earlier last piece in that lane would mean the budget had been shared out.
    EXPECT_DOUBLE_EQ(last, 1000 + 20000 * 125.0);
    int named = 0;
    // Adds one for each message containing the quoted song name; a message for each hold would
    // give up to a thousand.
    for (const auto& l : traces.messages) named += l.find("\"Fixture\"") != std::string::npos;
    EXPECT_EQ(named, 1);

    // Three seconds of heard time, more than the 2.5 s of the count-in at this tempo.
    heardFrames(60, 50);
    EXPECT_TRUE(s->startedCountdown);
    EXPECT_GT(Conductor::songPosition, -5 * Conductor::crochet);
}

// A character the chart names that the game does not have: the chart and the
// name are traced once, however often the song starts, and the song counts
// in with the default graphic in the character's place.
TEST_F(PlayStateSetUpTest, ACharacterTheGameDoesNotHaveIsTracedOnceByChartAndName) {
    // When fromFile is set, the message names the chart by its path; a chart put together in
    // memory has no path and is named by its song.
    struct Case {
        std::string player1, player2;
        bool fromFile;
        std::vector<std::string> traced;  // in order
    };
    const std::string tutorial = "Chart \"assets/data/tutorial/tutorial.json\" asks for the ";
    // The rival, player2, is reported before the hero, player1, which fixes the order of the two
    // messages in the case where both are unknown.
    const Case cases[] = {
        {"hero", "rival", true, {}},
        {"nobody", "rival", true, {tutorial + "player1 character \"nobody\""}},
        {"hero", "../../etc", true, {tutorial + "player2 character \"../../etc\""}},
        // Keys are matched exactly.
        {"Hero",
         "ghost",
         true,
         {tutorial + "player2 character \"ghost\"", tutorial + "player1 character \"Hero\""}},
        {"hero", "phantom", false, {"The chart of \"Fixture\" asks for the player2 character \"phantom\""}},
    };
    for (const Case& c : cases) {
        // Loaded or built anew for each case, because the two names are then written into it.
        Dynamic song = c.fromFile ? Song::loadFromJson("tutorial", "tutorial") : simple("Fixture");
        song.set("player1", c.player1);
        song.set("player2", c.player2);
        TraceCapture traces;
        // Starts the same chart twice within one capture, so a message repeated on the second
        // start would make the list too long.
        for (int start = 0; start < 2; ++start) {
            auto s = play(song);
            ASSERT_TRUE(s->hero && s->rival) << c.player1 << " " << c.player2;
            // The character keeps the name that was asked for, even when it is drawn with the
            // default graphic.
            EXPECT_EQ(s->hero->curCharacter, c.player1);
            EXPECT_EQ(s->rival->curCharacter, c.player2);
            frames(30, 50);
            EXPECT_TRUE(s->startedCountdown) << c.player1 << " " << c.player2;
        }
        std::vector<std::string> unknown;
        for (const auto& line : traces.messages)
            if (line.find("does not have") != std::string::npos) unknown.push_back(line);
        ASSERT_EQ(unknown.size(), c.traced.size()) << ::testing::PrintToString(traces.messages);
        // Only the beginning of each message is compared; what follows the name is left open.
        for (size_t i = 0; i < unknown.size(); ++i)
            EXPECT_EQ(unknown[i].rfind(c.traced[i], 0), 0u) << unknown[i];
    }
}

TEST_F(PlayStateSetUpTest, WithoutAChartThePlayStateReturnsToItsMenu) {
    // No chart set and no "tutorial" chart to fall back on.
    windowkit::Assets::reset();
    // The mode decides which menu the player returns to: the story menu in story mode, otherwise
    // free play.
    for (bool story : {false, true}) {
        PlayState::SONG = Dynamic();
        PlayState::isStoryMode = story;
        auto s = make<PlayState>();
        PixG::switchState(s);
        // The first step creates the state, which finds no chart and asks for its menu; the second
        // carries out that switch.
        frame(9);
        EXPECT_TRUE(PlayState::SONG.isNull());
        frame(9);
        if (story)
            EXPECT_NE(std::dynamic_pointer_cast<StoryMenuState>(PixG::get_state()), nullptr);
        else
            EXPECT_NE(std::dynamic_pointer_cast<FreeplayState>(PixG::get_state()), nullptr);
    }
}

TEST_F(PlayStateSetUpTest, AStorySongWithoutDialogueLinesGoesStraightToTheCountIn) {
    // "stronger" opens with the lines of its dialogue file; a level library
    // whose copy of the file is empty leaves it none.
    AssetTree tree;
    // The file exists but holds only white space, so it is read successfully and yields no lines.
    tree.write("assets/blank/data/stronger/strongerDialogue.txt", "  \n");
    const auto manifest = tree.path("manifest/blank.json");
    // The manifest lists the one text file. The root path is ".." because the manifest lies in a
    // folder of its own beside assets.
    tree.write("manifest/blank.json",
               Dynamic::record({{"version", 1},
                                {"name", "blank"},
                                {"rootPath", ".."},
                                {"preload", true},
                                {"assets", Dynamic::array({Dynamic::record(
                                               {{"id", "assets/blank/data/stronger/strongerDialogue.txt"},
                                                {"type", "TEXT"}})})}})
                   .toJson());
    // The library's manifest path must be registered before loadLibrary can find it by name.
    windowkit::Assets::libraryPaths()["blank"] = manifest.string();
    windowkit::Assets::loadLibrary("blank");

    Dynamic song = chart("Stronger", 150, {{true, {{3000, 1}}}}, "hero", "brontel");
    PlayState::SONG = song;
    PlayState::isStoryMode = true;
    PlayState::storyWeek = 7;
    // Set before the state is created, because the level decides which library the dialogue file
    // is taken from.
    Paths::setCurrentLevel("blank");
    TraceCapture traces;
    auto s = make<PlayState>();
    PixG::switchState(s);
    frame(9);
    EXPECT_TRUE(s->startedCountdown);
    EXPECT_FALSE(s->inCutscene);
    // With no lines read, the dialogue stays at the two a new state is constructed with. The song
    // must not play an intro with these.
    EXPECT_EQ(s->dialogue, (std::vector<std::string>{"blah blah blah", "coolswag"}));
    // The message names the library as well as the file, which also shows that the blank copy was
    // the one looked up.
    EXPECT_TRUE(traces.any("blank:assets/blank/data/stronger/strongerDialogue.txt"));

    // With its lines the story song plays its intro first.
    auto withIntro = play(song, true, 7);
    // The same song and mode with real lines: the count-in now waits for the intro, so the empty
    // file made the difference above.
    EXPECT_FALSE(withIntro->startedCountdown);
    EXPECT_NE(withIntro->dialogue, (std::vector<std::string>{"blah blah blah", "coolswag"}));
}

// Nothing the state made holds on to it: switched away, or left undestroyed
// when its game goes, it is freed as soon as the test lets go of it.
TEST_F(PlayStateSetUpTest, AStateThatIsDoneWithIsFreed) {
    // Turns on the song position bar, which is kept in a static and so could outlive the state
    // that made it.
    setOption("songPosition", true);
    // Weak pointers do not keep the state alive, so they expire once the last owner lets go.
    std::weak_ptr<PlayState> switched, left;
    {
        auto s = play(simple());
        switched = s;
        frames(5, 10);
        // The switch is carried out in the following step, so the frame after it is needed before
        // the state can be released.
        PixG::switchState(make<BlankState>());
        frame(10);
    }
    EXPECT_TRUE(switched.expired());
    {
        auto s = play(simple());
        left = s;
        frames(5, 10);
        // Makes sure the bar really exists; without it the check below would not cover the static.
        ASSERT_TRUE(PlayState::songPosBar);
    }
    // The game is taken from its parent while the pointer is still valid, then released, and then
    // the engine's statics are reset. The state was not switched away first, so its end depends on
    // these references going.
    game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
    EXPECT_TRUE(left.expired());
}

}  // namespace

// A song file that the song library lists but that is not there is left out
// as a damaged one is: the song starts, the file is traced once by name, and
// without its instrumental the song keeps its own time until the chart ends.
TEST_F(PlayStateSetUpTest, AMissingOrDamagedSongFileIsLeftOutAndTheSongPlaysOn) {
    struct Case {
        const char* song;
        const char* file;  // the song file replaced
        bool there;        // false: not there; true: there, but not a sound
    };
    const Case cases[] = {
        {"Zesty", "Inst.ogg", false},
        {"Cider", "Inst.ogg", true},
        {"Mulled", "Voices.ogg", false},
    };
    // The process number is in the name, so that test runs at the same time do not write or remove
    // each other's file.
    const auto damaged = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                         ("not-a-sound-" + std::to_string(::getpid()) + ".ogg");
    std::filesystem::create_directories(damaged.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(damaged, std::ios::binary) << "not a sound";
    for (const Case& c : cases) {
        const std::string folder = "assets/songs/" + TextUtil::lowerCase(c.song) + "/";
        const std::string replaced = folder + c.file;
        // For a file that is not there, the path gets an ending under which nothing was written.
        const std::string with = c.there ? damaged.string() : damaged.string() + ".gone";
        // Redirects this one file and answers with an empty text for every other id, which leaves
        // the song's second file as it is. The strings are captured by value, so the function does
        // not depend on the loop's locals.
        windowkit::Assets::setOverlay(
            [replaced, with](const std::string& id) { return id == replaced ? with : ""; });
        // A sound loaded earlier would be served from the cache and the replaced file never
        // opened, so the song's folder is cleared first.
        displaykit::Assets::cache.clear("songs:" + folder);
        TraceCapture traces;
        auto s = play(simple(c.song));
        // Just before zero, so that the next step of 8 ms starts the audio.
        Conductor::songPosition = -3;
        ASSERT_NO_THROW(heardFrame(8)) << c.song;
        ASSERT_FALSE(s->startingSong) << c.song;
        const bool instrumental = std::string(c.file) == "Inst.ogg";
        // The music object exists even when its file could not be used; it then has no sound
        // inside. Only the replaced file is affected: a bad Inst.ogg leaves the vocals whole, and
        // a bad Voices.ogg leaves the music.
        ASSERT_NE(PixG::sound->music, nullptr);
        EXPECT_EQ(PixG::sound->music->_sound == nullptr, instrumental) << c.song;
        EXPECT_EQ(s->vocals->_sound == nullptr, !instrumental) << c.song;
        // The simple chart's last note is at 3 s.
        if (instrumental) EXPECT_GE(s->songLength, 3000) << c.song;
        // Counts the messages giving this file's full id and the right reason, "missing" or
        // "damaged"; there must be exactly one.
        size_t named = 0;
        for (const auto& line : traces.messages)
            if (line.find("\"songs:" + replaced + "\" is " + (c.there ? "damaged" : "missing") + " and left out") !=
                std::string::npos)
                named++;
        EXPECT_EQ(named, 1u) << c.song;
        // Taken off again in each round, so that the replacement does not reach the next song or a
        // later test.
        windowkit::Assets::setOverlay(nullptr);
    }
    std::filesystem::remove(damaged);
}
