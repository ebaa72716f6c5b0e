// The sound object over the mixer's manual clock: states, time sampling, end
// times, loops, volume layers, pan, fades, focus, proximity and reuse after destroy.
#include <cmath>
#include <vector>

#include "PixObject.h"
#include "PixSound.h"
#include "PixSoundGroup.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "SoundFrontEnd.h"
#include "SoundTestSupport.h"
#include "displaykit/sound/SoundChannel.h"

using namespace soundtest;

namespace {

// Shared helpers for the sound tests. Playback time moves only through advance, while tweens run
// on seconds passed to tweens, so a test can move one clock and leave the other still.
class PixSoundTest : public SoundTest {
protected:
    // A loaded sound of ms milliseconds.
    std::shared_ptr<PixSound> loaded(int ms, bool looped = false, bool autoDestroy = false) {
        auto s = make<PixSound>();
        s->loadEmbedded(tone(ms), looped, autoDestroy);
        return s;
    }
    // The product of all volume layers as written to the transform, unlike get_volume, which gives
    // the sound's own layer. It needs a live transform, so it must not be called on a destroyed
    // sound.
    static double applied(const std::shared_ptr<PixSound>& s) { return s->_transform->volume; }
    // Runs the global tween manager for the seconds.
    static void tweens(double seconds) { PixTween::globalManager->update(seconds); }
};

TEST_F(PixSoundTest, ANewSoundDoesNotExistUntilLoaded) {
    auto s = make<PixSound>();
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->visible);
    EXPECT_TRUE(s->alive);
    // endTime goes through three states in this test: 0.0 with nothing loaded, the length of 1500
    // after loading, and empty once play is called without an end time.
    EXPECT_EQ(s->endTime, 0.0);
    s->play();
    EXPECT_FALSE(s->get_playing());
    // Playing before a load must not open a mixer channel, so the count is checked as well as the
    // playing flag.
    EXPECT_EQ(displaykit::Mixer::activeChannels(), 0);

    s->loadEmbedded(tone(1500));
    EXPECT_TRUE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_EQ(s->get_length(), 1500);
    EXPECT_EQ(s->endTime, 1500.0);
    EXPECT_EQ(s->toString(), "(playing: false | time: 0 | length: 1500 | volume: 1)");
    s->play();
    EXPECT_TRUE(s->get_playing());
    EXPECT_TRUE(s->active);
    EXPECT_EQ(s->endTime, std::nullopt);
}

TEST_F(PixSoundTest, TimeIsThePositionHeardWhenItIsRead) {
    auto s = loaded(3000);
    s->play();
    advance(500);
    EXPECT_EQ(s->get_time(), 500) << "read between updates";
    // The seconds passed to update do not move the position. It comes from the channel, so 16 ms
    // passed here leaves the time at 500 until advance is called.
    s->update(0.016);
    EXPECT_EQ(s->get_time(), 500);
    advance(250);
    EXPECT_EQ(s->get_time(), 750);
    EXPECT_EQ(s->get_time(), s->_channel->get_position());
    // Paused, it is the position to continue from.
    s->pause();
    advance(300);
    EXPECT_EQ(s->get_time(), 750);
    s->resume();
    // The 300 ms that went by while paused are not counted: 750 + 100 gives 850.
    advance(100);
    EXPECT_EQ(s->get_time(), 850);
}

// Started inside a millisecond, a sound reads from its start until a whole
// millisecond past it is heard, updated or not (an update found the channel's
// whole milliseconds below the start, and the time stepped back).
TEST_F(PixSoundTest, AStartInsideAMillisecondIsNotLostAtTheNextUpdate) {
    auto s = loaded(3000);
    // The channel counts whole milliseconds, so it would report 52 for this start. The sound must
    // keep 52.66 until the channel has gone past it, or the time would run backwards.
    s->play(false, 52.66);
    EXPECT_DOUBLE_EQ(s->get_time(), 52.66);
    s->update(0.016);
    EXPECT_DOUBLE_EQ(s->get_time(), 52.66) << "nothing heard yet";
    advance(10);
    s->update(0.016);
    EXPECT_EQ(s->get_time(), s->_channel->get_position());
    EXPECT_GT(s->get_time(), 52.66);
}

TEST_F(PixSoundTest, PlayPauseResumeAndRestart) {
    auto s = loaded(3000);
    // The third argument is the end time. It is set here so the later calls can show when it is
    // kept and when it is cleared.
    s->play(false, 0, 2500.0);
    advance(300);
    s->update(0);
    s->play();
    EXPECT_EQ(s->endTime, 2500.0) << "play on a playing sound changes nothing";
    EXPECT_EQ(s->get_time(), 300);

    s->pause();
    EXPECT_FALSE(s->get_playing());
    EXPECT_TRUE(s->_paused);
    EXPECT_EQ(s->get_time(), 300);
    advance(200);

    // A paused sound resumes at its paused position whatever start time is given.
    s->play(false, 5000);
    // Resuming through play takes over the new call's end time, here none, so the earlier 2500 is
    // gone. The start time of 5000 is ignored, as the time of 300 shows.
    EXPECT_EQ(s->endTime, std::nullopt);
    EXPECT_EQ(s->get_time(), 300);
    advance(100);
    s->update(0);
    EXPECT_EQ(s->get_time(), 400);

    // forceRestart starts over at the given time, from playing and from paused.
    s->play(true, 1000);
    advance(100);
    s->update(0);
    // 1000 + 100: the forced restart drops the 400 ms reached before it.
    EXPECT_EQ(s->get_time(), 1100);
    s->pause();
    s->play(true, 200);
    EXPECT_EQ(s->get_time(), 200);
    EXPECT_TRUE(s->get_playing());

    s->stop();
    EXPECT_EQ(s->get_time(), 0);
    EXPECT_FALSE(s->_paused);
    EXPECT_TRUE(s->exists);
    // Pausing needs a playing sound. If this call set the paused flag, a later resume would start
    // a sound that had been stopped.
    s->pause();
    EXPECT_FALSE(s->_paused) << "a stopped sound does not become paused";
}

// A sound played in a delay is heard from its start time once the delay has
// been heard, and stands at that time until then.
TEST_F(PixSoundTest, PlayInIsHeardFromItsStartTimeAfterTheDelay) {
    struct Case {
        double delayMs, startMs, heardMs, timeMs;
    };
    // Time heard during the delay does not count towards the position. With a delay of 200 and a
    // start of 1000, 100 heard still reads 1000, and 250 heard is 50 past the delay and reads
    // 1050. Without a delay, 500 + 40 gives 540 at once.
    for (const Case c : std::vector<Case>{{200, 0, 100, 0}, {200, 0, 250, 50}, {200, 1000, 100, 1000},
                                          {200, 1000, 250, 1050}, {0, 500, 40, 540}}) {
        auto s = loaded(3000);
        // The sound already plays for 20 ms when playIn is called. Those 20 ms must not show up in
        // any expected time, so playIn has to start over and not carry on.
        s->play();
        advance(20);
        s->playIn(c.delayMs, c.startMs);
        EXPECT_TRUE(s->get_playing());
        advance(c.heardMs);
        EXPECT_EQ(s->get_time(), c.timeMs)
            << c.delayMs << " ms from " << c.startMs << ", " << c.heardMs << " heard";
        s->stop();
    }
}

TEST_F(PixSoundTest, WritingTimeMovesPlaybackOrTheResumePoint) {
    auto s = loaded(3000);
    s->play();
    // Moving a playing sound keeps it playing from the new place: 1200 + 100 = 1300.
    s->set_time(1200);
    advance(100);
    s->update(0);
    EXPECT_EQ(s->get_time(), 1300);

    s->pause();
    // While paused, only the resume point moves. The sound stays silent until resume, and then
    // 2000 + 50 gives 2050.
    s->set_time(2000);
    EXPECT_TRUE(s->_paused);
    s->resume();
    advance(50);
    s->update(0);
    EXPECT_EQ(s->get_time(), 2050);

    s->stop();
    s->set_time(700);
    EXPECT_EQ(s->get_time(), 700);
    s->play();
    EXPECT_EQ(s->get_time(), 0) << "a stopped sound starts at play's start time";
}

TEST_F(PixSoundTest, EndTimeStopsAtTheFirstUpdateAtOrPastIt) {
    auto s = loaded(3000);
    int completions = 0;
    s->onComplete = [&] { completions++; };
    s->play(false, 0, 1000.0);
    // 990 is below the end time of 1000, so this update lets the sound run on. The next 20 ms
    // bring it to 1010, and it overshoots until an update compares the two.
    advance(990);
    s->update(0);
    EXPECT_TRUE(s->get_playing());
    advance(20);
    EXPECT_TRUE(s->get_playing()) << "the end time is checked at updates";
    // An update of zero seconds is enough, because the check uses the position and not the elapsed
    // time passed in.
    s->update(0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->get_playing());
    EXPECT_EQ(s->get_time(), 0);
    EXPECT_TRUE(s->exists);
}

TEST_F(PixSoundTest, ALoopedSoundCompletesBeforeRestartingAtItsLoopTime) {
    auto s = loaded(500, true);
    s->loopTime = 200;
    std::vector<double> timesAtCompletion;
    // Records the time seen inside the callback. It reads 500 only if the callback runs before the
    // restart moves the position back to 200.
    s->onComplete = [&] { timesAtCompletion.push_back(s->get_time()); };
    s->play();
    advance(400);
    s->update(0);
    advance(100);  // the end of the sound: "soundComplete" arrives, heard at its end
    ASSERT_EQ(timesAtCompletion, std::vector<double>{500});
    EXPECT_TRUE(s->get_playing());
    EXPECT_EQ(s->get_time(), 200);
    advance(100);
    s->update(0);
    EXPECT_EQ(s->get_time(), 300);
    // From 300, another 200 ms reach the end at 500 again. The loop happens during advance with no
    // update call, because the natural end is reported by the channel itself.
    advance(200);
    EXPECT_EQ(timesAtCompletion.size(), 2u);
    EXPECT_EQ(s->get_time(), 200);

    // With an end time the loop runs between the loop time and the end time.
    s->play(true, 0, 300.0);
    // 310 is past the end time of 300, but this loop needs the update below, unlike the natural
    // end above. The overshoot of 10 ms is dropped and the sound restarts at exactly 200.
    advance(310);
    s->update(0);
    EXPECT_EQ(timesAtCompletion.size(), 3u);
    EXPECT_EQ(s->get_time(), 200);
    // The end time has to survive the restart, or the next round would run on to 500. From 200,
    // 110 ms reach 310 and complete the loop a fourth time.
    EXPECT_EQ(s->endTime, 300.0);
    advance(110);
    s->update(0);
    EXPECT_EQ(timesAtCompletion.size(), 4u);
    EXPECT_EQ(s->get_time(), 200);
}

TEST_F(PixSoundTest, AnAutoDestroySoundCompletesThenResets) {
    auto s = loaded(200, false, true);
    bool existedAtCompletion = false;
    // The reset must come after the callback, so that the handler still sees a sound that exists.
    // The checks after advance see the state once the reset has run.
    s->onComplete = [&] { existedAtCompletion = s->exists; };
    s->play();
    advance(200);
    EXPECT_TRUE(existedAtCompletion);
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->get_playing());
    EXPECT_TRUE(s->_transform) << "a reset gives the sound a transform again";
    EXPECT_EQ(s->get_length(), 200) << "the length stays until the next load";
}

TEST_F(PixSoundTest, VolumeLayersMultiplyAndClamp) {
    auto s = loaded(3000);
    // The setter returns the value it was given, while the stored volume is clamped to 0 to 1.
    // Callers who need the real value must read get_volume.
    EXPECT_EQ(s->set_volume(1.5), 1.5);
    EXPECT_EQ(s->get_volume(), 1);
    s->set_volume(-1);
    EXPECT_EQ(s->get_volume(), 0);

    auto group = make<PixSoundGroup>(0.5);
    group->add(s);
    PixG::sound->volume = 0.5;
    s->set_volume(0.8);
    // Group 0.5 × master 0.5 × own 0.8 gives 0.2. getActualVolume leaves the master and group
    // factors out and so stays at 0.8.
    EXPECT_DOUBLE_EQ(applied(s), 0.5 * 0.5 * 0.8);
    EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.8);

    // Master volume and mute reach a playing sound at its next update; time runs on when muted.
    s->play();
    PixG::sound->muted = true;
    // Muting by writing the field pushes nothing to the channel, so the old volume is still heard
    // until update runs.
    EXPECT_GT(s->_channel->get_soundTransform().volume, 0);
    advance(100);
    s->update(0);
    EXPECT_EQ(s->_channel->get_soundTransform().volume, 0);
    EXPECT_EQ(s->get_time(), 100);
    EXPECT_EQ(s->amplitude, 0);
    PixG::sound->muted = false;
    PixG::sound->volume = 1;
    s->update(0);
    // With the master back at 1, the group's 0.5 and the sound's own 0.8 remain, giving 0.4.
    EXPECT_DOUBLE_EQ(s->_channel->get_soundTransform().volume, 0.5 * 0.8);
}

TEST_F(PixSoundTest, PanReachesTheChannelAtTheNextUpdate) {
    auto s = loaded(3000);
    s->play();
    EXPECT_EQ(s->set_pan(0.5), 0.5);
    EXPECT_EQ(s->get_pan(), 0.5);
    // Unlike set_volume on a playing group, set_pan leaves the channel alone until update copies
    // the pan over.
    EXPECT_EQ(s->_channel->get_soundTransform().pan, 0);
    s->update(0);
    EXPECT_EQ(s->_channel->get_soundTransform().pan, 0.5);
    s->set_pan(-3);
    EXPECT_EQ(s->get_pan(), -3) << "pan is stored unclamped";
}

TEST_F(PixSoundTest, AmplitudesAreThePeaksDividedByTheAppliedVolume) {
    auto s = loaded(3000);
    s->set_volume(0.5);
    s->play();
    advance(50);
    s->update(0);
    // The channel's peak already contains the applied volume. A peak of 0.25 divided by 0.5 gives
    // 0.5, so the amplitude describes the sound itself, whatever volume it is played at.
    EXPECT_NEAR(s->amplitudeLeft, 0.5, 1e-6);
    EXPECT_NEAR(s->amplitudeRight, 0.5, 1e-6);
    EXPECT_NEAR(s->amplitude, 0.5, 1e-6);
}

TEST_F(PixSoundTest, ProximityScalesTheVolumeAndPansTowardsTheTarget) {
    auto listener = make<PixObject>(100, 0);
    auto s = loaded(3000);
    // The sound is at (70, 40) and the listener at (100, 0): 30 across and 40 down make a distance
    // of 50. Half the radius of 100 is left, so the factor is 0.5, and the pan is (70 − 100) / 100
    // = −0.3.
    s->proximity(70, 40, listener, 100);
    s->play();
    s->update(0);
    EXPECT_DOUBLE_EQ(s->_volumeAdjust, 0.5) << "50 px of a 100 px radius";
    EXPECT_DOUBLE_EQ(applied(s), 0.5);
    EXPECT_DOUBLE_EQ(s->get_pan(), -0.3);

    // Moving the target is enough, as the next update measures again. The distance is now beyond
    // the radius, so the factor stops at 0, and −430 / 100 is limited to a pan of −1.
    listener->set_x(500);
    s->update(0);
    EXPECT_EQ(s->_volumeAdjust, 0);
    EXPECT_EQ(s->get_pan(), -1);
}

TEST_F(PixSoundTest, FadesTweenTheVolume) {
    auto s = loaded(3000);
    s->fadeOut(1, 0);
    EXPECT_FALSE(s->get_playing()) << "fadeOut does not start a stopped sound";
    // Half of a one-second fade from 1 to 0 leaves 0.5. Fades run on the tween manager, so they
    // progress even though this sound is not playing.
    tweens(0.5);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.5);

    bool done = false;
    // Held on to because fadeIn replaces fadeTween, and the old tween has to be inspected
    // afterwards. Two live fades would both write the volume.
    auto first = s->fadeTween;
    s->fadeIn(2, 0, 1, [&](std::shared_ptr<PixTween>) { done = true; });
    EXPECT_TRUE(s->get_playing()) << "fadeIn starts it";
    EXPECT_NE(s->fadeTween, first);
    EXPECT_FALSE(first->active) << "the second fade cancels the first";
    // One of two seconds from 0 to 1 gives 0.5, which shows the fade began at its own start value
    // and that the first fade no longer interferes.
    tweens(1);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.5);
    tweens(1);
    EXPECT_DOUBLE_EQ(s->get_volume(), 1);
    EXPECT_TRUE(done);
}

TEST_F(PixSoundTest, FocusPausesPlayingSoundsAndResumesOnlyThose) {
    auto playing = loaded(3000), paused = loaded(3000), stopped = loaded(3000);
    playing->play();
    paused->play();
    advance(100);
    paused->pause();
    advance(100);
    // The three sounds cover playing, paused by the game and never started. The loss of focus
    // pauses only the first, and it must remember that it did so for onFocus.
    for (auto& s : {playing, paused, stopped}) s->onFocusLost();
    EXPECT_TRUE(playing->_paused);
    EXPECT_EQ(playing->get_time(), 200);
    advance(100);
    for (auto& s : {playing, paused, stopped}) s->onFocus();
    EXPECT_TRUE(playing->get_playing());
    // The 100 ms without focus are not heard, so the position is still 200.
    EXPECT_EQ(playing->get_time(), 200);
    EXPECT_TRUE(paused->_paused) << "it was paused before the focus loss";
    EXPECT_FALSE(stopped->get_playing());
}

TEST_F(PixSoundTest, KillStopsAndReviveMakesItPlayable) {
    auto s = loaded(3000);
    s->play();
    advance(100);
    s->kill();
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->get_playing());
    EXPECT_EQ(s->get_time(), 0);
    // revive is enough without another load: kill stops playback and clears the flags but leaves
    // the loaded sound in place.
    s->revive();
    s->play();
    EXPECT_TRUE(s->get_playing());
}

TEST_F(PixSoundTest, PersistSurvivesLoadsAndResets) {
    auto s = loaded(100);
    s->persist = true;
    // The flag is set before both a load and a reset, because each of them sets other state back
    // to its defaults.
    s->loadEmbedded(tone(200));
    s->reset();
    EXPECT_TRUE(s->persist);
}

TEST_F(PixSoundTest, UnknownIdsAndNullSourcesLoadNothing) {
    auto s = loaded(400);
    s->loadEmbedded(nullptr);
    EXPECT_EQ(s->get_length(), 400) << "a null source changes nothing";

    // An unknown id is not treated like null. It replaces what was loaded, so the length drops
    // from 400 to 0 and play does nothing, though the sound still exists.
    s->loadEmbedded("no/such/sound.ogg");
    EXPECT_TRUE(s->exists);
    EXPECT_EQ(s->get_length(), 0);
    EXPECT_EQ(s->endTime, 0.0);
    s->play();
    EXPECT_FALSE(s->get_playing());

    // A sound class is instantiated; one that yields nothing loads nothing.
    s->loadEmbedded(SoundSource::SoundClass([] { return tone(250); }));
    EXPECT_EQ(s->get_length(), 250);
    s->loadEmbedded(SoundSource::SoundClass([] { return std::shared_ptr<displaykit::Sound>(); }));
    EXPECT_EQ(s->get_length(), 0);
}

TEST_F(PixSoundTest, AStreamTakesItsNameAndArtistFromTheFileTags) {
    // The process id in the name keeps test processes running at the same time from writing to or
    // deleting each other's file.
    auto path = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                ("sound-stream-" + std::to_string(::getpid()) + ".ogg");
    std::filesystem::create_directories(path.parent_path());
    // 22050 mono samples at 44100 per second last half a second, hence the length of 500 below.
    std::vector<float> samples(44100 / 2, 0.1f);
    displaykit::AudioSource::writeOggFile(path.string(), samples, 1, 44100, {"Night Drive", "The Pixels"});
    auto s = make<PixSound>();
    s->loadStream(path.string());
    EXPECT_EQ(s->name, "Night Drive");
    EXPECT_EQ(s->artist, "The Pixels");
    EXPECT_EQ(s->get_length(), 500);
    s->play();
    advance(100);
    s->update(0);
    EXPECT_EQ(s->get_time(), 100);
    s->destroy();
    std::filesystem::remove(path);
}

// A destroyed sound has no transform; groups, fades and the front end must
// leave it alone until it is loaded again.
TEST_F(PixSoundTest, ADestroyedSoundIsSkippedByGroupsAndFadesUntilReloaded) {
    auto group = make<PixSoundGroup>();
    auto s = loaded(3000);
    group->add(s);
    s->play();
    // The fade is still running when the sound is destroyed, so the tween step further down would
    // write to a missing transform if nothing stopped or guarded it.
    s->fadeOut(1, 0);
    s->destroy();
    EXPECT_FALSE(s->_transform);
    EXPECT_EQ(s->get_group(), group) << "a destroyed sound stays in its group";

    // From here to resume, each call would touch the transform or the channel, and the test passes
    // only if all of them cope without either.
    group->set_volume(0.25);
    tweens(0.5);
    s->set_volume(0.5);
    s->set_pan(1);
    s->update(0);
    s->play();
    s->resume();
    EXPECT_FALSE(s->get_playing());

    s->loadEmbedded(tone(100));
    ASSERT_TRUE(s->_transform);
    // The group volume set while the sound was destroyed still counts after the load. The sound's
    // own layer is back at 1, so neither the interrupted fade nor the 0.5 set in between is left:
    // 0.25 × 1.
    EXPECT_DOUBLE_EQ(applied(s), 0.25);
}

}  // namespace
