// Set-up of the chart editor's page and file tests: the play state's fixture
// (generated art, a game on a hand-moved clock, the mixer on its manual
// clock), song audio of our own as short OGG tones in a "songs" library that
// replaces the generated one, chart files in a level library, a save-slot
// folder and an export folder of the test's own, and the editor opened on a
// chart as the play state's SEVEN does.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SaveTestSupport.h"
#include "PlayTestSupport.h"
#include "ChartingState.h"
#include "PixText.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/storage/SharedObject.h"
#include "windowkit/Assets.h"

namespace chartfiles {

using playtest::N;
using playtest::SectionSpec;

// A chart as the play state hands it over (the reader's record).
inline Dynamic chart(const std::string& song, int bpm, const std::vector<SectionSpec>& sections) {
    return playtest::chart(song, bpm, sections);
}

// The text of a chart file holding the chart.
inline std::string chartFileText(const Dynamic& song) { return Dynamic::record({{"song", song}}).toJson(); }

class ChartFilesTest : public playtest::PlayTest {
protected:
    std::filesystem::path root;       // the test's own libraries
    std::filesystem::path exportDir;  // where headless saves go
    std::shared_ptr<ChartingState> editor;

    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        static int counter = 0;
        const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(counter++);
        root = std::filesystem::path(PIX_BINARY_DIR) / "test-data" / ("chartfiles-" + tag);
        std::filesystem::remove_all(root);
        exportDir = root / "exports";
        std::filesystem::create_directories(exportDir);
        ::setenv("CHART_EXPORT_DIR", exportDir.c_str(), 1);
        // The editor binds its own slot: give it a folder no other test executable writes.
        displaykit::SharedObject::setApplicationFolder("chartfiles-" + tag);
        displaykit::SharedObject::resetRegistry();

        // Two seconds of audio: the instrumental and the vocals of "Test", and a song without vocals.
        song("test", 2000, true);
        song("quiet", 2000, false);
        Paths::setCurrentLevel("chartlevel");
        writeLibraries();
    }

    void TearDown() override {
        editor = nullptr;
        PlayTest::TearDown();
        ::unsetenv("CHART_EXPORT_DIR");
        displaykit::SharedObject::resetRegistry();
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    // Audio of a song: the instrumental, and the vocal track when asked for.
    void song(const std::string& name, int ms, bool vocals) {
        tone("songs", "assets/songs/" + name + "/Inst.ogg", ms);
        if (vocals) tone("songs", "assets/songs/" + name + "/Voices.ogg", ms);
    }
    // A chart file "data/<name>/<name>.json" of the level library holding the text.
    void chartFile(const std::string& name, const std::string& text) {
        file("chartlevel", "assets/chartlevel/data/" + name + "/" + name + ".json", "TEXT", text);
    }
    // A file of a library, listed in its manifest; writeLibraries makes it visible.
    void file(const std::string& library, const std::string& id, const std::string& type,
              const std::string& content) {
        auto path = root / id;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        entries[library].push_back(Dynamic::record({{"id", id}, {"type", type}}));
    }
    void writeLibraries() {
        for (auto& [library, list] : entries) {
            Dynamic manifest = Dynamic::record({{"version", 1},
                                                {"name", library},
                                                {"rootPath", ".."},
                                                {"preload", true},
                                                {"assets", Dynamic(list)}});
            auto path = root / "manifest" / (library + ".json");
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << manifest.toJson();
            windowkit::Assets::unloadLibrary(library);
            windowkit::Assets::libraryPaths()[library] = path.string();
            windowkit::Assets::loadLibrary(library);
        }
    }

    // The editor made current on the chart (null opens the default chart).
    std::shared_ptr<ChartingState> open(const Dynamic& song) {
        PlayState::SONG = song;
        editor = make<ChartingState>();
        PixG::switchState(editor);
        frame();
        return editor;
    }
    // After a state reset: the editor that replaced the old one.
    std::shared_ptr<ChartingState> current() {
        frame();
        editor = std::dynamic_pointer_cast<ChartingState>(PixG::game->_state);
        return editor;
    }

    // Steps until the save dialog has reported (the editor drops its file
    // reference then), with a bound so a lost report fails instead of hanging.
    bool awaitSaveReport() {
        for (int i = 0; i < 2000 && editor->_file; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // What the application runs between frames.
            displaykit::MainThreadQueue::runPending();
            frame();
        }
        return editor->_file == nullptr;
    }

    std::string message() const { return editor->messageTxt ? editor->messageTxt->text : std::string(); }

private:
    std::map<std::string, Dynamic::Array> entries;

    void tone(const std::string& library, const std::string& id, int ms) {
        auto path = root / id;
        std::filesystem::create_directories(path.parent_path());
        std::vector<float> samples(static_cast<size_t>(displaykit::Mixer::msToFrames(ms)) * 2, 0.25f);
        displaykit::AudioSource::writeOggFile(path.string(), samples, 2, displaykit::Mixer::SAMPLE_RATE);
        entries[library].push_back(Dynamic::record({{"id", id}, {"type", "MUSIC"}}));
    }
};

}  // namespace chartfiles
