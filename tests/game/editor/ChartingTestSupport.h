// Set-up of the chart editor's tests: the play-frame fixture (generated game
// assets, a hand-moved clock, keys as platform events) with the song library
// swapped for a few small generated tracks, the editor opened on a chart, and
// mouse clicks at world positions of the grid.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlayUpdateSupport.h"
#include "ChartingState.h"
#include "Conductor.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixMouse.h"
#include "PixSound.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Assets.h"

namespace charting {

using playtest::N;
using playtest::SectionSpec;

class ChartingTest : public playupdate::PlayUpdateTest {
protected:
    std::filesystem::path songRoot;

    void SetUp() override {
        PlayUpdateTest::SetUp();
        if (IsSkipped()) return;
        ChartingState::lastSection = 0;
        PlayState::SONG = Dynamic();
        // As the play state leaves it when it opens the editor.
        Paths::setCurrentLevel("week1");
        writeSongs();
    }
    void TearDown() override {
        ChartingState::lastSection = 0;
        PlayUpdateTest::TearDown();
        windowkit::Assets::unloadLibrary("songs");
    }

    // The song library holds "test" (instrumental and vocals, 150.5 s) and
    // "short" (a 2 s instrumental, no vocal track), written once per run.
    void writeSongs() {
        songRoot = std::filesystem::path(PIX_BINARY_DIR) / "test-data" / "charting-songs";
        static bool written = false;
        Dynamic::Array entries;
        auto track = [&](const std::string& id, int ms) {
            auto path = songRoot / id;
            if (!written) {
                std::filesystem::create_directories(path.parent_path());
                std::vector<float> samples(static_cast<size_t>(ms) * 8, 0.0f);
                displaykit::AudioSource::writeOggFile(path.string(), samples, 1, 8000);
            }
            entries.push_back(Dynamic::record({{"id", id}, {"type", "MUSIC"}}));
        };
        track("assets/songs/test/Inst.ogg", 150500);
        track("assets/songs/test/Voices.ogg", 150500);
        track("assets/songs/short/Inst.ogg", 2000);
        written = true;
        Dynamic manifest = Dynamic::record({{"version", 1},
                                            {"name", "songs"},
                                            {"rootPath", ".."},
                                            {"preload", true},
                                            {"assets", Dynamic(entries)}});
        auto file = songRoot / "manifest" / "songs.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << manifest.toJson();
        windowkit::Assets::unloadLibrary("songs");
        windowkit::Assets::libraryPaths()["songs"] = file.string();
        windowkit::Assets::loadLibrary("songs");
    }

    // A chart of 16-step sections named "test", so its audio is the test tracks.
    static Dynamic chart(int bpm, const std::vector<SectionSpec>& sections, const std::string& song = "test") {
        return playtest::chart(song, bpm, sections);
    }

    // The editor opened on the chart (null for none), as the play state does;
    // its create runs in the first step, and the camera settles on the strum line in the next.
    std::shared_ptr<ChartingState> open(const Dynamic& song) {
        PlayState::SONG = song;
        auto editor = make<ChartingState>();
        PixG::switchState(editor);
        step();
        step();
        return editor;
    }

    static std::shared_ptr<PixSound> music() { return PixG::sound->music; }

    // Puts the mouse over a world position of the main camera.
    static void mouseAt(double worldX, double worldY) {
        auto cam = PixG::camera;
        displaykit::Lib::stage()->setMousePosition((worldX - cam->scroll->x) * cam->zoom,
                                                   (worldY - cam->scroll->y) * cam->zoom);
    }
    static void mouseButton(bool down) {
        displaykit::MouseEvent e(down ? displaykit::MouseEvent::MOUSE_DOWN : displaykit::MouseEvent::MOUSE_UP);
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // A key going down or up; a letter carries its character, as the system sends it.
    static void key(int code, bool down) {
        const uint32_t character = code >= 65 && code <= 90 ? static_cast<uint32_t>(code + 32) : 0;
        displaykit::KeyboardEvent e(down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP,
                                    true, false, character, static_cast<uint32_t>(code));
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // The wheel turned by delta units before the next step.
    static void wheel(int delta) {
        displaykit::MouseEvent e(displaykit::MouseEvent::MOUSE_WHEEL, true, false, 0, 0, false, false, false, false,
                                 delta);
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // Moves the mouse there for a step (the cell cursor follows), then clicks,
    // with the keys held down around the click.
    void clickAt(double worldX, double worldY, const std::vector<int>& held = {}) {
        mouseAt(worldX, worldY);
        step();
        for (int k : held) key(k, true);
        mouseButton(true);
        step();
        mouseButton(false);
        for (int k : held) key(k, false);
        step();
    }
    // A key pressed for one step.
    void tap(int code, const std::vector<int>& held = {}) {
        for (int k : held) key(k, true);
        key(code, true);
        step();
        key(code, false);
        for (int k : held) key(k, false);
        step();
    }

    static Dynamic section(const std::shared_ptr<ChartingState>& s, int i) {
        return s->_song.get("notes").at(static_cast<size_t>(i));
    }
    static Dynamic notesOf(const std::shared_ptr<ChartingState>& s, int i) {
        return section(s, i).get("sectionNotes");
    }
};

}  // namespace charting
