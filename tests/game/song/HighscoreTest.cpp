/*
 * Checks the score table through the three places a score lives: the static songScores map, the
 * slot's record in memory, read with data(), and the save file's content, read with stored(). A
 * save goes through all three, so a test changes one of them and then looks at the others to see
 * what was compared, merged or written. Damaged data, a file changed from outside and a write that
 * fails are each set up by hand before the call under test.
 */
#include <gtest/gtest.h>

#include "Highscore.h"
#include "PixCallback.h"
#include "PortalIO.h"
#include "SaveTestSupport.h"

namespace {
// songScores is static and outlives a test, so it is emptied on both sides of each one; otherwise
// a score left by one test would decide the comparisons of the next.
class HighscoreTest : public SaveSlotTest {
protected:
    void SetUp() override {
        SaveSlotTest::SetUp();
        Highscore::songScores.clear();
    }
    void TearDown() override {
        Highscore::songScores.clear();
        PortalIO::isLoggedIn = false;
        SaveSlotTest::TearDown();
    }
    // Puts scores in the table and the slot as a finished run would have.
    void storeScore(const std::string& key, int score) { Highscore::setScore(key, score); }
};
}  // namespace

TEST(Highscore, FormatSongAddsTheDifficultySuffix) {
    // Just 0 and 2 add a suffix. Values outside the range, such as 3 and -1, give the plain name
    // and so share the key of difficulty 1.
    const struct {
        int diff;
        const char* key;
    } cases[] = {{0, "Skiddle-easy"}, {1, "Skiddle"}, {2, "Skiddle-hard"}, {3, "Skiddle"}, {-1, "Skiddle"}};
    for (const auto& c : cases) EXPECT_EQ(Highscore::formatSong("Skiddle", c.diff), c.key) << c.diff;
}

TEST_F(HighscoreTest, ScoreOfASongNeverPlayedIsStoredAsZeroAndFlushed) {
    // The lookup itself creates the entry: asking for a missing score writes 0 to the table, the
    // slot and the file, which the next three checks rely on.
    EXPECT_EQ(Highscore::getScore("Skiddle", 2), 0);
    EXPECT_EQ(Highscore::songScores.at("Skiddle-hard"), 0);
    EXPECT_EQ(data().get("songScores").get("Skiddle-hard"), Dynamic(0));
    EXPECT_EQ(stored().get("songScores").toJson(), R"({"Skiddle-hard":0})");

    EXPECT_EQ(Highscore::getWeekScore(3, 0), 0);
    EXPECT_EQ(stored().get("songScores").toJson(), R"({"Skiddle-hard":0,"week3-easy":0})");
}

TEST_F(HighscoreTest, OnlyAStrictlyHigherScoreReplacesTheStoredOne) {
    const struct {
        int stored, saved, expect;
        bool written;
    } cases[] = {
        {4000, 5000, 5000, true}, {5000, 5000, 5000, false}, {6000, 5000, 6000, false}, {-10, -5, -5, true}};
    for (const auto& c : cases) {
        // setScore replaces without comparing, which lets the last row start at -10 although the
        // row before it left 6000.
        storeScore("Skiddle", c.stored);
        // The marker differs in each row, so one flushed by an earlier row cannot pass for this
        // one. In the second row the file still holds 4000 while memory holds 5000, which shows
        // that an equal score wrote nothing.
        data().set("marker", c.stored);  // written only by a flush
        Highscore::saveScore("Skiddle", c.saved, 1);
        EXPECT_EQ(Highscore::getScore("Skiddle", 1), c.expect) << c.stored << " " << c.saved;
        EXPECT_EQ(stored().get("songScores").get("Skiddle"), Dynamic(c.expect));
        EXPECT_EQ(stored().get("marker") == Dynamic(c.stored), c.written) << c.stored << " " << c.saved;
    }
    // A song with no entry takes any score, 0 included.
    Highscore::saveScore("Lilies", 0, 0);
    EXPECT_EQ(stored().get("songScores").get("Lilies-easy"), Dynamic(0));
}

TEST_F(HighscoreTest, WeekScoresAndCaseMakeTheirOwnKeys) {
    Highscore::saveWeekScore(2, 12000, 2);
    Highscore::saveScore("Skiddle", 300, 1);
    Highscore::saveScore("skiddle", 100, 1);
    Highscore::saveWeekScore(2, 11000, 2);
    // The keys come out in byte order, not in the order of saving: capital S, small s, then w. The
    // later 11000 is below 12000 and leaves the week's score alone.
    EXPECT_EQ(stored().get("songScores").toJson(), R"({"Skiddle":300,"skiddle":100,"week2-hard":12000})");
    EXPECT_EQ(Highscore::getWeekScore(2, 2), 12000);
    EXPECT_EQ(Highscore::getScore("SKIDDLE", 1), 0);
}

TEST_F(HighscoreTest, LoadTakesTheSavedTableAndKeepsTheCurrentOneWhenThereIsNone) {
    Highscore::songScores = {{"kept", 1}};
    Highscore::load();
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"kept", 1}}));

    data().set("songScores", Dynamic::record({{"Skiddle", 5000}, {"week1", 9000}, {"Lilies-hard", 12.75}}));
    Highscore::load();
    // A load replaces the whole table, so "kept" is gone. The fraction 12.75 is cut to 12 and does
    // not count as damage.
    EXPECT_EQ(Highscore::songScores,
              (std::map<std::string, int>{{"Lilies-hard", 12}, {"Skiddle", 5000}, {"week1", 9000}}));
    EXPECT_FALSE(data().has(Highscore::damagedKey));
    EXPECT_EQ(Highscore::getScore("Skiddle", 1), 5000);
}

TEST_F(HighscoreTest, DamagedSavedScoresAreKeptAsideNamingTheFileAndSurviveLaterWrites) {
    // Not a string map: the table stays as it was.
    Highscore::songScores = {{"kept", 1}};
    data().set("songScores", "corrupted");
    {
        TraceCapture trace;
        Highscore::load();
        EXPECT_TRUE(trace.any(slotFile)) << "the message names the save file";
    }
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"kept", 1}}));
    Highscore::load();  // the same damage is kept once
    Highscore::saveScore("Skiddle", 50, 1);
    Dynamic onDisk = stored();
    // The save puts a proper map where the damaged string was, with the entry that was in the
    // table before the failed load.
    EXPECT_EQ(onDisk.get("songScores").toJson(), R"({"Skiddle":50,"kept":1})");
    EXPECT_EQ(onDisk.get(Highscore::damagedKey).toJson(), R"(["corrupted"])");

    // A map with entries that are not scores: those are set aside, the rest load.
    data().set(
        "songScores",
        Dynamic::record(
            {{"Skiddle", 70}, {"Lilies", "lots"}, {"week2", Dynamic::array({1, 2})}, {"Brambles", nullptr}}));
    {
        TraceCapture trace;
        Highscore::load();
        EXPECT_TRUE(trace.any(slotFile));
    }
    // A null entry loads as 0 instead of being set aside, while the text and the array are
    // dropped.
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"Skiddle", 70}, {"Brambles", 0}}));
    Highscore::saveScore("Skiddle", 80, 1);
    onDisk = stored();
    EXPECT_EQ(onDisk.get("songScores").toJson(), R"({"Brambles":0,"Skiddle":80})");
    // New damage is appended after the old, and holds just the bad entries: Skiddle and Brambles
    // are not in it.
    EXPECT_EQ(onDisk.get(Highscore::damagedKey).toJson(), R"(["corrupted",{"Lilies":"lots","week2":[1,2]}])");
}

TEST_F(HighscoreTest, StaticLookupReadsTheTableAndCallsTheOperations) {
    // A record is accepted even with a bad entry, which is left out. The two refused calls after
    // it must leave the table as this one set it.
    EXPECT_TRUE(Highscore::setStatic("songScores", Dynamic::record({{"Skiddle", 40}, {"bad", "x"}})));
    EXPECT_FALSE(Highscore::setStatic("songScores", Dynamic::array()));
    EXPECT_FALSE(Highscore::setStatic("unknown", Dynamic::record()));
    EXPECT_EQ(Highscore::getStatic("songScores").toJson(), R"({"Skiddle":40})");

    auto getScore = Highscore::getStatic("getScore").opaqueAs<PixCallback<int(const std::string&, int)>>();
    ASSERT_TRUE(getScore);
    EXPECT_EQ((*getScore)("Skiddle", 1), 40);
    auto format =
        Highscore::getStatic("formatSong").opaqueAs<PixCallback<std::string(const std::string&, int)>>();
    ASSERT_TRUE(format);
    EXPECT_EQ((*format)("Skiddle", 0), "Skiddle-easy");
    // Ties the list of names to the lookup: a name that is listed but gives null fails here.
    for (const auto& name : Highscore::staticNames())
        EXPECT_FALSE(Highscore::getStatic(name).isNull()) << name;
    EXPECT_TRUE(Highscore::getStatic("nothing").isNull());
}

// Another copy of the game stores scores while this one runs: a score of
// this copy's never lowers a higher one of the other's, and the table then
// holds the other's scores too.
TEST_F(HighscoreTest, ScoresAnotherCopyStoredStayAndReachTheTable) {
    storeScore("Skiddle", 100);
    // Writes the file behind the slot's back. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next save.
    std::ofstream(slotFile) << R"({"songScores":{"Skiddle":5000,"Lilies":900}})";
    // 200 beats the 100 this copy knows, so its own table does not stop the save; the 5000 in the
    // file has to.
    Highscore::saveScore("Skiddle", 200, 1);
    Highscore::saveScore("Brambles", 30, 1);
    EXPECT_EQ(stored().get("songScores").get("Skiddle"), Dynamic(5000));
    EXPECT_EQ(stored().get("songScores").get("Lilies"), Dynamic(900));
    EXPECT_EQ(stored().get("songScores").get("Brambles"), Dynamic(30));
    EXPECT_EQ(Highscore::songScores,
              (std::map<std::string, int>{{"Lilies", 900}, {"Skiddle", 5000}, {"Brambles", 30}}));
    EXPECT_EQ(Highscore::getScore("Lilies", 1), 900);
}

TEST_F(HighscoreTest, AFailedWriteIsReportedNamingTheFileAndTheScoreStaysInTheTable) {
    Highscore::setScore("Skiddle", 10);
    // A folder in the save file's place makes every write of the slot fail.
    std::filesystem::remove(slotFile);
    // The inner folder keeps the outer one from being empty, so a plain remove of the path would
    // fail as well.
    std::filesystem::create_directories(std::filesystem::path(slotFile) / "blocked");
    {
        TraceCapture trace;
        Highscore::saveScore("Skiddle", 20, 1);
        EXPECT_TRUE(trace.any(slotFile));
    }
    EXPECT_EQ(Highscore::songScores.at("Skiddle"), 20);
    EXPECT_EQ(data().get("songScores").get("Skiddle"), Dynamic(20)) << "kept for the next write";
    std::filesystem::remove_all(slotFile);
    // Flushes without saving the score again, so the 20 found in the file can only come from the
    // record kept in memory.
    ASSERT_TRUE(PixG::save->flush());
    EXPECT_EQ(stored().get("songScores").get("Skiddle"), Dynamic(20));
}
