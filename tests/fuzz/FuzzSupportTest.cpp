// The work folders of fuzz targets: each process's own, gone when it ends
// normally, and those left by processes that crashed or ran out of time,
// removed by the next process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "FuzzSupport.h"

namespace fs = std::filesystem;

PIX_TEST_CHILD(fuzz_process_ends) { return 0; }

PIX_TEST_CHILD(fuzz_process_sets_up) {
    fuzzsupport::setUp();
    return fs::is_directory(fuzzsupport::workFolder() + "/data") ? 0 : 1;
}

TEST(FuzzSupport, FoldersOfEndedProcessesAreRemovedByTheNextAndNoOtherOnes) {
    const fs::path root = fuzzsupport::workFoldersRoot();
    auto folderOf = [&root](pid_t pid) { return root / ("pixfuzz-" + std::to_string(pid)); };
    const pid_t ended = pixtest::startChild("fuzz_process_ends");
    ASSERT_GT(ended, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    // As a crash leaves it, with the process gone.
    fs::create_directories(folderOf(ended) / "data");
    std::ofstream(folderOf(ended) / "data" / "save.sol") << "left";
    // This process is running: its folder stays, as does one named by no process.
    fs::create_directories(folderOf(::getpid()));
    const fs::path unnamed = root / ("pixfuzz-" + std::to_string(::getpid()) + "-kept");
    fs::create_directories(unnamed);

    const pid_t next = pixtest::startChild("fuzz_process_sets_up");
    ASSERT_GT(next, 0);
    const auto nextStatus = pixtest::waitWithin(next, 60);
    ASSERT_TRUE(nextStatus.has_value()) << "the process did not end";
    EXPECT_TRUE(WIFEXITED(*nextStatus) && WEXITSTATUS(*nextStatus) == 0) << *nextStatus;
    EXPECT_FALSE(fs::exists(folderOf(ended)));
    EXPECT_TRUE(fs::exists(folderOf(::getpid())));
    EXPECT_TRUE(fs::exists(unnamed));
    EXPECT_FALSE(fs::exists(folderOf(next))) << "a process that ends normally removes its own";
    fs::remove_all(folderOf(::getpid()));
    fs::remove_all(unnamed);
}
