// The log and console front ends: messages go nowhere, and the trace hook is
// taken over and given back.
#include <gtest/gtest.h>

#include "ConsoleFrontEnd.h"
#include "LogFrontEnd.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixTrace.h"

namespace {
// Lets traces through to a recording hook for the test's length.
class LogFrontEndTest : public ::testing::Test {
protected:
    std::vector<std::string> seen;
    bool wasSilent = false;
    void SetUp() override {
        wasSilent = PixTrace::silent();
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& m, const PixTracePos&) { seen.push_back(m); });
    }
    void TearDown() override {
        PixTrace::setHandler(nullptr);
        PixTrace::setSilent(wasSilent);
    }
};
}  // namespace

TEST_F(LogFrontEndTest, LogMessagesNeitherPrintNorThrow) {
    PixG::staticInit();
    auto& log = *PixG::log;
    ::testing::internal::CaptureStdout();
    EXPECT_NO_THROW({
        log.add("a");
        log.warn(Dynamic::record({{"x", 1}}));
        log.error(Dynamic());
        log.notice(3.5);
        log.advanced("b", Dynamic(), true);
        log.clear();
        log.processTraceData("c", Dynamic::record({{"customParams", Dynamic::array({1, "two"})}}));
        log.processTraceData("d", Dynamic());
    });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(seen.empty());
}

TEST_F(LogFrontEndTest, RedirectionSwallowsTracesAndRestoresTheHookFoundAtConstruction) {
    auto log = make<LogFrontEnd>();
    EXPECT_FALSE(log->redirectTraces);
    // A hook installed later is not the one given back.
    PixTrace::setHandler([](const std::string&, const PixTracePos&) { FAIL() << "not restored"; });
    EXPECT_TRUE(log->set_redirectTraces(true));
    PIX_TRACE("swallowed");
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(log->set_redirectTraces(false));
    PIX_TRACE("shown", 2);
    EXPECT_EQ(seen, std::vector<std::string>{"shown, 2"});

    // Turning it off without ever turning it on re-installs the saved hook too.
    PixTrace::setHandler(nullptr);
    log->set_redirectTraces(false);
    PIX_TRACE("again");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ConsoleFrontEndTest, SettingsStartOnAndRegistrationsAreForgotten) {
    PixG::staticInit();
    EXPECT_TRUE(PixG::console->autoPause);
    EXPECT_TRUE(PixG::console->stepAfterCommand);
    EXPECT_FALSE(PixG::log->redirectTraces);
    PixG::console->registerFunction("f", Dynamic());
    PixG::console->registerObject("o", Dynamic(1));
    PixG::console->registerClass(LogFrontEnd::staticClass());
    PixG::console->registerEnum("PixAxes");
    EXPECT_TRUE(PixG::console->autoPause);
}
