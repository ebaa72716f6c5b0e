#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "ChildProcess.h"
#include "displaykit/KitError.h"
#include "displaykit/storage/SharedObject.h"
#include "windowkit/TextFile.h"

using displaykit::KitError;
using displaykit::SharedObject;
using displaykit::SharedObjectFlushStatus;

namespace {

std::string uniqueName(const char* base) { return std::string(base) + std::to_string(getpid()); }

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// A record's values, whatever the order of its keys.
nlohmann::json values(const std::string& text) { return nlohmann::json::parse(text); }

// A process that stores a record and flushes it.
PIX_TEST_CHILD(shared_object_flush) {
    auto so = SharedObject::getLocal(args.at(0), "corvo/game");
    (*so->get_data())["volume"] = 0.5;
    (*so->get_data())["mute"] = true;
    (*so->get_data())["name"] = "";
    return so->flush() == SharedObjectFlushStatus::FLUSHED ? 0 : 3;
}

// A process that changes a record and ends as an uncaught error ends the
// program, without a flush.
PIX_TEST_CHILD(shared_object_exit) {
    auto so = SharedObject::getLocal(args.at(0));
    (*so->get_data())["score"] = 1234;
    std::exit(255);
}

// A process that rewrites a large record for ever, telling the pipe once its
// second write is done.
PIX_TEST_CHILD(shared_object_writer) {
    const int ready = std::stoi(args.at(1));
    auto so = SharedObject::getLocal(args.at(0));
    auto& d = *so->get_data();
    d["version"] = 1;
    d["blob"] = std::string(200000, 'a');
    so->flush();
    for (int v = 2;; ++v) {
        d["version"] = v;
        d["blob"] = std::string(200000 + v, char('a' + v % 26));
        so->flush();
        if (v == 2 && write(ready, "x", 1) != 1) return 4;
    }
}

// A copy of the program that stores its own scores, one entry of the
// record's "songScores" map at a time, and its own option, flushing each.
PIX_TEST_CHILD(shared_object_scorer) {
    const std::string copy = args.at(1);
    const int rounds = std::stoi(args.at(2));
    auto so = SharedObject::getLocal(args.at(0));
    for (int round = 0; round < rounds; ++round) {
        (*so->get_data())["songScores"][copy + "-" + std::to_string(round)] = round;
        (*so->get_data())[copy] = round;
        so->flush();
    }
    return 0;
}

// A process that ends as an uncaught error ends the program, in the middle
// of a flush: the write at exit still happens.
PIX_TEST_CHILD(shared_object_crash_in_flush) {
    auto so = SharedObject::getLocal(args.at(0));
    std::ofstream(so->filePath()) << R"({"other":1})";
    so->setAfterMerge([] { std::terminate(); });
    (*so->get_data())["score"] = 1234;
    so->flush();
    return 0;
}

TEST(SharedObject, DataFlushedInOneProcessIsReadInTheNext) {
    std::string name = uniqueName("slot");
    ASSERT_TRUE(exitedWith(pixtest::runChild("shared_object_flush", {name}), 0));
    auto so = SharedObject::getLocal(name, "/corvo/game/");
    EXPECT_EQ(so, SharedObject::getLocal(name, "corvo/game"));
    EXPECT_NE(so, SharedObject::getLocal(name));
    auto& d = *so->get_data();
    EXPECT_EQ(d["volume"].get<double>(), 0.5);
    EXPECT_EQ(d["mute"].get<bool>(), true);
    EXPECT_EQ(d["name"].get<std::string>(), "");
    EXPECT_NE(so->filePath().find(SharedObject::storageFolder()), std::string::npos);

    // The record keeps its identity until clear, which deletes the file.
    auto before = so->get_data();
    so->flush();
    EXPECT_EQ(before, so->get_data());
    so->clear();
    EXPECT_NE(before, so->get_data());
    EXPECT_TRUE(so->get_data()->empty());
    EXPECT_FALSE(std::filesystem::exists(so->filePath()));
}

TEST(SharedObject, WrittenAtExitOnTheErrorPath) {
    std::string name = uniqueName("atexit");
    ASSERT_TRUE(WIFEXITED(pixtest::runChild("shared_object_exit", {name})));
    EXPECT_EQ((*SharedObject::getLocal(name)->get_data())["score"].get<int>(), 1234);
}

TEST(SharedObject, AnErrorThatEndsTheProgramDuringAFlushStillWritesAtExit) {
    const std::string name = uniqueName("crashflush");
    const pid_t pid = pixtest::startChild("shared_object_crash_in_flush", {name});
    ASSERT_GT(pid, 0);
    const std::optional<int> status = pixtest::waitWithin(pid, 20);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(status) << "the exit-time write waited for the flush it interrupted";
    EXPECT_TRUE(WIFSIGNALED(*status));
    SharedObject::resetRegistry();
    EXPECT_EQ(values(SharedObject::getLocal(name)->dataText()), values(R"({"other":1,"score":1234})"));
}

TEST(SharedObject, KilledWriterLeavesACompleteFile) {
    std::string name = uniqueName("killed");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = pixtest::startChild("shared_object_writer", {name, std::to_string(fds[1])});
    close(fds[1]);
    ASSERT_GT(pid, 0);
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    auto so = SharedObject::getLocal(name);
    auto& d = *so->get_data();
    ASSERT_TRUE(d.contains("version"));
    int v = d["version"].get<int>();
    EXPECT_GE(v, 2);
    EXPECT_EQ(d["blob"].get<std::string>().size(), size_t(200000 + v));
}

TEST(SharedObject, RefusesBadNamesAndSetsDamagedFilesAside) {
    for (const char* bad : {"", "../x", "a/b", "..", "x:y"})
        EXPECT_THROW(SharedObject::getLocal(bad), KitError) << bad;
    EXPECT_THROW(SharedObject::getLocal("ok", std::string("../outside")), KitError);
    // An owner's serialiser supplies the stored record.
    auto owned = SharedObject::getLocal(uniqueName("owned"));
    std::string text = "{\"b\":1,\"a\":[true,null]}";
    owned->setSerializer([&] { return text; });
    owned->flush();
    EXPECT_EQ(owned->dataText(), text);
    owned->setSerializer([] { return std::string("[1]"); });
    EXPECT_THROW(owned->flush(), KitError);
    owned->setSerializer(nullptr);
    EXPECT_THROW(SharedObject::getLocal("ok", std::string("a/../../b")), KitError);

    std::string name = uniqueName("damaged");
    std::string file = SharedObject::storageFolder() + "/" + name + ".json";
    std::filesystem::create_directories(SharedObject::storageFolder());
    std::ofstream(file) << "{\"volume\": 0.";
    auto so = SharedObject::getLocal(name);
    EXPECT_TRUE(so->get_data()->empty());
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
}

// A stored file reads as a JSON reader reads it: a key it repeats keeps its
// first place and its last value, and a value below more than 256 levels, or
// anything after the record, makes the file damaged.
TEST(SharedObject, AStoredFileReadsAsJsonReadsIt) {
    auto nested = [](int levels, const std::string& inside) {
        return "{\"a\":" + std::string(levels - 1, '[') + inside + std::string(levels - 1, ']') + "}";
    };
    const struct {
        const char* name;
        std::string text;
        std::string read;  // the record read, or "" when the file is set aside
    } cases[] = {
        {"repeated keys", "{\"a\":1,\"b\":{\"k\":1,\"j\":0,\"k\":[2]},\"a\":3}",
         "{\"a\":3,\"b\":{\"k\":[2],\"j\":0}}"},
        {"every kind of value",
         "{\"i\":-3,\"u\":18446744073709551615,\"f\":0.5,\"s\":\"\\u00e9\\n\",\"n\":null,\"t\":true,\"o\":{},"
         "\"l\":[]}",
         "{\"i\":-3,\"u\":18446744073709551615,\"f\":0.5,\"s\":\"\xC3\xA9\\n\",\"n\":null,\"t\":true,\"o\":{}"
         ",\"l\":[]}"},
        {"a value 256 levels down", nested(256, "0"), nested(256, "0")},
        {"a value 257 levels down", nested(257, "0"), ""},
        {"text after the record", "{\"a\":1} 2", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = uniqueName("stored") + "_" + std::to_string(n++);
        const std::string file = SharedObject::storageFolder() + "/" + name + ".json";
        std::filesystem::create_directories(SharedObject::storageFolder());
        std::ofstream(file, std::ios::binary) << c.text;
        auto so = SharedObject::getLocal(name);
        EXPECT_EQ(std::filesystem::exists(file + ".damaged"), c.read.empty()) << c.name;
        EXPECT_EQ(so->dataText(), c.read.empty() ? "{}" : c.read) << c.name;
    }
}

TEST(SharedObject, NoStringKeepsTheRecordFromBeingWrittenAndReadBack) {
    const struct {
        const char* name;
        std::string text;       // the serialiser's text, or "" to store the record itself
        std::string key;        // else a key put in the record, with itself as its value
        std::string storedKey;  // the key and value read back
    } cases[] = {
        {"Latin-1 in the text", "{\"Caf\xE9\":\"Caf\xE9\"}", "", "Caf\xC3\xA9"},
        {"invalid in both", "{\"\xFF\xFE\x81\":\"\xFF\xFE\x81\"}", "", "\xC3\xBF\xC3\xBE\xC2\x81"},
        {"an escaped NUL", "{\"a\\u0000b\":\"a\\u0000b\"}", "", std::string("a\0b", 3)},
        {"bytes put in the record", "", "bad\xFF", "bad\xC3\xBF"},
        {"a NUL put in the record", "", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = uniqueName("strings") + "_" + std::to_string(n++);
        auto so = SharedObject::getLocal(name);
        if (!c.text.empty())
            so->setSerializer([&] { return c.text; });
        else
            (*so->get_data())[c.key] = c.key;
        ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED) << c.name;
        ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED) << c.name;
        // A new run reads the file as it was written.
        SharedObject::resetRegistry();
        auto again = SharedObject::getLocal(name);
        EXPECT_FALSE(std::filesystem::exists(again->filePath() + ".damaged")) << c.name;
        const auto& d = *again->get_data();
        ASSERT_EQ(d.size(), 1u) << c.name << ": " << again->dataText();
        ASSERT_TRUE(d.contains(c.storedKey)) << c.name << ": " << again->dataText();
        EXPECT_EQ(d[c.storedKey].get<std::string>(), c.storedKey) << c.name;
    }
}

// Keys of one object that read as the same text once made UTF-8, or that the
// owner's text repeats, are stored once by TextFile's rule; each other one is
// told with the file.
TEST(SharedObject, KeysThatReadAsOneAreStoredOnceAndTheOthersTold) {
    const struct {
        const char* name;
        std::string text;                              // the serialiser's text, or "" to store `put`
        std::vector<std::pair<std::string, int>> put;  // keys put in the record itself, in this order
        std::string stored;                            // the record read back
        size_t told;
    } cases[] = {
        {"UTF-8 before a stray byte, in the text",
         "{\"Caf\xC3\xA9\":2,\"Caf\xE9\":1}",
         {},
         "{\"Caf\xC3\xA9\":2}",
         1},
        {"keys the text repeats: the first, at every level",
         "{\"a\":1,\"b\":[{\"c\":1,\"c\" :2}],\"a\":3}",
         {},
         "{\"a\":1,\"b\":[{\"c\":1}]}",
         2},
        {"escaped and raw",
         "{\"\\u00e9\":1,\"\xE9\":2,\"x\\\"y\":\"\xE9:\"}",
         {},
         "{\"\xC3\xA9\":1,\"x\\\"y\":\"\xC3\xA9:\"}",
         1},
        {"keys put in the record", "", {{"Caf\xE9", 1}, {"Caf\xC3\xA9", 2}}, "{\"Caf\xC3\xA9\":2}", 1},
        {"stray bytes that read apart",
         "",
         {{"a\xFF", 1}, {"a\xFE", 2}},
         "{\"a\xC3\xBF\":1,\"a\xC3\xBE\":2}",
         0},
    };
    struct Capture {
        std::vector<std::string> told;
        Capture() {
            windowkit::TextFile::setKeyNotice(
                [this](const std::string& message) { told.push_back(message); });
        }
        ~Capture() { windowkit::TextFile::setKeyNotice(nullptr); }
    } capture;
    std::vector<std::string>& told = capture.told;
    int n = 0;
    for (const auto& c : cases) {
        told.clear();
        auto so = SharedObject::getLocal(uniqueName("samekeys") + "_" + std::to_string(n++));
        if (!c.text.empty())
            so->setSerializer([&] { return c.text; });
        else
            for (const auto& [key, value] : c.put) (*so->get_data())[key] = value;
        ASSERT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED) << c.name;
        SharedObject::resetRegistry();
        auto again = SharedObject::getLocal(so->name());
        EXPECT_EQ(again->dataText(), c.stored) << c.name;
        ASSERT_EQ(told.size(), c.told) << c.name;
        for (const std::string& message : told)
            EXPECT_EQ(message.rfind(so->filePath() + ": the keys \"", 0), 0u) << c.name << ": " << message;
    }
}

TEST(SharedObject, AFlushThatFailsNamesTheCauseAndTheFile) {
    const struct {
        std::string text;
        const char* cause;
    } cases[] = {
        {"{\"volume\": ", "is not JSON"},
        {"[1]", "the record is array, not an object"},
        {"\"text\"", "the record is string, not an object"},
        {"{\"bad\\q\": 1}", "is not JSON"},
        {"{\"a\x01\": 1}", "is not JSON"},
        {"{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}", "nests deeper than 256 levels"},
    };
    auto so = SharedObject::getLocal(uniqueName("failing"));
    for (const auto& c : cases) {
        so->setSerializer([&] { return c.text; });
        try {
            so->flush();
            ADD_FAILURE() << c.text;
        } catch (const KitError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            EXPECT_NE(message.find(so->filePath()), std::string::npos) << message;
        }
    }
    so->setSerializer(nullptr);
}

// Two objects on one file stand for two copies of the program, each read
// when its copy started: a flush puts in only what its copy changed since it
// last read or wrote the file.
TEST(SharedObject, AFlushKeepsWhatAnotherCopyWroteMeanwhile) {
    using Change = std::function<void(SharedObject::Record&)>;
    const struct {
        const char* name;
        const char* stored;  // the file both copies read
        Change first, second;
        bool scores;          // both keep the scores' numbers from going down
        const char* written;  // the file after the first copy's flush, then the second's
        bool unlocks = false;  // both keep the "weekUnlocked" and "secretWeek" flags from turning false
    } cases[] = {
        {"other keys", R"({"downscroll":false,"offset":0})", [](auto& d) { d["downscroll"] = true; },
         [](auto& d) {
             d["songPosition"] = true;
             d["offset"] = 5;
         },
         false, R"({"downscroll":true,"offset":5,"songPosition":true})"},
        {"entries of one map", R"({"songScores":{"skiddle":7}})",
         [](auto& d) { d["songScores"]["tutorial"] = 24850; },
         [](auto& d) {
             d["songScores"]["tutorial-hard"] = 300;
             d["songScores"].erase("skiddle");
         },
         false, R"({"songScores":{"tutorial":24850,"tutorial-hard":300}})"},
        {"a map both make", "{}", [](auto& d) { d["songScores"]["tutorial"] = 1; },
         [](auto& d) { d["songScores"]["zesty"] = 2; }, false, R"({"songScores":{"tutorial":1,"zesty":2}})"},
        {"one value: the later change", R"({"offset":0,"songScores":{"tutorial":0}})",
         [](auto& d) {
             d["offset"] = 1;
             d["songScores"]["tutorial"] = 24850;
         },
         [](auto& d) {
             d["offset"] = 2;
             d["songScores"]["tutorial"] = 10;
         },
         false, R"({"offset":2,"songScores":{"tutorial":10}})"},
        {"a score: the higher", R"({"offset":0,"songScores":{"tutorial":0,"week1":5}})",
         [](auto& d) {
             d["songScores"]["tutorial"] = 24850;
             d["songScores"]["week1"] = 9;
         },
         [](auto& d) {
             d["offset"] = 2;
             d["songScores"]["tutorial"] = 10;
             d["songScores"].erase("week1");
         },
         true, R"({"offset":2,"songScores":{"tutorial":24850,"week1":9}})"},
        {"a score both store first", "{}", [](auto& d) { d["songScores"]["tutorial"] = 24850; },
         [](auto& d) { d["songScores"]["tutorial"] = 0; }, true, R"({"songScores":{"tutorial":24850}})"},
        // The second copy unlocks week 1 in the list it read, where the first unlocked 1 and 2.
        {"unlocks: entry by entry", R"({"weekUnlocked":[true,false,false]})",
         [](auto& d) {
             d["weekUnlocked"] = {true, true, true};
         },
         [](auto& d) {
             d["weekUnlocked"] = {true, true, false};
         },
         false, R"({"weekUnlocked":[true,true,true]})", true},
        {"unlocks: a shorter list", R"({"weekUnlocked":[true,false,false,false]})",
         [](auto& d) {
             d["weekUnlocked"] = {true, false, false, true};
         },
         [](auto& d) {
             d["weekUnlocked"] = {false, true};
         },
         false, R"({"weekUnlocked":[true,true,false,true]})", true},
        {"unlocks: a flag and a removal", R"({"weekUnlocked":[true]})",
         [](auto& d) { d["secretWeek"] = true; },
         [](auto& d) {
             d["secretWeek"] = false;
             d.erase("weekUnlocked");
         },
         false, R"({"weekUnlocked":[true],"secretWeek":true})", true},
        {"unlocks: other flags", R"({"downscroll":true})",
         [](auto& d) {
             d["weekUnlocked"] = {true, true};
         },
         [](auto& d) { d["downscroll"] = false; }, false,
         R"({"weekUnlocked":[true,true],"downscroll":false})", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = uniqueName("copies") + "_" + std::to_string(n++);
        std::filesystem::create_directories(SharedObject::storageFolder());
        std::ofstream(SharedObject::storageFolder() + "/" + name + ".json") << c.stored;
        auto first = SharedObject::getLocal(name);
        SharedObject::resetRegistry();
        auto second = SharedObject::getLocal(name);
        ASSERT_NE(first, second);
        if (c.scores)
            for (auto* so : {&first, &second}) (*so)->keepHigherNumbers("songScores");
        if (c.unlocks)
            for (auto* so : {&first, &second})
                for (const char* key : {"weekUnlocked", "secretWeek"}) (*so)->keepTrueFlags(key);
        c.first(*first->get_data());
        c.second(*second->get_data());
        first->flush();
        second->flush();
        SharedObject::resetRegistry();
        EXPECT_EQ(values(SharedObject::getLocal(name)->dataText()), values(c.written)) << c.name;
        // The copy that wrote last holds the record written, the other's values included.
        EXPECT_EQ(values(second->dataText()), values(c.written)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(second->filePath() + ".damaged")) << c.name;
    }
}

// A save file the player made read-only: a write leaves it as it is and says
// so once, the record keeps what changed, and the write goes through once the
// file can be written again.
TEST(SharedObject, AReadOnlyFileIsNamedOnceAndKeptWithTheChangesInMemory) {
    namespace fs = std::filesystem;
    const std::string name = uniqueName("readonly");
    fs::create_directories(SharedObject::storageFolder());
    const std::string file = SharedObject::storageFolder() + "/" + name + ".json";
    const std::string stored = R"({"offset":0,"songScores":{"tutorial":10}})";
    std::ofstream(file) << stored;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SharedObject::resetRegistry();
    auto so = SharedObject::getLocal(name);
    const std::string notice = file + " is read-only; the game's changes are kept in memory and not saved";

    ::testing::internal::CaptureStderr();
    // Nothing changed: nothing to keep, nothing said.
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    (*so->get_data())["offset"] = 5;
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::PENDING);
    (*so->get_data())["songScores"]["tutorial"] = 24850;
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::PENDING);
    SharedObject::flushAll();
    const std::string told = ::testing::internal::GetCapturedStderr();
    size_t times = 0;
    for (size_t at = told.find(notice); at != std::string::npos; at = told.find(notice, at + 1)) times++;
    EXPECT_EQ(times, 1u) << told;

    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(values(so->dataText()), values(R"({"offset":5,"songScores":{"tutorial":24850}})"));

    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(so->flush(), SharedObjectFlushStatus::FLUSHED);
    SharedObject::resetRegistry();
    EXPECT_EQ(values(SharedObject::getLocal(name)->dataText()),
              values(R"({"offset":5,"songScores":{"tutorial":24850}})"));
}

TEST(SharedObject, ACopysOwnChangesStayAcrossItsFlushesAndItSeesTheOthers) {
    const std::string name = uniqueName("own");
    auto a = SharedObject::getLocal(name);
    (*a->get_data())["songScores"]["tutorial"] = 100;
    a->flush();
    SharedObject::resetRegistry();
    auto b = SharedObject::getLocal(name);
    b->keepHigherNumbers("songScores");
    (*b->get_data())["songScores"]["skiddle"] = 5;
    (*b->get_data())["offset"] = 3;
    b->flush();
    // A's flush with nothing new takes in B's values and undoes none of them.
    a->flush();
    EXPECT_EQ(values(a->dataText()), values(R"({"songScores":{"tutorial":100,"skiddle":5},"offset":3})"));
    // A lowers its own score (no other copy wrote it since) and moves the offset.
    (*a->get_data())["songScores"]["tutorial"] = 50;
    (*a->get_data())["offset"] = 4;
    a->flush();
    // B's next flushes, with and without a change, keep A's.
    b->flush();
    EXPECT_EQ(values(b->dataText()), values(R"({"songScores":{"tutorial":50,"skiddle":5},"offset":4})"));
    (*b->get_data())["songScores"]["skiddle"] = 6;
    b->flush();
    a->flush();
    EXPECT_EQ(values(a->dataText()), values(R"({"songScores":{"tutorial":50,"skiddle":6},"offset":4})"));
}

// Two processes flushing one record all the while, each its own entries:
// every flush of one keeps every value the other wrote.
TEST(SharedObject, TwoProcessesFlushingOneRecordKeepEachOthersValues) {
    const std::string name = uniqueName("scorers");
    constexpr int kRounds = 150;
    const pid_t a = pixtest::startChild("shared_object_scorer", {name, "a", std::to_string(kRounds)});
    const pid_t b = pixtest::startChild("shared_object_scorer", {name, "b", std::to_string(kRounds)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t pid : {a, b}) {
        const std::optional<int> status = pixtest::waitWithin(pid, 120);
        ASSERT_TRUE(status && exitedWith(*status, 0));
    }
    SharedObject::resetRegistry();
    const auto& d = *SharedObject::getLocal(name)->get_data();
    EXPECT_EQ(d["songScores"].size(), size_t(2 * kRounds));
    for (const char* copy : {"a", "b"}) {
        EXPECT_EQ(d[copy], kRounds - 1) << copy;
        for (int round = 0; round < kRounds; ++round)
            EXPECT_EQ(d["songScores"].value(copy + std::string("-") + std::to_string(round), -1), round)
                << copy;
    }
}

}  // namespace
