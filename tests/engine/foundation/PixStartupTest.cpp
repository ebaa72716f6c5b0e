// The ordered start-up initialisation of statics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PixStartup.h"
#include "PixTrace.h"

namespace {
// Kept at file level because the initialisers are plain functions, which cannot capture a local
// log.
std::vector<std::string> ran;
void initA() { ran.push_back("A"); }
void initB() { ran.push_back("B"); }
void initC() { ran.push_back("C"); }
void initLate() { ran.push_back("late"); }
void initRegistersMore() {
    ran.push_back("registers");
    // Registered while run() is already working; its higher stage means the same run still reaches
    // it.
    PixStartup::add(5000, 0, "late", initLate);
}
}  // namespace

TEST(PixStartup, RunsInitialisersByStageThenOrderOnce) {
    ran.clear();
    // Registered out of order on purpose.
    PixStartup::add(4001, 0, "C", initC);
    // The stage is compared first and the order within it second, so 4000/1 comes before 4000/2,
    // and both before 4001.
    PixStartup::add(4000, 2, "B", initB);
    PixStartup::add(4000, 1, "A", initA);
    PixStartup::add(4002, 0, "registers", initRegistersMore);
    EXPECT_TRUE(ran.empty()) << "registering must not run anything";
    PixStartup::run();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "registers", "late"}));
    PixStartup::run();
    EXPECT_EQ(ran.size(), 5u) << "a second run must not initialise again";
    EXPECT_TRUE(PixStartup::hasRun());
}
