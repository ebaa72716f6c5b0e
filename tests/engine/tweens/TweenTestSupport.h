// Shared fixture of the tween tests: a fresh manager that is also the global
// one, torn down after each test, and a log of callback names.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PixMake.h"
#include "PixTween.h"
#include "PixTweenManager.h"
#include "TweenOptions.h"

class TweenTest : public ::testing::Test {
protected:
    std::shared_ptr<PixTweenManager> manager;
    std::vector<std::string> log;

    void SetUp() override;
    void TearDown() override;

    // A callback that appends "<name>" to the log.
    TweenCallback logs(const std::string& name) {
        return [this, name](std::shared_ptr<PixTween>) { log.push_back(name); };
    }
    // A tween's entries in the manager's list.
    int countIn(const std::shared_ptr<PixTween>& tween) const {
        int n = 0;
        for (const auto& t : manager->_tweens) n += t == tween;
        return n;
    }
};
