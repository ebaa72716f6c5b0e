#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "displaykit/KitError.h"
#include "displaykit/storage/SafeFile.h"

using displaykit::KitError;
using displaykit::SafeFile;
namespace fs = std::filesystem;

namespace {

uint32_t fnv1a(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// The content of one write: a header line with the body's length and
// checksum, then a body whose length and letters follow from the writer and
// the round, so a mix of two writes, a cut one or an empty file never reads
// as a write.
std::string writeContent(int writer, int round) {
    const size_t length = 100 + size_t(round * 7919 + writer * 104729) % 6000;
    std::string body(length, char('a' + (writer * 13 + round) % 26));
    body += "|" + std::to_string(writer) + ":" + std::to_string(round);
    std::ostringstream out;
    out << body.size() << " " << fnv1a(body) << "\n" << body;
    return out.str();
}

// Whether the text is one whole write as writeContent makes them.
bool isWholeWrite(const std::string& text) {
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) return false;
    std::istringstream header(text.substr(0, newline));
    size_t length = 0;
    uint32_t sum = 0;
    if (!(header >> length >> sum)) return false;
    const std::string_view body = std::string_view(text).substr(newline + 1);
    return body.size() == length && fnv1a(body) == sum;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder of the test's own, empty.
fs::path freshFolder(const std::string& name) {
    const fs::path folder =
        fs::path(PIX_BINARY_DIR) / "test-data" / ("safefile-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the file the given number of times as writer `id`; exits 1 when any
// write failed, telling the first.
PIX_TEST_CHILD(safe_file_writer) {
    const int id = std::stoi(args.at(1)), rounds = std::stoi(args.at(2));
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        try {
            SafeFile::write(args.at(0), writeContent(id, round));
        } catch (const KitError& e) {
            if (failed++ == 0) std::fprintf(stderr, "writer %d, round %d: %s\n", id, round, e.what());
        }
    }
    if (failed) std::fprintf(stderr, "writer %d: %d of %d writes failed\n", id, failed, rounds);
    return failed ? 1 : 0;
}

PIX_TEST_CHILD(safe_file_nothing) { return 0; }

// The id of a process that has ended (and been waited for).
pid_t goneProcess() {
    const pid_t pid = pixtest::startChild("safe_file_nothing");
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(pixtest::waitWithin(pid, 60).has_value());
    return pid;
}

TEST(SafeFile, TwoProcessesWritingOneFileLeaveOneWholeWriteAfterEveryRename) {
    const fs::path folder = freshFolder("race");
    const fs::path file = folder / "slot.json";
    SafeFile::write(file.string(), writeContent(0, 0));
    constexpr int kRounds = 1500;
    const pid_t a = pixtest::startChild("safe_file_writer", {file.string(), "1", std::to_string(kRounds)});
    const pid_t b = pixtest::startChild("safe_file_writer", {file.string(), "2", std::to_string(kRounds)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    // This process reads the file all the while both write.
    int reads = 0, torn = 0;
    std::string firstTorn;
    std::optional<int> statusA, statusB;
    while (!statusA || !statusB) {
        const std::string text = fileText(file);
        ++reads;
        if (!isWholeWrite(text)) {
            if (torn++ == 0) firstTorn = text.substr(0, 80);
        }
        if (!statusA) statusA = pixtest::waitWithin(a, 0);
        if (!statusB) statusB = pixtest::waitWithin(b, 0);
    }
    EXPECT_TRUE(WIFEXITED(*statusA) && WEXITSTATUS(*statusA) == 0) << "a write of the first writer failed";
    EXPECT_TRUE(WIFEXITED(*statusB) && WEXITSTATUS(*statusB) == 0) << "a write of the second writer failed";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads; the first began \"" << firstTorn << "\"";
    EXPECT_TRUE(isWholeWrite(fileText(file)));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"slot.json"});
    fs::remove_all(folder);
}

TEST(SafeFile, AWriteRemovesOnlyTheTemporaryFilesOfItsTargetThatAGoneProcessLeft) {
    const fs::path folder = freshFolder("stale");
    const std::string gone = std::to_string(goneProcess());
    const std::string alive = std::to_string(::getppid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct Case {
        std::string name;
        bool backdated;
        bool isTemporary;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"save.json." + gone + ".0.tmp", true, true, true},
        {"save.json." + gone + ".17.tmp", true, true, true},
        // Written a moment ago: its writer may be out of sight, in a sandbox of its own.
        {"save.json." + gone + ".1.tmp", false, true, false},
        {"save.json." + alive + ".2.tmp", true, true, false},
        // Another target's temporary file, and names no write makes.
        {"other.json." + gone + ".0.tmp", true, true, false},
        {"save.json.tmp", true, false, false},
        {"save.json." + gone + ".tmp", true, false, false},
        {"save.json.x" + gone + ".0.tmp", true, false, false},
        {"save.json." + gone + ".0.tmp.bak", true, false, false},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / c.name) << "left by a killed write";
        if (c.backdated) fs::last_write_time(folder / c.name, old);
        EXPECT_EQ(SafeFile::isTemporary(c.name), c.isTemporary) << c.name;
    }
    SafeFile::write((folder / "save.json").string(), "{}");
    EXPECT_EQ(fileText(folder / "save.json"), "{}");
    std::vector<std::string> left = {"save.json"};
    for (const Case& c : cases)
        if (!c.removed) left.push_back(c.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(folder), left);
    fs::remove_all(folder);
}

// A folder is looked through for left temporary files once, at this
// process's first write into it: a later write of another target still
// removes that target's, and one left after the first write stays.
TEST(SafeFile, AFolderIsListedForLeftTemporaryFilesAtItsFirstWriteOnly) {
    const fs::path folder = freshFolder("listed");
    const std::string gone = std::to_string(goneProcess());
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    auto leave = [&](const std::string& name) {
        std::ofstream(folder / name) << "left by a killed write";
        fs::last_write_time(folder / name, old);
    };
    const std::string before = "other.json." + gone + ".0.tmp", after = "save.json." + gone + ".1.tmp";
    leave(before);
    SafeFile::write((folder / "save.json").string(), "{}");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{before, "save.json"}));
    leave(after);
    SafeFile::write((folder / "other.json").string(), "{}");
    SafeFile::write((folder / "save.json").string(), "{\"a\":1}");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"other.json", "save.json", after}));
    fs::remove_all(folder);
}

TEST(SafeFile, AFailedWriteNamesThePathAndRemovesOnlyItsOwnTemporaryFile) {
    const fs::path folder = freshFolder("failed");
    const fs::path target = folder / "save.json";
    fs::create_directories(target / "inside");  // a folder where the file should go
    const std::string another = "save.json." + std::to_string(::getppid()) + ".0.tmp";
    std::ofstream(folder / another) << "another process's write";
    try {
        SafeFile::write(target.string(), "{\"a\":1}");
        ADD_FAILURE() << "the write over a folder succeeded";
    } catch (const KitError& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"save.json", another}));
    EXPECT_EQ(fileText(folder / another), "another process's write");
    // A folder that does not exist: nothing is made.
    EXPECT_THROW(SafeFile::write((folder / "none" / "save.json").string(), "{}"), KitError);
    EXPECT_FALSE(fs::exists(folder / "none"));
    fs::remove_all(folder);
}

}  // namespace
