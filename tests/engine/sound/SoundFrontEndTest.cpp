// The sound front end in a running game: volume and mute keys, saved
// preferences, music, recycled effects, destroy on state switches, pause and focus.
#include "PixSound.h"
#include "PixSoundGroup.h"
#include "PixSoundTray.h"
#include "PixTypedGroup.h"
#include "SoundFrontEnd.h"
#include "SoundTestSupport.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/sound/SoundChannel.h"

using namespace soundtest;

namespace {

// Key codes passed to updateKeyStates and tapKey. They have to agree with the front end's default
// key lists, which the first test compares with them.
constexpr int ZERO = 48, NUMPADZERO = 96, MINUS = 189, NUMPADMINUS = 109, PLUS = 187, NUMPADPLUS = 107;

class SoundFrontEndTest : public SoundTest {
protected:
    // Looks the front end up on each call and hands out a reference, so tests work on the game's
    // own instance and not on a copy.
    SoundFrontEnd& sound() { return *PixG::sound; }
    PixSoundTray& tray() { return *game->soundTray; }
    // Members of the list that exist.
    int existing() {
        int n = 0;
        for (int i = 0; i < sound().list->length; i++)
            if (sound().list->members[i] && sound().list->members[i]->exists) n++;
        return n;
    }
};

TEST_F(SoundFrontEndTest, StartsWithItsKeysGroupsAndTheSavedPreferences) {
    auto& s = sound();
    EXPECT_EQ(s.muteKeys, (std::vector<int>{ZERO, NUMPADZERO}));
    EXPECT_EQ(s.volumeDownKeys, (std::vector<int>{MINUS, NUMPADMINUS}));
    EXPECT_EQ(s.volumeUpKeys, (std::vector<int>{PLUS, NUMPADPLUS}));
    EXPECT_TRUE(s.soundTrayEnabled);
    EXPECT_EQ(s.defaultMusicGroup->volume, 1);
    EXPECT_EQ(s.defaultSoundGroup->volume, 1);
    EXPECT_NE(s.defaultMusicGroup, s.defaultSoundGroup);
    EXPECT_EQ(s.list->length, 0);
    EXPECT_EQ(s.music, nullptr);

    // Saved values are read at construction; an integer volume is accepted, out of range clamped.
    struct Case {
        Dynamic volume, mute;
        double expectVolume;
        bool expectMuted;
    };
    // A null entry means the value is not saved at all. The missing volume then becomes 1 and the
    // missing mute false, while a saved 7 is limited to 1.
    for (const Case& c : {Case{0.3, true, 0.3, true}, Case{1, false, 1, false}, Case{7, nullptr, 1, false},
                          Case{nullptr, true, 1, true}, Case{nullptr, nullptr, 1, false}}) {
        // Without this, a value saved by the previous case would still be there when the next one
        // leaves it out.
        PixG::save->erase();
        if (!c.volume.isNull()) PixG::save->data.set("volume", c.volume);
        if (!c.mute.isNull()) PixG::save->data.set("mute", c.mute);
        // A separate front end is built for each case, because preferences are read in the
        // constructor. The game's own instance is not replaced.
        auto fresh = make<SoundFrontEnd>();
        EXPECT_EQ(fresh->volume, c.expectVolume) << c.volume.toString();
        EXPECT_EQ(fresh->muted, c.expectMuted) << c.mute.toString();
    }
}

TEST_F(SoundFrontEndTest, VolumeKeysActOnReleaseAndClearMute) {
    auto& s = sound();
    s.set_volume(0.5);
    s.muted = true;
    PixG::keys->updateKeyStates(PLUS, true);
    // Two frames, so that both the step of the press and a step with the key merely held are seen
    // to do nothing.
    frame();
    frame();
    EXPECT_EQ(s.volume, 0.5) << "a held key does nothing";
    EXPECT_FALSE(tray().active);
    PixG::keys->updateKeyStates(PLUS, false);
    frame();
    // The release adds one step to the 0.5 kept from before the press, and it also lifts the mute
    // that was set by hand.
    EXPECT_DOUBLE_EQ(s.volume, 0.6);
    EXPECT_FALSE(s.muted);
    EXPECT_TRUE(tray().active);

    tapKey(NUMPADMINUS);
    EXPECT_DOUBLE_EQ(s.volume, 0.5);
    tapKey(ZERO);
    EXPECT_TRUE(s.muted);
    // Muting is a separate flag and leaves the volume where it was, so unmuting needs no saved
    // copy to go back to.
    EXPECT_DOUBLE_EQ(s.volume, 0.5);
    tapKey(NUMPADZERO);
    EXPECT_FALSE(s.muted);

    // A mute key and a volume key released in one step: only mute toggles.
    PixG::keys->updateKeyStates(ZERO, true);
    PixG::keys->updateKeyStates(PLUS, true);
    frame();
    PixG::keys->updateKeyStates(ZERO, false);
    PixG::keys->updateKeyStates(PLUS, false);
    frame();
    // The mute check comes first and ends the handling for that step. Had the plus key counted
    // too, the volume would be 0.6 and the mute cleared again.
    EXPECT_TRUE(s.muted);
    EXPECT_DOUBLE_EQ(s.volume, 0.5);
}

TEST_F(SoundFrontEndTest, TenStepsOfATenthCarryTheirRoundingUntilTheLimit) {
    auto& s = sound();
    s.set_volume(1);
    for (int i = 0; i < 10; i++) tapKey(MINUS);
    // 0.1 has no exact binary form, so ten subtractions from 1 leave a tiny remainder and not 0.
    // The volume is not rounded, and only the eleventh step, which would go below 0, is clamped to
    // an exact 0.
    EXPECT_EQ(s.volume, 1.3877787807814457e-16);
    tapKey(MINUS);
    EXPECT_EQ(s.volume, 0);
    // Switched off by hand, so that the check below proves this key press showed the tray and not
    // an earlier one.
    tray().active = false;
    tapKey(MINUS);
    EXPECT_EQ(s.volume, 0);
    EXPECT_TRUE(tray().active) << "the tray shows at the limit too";

    for (int i = 0; i < 10; i++) tapKey(PLUS);
    // Ten steps up from 0 fall just short of 1 for the same reason, and the eleventh is clamped to
    // exactly 1.
    EXPECT_EQ(s.volume, 0.9999999999999999);
    tapKey(PLUS);
    EXPECT_EQ(s.volume, 1);
    tapKey(PLUS);
    EXPECT_EQ(s.volume, 1);
}

TEST_F(SoundFrontEndTest, WithoutTheTrayKeysStillWork) {
    sound().soundTrayEnabled = false;
    tapKey(MINUS);
    EXPECT_DOUBLE_EQ(sound().volume, 0.9);
    EXPECT_FALSE(tray().active);

    sound().soundTrayEnabled = true;
    // With the tray enabled but gone, the key handling must test the pointer before showing it.
    // The volume still drops from 0.9 to 0.8.
    game->soundTray = nullptr;
    tapKey(MINUS);
    EXPECT_DOUBLE_EQ(sound().volume, 0.8);
}

TEST_F(SoundFrontEndTest, TheVolumeHandlerHearsTheEffectiveVolume) {
    auto& s = sound();
    std::vector<double> heard;
    s.volumeHandler = [&](double v) { heard.push_back(v); };
    s.set_volume(0.4);
    s.toggleMuted();
    s.toggleMuted();
    // One call for the volume and one for each toggle. The handler gets 0 when muting and the
    // unchanged 0.4 when unmuting, so it can use the value without asking about the mute.
    EXPECT_EQ(heard, (std::vector<double>{0.4, 0, 0.4}));
    s.muted = true;
    // The front end clamps before it returns, so 2 comes back as 1. A sound's own set_volume
    // returns the unclamped value instead.
    EXPECT_EQ(s.set_volume(2), 1);
    EXPECT_EQ(heard.back(), 0) << "0 while muted";
    // changeVolume clears the mute, which set_volume does not: 1 − 0.5 leaves 0.5 and an audible
    // sound.
    s.changeVolume(-0.5);
    EXPECT_FALSE(s.muted);
    EXPECT_EQ(s.volume, 0.5);
}

TEST_F(SoundFrontEndTest, OneMusicSoundIsReusedAndPersists) {
    auto& s = sound();
    s.playMusic(tone(3000), 0.5);
    auto music = s.music;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->persist);
    EXPECT_EQ(music->get_group(), s.defaultMusicGroup);
    EXPECT_EQ(s.list->length, 0) << "the music is not in the list";
    advance(400);
    frame();
    // frame runs the game step but adds no time to the mixer, so the position is exactly the 400
    // advanced above.
    EXPECT_EQ(music->get_time(), 400) << "the front end updates the music every step";

    auto other = make<PixSoundGroup>(0.5);
    s.playMusic(tone(2000), 0.8, false, other);
    // The same object is loaded again, so pointers to the music stay valid across tracks, but its
    // time, length, volume, looping and group all change under their holders.
    EXPECT_EQ(s.music, music);
    EXPECT_EQ(music->get_time(), 0);
    EXPECT_EQ(music->get_length(), 2000);
    EXPECT_EQ(music->get_volume(), 0.8);
    EXPECT_FALSE(music->looped);
    EXPECT_TRUE(music->persist);
    EXPECT_EQ(music->get_group(), other);
    // The music moved to the group passed in and left the default one, since a sound is in one
    // group at most.
    EXPECT_TRUE(s.defaultMusicGroup->sounds.empty());
    EXPECT_EQ(displaykit::Mixer::activeChannels(), 1) << "the first track stopped";
}

TEST_F(SoundFrontEndTest, AnEffectFreesItselfAtItsEndAndIsReused) {
    auto& s = sound();
    bool completed = false;
    // The arguments after the source are volume, looping, group, freeing at the end, and the
    // completion callback. A null group means the default sound group.
    auto effect = s.play(tone(200), 0.5, false, nullptr, true, [&] { completed = true; });
    EXPECT_TRUE(effect->get_playing());
    EXPECT_EQ(effect->get_volume(), 0.5);
    EXPECT_EQ(effect->get_group(), s.defaultSoundGroup);
    advance(100);
    frame();
    EXPECT_EQ(effect->get_time(), 100) << "the front end updates its list every step";
    // This reaches the length of 200. The effect completes and frees itself during advance, before
    // another frame runs.
    advance(100);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(effect->exists);

    auto next = s.play(tone(300));
    EXPECT_EQ(next, effect);
    EXPECT_EQ(s.list->length, 1);
    EXPECT_EQ(next->get_length(), 300);
    // The recycled object must not keep the 0.5 of its earlier use. Leaving the volume out gives
    // 1.
    EXPECT_EQ(next->get_volume(), 1);
    auto second = s.play(tone(300));
    EXPECT_NE(second, next) << "a sound still playing is not recycled";
    EXPECT_EQ(s.list->length, 2);

    // An id that is no sound plays nothing.
    auto none = s.play("no/such/sound.ogg");
    // The caller gets a sound object even when nothing could be loaded, so a chained call on the
    // result does not meet null. Whether it plays has to be asked separately.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->get_playing());
}

TEST_F(SoundFrontEndTest, LoadAndStreamNeedASourceOrAUrl) {
    auto& s = sound();
    EXPECT_EQ(s.load(), nullptr);
    EXPECT_EQ(s.stream(std::nullopt), nullptr);

    auto loaded = s.load(tone(500), 0.3);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->exists);
    EXPECT_FALSE(loaded->get_playing());
    EXPECT_EQ(loaded->get_volume(), 0.3);
    EXPECT_EQ(loaded->get_group(), s.defaultSoundGroup);
    // The last argument starts the sound on loading. It was left out above, which is why that
    // sound exists without playing.
    auto played = s.load(tone(500), 1, true, nullptr, false, true);
    EXPECT_TRUE(played->get_playing());
    EXPECT_TRUE(played->looped);

    auto path = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                ("front-end-stream-" + std::to_string(::getpid()) + ".ogg");
    std::filesystem::create_directories(path.parent_path());
    // 4410 mono samples at 44100 per second make the 100 ms checked below.
    displaykit::AudioSource::writeOggFile(path.string(), std::vector<float>(4410, 0.1f), 1, 44100);
    auto streamed = s.stream(path.string(), 0.5);
    ASSERT_TRUE(streamed);
    EXPECT_TRUE(streamed->get_playing());
    EXPECT_TRUE(streamed->autoDestroy);
    // With a null source, load falls back to the URL in the last argument. Only when both are
    // missing does it return null, as at the top of this test.
    auto viaLoad = s.load(nullptr, 1, false, nullptr, false, false, path.string());
    ASSERT_TRUE(viaLoad);
    EXPECT_EQ(viaLoad->get_length(), 100);
    std::filesystem::remove(path);
}

TEST_F(SoundFrontEndTest, DestroyKeepsPersistentSoundsUnlessForced) {
    auto& s = sound();
    s.playMusic(tone(3000));
    auto effect = s.play(tone(3000));
    // Three cases side by side: music that persists by itself, a plain effect, and a listed sound
    // marked to persist.
    auto kept = s.load(tone(3000), 1, false, nullptr, false, true);
    kept->persist = true;

    s.destroy();
    EXPECT_TRUE(s.music->get_playing());
    EXPECT_FALSE(effect->exists);
    EXPECT_FALSE(effect->get_playing());
    EXPECT_TRUE(kept->get_playing());
    EXPECT_EQ(s.list->length, 2) << "destroyed sounds stay in the list";
    // The destroyed effect has left the default group, so it does not hold on to finished sounds.
    // The persistent one is still a member.
    EXPECT_TRUE(s.defaultSoundGroup->sounds.size() == 1 && s.defaultSoundGroup->sounds[0] == kept);

    // The forced destroy clears s.music, so a pointer of our own is needed to see what became of
    // the sound.
    auto music = s.music;
    s.destroy(true);
    EXPECT_EQ(s.music, nullptr);
    EXPECT_FALSE(music->exists);
    EXPECT_FALSE(kept->exists);
    EXPECT_EQ(displaykit::Mixer::activeChannels(), 0);
}

TEST_F(SoundFrontEndTest, AStateSwitchDestroysEffectsAndKeepsTheMusic) {
    auto& s = sound();
    s.playMusic(tone(3000));
    auto effect = s.play(tone(3000));
    PixG::switchState(make<PixState>());
    // The game needs to run a step before the checks, so that the state switch has been carried
    // out.
    frame();
    EXPECT_FALSE(effect->exists);
    ASSERT_TRUE(s.music);
    EXPECT_TRUE(s.music->get_playing());
}

// A sound destroyed on a state switch has no transform; recycling it, setting
// its group's volume or loading nothing into it must not reach for one.
TEST_F(SoundFrontEndTest, RecycledSoundsStartAfresh) {
    auto& s = sound();
    auto custom = make<PixSoundGroup>(0.5);
    // The loop, the group, the loop time and the position all differ from the defaults, so
    // anything that survives recycling shows up in the checks below.
    auto effect = s.play(tone(3000), 1, true, custom);
    effect->loopTime = 300;
    effect->setPosition(5, 5);
    s.destroy();
    ASSERT_FALSE(effect->_transform);
    EXPECT_EQ(effect->get_group(), custom) << "a group of its own keeps the destroyed sound";
    // The group still lists the destroyed sound, so this volume change reaches a member without a
    // transform and has to pass over it.
    custom->set_volume(0.25);

    auto nothing = s.play("no/such/sound.ogg");
    // The same object comes back because it no longer exists and is free for reuse. Recycling
    // resets it even though the load fails: the loop time goes from 300 to 0 and x from 5 to 0.
    EXPECT_EQ(nothing, effect);
    EXPECT_TRUE(nothing->_transform);
    EXPECT_FALSE(nothing->exists) << "nothing was loaded, so it stays free";
    EXPECT_EQ(nothing->loopTime, 0);
    EXPECT_EQ(nothing->x, 0);

    auto again = s.play(tone(3000), 0.5);
    EXPECT_EQ(again, effect);
    EXPECT_TRUE(again->get_playing());
    EXPECT_FALSE(again->looped);
    EXPECT_EQ(again->get_group(), s.defaultSoundGroup);
    EXPECT_TRUE(custom->sounds.empty());
    // 0.5 is the sound's own volume in the default group at 1. Had the custom group's 0.25 still
    // applied, this would be 0.125.
    EXPECT_DOUBLE_EQ(again->_channel->get_soundTransform().volume, 0.5);
}

TEST_F(SoundFrontEndTest, PauseResumeAndFocusReachTheMusicAndTheList) {
    auto& s = sound();
    s.playMusic(tone(3000));
    auto effect = s.play(tone(3000));
    auto paused = s.play(tone(3000));
    advance(100);
    // Paused by hand at 100, while the effect and the music run on to 200, so the list holds a
    // sound paused before the front end pauses the rest.
    paused->pause();
    advance(100);

    s.pause();
    EXPECT_TRUE(s.music->_paused);
    EXPECT_TRUE(effect->_paused);
    EXPECT_EQ(effect->get_time(), 200);
    s.resume();
    EXPECT_TRUE(s.music->get_playing());
    EXPECT_TRUE(effect->get_playing());
    EXPECT_TRUE(paused->get_playing()) << "resume resumes every paused sound";

    // Paused again, because the resume above also started this one. The focus events below must
    // treat it differently from resume and leave it paused.
    paused->pause();
    // Sent through the kit's dispatcher and not called directly, so the test also covers the path
    // from the event to the sounds.
    displaykit::EventDispatcher::broadcast(displaykit::Event::DEACTIVATE);
    EXPECT_FALSE(s.music->get_playing());
    EXPECT_FALSE(effect->get_playing());
    displaykit::EventDispatcher::broadcast(displaykit::Event::ACTIVATE);
    EXPECT_TRUE(s.music->get_playing());
    EXPECT_TRUE(effect->get_playing());
    EXPECT_FALSE(paused->get_playing()) << "it was paused before the focus loss";
}

TEST_F(SoundFrontEndTest, CacheFindsSoundAssetsInTheKitsCache) {
    installBeep(50);
    auto& s = sound();
    auto beep = s.cache("pix/sounds/beep.ogg");
    ASSERT_TRUE(beep);
    // Asking twice gives the same object, so the sound is shared and not decoded anew for each
    // request.
    EXPECT_EQ(s.cache("pix/sounds/beep.ogg"), beep);
    EXPECT_EQ(s.cache("no/such/sound.ogg"), nullptr);
    auto played = s.play("pix/sounds/beep.ogg");
    // Playing by id uses the very object that cache returned, so caching a sound beforehand spares
    // play from loading it.
    EXPECT_EQ(played->_sound, beep);
    EXPECT_TRUE(played->get_playing());
}

}  // namespace
