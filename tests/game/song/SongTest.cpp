/*
 * Puts small hand-written charts through the song loader and checks what comes out, then does the
 * same with the generated charts when the build has them. Chart text goes into an asset tree,
 * tree.load() makes it readable, and Song::loadFromJson finds it by name and folder;
 * Song::parseJSONshit takes text directly and needs no tree. Both return a Dynamic song, from
 * which Conductor::mapBPMChanges builds a tempo map. That map and the path settings are static
 * state, so they are reset for the next test. The typed Song and Section records are checked
 * without assets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Conductor.h"
#include "GameTestSupport.h"
#include "Paths.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixReflect.h"
#include "Section.h"
#include "SaveTestSupport.h"
#include "Song.h"
#include "windowkit/Assets.h"

namespace {

// Several tests lean on details here: one note time is whole and one fractional, the second
// section leaves out altAnim, validScore is false, and "generatedBy" stands beside "song" rather
// than inside it.
const std::string kChart =
    R"({"song":{"song":"Skiddle","notes":[)"
    R"({"sectionNotes":[[1000,1,0],[1250.5,5,300]],"lengthInSteps":16,"typeOfSection":0,"mustHitSection":true,)"
    R"("bpm":150,"changeBPM":false,"altAnim":false},)"
    R"({"sectionNotes":[],"lengthInSteps":16,"mustHitSection":false,"bpm":180,"changeBPM":true}],)"
    R"("bpm":150,"needsVoices":true,"speed":2.2,"player1":"hero","player2":"rival","validScore":false,)"
    R"("stage":"academy"},"generatedBy":"editor"})";

class SongTest : public ::testing::Test {
protected:
    // Paths keeps static state, so it is reset on both sides of a test and the order in which
    // tests run does not matter.
    void SetUp() override { Paths::initStatics(); }
    void TearDown() override { Paths::initStatics(); }
    // Adds the chart to the tree; a test must still call tree.load() afterwards, before it asks
    // Song for the chart.
    void chart(const std::string& id, const std::string& text) { tree.add("default", id, "TEXT", text); }
    AssetTree tree;
};

TEST_F(SongTest, LoadsByLowerCasedFolderAndName) {
    chart("assets/data/skiddle/skiddle-hard.json", kChart);
    tree.load();
    // Name and folder are both lower-cased: "Skiddle-hard" in "Skiddle" becomes
    // assets/data/skiddle/skiddle-hard.json.
    Dynamic song = Song::loadFromJson(std::string("Skiddle") + "-hard", "Skiddle");
    EXPECT_EQ(song.get("song").str(), "Skiddle");
    EXPECT_EQ(song.get("speed").asFloat(), 2.2);
    // validScore is set whatever the file says; keys no reader names stay.
    EXPECT_EQ(song.get("validScore"), Dynamic(true));
    EXPECT_EQ(song.get("stage").str(), "academy");
    // The loader returns the inner "song" object, so a key beside it in the file is gone.
    EXPECT_FALSE(song.has("generatedBy"));
    EXPECT_NE(song.toJson().find("\"stage\":\"academy\""), std::string::npos);

    const Dynamic sections = song.get("notes");
    ASSERT_EQ(sections.size(), 2u);
    // The number type follows the text: 1000 stays an integer and 1250.5 is a float.
    EXPECT_TRUE(sections.at(0).get("sectionNotes").at(0).at(0).isInt());
    EXPECT_TRUE(sections.at(0).get("sectionNotes").at(1).at(0).isFloat());
    // Absent flags read as false.
    EXPECT_FALSE(sections.at(1).get("altAnim").asBool());
    EXPECT_FALSE(sections.at(0).get("changeBPM").asBool());
}

TEST_F(SongTest, TextAfterTheLastBraceIsIgnored) {
    // The tails with NUL bytes give their length, because building a string from a plain literal
    // would stop at the first NUL.
    const std::vector<std::string> tails = {"\n",       std::string("\0", 1),       "x",
                                            "\r\n\t  ", std::string("\n\0\0zz", 5), "]]"};
    for (size_t i = 0; i < tails.size(); ++i)
        chart("assets/data/tail/tail" + std::to_string(i) + ".json", "  \n" + kChart + tails[i]);
    tree.load();
    for (size_t i = 0; i < tails.size(); ++i) {
        // Declared outside the macro, whose statement runs in a block of its own, so that the song
        // can still be read below.
        Dynamic song;
        ASSERT_NO_THROW(song = Song::loadFromJson("tail" + std::to_string(i), "tail")) << "tail " << i;
        EXPECT_EQ(song.get("notes").size(), 2u);
    }
}

TEST_F(SongTest, AChartThatIsNotUtf8LoadsWithItsNamesAsText) {
    std::string latin = kChart;
    // 9 is the length of "Skiddle" with its two quotes, and "academy" has the same length. The
    // bytes put in are not valid UTF-8.
    latin.replace(latin.find("\"Skiddle\""), 9, "\"Caf\xE9 \xFF\xFE\x81\"");
    latin.replace(latin.find("\"academy\""), 9, "\"\xE9t\xE9\"");
    chart("assets/data/cafe/cafe.json", latin);
    tree.load();
    TraceCapture traces;
    Dynamic song;
    ASSERT_NO_THROW(song = Song::loadFromJson("cafe", "cafe"));
    // Each odd byte is read as the code point of the same value and written as UTF-8: E9 becomes
    // C3 A9, and 81 becomes C2 81.
    EXPECT_EQ(song.get("song").str(), "Caf\xC3\xA9 \xC3\xBF\xC3\xBE\xC2\x81");
    EXPECT_EQ(song.get("stage").str(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(song.get("notes").size(), 2u);
    // One message covers the whole file, although two of its strings hold such bytes.
    ASSERT_EQ(traces.messages.size(), 1u);
    EXPECT_NE(traces.messages[0].find(tree.path("assets/data/cafe/cafe.json").string() + " is not UTF-8"),
              std::string::npos)
        << traces.messages[0];
}

TEST_F(SongTest, MissingChartNamesTheAsset) {
    tree.load();
    struct Case {
        std::string name;
        std::optional<std::string> folder;
        std::string id;
    };
    // Without a folder the path segment stays empty, which gives the double slash in the second
    // id.
    const std::vector<Case> cases = {{"Nope-hard", "Nope", "assets/data/nope/nope-hard.json"},
                                     {"x", std::nullopt, "assets/data//x.json"}};
    for (const auto& c : cases) {
        try {
            Song::loadFromJson(c.name, c.folder);
            ADD_FAILURE() << c.id << " loaded";
        } catch (const PixError& e) {
            EXPECT_NE(e.message().find("\"" + c.id + "\""), std::string::npos) << e.message();
        }
    }
}

TEST_F(SongTest, DamagedChartsGiveAnErrorNamingTheFile) {
    // A valid section, so the cases that use it can fail only on the song's own bpm.
    const std::string section = R"({"sectionNotes":[],"lengthInSteps":16,"mustHitSection":true})";
    auto songWith = [](const std::string& body) { return R"({"song":{"song":"Bad",)" + body + "}}"; };
    struct Case {
        std::string text;
        bool json;  // a JSON reader error
    };
    // The first case gets a closing brace because text after the last brace is dropped, and the
    // cut must stay in the middle of the JSON. Text without a brace, or with the wrong shape, is a
    // plain PixError. The last case is balanced JSON, so its reader error comes from 600 nested
    // arrays. A song bpm of 0.5 is refused, although a section's tempo change to 0.5 is tolerated.
    const std::vector<Case> cases = {
        {kChart.substr(0, kChart.size() / 2) + "}", true},
        {"{\"song\":{\"notes\":[]},}", true},
        {"", false},
        {"no braces at all", false},
        {R"({"song":[{"notes":[]}]})", false},
        {R"({"chart":{"notes":[],"bpm":100}})", false},
        {R"({"song":"Bad"})", false},
        {songWith(R"("bpm":100)"), false},
        {songWith(R"("bpm":100,"notes":{"0":1})"), false},
        {songWith(R"("bpm":100,"notes":[5])"), false},
        {songWith(R"("bpm":100,"notes":[{"sectionNotes":[[1,2]]}])"), false},
        {songWith(R"("bpm":100,"notes":[{"sectionNotes":[[1,"2",0]]}])"), false},
        {songWith(R"("bpm":100,"notes":[{"sectionNotes":[7]}])"), false},
        {songWith(R"("bpm":100,"notes":[{"sectionNotes":{"0":[1,2,0]}}])"), false},
        {songWith(R"("notes":[)" + section + "]"), false},
        {songWith(R"("bpm":0.5,"notes":[)" + section + "]"), false},
        {songWith(R"("bpm":"fast","notes":[)" + section + "]"), false},
        {"{\"song\":" + std::string(600, '[') + std::string(600, ']') + "}", true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        chart("assets/data/bad/bad" + std::to_string(i) + ".json", cases[i].text);
    tree.load();
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string id = "assets/data/bad/bad" + std::to_string(i) + ".json";
        try {
            // The upper-case name must still reach the lower-case file, and the message must give
            // the lower-case id.
            Song::loadFromJson("BAD" + std::to_string(i), "bad");
            ADD_FAILURE() << "case " << i << " loaded";
        } catch (const PixJsonError& e) {
            // Handlers are tried in the order written, so PixJsonError stands before the general
            // PixError; the json flag then tells whether the right kind arrived.
            EXPECT_TRUE(cases[i].json) << "case " << i << ": " << e.message();
            EXPECT_NE(e.message().find("\"" + id + "\""), std::string::npos) << e.message();
        } catch (const PixError& e) {
            EXPECT_FALSE(cases[i].json) << "case " << i << ": " << e.message();
            EXPECT_NE(e.message().find("\"" + id + "\""), std::string::npos) << e.message();
        }
    }
}

// What a reader can still use is loaded: a section without notes (given an empty list), a noteData
// outside 0 to 7 (read as lane mod 4), and a tempo change to nothing or to
// less than 1 bpm, which keeps the tempo in force and names the section.
TEST_F(SongTest, ChartsEveryReaderCanUseLoad) {
    TraceCapture traces;
    Dynamic song = Song::parseJSONshit(
        R"({"song":{"song":"Odd","bpm":120,"notes":[)"
        R"({"lengthInSteps":16},)"
        R"({"sectionNotes":[[1,8,0],[2,-1,0],[3,13.5,0]],"lengthInSteps":16},)"
        R"({"sectionNotes":[],"lengthInSteps":16,"changeBPM":true,"bpm":0},)"
        R"({"sectionNotes":[],"lengthInSteps":16,"changeBPM":true,"bpm":180},)"
        R"({"sectionNotes":[],"lengthInSteps":16,"changeBPM":true},)"
        R"({"sectionNotes":[],"lengthInSteps":16,"changeBPM":true,"bpm":0.5}]}})");
    const Dynamic sections = song.get("notes");
    ASSERT_EQ(sections.size(), 6u);
    // A section without notes, or with null there, holds an empty list from then on.
    EXPECT_EQ(sections.at(0).get("sectionNotes").toJson(), "[]");
    EXPECT_EQ(Song::parseJSONshit(R"({"song":{"bpm":120,"notes":[{"sectionNotes":null}]}})")
                  .get("notes")
                  .at(0)
                  .get("sectionNotes")
                  .toJson(),
              "[]");
    // The notes with data 8, -1 and 13.5 are kept rather than dropped.
    EXPECT_EQ(sections.at(1).get("sectionNotes").size(), 3u);
    // The tempo in force is written into the section: 0 in section 2 becomes the song's 120, while
    // the missing value in section 4 and the 0.5 in section 5 become the 180 set by section 3.
    EXPECT_EQ(sections.at(2).get("bpm"), Dynamic(120));
    EXPECT_EQ(sections.at(3).get("bpm"), Dynamic(180));
    EXPECT_EQ(sections.at(4).get("bpm"), Dynamic(180));
    EXPECT_EQ(sections.at(5).get("bpm"), Dynamic(180));
    // The space after the number keeps "section 2 " from matching a longer number such as 20.
    EXPECT_TRUE(traces.any("section 2 "));
    EXPECT_TRUE(traces.any("section 4 "));
    EXPECT_TRUE(traces.any("section 5 "));
    EXPECT_FALSE(traces.any("section 3 "));

    // The tempo map sees only the one real change.
    Conductor::mapBPMChanges(song);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    // Three sections of 16 steps come before the change, so it falls on step 48. At 120 bpm a beat
    // lasts 500 ms and a step 125 ms, and 48 * 125 is 6000 ms. Sections 2, 4 and 5 repeat the
    // tempo in force and add no entry.
    EXPECT_EQ(Conductor::bpmChangeMap[0], (BpmMapEntry{48, 6000.0, 180}));
    // The fixture resets Paths but not Conductor, so the tempo map is cleared here.
    Conductor::initStatics();
}

TEST_F(SongTest, ParseReturnsTheSongObjectItself) {
    Dynamic song = Song::parseJSONshit(kChart);
    EXPECT_EQ(song.get("validScore"), Dynamic(true));
    // Keys keep the order of the file; setting validScore replaces its value without moving it to
    // the end.
    EXPECT_EQ(song.keys(), (std::vector<std::string>{"song", "notes", "bpm", "needsVoices", "speed",
                                                     "player1", "player2", "validScore", "stage"}));
    // The chart editor's round trip: compact JSON of {"song": ...} reads back the same.
    Dynamic again = Song::parseJSONshit(Dynamic::record({{"song", song}}).toJson());
    EXPECT_EQ(again.toJson(), song.toJson());
    // Without the outer "song" object the text is refused, even though it has notes.
    EXPECT_THROW(Song::parseJSONshit(R"({"notes":[]})"), PixError);
}

TEST(SectionTest, NoteOwnerAndLane) {
    Dynamic mustHit = Dynamic::record({{"mustHitSection", true}});
    Dynamic theirs = Dynamic::record({{"mustHitSection", false}});
    Dynamic unset = Dynamic::record({});
    struct Case {
        Dynamic section;
        int noteData;
        bool player;
        int lane;
    };
    // noteData 0 to 3 belongs to the side the section names and 4 to 7 to the other side; the lane
    // is noteData mod 4. So 5 in a mustHit section is the opponent's, in lane 1. A section without
    // the flag counts as false, which makes 7 the player's, in lane 3.
    const std::vector<Case> cases = {{mustHit, 1, true, 1}, {mustHit, 5, false, 1}, {theirs, 1, false, 1},
                                     {theirs, 5, true, 1},  {unset, 7, true, 3},    {mustHit, 0, true, 0},
                                     {mustHit, 4, false, 0}};
    for (const auto& c : cases) {
        Dynamic note = Dynamic::array({1000, c.noteData, 0});
        EXPECT_EQ(Section::isPlayerNote(c.section, note), c.player) << c.noteData;
        EXPECT_EQ(Section::noteLane(note), c.lane) << c.noteData;
    }
}

TEST(SongRecordTest, TypedRecordsKeepTheirDefaultsAndAnswerByName) {
    Dynamic notes = Dynamic::array({Dynamic::record({{"sectionNotes", Dynamic::array()}})});
    auto song = make<Song>("Test", notes, 150);
    EXPECT_EQ(song->song, "Test");
    EXPECT_EQ(song->bpm, 150);
    EXPECT_TRUE(song->needsVoices);
    EXPECT_EQ(song->speed, 1.0);
    EXPECT_EQ(song->player1, "hero");
    EXPECT_EQ(song->player2, "rival");
    EXPECT_EQ(make<Song>("x", Dynamic::array())->bpm, 0);
    EXPECT_EQ(
        Song::staticClass().fieldNames(),
        (std::vector<std::string>{"song", "notes", "bpm", "needsVoices", "speed", "player1", "player2"}));
    // validScore is a key of the dynamic chart, not a declared field of the typed record.
    EXPECT_EQ(Song::staticClass().findField("validScore"), nullptr);
    // The notes are shared, as the dynamic chart's are.
    PixReflect::getField(*song, "notes").push(Dynamic::record({}));
    // The list began with one section, and the push through the record's field shows up in the
    // caller's own value.
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_TRUE(PixReflect::setField(*song, "speed", 2.5));
    EXPECT_EQ(song->speed, 2.5);

    auto section = make<Section>();
    EXPECT_EQ(section->lengthInSteps, 16);
    EXPECT_EQ(section->typeOfSection, 0);
    EXPECT_TRUE(section->mustHitSection);
    EXPECT_EQ(section->sectionNotes.size(), 0u);
    EXPECT_EQ(make<Section>(32)->lengthInSteps, 32);
    EXPECT_TRUE(PixReflect::setField(*section, "mustHitSection", false));
    EXPECT_EQ(PixReflect::getField(*section, "mustHitSection"), Dynamic(false));
    // Each section has its own note list.
    section->sectionNotes.push(Dynamic::array({0, 0, 0}));
    EXPECT_EQ(make<Section>()->sectionNotes.size(), 0u);
    EXPECT_EQ(PixClass::byName("Section"), &Section::staticClass());
}

// Every chart the game ships loads, and its tempo map follows its sections.
TEST_F(SongTest, EveryGeneratedChartLoads) {
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    ASSERT_TRUE(windowkit::Assets::hasLibrary("default"));
    const std::string prefix = "assets/data/";
    int charts = 0, withChanges = 0;
    for (const auto& id : windowkit::Assets::getLibrary("default")->list(windowkit::AssetType::TEXT)) {
        // rfind with position 0 tests only the start of the id. The size test keeps size() - 5
        // from wrapping round, as the type is unsigned.
        if (id.rfind(prefix, 0) != 0 || id.size() < 5 || id.substr(id.size() - 5) != ".json") continue;
        // Cuts off prefix and extension: assets/data/skiddle/skiddle-hard.json leaves
        // "skiddle/skiddle-hard", which is split at the slash into folder and name.
        const std::string rest = id.substr(prefix.size(), id.size() - prefix.size() - 5);
        const size_t slash = rest.find('/');
        ASSERT_NE(slash, std::string::npos) << id;
        const std::string folder = rest.substr(0, slash), name = rest.substr(slash + 1);
        SCOPED_TRACE(id);
        Dynamic song;
        ASSERT_NO_THROW(song = Song::loadFromJson(name, folder));
        ++charts;
        EXPECT_GT(song.get("notes").size(), 0u);
        EXPECT_GT(song.get("bpm").asInt(), 0);
        EXPECT_TRUE(song.get("song").isString());
        // The map must be rebuilt for each chart; entries left from the one before would break the
        // bounds below.
        Conductor::mapBPMChanges(song);
        int sectionChanges = 0, steps = 0;
        // Starts below zero so that a change at 0 ms passes the strict comparison.
        double lastTime = -1;
        for (size_t i = 0; i < song.get("notes").size(); ++i) {
            const Dynamic section = song.get("notes").at(i);
            if (section.get("changeBPM").asBool()) ++sectionChanges;
            steps += section.get("lengthInSteps").asInt();
        }
        // An upper bound, not an equality: a section may ask for a change to the tempo already in
        // force, which adds no entry.
        EXPECT_LE(Conductor::bpmChangeMap.size(), static_cast<size_t>(sectionChanges));
        for (const auto& e : Conductor::bpmChangeMap) {
            EXPECT_GT(e.songTime, lastTime);
            // A change takes effect where its section starts, so it lies before the chart's total
            // step count.
            EXPECT_LT(e.stepTime, steps);
            lastTime = e.songTime;
        }
        if (!Conductor::bpmChangeMap.empty()) ++withChanges;
    }
    Conductor::initStatics();
    // Three difficulties of every song, some with tempo changes.
    EXPECT_GE(charts, 60);
    EXPECT_GT(withChanges, 0);
}

}  // namespace
