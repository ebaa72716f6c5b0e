#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PixSave.h"
#include "PixTrace.h"
#include "TraceCapture.h"
#include "displaykit/storage/SharedObject.h"

namespace {

std::string uniqueName(const std::string& base) {
    static int counter = 0;
    return base + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

std::string fileOf(const std::string& name, const std::optional<std::string>& path = std::nullopt) {
    return displaykit::SharedObject::getLocal(name, path)->filePath();
}

std::string readFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

using pixtest::TraceCapture;

// A run that stores two keys with a flush and ends without any write at exit.
PIX_TEST_CHILD(save_flush_then_quit) {
    PixSave save;
    if (!save.bind(args.at(0), std::string("game"))) return 2;
    save.data.set("weeks", Dynamic::array({true, false}));
    save.data.set("volume", 0.25);
    if (!save.flush()) return 3;
    _exit(0);  // no write at exit: only the flush stored the data
}

// A run that leaves a key in one slot, rebinds, leaves one in the next and exits.
PIX_TEST_CHILD(save_rebind_then_exit) {
    PixSave save;
    save.bind(args.at(0));
    save.data.set("mute", true);
    // Rebinding writes nothing now; the kit's write at exit stores the first slot.
    save.bind(args.at(1));
    save.data.set("volume", 0.75);
    std::exit(0);
}

// A run that an escaping exception ends: the error path writes too.
PIX_TEST_CHILD(save_then_terminate) {
    PixSave save;
    save.bind(args.at(0));
    save.data.set("combo", 42);
    std::terminate();
}

// A run that reads the slot after an erase and a write.
PIX_TEST_CHILD(save_read_after_erase) {
    PixSave next;
    if (!next.bind(args.at(0))) return 2;
    if (next.data.has("old")) return 3;
    if (next.data.get("fresh").asInt() != 2) return 4;
    return 0;
}

}  // namespace

TEST(PixSave, UnboundSlotDoesNothing) {
    PixSave save;
    int calls = 0;
    EXPECT_FALSE(save.checkBinding());
    EXPECT_TRUE(save.data.isNull());
    EXPECT_FALSE(save.flush(0, [&](bool) { calls++; }));
    EXPECT_FALSE(save.erase());
    EXPECT_FALSE(save.close(0, [&](bool) { calls++; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(save._closeRequested);  // kept until the next bind
    ASSERT_TRUE(save.bind(uniqueName("unbound")));
    EXPECT_FALSE(save._closeRequested);
}

TEST(PixSave, BindRefusesNamesTheKitRefuses) {
    PixSave save;
    ASSERT_TRUE(save.bind(uniqueName("good")));
    for (std::string bad : {"", "..", "a/b", "x:y"}) {
        EXPECT_FALSE(save.bind(bad)) << bad;
        EXPECT_FALSE(save.checkBinding());
        EXPECT_TRUE(save.data.isNull());
        EXPECT_EQ(save.name, "");
    }
    EXPECT_FALSE(save.bind("fine", std::string("../outside")));
    EXPECT_FALSE(save.checkBinding());
}

TEST(PixSave, FlushWritesAndReportsThroughTheCallback) {
    PixSave save;
    std::string name = uniqueName("flush");
    ASSERT_TRUE(save.bind(name, std::string("corvo/game")));
    EXPECT_EQ(save.name, name);
    EXPECT_EQ(save.path, std::string("corvo/game"));
    ASSERT_TRUE(save.data.isRecord());
    EXPECT_EQ(save.data.size(), 0u);  // a name never used
    save.data.set("volume", 0.5);
    save.data.set("mute", true);
    save.data.set("name", "");

    std::vector<bool> heard;
    EXPECT_TRUE(save.flush(0, [&](bool ok) { heard.push_back(ok); }));
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(save.checkBinding());
    EXPECT_TRUE(save.flush(4096));  // a minimum size changes nothing
    EXPECT_EQ(heard.size(), 1u);    // the callback of the last flush only
    std::string text = readFile(fileOf(name, std::string("corvo/game")));
    EXPECT_NE(text.find("\"volume\""), std::string::npos);
    EXPECT_NE(text.find("\"mute\""), std::string::npos);

    // close: the outcome reaches the callback, then the slot is unbound.
    EXPECT_TRUE(save.close(0, [&](bool ok) { heard.push_back(ok); }));
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_FALSE(save.checkBinding());
    EXPECT_TRUE(save.data.isNull());
}

TEST(PixSave, AFailedWriteIsReportedAndKeepsTheData) {
    PixSave save;
    std::string name = uniqueName("blocked");
    ASSERT_TRUE(save.bind(name));
    std::string file = fileOf(name);
    std::filesystem::create_directories(file);  // a folder where the file should go
    save.data.set("score", 10);
    std::vector<bool> heard;
    EXPECT_FALSE(save.flush(0, [&](bool ok) { heard.push_back(ok); }));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_TRUE(save.checkBinding());
    EXPECT_EQ(save.data.get("score").asInt(), 10);

    std::filesystem::remove(file);
    EXPECT_TRUE(save.flush());  // a later flush tries again

    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_FALSE(save.close(0, [&](bool ok) { heard.push_back(ok); }));
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_FALSE(save.checkBinding());  // close unbinds whatever the outcome
    std::filesystem::remove(file);
}

TEST(PixSave, DataFlushedByOneProcessIsSeenByTheNext) {
    std::string name = uniqueName("next");
    int st = pixtest::runChild("save_flush_then_quit", {name});
    ASSERT_TRUE(exitedWith(st, 0)) << st;
    PixSave save;
    ASSERT_TRUE(save.bind(name, std::string("game")));
    EXPECT_EQ(save.data.get("volume").asFloat(), 0.25);
    ASSERT_TRUE(save.data.get("weeks").isArray());
    EXPECT_EQ(save.data.get("weeks").at(0).asBool(), true);
    EXPECT_EQ(save.data.keys(), (std::vector<std::string>{"weeks", "volume"}));
}

// Another copy of the program writes the store while this one holds the
// slot: a flush keeps its values, and data then holds them, in every slot
// bound to the store.
TEST(PixSave, AFlushKeepsAndShowsWhatAnotherCopyWroteMeanwhile) {
    PixSave save, other;
    const std::string name = uniqueName("copies");
    ASSERT_TRUE(save.bind(name));
    save.data.set("downscroll", false);
    save.data.set("songScores", Dynamic::record({{"tutorial", 10}}));
    ASSERT_TRUE(save.flush());
    ASSERT_TRUE(other.bind(name));
    std::ofstream(fileOf(name))
        << R"({"downscroll":false,"offset":3,"songScores":{"tutorial":10,"skiddle":7}})";
    save.data.set("downscroll", true);
    save.data.get("songScores").set("tutorial", 20);
    ASSERT_TRUE(save.flush());
    const std::string all = R"({"downscroll":true,"songScores":{"tutorial":20,"skiddle":7},"offset":3})";
    EXPECT_EQ(Dynamic::parseJson(readFile(fileOf(name))).toJson(), all);
    EXPECT_EQ(save.data.toJson(), all);
    EXPECT_EQ(other.data.toJson(), all);
    save.destroy();
    other.destroy();
}

TEST(PixSave, KeysLeftByARebindReachTheStoreAtExit) {
    std::string first = uniqueName("first"), second = uniqueName("second"), failing = uniqueName("failing");
    int st = pixtest::runChild("save_rebind_then_exit", {first, second});
    ASSERT_TRUE(exitedWith(st, 0)) << st;

    st = pixtest::runChild("save_then_terminate", {failing});
    ASSERT_FALSE(exitedWith(st, 0)) << st;

    PixSave a, b, c;
    ASSERT_TRUE(a.bind(first));
    ASSERT_TRUE(b.bind(second));
    ASSERT_TRUE(c.bind(failing));
    EXPECT_EQ(a.data.get("mute").asBool(), true);
    EXPECT_EQ(b.data.get("volume").asFloat(), 0.75);
    EXPECT_EQ(c.data.get("combo").asInt(), 42);
}

TEST(PixSave, RebindingInOneRunSeesTheUnflushedKeys) {
    std::string name = uniqueName("again");
    PixSave save, other;
    ASSERT_TRUE(save.bind(name));
    save.data.set("score", 7);
    // A second slot on the same name shares the record.
    ASSERT_TRUE(other.bind(name));
    EXPECT_EQ(other.data.get("score").asInt(), 7);
    other.data.set("rank", "S");
    EXPECT_EQ(save.data.get("rank").str(), "S");

    ASSERT_TRUE(save.bind(uniqueName("elsewhere")));
    ASSERT_TRUE(save.bind(name));
    EXPECT_EQ(save.data.get("score").asInt(), 7);
    EXPECT_FALSE(std::filesystem::exists(fileOf(name)));  // nothing was written meanwhile
}

TEST(PixSave, DestroyWritesNothing) {
    std::string name = uniqueName("destroyed");
    PixSave save;
    ASSERT_TRUE(save.bind(name));
    save.data.set("x", 1);
    save.destroy();
    EXPECT_FALSE(save.checkBinding());
    EXPECT_TRUE(save.data.isNull());
    EXPECT_EQ(save.name, "");
    EXPECT_FALSE(std::filesystem::exists(fileOf(name)));
    EXPECT_FALSE(save.flush());
}

TEST(PixSave, WritesAfterEraseAreStored) {
    std::string name = uniqueName("erase");
    PixSave save;
    ASSERT_TRUE(save.bind(name));
    save.data.set("old", 1);
    ASSERT_TRUE(save.flush());
    ASSERT_TRUE(std::filesystem::exists(fileOf(name)));

    EXPECT_TRUE(save.erase());
    EXPECT_FALSE(std::filesystem::exists(fileOf(name)));
    ASSERT_TRUE(save.data.isRecord());
    EXPECT_EQ(save.data.size(), 0u);
    save.data.set("fresh", 2);
    ASSERT_TRUE(save.flush());

    int st = pixtest::runChild("save_read_after_erase", {name});
    EXPECT_TRUE(exitedWith(st, 0)) << WEXITSTATUS(st);
}

TEST(PixSave, ASaveWrittenBeforeLoadsAsItWasAndAnyStringIsWrittenAndReadBack) {
    // A slot's file as earlier runs wrote it: text in UTF-8, a NUL escaped.
    const std::string earlier =
        "{\n\t\"songScores\": {\n\t\t\"Tutorial\": 1200,\n\t\t\"Caf\xC3\xA9-hard\": 30,\n"
        "\t\t\"a\\u0000b\": 0\n\t},\n\t\"volume\": 0.5,\n\t\"mute\": false,\n"
        "\t\"weeks\": [\n\t\ttrue,\n\t\tnull\n\t],\n\t\"name\": \"\\\"x\\\"\\n\"\n}";
    const std::string name = uniqueName("earlier");
    const std::string file = fileOf(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << earlier;
    displaykit::SharedObject::resetRegistry();

    PixSave save;
    ASSERT_TRUE(save.bind(name));
    const Dynamic scores = save.data.get("songScores");
    EXPECT_EQ(scores.keys(),
              (std::vector<std::string>{"Tutorial", "Caf\xC3\xA9-hard", std::string("a\0b", 3)}));
    EXPECT_EQ(scores.get("Caf\xC3\xA9-hard").asInt(), 30);
    EXPECT_EQ(save.data.get("name").str(), "\"x\"\n");
    ASSERT_TRUE(save.flush());
    EXPECT_EQ(readFile(file), earlier);

    // Strings that are not UTF-8 are written as their Windows-1252 text.
    save.data.get("songScores").set("Caf\xE9", 10);
    save.data.set("name", std::string("\xFF\xFE\x81\0", 4));
    ASSERT_TRUE(save.flush());
    displaykit::SharedObject::resetRegistry();
    PixSave next;
    ASSERT_TRUE(next.bind(name));
    EXPECT_EQ(next.data.get("songScores").get("Caf\xC3\xA9").asInt(), 10) << readFile(file);
    EXPECT_EQ(next.data.get("name").str(), std::string("\xC3\xBF\xC3\xBE\xC2\x81\0", 7));
    EXPECT_EQ(next.data.get("volume").asFloat(), 0.5);
}

// Keys that are not UTF-8 are stored as their Windows-1252 text, and two that
// then read the same are one key in the file: the one with the fewest stray
// bytes keeps its value, the first of those with as few, and each other one
// is traced with its value and the file.
TEST(PixSave, KeysThatReadAsOneAreStoredOnceByTheRuleAndTheOthersTraced) {
    using Scores = std::vector<std::pair<std::string, int>>;
    const struct {
        const char* name;
        Scores put;                       // into "songScores", in this order
        Scores stored;                    // read back by the next run
        std::vector<std::string> traced;  // the keys left out, as the trace shows them
    } cases[] = {
        {"a valid é beside a stray one, first",
         {{"Pok\xC3\xA9mon\xE9", 900}, {"Pok\xE9mon\xE9", 40}},
         {{"Pok\xC3\xA9mon\xC3\xA9", 900}},
         {"Pok\\xE9mon\\xE9\" and \"Pok\xC3\xA9mon\\xE9\" both read \"Pok\xC3\xA9mon\xC3\xA9\"; "
          "\"Pok\xC3\xA9mon\\xE9\" is written and \"Pok\\xE9mon\\xE9\" left out, with its value 40"}},
        {"the same, second",
         {{"Pok\xE9mon\xE9", 40}, {"Pok\xC3\xA9mon\xE9", 900}},
         {{"Pok\xC3\xA9mon\xC3\xA9", 900}},
         {"\"Pok\\xE9mon\\xE9\" left out, with its value 40"}},
        {"a UTF-8 key wherever it stands",
         {{"\x80uro-hard", 5}, {"\xE2\x82\xACuro-hard", 7}},
         {{"\xE2\x82\xACuro-hard", 7}},
         {"\"\\x80uro-hard\" left out, with its value 5"}},
        {"as many stray bytes: the first",
         {{"\xC3\xA9\xE9", 1}, {"\xE9\xC3\xA9", 2}},
         {{"\xC3\xA9\xC3\xA9", 1}},
         {"\"\\xE9\xC3\xA9\" left out, with its value 2"}},
        {"three keys, one text",
         {{"a\x80\xE9", 1}, {"a\xE2\x82\xAC\xE9", 2}, {"a\x80\xC3\xA9", 3}},
         {{"a\xE2\x82\xAC\xC3\xA9", 2}},
         {"\"a\\x80\\xE9\" left out, with its value 1", "\"a\\x80\xC3\xA9\" left out, with its value 3"}},
        {"keys that read apart stay apart",
         {{"Caf\xE9", 1}, {"Cafe", 2}, {"\x81", 3}, {"\xC2\x80", 4}},
         {{"Caf\xC3\xA9", 1}, {"Cafe", 2}, {"\xC2\x81", 3}, {"\xC2\x80", 4}},
         {}},
    };
    TraceCapture capture;
    std::vector<std::string>& traces = capture.messages;
    for (const auto& c : cases) {
        traces.clear();
        const std::string name = uniqueName("samekeys");
        const std::string file = fileOf(name);
        PixSave save;
        ASSERT_TRUE(save.bind(name)) << c.name;
        Dynamic scores = Dynamic::record();
        for (const auto& [key, score] : c.put) scores.set(key, score);
        save.data.set("songScores", scores);
        ASSERT_TRUE(save.flush()) << c.name;

        const std::string text = readFile(file);
        displaykit::SharedObject::resetRegistry();
        PixSave next;
        ASSERT_TRUE(next.bind(name)) << c.name;
        const Dynamic read = next.data.get("songScores");
        Scores stored;
        for (const std::string& key : read.keys()) stored.emplace_back(key, read.get(key).asInt());
        EXPECT_EQ(stored, c.stored) << c.name << ": " << text;
        // Each key is in the file once.
        for (const auto& [key, score] : c.stored) {
            const std::string quoted = "\"" + key + "\"";
            EXPECT_EQ(text.find(quoted), text.rfind(quoted)) << c.name << ": " << text;
        }
        ASSERT_EQ(traces.size(), c.traced.size()) << c.name;
        for (size_t i = 0; i < traces.size(); i++) {
            EXPECT_NE(traces[i].find(file + ": the keys \""), std::string::npos)
                << c.name << ": " << traces[i];
            EXPECT_NE(traces[i].find(c.traced[i]), std::string::npos) << c.name << ": " << traces[i];
        }
    }
}

// A key left out is traced once for each file, whatever value it has at each
// later flush; another key left out, or the same key in another file, is
// traced once too.
TEST(PixSave, AKeyLeftOutIsTracedOnceForEachFileWhateverItsValue) {
    TraceCapture capture;
    const std::string kept = "Pok\xC3\xA9mon\xE9", leftOut = "Pok\xE9mon\xE9";
    const std::string firstName = uniqueName("leftout"), secondName = uniqueName("leftout");
    PixSave save;
    ASSERT_TRUE(save.bind(firstName));
    Dynamic scores = Dynamic::record();
    scores.set(kept, 900);
    save.data.set("songScores", scores);
    for (int score = 0; score < 50; score++) {
        scores.set(leftOut, score);
        ASSERT_TRUE(save.flush());
    }
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_NE(capture.messages[0].find("left out, with its value 0"), std::string::npos)
        << capture.messages[0];

    scores.set("Caf\xE9", 1);
    scores.set("Caf\xC3\xA9", 2);
    ASSERT_TRUE(save.flush());
    ASSERT_TRUE(save.flush());
    ASSERT_TRUE(save.bind(secondName));
    save.data.set("songScores", scores);
    ASSERT_TRUE(save.flush());
    const std::string firstFile = fileOf(firstName), secondFile = fileOf(secondName);
    const std::vector<std::string> expected = {
        firstFile + ": the keys \"Pok\\xE9mon\\xE9\"", firstFile + ": the keys \"Caf\\xE9\"",
        secondFile + ": the keys \"Pok\\xE9mon\\xE9\"", secondFile + ": the keys \"Caf\\xE9\""};
    ASSERT_EQ(capture.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(capture.messages[i].rfind(expected[i], 0), 0u) << capture.messages[i];
}

TEST(PixSave, StatusNames) {
    EXPECT_EQ(pixEnumName(PixSaveStatus::SUCCESS), "SUCCESS");
    EXPECT_EQ(pixEnumOrdinal(PixSaveStatus::ERROR), 2);
    EXPECT_EQ(pixEnumFromName<PixSaveStatus>("PENDING"), PixSaveStatus::PENDING);
}
