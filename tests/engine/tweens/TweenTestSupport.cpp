/*
 * Silences tracing and runs the engine startup once before the first test, then gives each test
 * its own manager, which teardown clears and destroys before dropping the global pointer.
 */
#include "TweenTestSupport.h"

#include "PixStartup.h"
#include "PixTrace.h"

namespace {
class TweensEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        PixTrace::setSilent(true);
        PixStartup::run();
    }
};
[[maybe_unused]] ::testing::Environment* const tweensEnv =
    ::testing::AddGlobalTestEnvironment(new TweensEnvironment);
}  // namespace

void TweenTest::SetUp() {
    manager = make<PixTweenManager>();
    PixTween::globalManager = manager;
}

void TweenTest::TearDown() {
    manager->clear();
    manager->destroy();
    PixTween::globalManager = nullptr;
}
