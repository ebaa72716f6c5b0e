// Linked into every engine and game test executable: the ordered start-up
// initialisation of statics runs once before any test, and trace is silenced.
#include <gtest/gtest.h>

#include "PixStartup.h"
#include "PixTrace.h"

namespace {
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PixTrace::setSilent(true);
        PixStartup::run();
    }
};
[[maybe_unused]] ::testing::Environment* const engineEnv =
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}  // namespace
