// Linked into every engine and game test executable: the ordered start-up
// initialisation of statics runs once before any test (and before a test's
// child process runs its part), and trace is silenced.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PixStartup.h"
#include "PixTrace.h"

namespace {
void startEngine() {
    PixTrace::setSilent(true);
    PixStartup::run();
}

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { startEngine(); }
};
[[maybe_unused]] ::testing::Environment* const engineEnv =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
[[maybe_unused]] const bool childStartup = (pixtest::setChildStartup(&startEngine), true);
}  // namespace
