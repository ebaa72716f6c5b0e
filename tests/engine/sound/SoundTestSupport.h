// Shared set-up of the sound tests: a game object on a fresh stage (so the
// sound front end, keys, tray, tweens and save slot exist), the mixer on its
// manual clock so positions move only when a test advances it, tones of a
// given length made in memory, and a private save slot.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSplash.h"
#include "PixState.h"
#include "RunningGameTest.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Assets.h"

namespace soundtest {

// A sound of ms milliseconds of a steady stereo tone at the amplitude.
inline std::shared_ptr<displaykit::Sound> tone(int ms, float amplitude = 0.5f) {
    std::vector<float> frames(static_cast<size_t>(displaykit::Mixer::msToFrames(ms)) * 2, amplitude);
    return displaykit::Sound::fromSource(displaykit::AudioSource::fromFrames(std::move(frames)));
}

// Mixes the milliseconds of audio and delivers the completions they cause.
inline void advance(double ms) {
    displaykit::Mixer::advance(static_cast<int>(displaykit::Mixer::msToFrames(ms)));
}

class SoundTest : public RunningGameTest {
protected:
    void SetUp() override {
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        RunningGameTest::SetUp();
        startGame();
        slot_ = "sound-test-" + std::to_string(::getpid());
        PixG::save->bind(slot_);
        PixG::save->erase();
        // The front end read the shared slot at start-up; begin from the defaults.
        PixG::sound->muted = false;
        PixG::sound->set_volume(1);
    }

    void TearDown() override {
        if (PixG::save) PixG::save->erase();
        displaykit::Mixer::stopAll();
        RunningGameTest::TearDown();
        if (!embeddedRoot_.empty()) {
            displaykit::Assets::cache.removeSound("pix/sounds/beep.ogg");
            windowkit::Assets::setEmbeddedRoot(savedEmbeddedRoot_);
            std::filesystem::remove_all(embeddedRoot_);
        }
    }

    // Presses and releases the key over two frames; the release is seen in the second.
    void tapKey(int keyCode) {
        PixG::keys->updateKeyStates(keyCode, true);
        frame();
        PixG::keys->updateKeyStates(keyCode, false);
        frame();
    }

    // Makes a folder of our own the place of the engine's built-in "pix/"
    // assets, holding a beep of the milliseconds (none for 0).
    void installBeep(int ms) {
        if (embeddedRoot_.empty()) {
            savedEmbeddedRoot_ = windowkit::Assets::embeddedRoot();
            embeddedRoot_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                            ("sound-assets-" + std::to_string(::getpid()));
        }
        std::filesystem::remove_all(embeddedRoot_);
        std::filesystem::create_directories(embeddedRoot_ / "pix" / "sounds");
        displaykit::Assets::cache.removeSound("pix/sounds/beep.ogg");
        if (ms > 0) {
            std::vector<float> samples(static_cast<size_t>(44.1 * ms), 0.25f);
            displaykit::AudioSource::writeOggFile((embeddedRoot_ / "pix" / "sounds" / "beep.ogg").string(),
                                                  samples, 1, 44100);
        }
        windowkit::Assets::setEmbeddedRoot(embeddedRoot_.string());
    }

    std::string slot_;
    std::filesystem::path embeddedRoot_;
    std::string savedEmbeddedRoot_;
};

}  // namespace soundtest
