// Files decoded ahead on workers: the room they take, who may start while the
// main thread follows a decode, the room given back however a decode ends
// (the program's end included), and failures on a worker (no memory, no
// thread) that fail one decode only.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Image.h"
#include "windowkit/WorkerPool.h"

using displaykit::BitmapData;

// A sanitizer's runtime brings its own allocator (and operator new) and threads.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DECODE_AHEAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define DECODE_AHEAD_SANITIZED 1
#endif
#endif

// Allocations on threads other than the one that armed it fail while it is armed.
namespace decodeahead {
std::atomic<bool> gFailOthers{false};
std::thread::id gArmedBy;
}  // namespace decodeahead

#ifndef DECODE_AHEAD_SANITIZED

// The pair is malloc and free; a compiler that sees both inlined takes them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (decodeahead::gFailOthers.load(std::memory_order_relaxed) && std::this_thread::get_id() != decodeahead::gArmedBy)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace decodeahead {

// PNG files of one colour in a folder of the test's own.
class Files {
public:
    explicit Files(std::filesystem::path dir) : dir_(std::move(dir)) { std::filesystem::create_directories(dir_); }
    Files() : Files(std::filesystem::temp_directory_path() / ("pix-ahead-test-" + std::to_string(::getpid()))) {}
    ~Files() {
        if (!keep_) std::filesystem::remove_all(dir_);
    }
    // 1500 × 1500 is 9 MB decoded: two of them do not fit in the room ahead
    // (16 MB); 2100 × 2100 is larger than the room itself.
    std::string flat(const std::string& name, int w, int h, uint32_t argb) const {
        const std::string path = (dir_ / name).string();
        if (!std::filesystem::exists(path))
            windowkit::Image(w, h, std::vector<uint32_t>(size_t(w) * h, argb)).saveToFile(path);
        return path;
    }
    const std::filesystem::path& dir() const { return dir_; }
    void keep() { keep_ = true; }

private:
    std::filesystem::path dir_;
    bool keep_ = false;
};

// Whether `done` holds within 10 s (it holds at once, or after a worker's turn).
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

std::vector<std::string>& reports() {
    static std::vector<std::string> lines;
    return lines;
}
void record(const std::string& file, const std::string& message) { reports().push_back(file + " | " + message); }

// The failures reported while it lives.
struct Reports {
    Reports() {
        reports().clear();
        BitmapData::setFailureReport(&record);
    }
    ~Reports() { BitmapData::setFailureReport(nullptr); }
    const std::vector<std::string>& lines() const { return reports(); }
};

// A file decoded ahead, taking 9 MB of the room, and one that waits for room.
struct AheadAndWaiting {
    std::shared_ptr<BitmapData> ahead, waiting;
    AheadAndWaiting(const Files& files, int waitingSide) {
        ahead = BitmapData::fromFile(files.flat("ahead.png", 1500, 1500, 0xFF336699u));
        EXPECT_TRUE(eventually([&] { return !ahead->decoding(); }));
        waiting = BitmapData::fromFile(files.flat("waiting" + std::to_string(waitingSide) + ".png", waitingSide,
                                                  waitingSide, 0xFF996633u));
        EXPECT_TRUE(eventually([&] { return waiting->waitingToDecode(); }));
    }
};

using Sent = std::function<void(int y, int rows)>;
void sendAll(const BitmapData& bitmap, const Sent& sent) {
    std::vector<uint32_t> scratch;
    bitmap.sendPremultiplied(
        100, scratch, [](void* c, int y, int rows, const uint32_t*) { (*static_cast<const Sent*>(c))(y, rows); },
        const_cast<Sent*>(&sent));
}

}  // namespace decodeahead

using namespace decodeahead;

// A file larger than the room starts only while the main thread follows no
// other decode: not while it takes the rows of one decoded ahead.
TEST(DecodeAhead, AFileLargerThanTheRoomWaitsWhileTheMainThreadFollowsADecode) {
    Files files;
    AheadAndWaiting two(files, 2100);
    int bands = 0;
    sendAll(*two.ahead, [&](int, int) {
        ++bands;
        EXPECT_TRUE(two.waiting->waitingToDecode()) << "band " << bands;
    });
    EXPECT_EQ(bands, 15);
    // Followed to its end: nothing is ahead, and the large one starts.
    EXPECT_TRUE(eventually([&] { return !two.waiting->waitingToDecode(); }));
    EXPECT_EQ(two.waiting->getPixel32(2099, 2099), 0xFF996633u);
}

// Room given back by a decode that ends unused lets the waiting files start,
// as room taken does; so does the room of a follow that ends in a throw.
TEST(DecodeAhead, RoomGivenBackHoweverADecodeEndsLetsWaitingFilesStart) {
    Files files;
    enum class End { DROPPED, DISPOSED, FOLLOW_THREW };
    for (End end : {End::DROPPED, End::DISPOSED, End::FOLLOW_THREW}) {
        SCOPED_TRACE(static_cast<int>(end));
        AheadAndWaiting two(files, end == End::FOLLOW_THREW ? 2100 : 1500);
        if (end == End::DROPPED) two.ahead.reset();
        if (end == End::DISPOSED) two.ahead->dispose();
        if (end == End::FOLLOW_THREW) {
            EXPECT_THROW(sendAll(*two.ahead, [](int, int) { throw std::runtime_error("no room for the texture"); }),
                         std::runtime_error);
        }
        EXPECT_TRUE(eventually([&] { return !two.waiting->waitingToDecode(); }));
        EXPECT_TRUE(eventually([&] { return !two.waiting->decoding(); }));
        EXPECT_EQ(two.waiting->getPixel32(0, 0), 0xFF996633u);
    }
}

// With no memory on the worker for the list of files waiting for room, the
// decode of that file fails, as a damaged file's does: transparent and
// reported by name. Others decode as before.
PIX_TEST_CHILD(decode_ahead_without_memory) {
    Files files(args.at(0));
    files.keep();
    Reports reports;
    auto ahead = BitmapData::fromFile(files.flat("ahead.png", 1500, 1500, 0xFF336699u));
    if (!eventually([&] { return !ahead->decoding(); })) return 2;
    gArmedBy = std::this_thread::get_id();
    gFailOthers = true;
    auto starved = BitmapData::fromFile(files.flat("starved.png", 1500, 1500, 0xFF996633u));
    const bool ended = eventually([&] { return !starved->decoding(); });
    gFailOthers = false;
    if (!ended) return 3;
    if (starved->getPixel32(10, 10) != 0u) return 4;
    if (reports.lines().size() != 1 || reports.lines()[0].find("starved.png") == std::string::npos) return 5;
    if (ahead->getPixel32(1499, 1499) != 0xFF336699u) return 6;
    auto after = BitmapData::fromFile(files.flat("after.png", 300, 200, 0xFF123456u));
    if (after->getPixel32(299, 199) != 0xFF123456u) return 7;
    return reports.lines().size() == 1 ? 0 : 8;
}

// A process the system gives no thread to for the pool decodes its files itself.
PIX_TEST_CHILD(decode_without_threads) {
    Files files(args.at(0));
    files.keep();
    const std::string path = files.flat("alone.png", 64, 32, 0xFF00FF00u);
    std::ifstream status("/proc/self/status");
    std::string line;
    long kb = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
    if (kb == 0) return 2;
    // Room for the decode, none for a thread's stack.
    const rlim_t limit = rlim_t(kb + 3 * 1024) * 1024;
    rlimit r{limit, limit};
    if (setrlimit(RLIMIT_AS, &r) != 0) return 3;
    try {
        auto bitmap = BitmapData::fromFile(path);
        if (bitmap->decoding()) return 4;
        return bitmap->getPixel32(63, 31) == 0xFF00FF00u ? 0 : 5;
    } catch (const std::exception&) {
        return 6;
    }
}

TEST(DecodeAhead, FailuresOnAWorkerOrOfThePoolFailOneDecodeAtMost) {
#ifdef DECODE_AHEAD_SANITIZED
    GTEST_SKIP() << "a sanitizer's runtime keeps its own memory and threads";
#else
    Files files;
    for (const char* part : {"decode_ahead_without_memory", "decode_without_threads"}) {
        const int status = pixtest::runChild(part, {files.dir().string()});
        EXPECT_TRUE(WIFEXITED(status)) << part << " ended by signal " << WTERMSIG(status);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << part;
        }
    }
#endif
}

namespace decodeahead {

// Made before the pool, so it ends after the pool has stopped: a file waiting
// for room then, and one decoded ahead whose room goes back then. The file
// waits on and decodes when it is used (here, by the thread that asks).
struct AfterThePool {
    std::shared_ptr<BitmapData> waiting, ahead;
    ~AfterThePool() {
        if (!waiting) return;
        ahead.reset();
        if (!waiting->waitingToDecode()) std::_Exit(7);
        if (waiting->getPixel32(1499, 1499) != 0xFF669933u) std::_Exit(8);
    }
} gAfterThePool;
std::atomic<int> gBusyWorkers{0};

}  // namespace decodeahead

// The program ends with a decode queued behind busy workers whose bitmap is
// gone: dropping the queued job gives its room back, which lets a waiting file
// through while the pool stops; the room given back after the pool is gone
// lets it through again. Neither reaches the pool, which takes no more jobs,
// and the file is not lost to the gate.
PIX_TEST_CHILD(decode_ahead_then_quit) {
    Files files(args.at(0));
    files.keep();
    gAfterThePool.ahead = BitmapData::fromFile(files.flat("quit-small.png", 500, 500, 0xFF102030u));
    if (!eventually([&] { return !gAfterThePool.ahead->decoding(); })) return 2;
    auto first = BitmapData::fromFile(files.flat("quit-first.png", 1500, 1500, 0xFF336699u));
    if (!eventually([&] { return !first->decoding(); })) return 3;
    // 1 + 9 MB ahead: neither of the next two fits beside them.
    auto second = BitmapData::fromFile(files.flat("quit-second.png", 1500, 1500, 0xFF996633u));
    gAfterThePool.waiting = BitmapData::fromFile(files.flat("quit-third.png", 1500, 1500, 0xFF669933u));
    if (!eventually([&] { return second->waitingToDecode() && gAfterThePool.waiting->waitingToDecode(); }))
        return 4;
    // Every worker busy until the pool stops taking jobs.
    const int workers = windowkit::WorkerPool::threadCount();
    for (int i = 0; i < workers; ++i) {
        windowkit::WorkerPool::run([] {
            ++gBusyWorkers;
            while (windowkit::WorkerPool::run([] {}))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    if (!eventually([&] { return gBusyWorkers == workers; })) return 5;
    // The first's room goes back: the second is let through and queued, the third waits on.
    first.reset();
    if (second->waitingToDecode() || !gAfterThePool.waiting->waitingToDecode()) return 6;
    // The queued job holds the second's decode alone.
    second.reset();
    return 0;
}

TEST(DecodeAhead, TheProgramEndsWhileRoomGivenBackAtItsEndLetsWaitingFilesThrough) {
    Files files;
    const int status = pixtest::runChildWithin(60, "decode_ahead_then_quit", {files.dir().string()});
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
