/*
 * Sends messages through PIX_TRACE to a capturing handler, checks their joined text and source
 * position, and then that silent mode drops them.
 */
#include <gtest/gtest.h>

#include "PixTrace.h"

TEST(PixTrace, MessagesCarryTheirSourcePosition) {
    std::vector<std::pair<std::string, PixTracePos>> got;
    PixTrace::setSilent(false);
    PixTrace::setHandler([&](const std::string& m, const PixTracePos& p) { got.emplace_back(m, p); });
    // The macro must stay on the very next line for this number to hold.
    int line = __LINE__ + 1;
    PIX_TRACE("loaded ", 2.0, 1.5, nullptr, std::string("x"));
    // The handler refers to a local vector, so it must be gone before the test returns.
    PixTrace::setHandler(nullptr);
    PixTrace::setSilent(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "loaded , 2, 1.5, null, x");
    EXPECT_EQ(got[0].second.file, "tests/engine/foundation/PixTraceTest.cpp");
    EXPECT_EQ(got[0].second.line, line);
    EXPECT_NE(got[0].second.function.find("TestBody"), std::string::npos);
    EXPECT_EQ(PixTrace::format("hello", got[0].second),
              "tests/engine/foundation/PixTraceTest.cpp:" + std::to_string(line) + ": hello");

    // Silent drops messages before any handler sees them.
    PixTrace::setHandler([&](const std::string& m, const PixTracePos& p) { got.emplace_back(m, p); });
    PIX_TRACE("dropped");
    PixTrace::setHandler(nullptr);
    EXPECT_EQ(got.size(), 1u);
}
