// Shared set-up of the tooltip tests: an empty graphic cache around every
// test, pixel readers, and a button whose mouse-over state the test sets.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "BitmapFrontEnd.h"
#include "IPixUIButton.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"

namespace tooltiptest {

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        PixG::bitmap->reset();
        PixGraphic::defaultPersist = false;
    }
    void TearDown() override { PixG::bitmap->reset(); }

    static std::set<std::string> cacheKeys() {
        std::set<std::string> keys;
        for (const auto& [key, graphic] : PixG::bitmap->_cache) keys.insert(key);
        return keys;
    }
};

inline uint32_t pixel(const PixSprite& sprite, int x, int y) {
    return sprite.graphic->bitmap->getPixel32(x, y);
}

// A sprite button driven by the test: `over` stands for the pointer resting
// on it; each step() moves its input the way a button's mouse-over input
// moves (just pressed, pressed, just released, released).
class TestButton : public PixSprite, public IPixUIButton {
    PIX_CLASS(TestButton)
public:
    using Ptr = std::shared_ptr<TestButton>;

    // The mouse-over input: -1 just released, 0 released, 1 pressed, 2 just pressed.
    int input = 0;

    void init(double X = 0, double Y = 0, int W = 40, int H = 20) {
        PixSprite::init(X, Y);
        makeGraphic(W, H, 0xFF808080);
    }
    // The pointer arrives (true) or leaves (false) before the next step.
    void hover(bool over) {
        if (over)
            input = input > 0 ? 1 : 2;
        else
            input = input > 0 ? -1 : 0;
    }
    // Just-pressed and just-released last one step.
    void settle() {
        if (input == 2) input = 1;
        if (input == -1) input = 0;
    }

    bool get_toggled() const override { return false; }
    bool set_toggled(bool value) override { return value; }
    int get_status() const override { return 0; }
    int set_status(int value) override { return value; }
    bool get_justMousedOver() override { return input == 2; }
    bool get_mouseIsOver() override { return input > 0; }
    bool get_mouseIsOut() override { return input <= 0; }
    bool get_justMousedOut() override { return input == -1; }
};

inline const PixClass& TestButton::staticClass() {
    static const PixClass& cls = PixClass::define<TestButton>("test.tooltip.TestButton")
                                     .extends<PixSprite>()
                                     .implements<IPixUIButton>()
                                     .build();
    return cls;
}

}  // namespace tooltiptest
