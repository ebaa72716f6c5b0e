// The chart editor's files: the song audio it loads, the chart exported
// through the save dialog, the autosave in the save slot, the chart file read
// back, and how each of them fails in front of the author.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ChartFilesSupport.h"
#include "ChartingState.h"
#include "Conductor.h"
#include "PixG.h"
#include "PixMouse.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixTypedGroup.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/Mixer.h"

using namespace chartfiles;

namespace {

// Compares pointers, so another sound object with the same audio does not count as a match.
bool inSoundList(const std::shared_ptr<PixSound>& sound) {
    for (const auto& s : PixG::sound->list->members)
        if (s == sound) return true;
    return false;
}

// Every file below the folder, however deep.
int filesBelow(const std::filesystem::path& dir) {
    int n = 0;
    // The iterator throws when the folder does not exist, so callers need to have created it.
    // Folders themselves are not counted.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) ++n;
    return n;
}

// An environment variable set (or, with null, removed) for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is changed, because the pointer from getenv
        // may no longer be valid after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // The pointer from c_str only has to last for the delegated call, since setenv makes its own
    // copy.
    EnvVar(const char* name, const std::string& value) : EnvVar(name, value.c_str()) {}
    ~EnvVar() {
        // A variable that was not set before is removed again, which is different from leaving it
        // set to an empty value.
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Holds no value when the variable did not exist, which the destructor must tell apart from an
    // empty one.
    std::optional<std::string> old_;
};

class ChartFiles : public ChartFilesTest {};

}  // namespace

TEST_F(ChartFiles, SaveWritesTheAutosaveTextUnderTheSongsName) {
    auto ed = open(nullptr);
    // The autosave is written first from the same unchanged chart, so the exported file and the
    // save slot can be compared letter for letter.
    ed->autosaveSong();
    ed->saveLevel();
    // The save ends in later frames, so the file is read only after the editor has dropped its
    // file reference.
    ASSERT_TRUE(awaitSaveReport());

    const std::string written = readText(exportDir / "test.json");
    EXPECT_EQ(written, PixG::save->data.get("autosave").str());
    EXPECT_EQ(written, chartFileText(ed->_song));
    // A result of 0 from rfind with start 0 means that the text begins with this prefix. The name
    // inside the chart keeps its capital while the file name is in lower case.
    EXPECT_EQ(written.rfind("{\"song\":{\"song\":\"Test\",", 0), 0u) << written;
    // The default chart has no blanks in its names or values, so any white space found would come
    // from the formatting.
    EXPECT_EQ(written.find_first_of(" \n\t"), std::string::npos) << written;
    EXPECT_EQ(message(), "");

    // A second save works like the first and replaces the file.
    ed->_song.set("speed", 2.5);
    ed->saveLevel();
    ASSERT_TRUE(awaitSaveReport());
    EXPECT_EQ(Dynamic::parseJson(readText(exportDir / "test.json")).get("song").get("speed").asFloat(), 2.5);
}

TEST_F(ChartFiles, ACancelledDialogEndsTheSaveAndTheNextSaveWorks) {
    auto ed = open(nullptr);
    {
        // A desktop whose save dialog is closed without an answer.
        const auto bin = root / "bin";
        std::filesystem::create_directories(bin);
        // The script stands in for the dialog program and exits with 1, which is how zenity
        // reports a cancelled dialog.
        std::ofstream(bin / "zenity") << "#!/bin/sh\nexit 1\n";
        std::filesystem::permissions(bin / "zenity", std::filesystem::perms::owner_all);
        // PATH holds only the script's folder, so no installed dialog program can be found. The
        // display is set and the video driver removed for this one call; when the scope closes the
        // old values return, and the second save writes straight to the export folder again.
        EnvVar path("PATH", bin.string()), display("DISPLAY", ":77"), driver("SDL_VIDEODRIVER", nullptr);
        ed->saveLevel();
    }
    ASSERT_TRUE(awaitSaveReport());
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(std::filesystem::exists(exportDir / "test.json"));

    ed->saveLevel();
    ASSERT_TRUE(awaitSaveReport());
    EXPECT_EQ(readText(exportDir / "test.json"), chartFileText(ed->_song));
}

TEST_F(ChartFiles, AFailedExportIsShownAndClearsTheDialog) {
    // The export folder is a file: nothing can be written there.
    std::filesystem::remove_all(exportDir);
    // The temporary stream closes at the end of this statement, so a regular file stands at the
    // folder's path before the editor saves.
    std::ofstream(exportDir) << "not a folder";
    auto ed = open(nullptr);
    ed->saveLevel();
    ASSERT_TRUE(awaitSaveReport());
    EXPECT_NE(message().find("The chart could not be saved"), std::string::npos) << message();
}

TEST_F(ChartFiles, SongNamesThatAreNotOnePlainSegmentAreRefused) {
    auto ed = open(nullptr);
    // Kept to show that a refused load leaves the vocals in place, since a load that went through
    // would replace the object.
    auto vocals = ed->vocals;
    for (const std::string name : {"..", ".", "", "a/b", "..\\up", "songs:x", "/abs"}) {
        SCOPED_TRACE(name);
        // Blanked for each name, otherwise the message of the previous round would satisfy the
        // check below.
        if (ed->messageTxt) ed->messageTxt->set_text("");
        ed->_song.set("song", name);

        ed->saveLevel();
        // The name is refused before a dialog is opened, so there is no report to wait for.
        EXPECT_EQ(ed->_file, nullptr);
        EXPECT_NE(message().find("is not a plain name"), std::string::npos) << message();

        ed->loadSong(name);
        EXPECT_EQ(ed->vocals, vocals);

        ed->loadJson(name);
        // A state switch takes effect in a frame, so one must run before an unchanged state proves
        // anything.
        frame();
        EXPECT_EQ(PixG::game->_state, ed);
    }
    EXPECT_EQ(filesBelow(root / "exports"), 0);
}

TEST_F(ChartFiles, AChartNamedOutsideItsFolderOpensWithoutAudio) {
    auto ed = open(chart("../test", 150, {{true, {}}}));
    EXPECT_NE(message().find("\"../test\" is not a plain name"), std::string::npos) << message();
    // The track object exists without a sound in it, so code that plays, pauses or seeks the
    // vocals needs no null check for such a chart.
    ASSERT_NE(ed->vocals, nullptr);
    EXPECT_EQ(ed->vocals->_sound, nullptr);
    EXPECT_EQ(PixG::sound->music->_sound, nullptr);
    // The editor runs on: play and pause the silent tracks.
    ed->vocals->play();
    PixG::sound->music->play();
    frame();
    ed->resetSection(true);
    EXPECT_EQ(ed->curSection, 0);
}

TEST_F(ChartFiles, AudioOfTheChartWaitsPausedAndMissingVocalsAreSilent) {
    struct Case {
        const char* song;
        bool vocals;
    };
    for (const Case c : {Case{"Test", true}, Case{"Quiet", false}}) {
        SCOPED_TRACE(c.song);
        auto ed = open(chart(c.song, 150, {{true, {}}}));
        // The folder is the song's name in lower case: "Quiet" reads songs/quiet, for which the
        // fixture writes an instrumental only.
        const std::string folder = std::string("songs:assets/songs/") + (c.vocals ? "test" : "quiet");
        auto music = PixG::sound->music;
        // The library hands out the same sound object for the same id, so comparing pointers shows
        // which file was loaded.
        EXPECT_EQ(music->_sound, displaykit::Assets::getSound(folder + "/Inst.ogg"));
        EXPECT_EQ(music->get_volume(), 0.6);
        EXPECT_TRUE(music->looped);
        EXPECT_FALSE(music->get_playing());
        EXPECT_EQ(music->get_time(), 0);
        ASSERT_NE(ed->vocals, nullptr);
        EXPECT_TRUE(inSoundList(ed->vocals));
        EXPECT_FALSE(ed->vocals->get_playing());
        if (c.vocals)
            EXPECT_EQ(ed->vocals->_sound, displaykit::Assets::getSound(folder + "/Voices.ogg"));
        else
            EXPECT_EQ(ed->vocals->_sound, nullptr);
        // Playing and seeking a silent track does nothing harmful.
        ed->vocals->play();
        ed->vocals->set_time(500);
        ed->vocals->pause();
        frame();
    }
}

TEST_F(ChartFiles, TheInstrumentalsEndRewindsBothTracksToSectionZero) {
    // At 240 bpm a section is one second: the two-second song ends in section 1.
    auto ed = open(chart("Test", 240, {{true, {}}, {true, {}}, {true, {}}}));
    // Section 1 starts at 1000 ms, which leaves 1000 ms of the two-second track. Mixing 1200 ms
    // therefore runs past its end.
    ed->changeSection(1);
    ASSERT_EQ(ed->curSection, 1);
    ed->vocals->play();
    PixG::sound->music->play();
    displaykit::Mixer::advance(static_cast<int>(displaykit::Mixer::msToFrames(1200)));
    // The mixer is advanced by hand here, and the end of the track reaches the editor when the
    // completions are delivered, so this call has to follow the advance.
    displaykit::Mixer::deliverCompletions();

    EXPECT_EQ(ed->curSection, 0);
    EXPECT_FALSE(ed->vocals->get_playing());
    EXPECT_EQ(ed->vocals->get_time(), 0);
}

TEST_F(ChartFiles, ReloadingTheAudioStopsAndDropsTheOldVocals) {
    auto ed = open(nullptr);
    // The test's own reference keeps the old track alive after the editor has let go of it, so its
    // state can still be asked for.
    auto old = ed->vocals;
    old->play();
    PixG::sound->music->play();
    // Both tracks must really be playing, or the checks for silence after the reload would pass
    // without any stop.
    ASSERT_TRUE(old->get_playing());

    ed->loadSong("Test");
    EXPECT_FALSE(old->get_playing());
    EXPECT_FALSE(inSoundList(old));
    ASSERT_NE(ed->vocals, old);
    EXPECT_TRUE(inSoundList(ed->vocals));
    EXPECT_FALSE(ed->vocals->get_playing());
    EXPECT_FALSE(PixG::sound->music->get_playing());
}

TEST_F(ChartFiles, LoadAutosaveReopensTheChartWithTheNoteJustAdded) {
    auto ed = open(chart("Test", 150, {{true, {}}}));
    // A click in column 1 on the third row: 200 ms at 100 ms per step.
    ed->dummyArrow->y = 80;
    PixG::mouse->x = 60;
    PixG::mouse->y = 90;
    // Adding a note writes the autosave as well, which is why no autosaveSong call is needed
    // before loading it.
    ed->addNote();
    // The chart changes after the autosave; loading the autosave forgets the change.
    ed->_song.set("speed", 9.0);

    ed->loadAutosave();
    // The reset takes effect in the frame that current runs, and the pointer it returns is the new
    // editor.
    auto reopened = current();
    ASSERT_NE(reopened, ed);
    const Dynamic notes = reopened->_song.get("notes").at(0).get("sectionNotes");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.at(0).toJson(), "[200,1,0]");
    // 1.5 is the speed the chart had when the note was added, so the 9.0 set later is gone.
    EXPECT_EQ(reopened->_song.get("speed").asFloat(), 1.5);
    EXPECT_TRUE(reopened->_song.get("validScore").asBool());
}

TEST_F(ChartFiles, AMissingOrDamagedAutosaveIsShownAndTheEditorStays) {
    auto ed = open(nullptr);
    const std::string slot = PixG::save->_sharedObject->filePath();
    const Dynamic before = PlayState::SONG;
    struct Case {
        Dynamic autosave;
        const char* says;
    };
    // The cases fall into two groups: a value that is not usable text, such as the number 12,
    // counts as no autosave, while text that fails to parse, lacks a song or has a bpm of 0 is
    // reported as not being a chart.
    const Case cases[] = {
        {Dynamic(), "There is no autosave in "},
        {Dynamic(""), "There is no autosave in "},
        {Dynamic("{\"song\":"), "is not a chart"},
        {Dynamic("{\"other\":{}}"), "is not a chart"},
        {Dynamic("{\"song\":{\"song\":\"Test\",\"bpm\":0,\"notes\":[]}}"), "is not a chart"},
        {Dynamic(12), "There is no autosave in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autosave.toString());
        // Only the slot's data in memory is replaced, which is enough because loadAutosave reads
        // it from there.
        PixG::save->data.set("autosave", c.autosave);
        ed->loadAutosave();
        frame();
        EXPECT_EQ(PixG::game->_state, ed);
        EXPECT_EQ(PlayState::SONG, before);
        EXPECT_NE(message().find(c.says), std::string::npos) << message();
        // Every message names the slot's file, so the author can find it.
        EXPECT_NE(message().find(slot), std::string::npos) << message();
    }
}

TEST_F(ChartFiles, ReloadJsonReadsTheSongsChartFile) {
    // The file differs from the opened chart in its flag and its notes, so what the reopened
    // editor holds can only have come from the file. It lies under the lower-case name, though the
    // song is called "MySong".
    chartFile("mysong", chartFileText(chart("MySong", 100, {{false, {{300, 5, 0}}}})));
    writeLibraries();
    auto ed = open(chart("MySong", 100, {{true, {}}}));
    ed->loadJson("MySong");
    auto reopened = current();
    ASSERT_NE(reopened, ed);
    const Dynamic first = reopened->_song.get("notes").at(0);
    EXPECT_FALSE(first.get("mustHitSection").asBool());
    EXPECT_EQ(first.get("sectionNotes").toJson(), "[[300,5,0]]");
}

TEST_F(ChartFiles, AMissingOrDamagedChartFileIsShownNamingIt) {
    chartFile("broken", "{\"song\": [1, 2");
    chartFile("nochart", "{\"song\":{\"song\":\"nochart\",\"bpm\":120,\"notes\":7}}");
    writeLibraries();
    auto ed = open(nullptr);
    const Dynamic before = PlayState::SONG;
    // "absent" was never written, "broken" stops in the middle of its JSON, and "nochart" parses
    // but has a number where its notes should be. All three leave the play state's chart and the
    // editor as they were.
    for (const std::string name : {"absent", "broken", "nochart"}) {
        SCOPED_TRACE(name);
        ed->loadJson(name);
        frame();
        EXPECT_EQ(PixG::game->_state, ed);
        EXPECT_EQ(PlayState::SONG, before);
        EXPECT_NE(message().find("data/" + name + "/" + name + ".json"), std::string::npos) << message();
    }
}

TEST_F(ChartFiles, AnAutosaveThatCannotBeWrittenIsShown) {
    auto ed = open(nullptr);
    // A folder where the slot's file belongs: the write cannot be renamed into place.
    const std::string slot = PixG::save->_sharedObject->filePath();
    // An existing file has to go first, because a folder cannot be created under a name that a
    // file holds.
    std::filesystem::remove(slot);
    std::filesystem::create_directories(slot);
    ed->autosaveSong();
    EXPECT_NE(message().find("The autosave could not be written to " + slot), std::string::npos) << message();
    // The folder is taken away again so that it does not block later writes to this slot.
    std::filesystem::remove_all(slot);
}
