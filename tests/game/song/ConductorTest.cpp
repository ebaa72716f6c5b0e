/*
 * Checks the song clock's tempo arithmetic: the start values, the beat and step lengths after a
 * change of tempo, and the map of tempo changes built from a chart. The conductor is all static
 * state, so the fixture resets it around each test. The charts are built in memory as dynamic
 * records, mapped by mapBPMChanges, and the resulting entries compared whole. The last test goes
 * through the by-name access, where values are read, written and called as dynamic values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Conductor.h"
#include "PixCallback.h"
#include "PixTrace.h"

namespace {

class ConductorTest : public ::testing::Test {
protected:
    // Reset before as well as after, so a test neither inherits values from an earlier suite nor
    // leaves its own tempo behind for a later one.
    void SetUp() override { Conductor::initStatics(); }
    void TearDown() override { Conductor::initStatics(); }
};

// A chart's song object: sections given as (lengthInSteps, changeBPM, bpm).
struct SectionSpec {
    int lengthInSteps;
    bool changeBPM;
    // Null leaves the field out of the section record altogether, which is how a tempo change
    // without a tempo is made.
    Dynamic bpm;
};
Dynamic chart(Dynamic bpm, const std::vector<SectionSpec>& sections) {
    Dynamic notes = Dynamic::array();
    for (const auto& s : sections) {
        Dynamic section = Dynamic::record({{"sectionNotes", Dynamic::array()},
                                           {"lengthInSteps", s.lengthInSteps},
                                           {"mustHitSection", true},
                                           {"changeBPM", s.changeBPM}});
        if (!s.bpm.isNull()) section.set("bpm", s.bpm);
        notes.push(section);
    }
    return Dynamic::record({{"song", "Test"}, {"notes", notes}, {"bpm", bpm}});
}

// The lengths follow from the tempo: 60000 / 100 = 600 ms a beat, and a quarter of that, 150 ms, a
// step. The hit window is ten frames at 60 a second: 10 / 60 * 1000 = 166.67 ms.
TEST_F(ConductorTest, StartValues) {
    EXPECT_EQ(Conductor::bpm, 100);
    EXPECT_EQ(Conductor::crochet, 600.0);
    EXPECT_EQ(Conductor::stepCrochet, 150.0);
    EXPECT_EQ(Conductor::songPosition, 0.0);
    EXPECT_EQ(Conductor::lastSongPos, 0.0);
    EXPECT_EQ(Conductor::offset, 0.0);
    EXPECT_EQ(Conductor::safeFrames, 10);
    EXPECT_EQ(Conductor::safeZoneOffset, 166.66666666666666);
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

TEST_F(ConductorTest, ChangeBpmSetsBeatAndStepLengths) {
    struct Case {
        int bpm;
        double crochet, stepCrochet;
    };
    const std::vector<Case> cases = {
        {150, 400, 100}, {100, 600, 150}, {102, 588.2352941176471, 147.05882352941177}, {200, 300, 75}};
    for (const auto& c : cases) {
        Conductor::changeBPM(c.bpm);
        EXPECT_EQ(Conductor::bpm, c.bpm);
        EXPECT_DOUBLE_EQ(Conductor::crochet, c.crochet) << c.bpm;
        // Exact equality holds here because multiplying by 0.25 only shifts the exponent and loses
        // no digits.
        EXPECT_EQ(Conductor::stepCrochet, Conductor::crochet * 0.25) << c.bpm;
        EXPECT_DOUBLE_EQ(Conductor::stepCrochet, c.stepCrochet) << c.bpm;
    }
    // The hit window stays whatever the play state writes into safeFrames.
    Conductor::safeFrames = 7;
    EXPECT_TRUE(Conductor::setStatic("safeFrames", 7));
    EXPECT_EQ(Conductor::safeZoneOffset, 166.66666666666666);
}

TEST_F(ConductorTest, MapHoldsOnlyTheChangesOfTempo) {
    using Map = std::vector<BpmMapEntry>;
    struct Case {
        const char* what;
        Dynamic song;
        Map want;
    };
    // An entry's time is the sum of the steps before it, each at the tempo then in force. In the
    // row with two changes, 16 * 150 = 2400 ms, then 16 * 75 = 1200 more makes 3600. Tempos are
    // stored whole but compared unrounded, so 150.5 differs from 150 and adds an entry that again
    // says 150. The last 100 in the row of two changes equals the running tempo and adds nothing.
    const std::vector<Case> cases = {
        {"change in the third section",
         chart(100, {{16, false, 100}, {16, false, 100}, {16, true, 200}}),
         {{32, 4800.0, 200}}},
        {"same tempo adds nothing and times the next change with the old one",
         chart(100, {{16, false, 100}, {16, true, 100}, {16, true, 200}}),
         {{32, 4800.0, 200}}},
        {"150.5 while at 150", chart(150, {{16, true, 150.5}}), {{0, 0.0, 150}}},
        {"a fractional start tempo is dropped; 150.9 differs from it",
         chart(150.9, {{16, true, 150}, {16, true, 150.9}}),
         {{16, 1600.0, 150}}},
        {"no changeBPM, other bpm", chart(100, {{16, false, 180}, {16, false, 90}}), {}},
        {"32-step sections count double",
         chart(100, {{32, false, 100}, {32, false, 100}, {16, true, 200}}),
         {{64, 9600.0, 200}}},
        {"two changes, each timed by the tempo before it",
         chart(100, {{16, false, 100}, {16, true, 200}, {16, true, 100}, {16, true, 100}}),
         {{16, 2400.0, 200}, {32, 3600.0, 100}}},
        {"a section without a length counts no steps",
         chart(100, {{0, false, 100}, {16, true, 120}}),
         {{0, 0.0, 120}}},
        {"a change without a bpm changes to 0",
         chart(100, {{16, false, 100}, {16, true, nullptr}}),
         {{16, 2400.0, 0}}},
        {"no sections", chart(100, {}), {}},
    };
    for (const auto& c : cases) {
        Conductor::bpmChangeMap = {{1, 1.0, 1}};  // the previous chart's map is replaced
        Conductor::mapBPMChanges(c.song);
        EXPECT_EQ(Conductor::bpmChangeMap, c.want) << c.what;
    }
    // The tempo of the conductor itself is not touched.
    EXPECT_EQ(Conductor::bpm, 100);
}

TEST_F(ConductorTest, MapIsTracedAndReadByName) {
    std::vector<std::string> lines;
    PixTrace::setSilent(false);
    PixTrace::setHandler([&](const std::string& message, const PixTracePos&) { lines.push_back(message); });
    Conductor::mapBPMChanges(chart(100, {{16, false, 100}, {16, false, 100}, {16, true, 200}}));
    // The handler holds a reference to the local list, so it is taken off before that list goes
    // out of scope.
    PixTrace::setHandler({});
    PixTrace::setSilent(true);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{"new BPM map BUDDY [{ stepTime : 32, songTime : 4800, bpm : 200 }]"}));

    Dynamic map = Conductor::getStatic("bpmChangeMap");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).get("songTime"), Dynamic(4800.0));
    // Fields absent from the record become zero, so a lone stepTime gives {8, 0.0, 0}.
    EXPECT_TRUE(Conductor::setStatic("bpmChangeMap", Dynamic::array({Dynamic::record({{"stepTime", 8}})})));
    EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmMapEntry>{{8, 0.0, 0}}));

    EXPECT_TRUE(Conductor::setStatic("songPosition", -750));
    EXPECT_EQ(Conductor::songPosition, -750.0);
    EXPECT_EQ(Conductor::getStatic("crochet"), Dynamic(600.0));
    // A value of the wrong type is refused, just like an unknown name on the next line.
    EXPECT_FALSE(Conductor::setStatic("bpm", "fast"));
    EXPECT_FALSE(Conductor::setStatic("tempo", 1));
    EXPECT_TRUE(Conductor::getStatic("tempo").isNull());
    for (const auto& name : Conductor::staticNames())
        EXPECT_FALSE(Conductor::getStatic(name).isNull()) << name;

    // Methods are read by name as opaque callbacks, and the signature asked for must match.
    // Calling it changes the real conductor: 60000 / 150 = 400.
    auto change = Conductor::getStatic("changeBPM").opaqueAs<PixCallback<void(int)>>();
    ASSERT_NE(change, nullptr);
    (*change)(150);
    EXPECT_EQ(Conductor::crochet, 400.0);
}

}  // namespace
