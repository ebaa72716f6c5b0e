// The default loading screen: its layout at the window size, how it follows
// the progress, and the two images it draws in code.
#include <gtest/gtest.h>

#include <string>

#include "PixG.h"
#include "PixMake.h"
#include "PixPreloader.h"
#include "PixVersion.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/BlendMode.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

namespace {
// Puts a PixPreloader on a stage of known size and checks its layout numbers, what progress values
// do to the bar, the text and the alphas, and the pixels of the two generated images. Most tests
// get the preloader from show(), then read its fields directly or reach other children by index.
// The stage is shared static state, so it is reset before and after every test. Progress comes
// from calls to update(), or in one test from a broadcast frame event.
class PixPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override { displaykit::Lib::resetForTests(); }
    void TearDown() override { displaykit::Lib::resetForTests(); }

    // The stage gets its size before the preloader exists, because the layout is worked out from
    // the window size: 1280 x 720 gives a buffer of 640 x 360.
    std::shared_ptr<PixPreloader> show(int stageWidth = 1280, int stageHeight = 720) {
        displaykit::Lib::stage()->setSize(stageWidth, stageHeight);
        auto p = make<PixPreloader>();
        displaykit::Lib::stage()->addChild(p);
        return p;
    }
    // Gives null when the child at the index is no Bitmap, so callers assert the result before
    // using it.
    static std::shared_ptr<displaykit::Bitmap> bitmapAt(const std::shared_ptr<PixPreloader>& p, int index) {
        return std::dynamic_pointer_cast<displaykit::Bitmap>(p->_buffer->getChildAt(index));
    }
    // The length check comes first because the subtraction is unsigned: a shorter text would wrap
    // to a huge position and compare() would throw.
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};
}  // namespace

TEST_F(PixPreloaderTest, PictureIsLaidOutInHalfSizeBufferPixels) {
    auto p = show();
    ASSERT_NE(p->_buffer, nullptr);
    EXPECT_EQ(p->_buffer->get_scaleX(), 2);
    EXPECT_EQ(p->_buffer->get_scaleY(), 2);
    EXPECT_EQ(p->_width, 640);
    EXPECT_EQ(p->_height, 360);
    ASSERT_EQ(p->_buffer->get_numChildren(), 8);

    auto background = bitmapAt(p, 0);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->get_bitmapData()->getPixel32(10, 10), 0xFF00345Eu);

    auto light = bitmapAt(p, 1);
    ASSERT_NE(light, nullptr);
    EXPECT_DOUBLE_EQ(light->get_width(), 360);
    EXPECT_DOUBLE_EQ(light->get_height(), 360);
    EXPECT_DOUBLE_EQ(light->get_x(), 140);
    EXPECT_TRUE(light->smoothing);

    EXPECT_EQ(p->_bmpBar->get_x(), 4);
    EXPECT_EQ(p->_bmpBar->get_y(), 349);
    EXPECT_EQ(p->_bmpBar->get_bitmapData()->getPixel32(0, 0), 0xFF5F6AFFu);
    EXPECT_EQ(p->_text->get_x(), 2);
    EXPECT_EQ(p->_text->get_y(), 338);
    EXPECT_FALSE(p->_text->selectable);

    // A scale of 1.8 gives 180 pixels, half the buffer's height. Centred, that puts the logo at
    // (640 - 180) / 2 = 230 and (360 - 180) / 2 = 90.
    EXPECT_NEAR(p->_logo->get_scaleX(), 1.8, 1e-12);
    EXPECT_NEAR(p->_logo->get_width(), 180, 1e-9);
    EXPECT_NEAR(p->_logo->get_height(), 180, 1e-9);
    EXPECT_NEAR(p->_logo->get_x(), 230, 1e-9);
    EXPECT_NEAR(p->_logo->get_y(), 90, 1e-9);
    EXPECT_NEAR(p->_logoGlow->get_x(), 230, 1e-9);
    EXPECT_EQ(p->_logoGlow->get_blendMode(), displaykit::BlendMode::SCREEN);

    auto corners = bitmapAt(p, 6);
    ASSERT_NE(corners, nullptr);
    EXPECT_DOUBLE_EQ(corners->get_width(), 640);
    // As tall as everything added before it, in window pixels: at least the whole picture.
    EXPECT_GE(corners->get_height(), 720);

    auto lines = bitmapAt(p, 7);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->get_blendMode(), displaykit::BlendMode::OVERLAY);
    EXPECT_DOUBLE_EQ(lines->get_alpha(), 0.25);
    auto rows = lines->get_bitmapData();
    EXPECT_EQ(rows->getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(rows->getPixel32(639, 358), 0xFF000000u);
    EXPECT_EQ(rows->getPixel32(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(rows->getPixel32(5, 359), 0xFFFFFFFFu);
}

TEST_F(PixPreloaderTest, OddWindowHeightRoundsTheBufferDown) {
    auto p = show(1280, 721);
    EXPECT_EQ(p->_width, 640);
    EXPECT_EQ(p->_height, 360);
}

TEST_F(PixPreloaderTest, ProgressMovesTheBarTextAndAlphas) {
    auto p = show();
    const std::string version = PixG::VERSION ? PixG::VERSION->toString() : std::string();

    p->update(0);
    EXPECT_EQ(p->_bmpBar->get_scaleX(), 0);
    EXPECT_EQ(p->_text->get_text(), version + " 0%");
    EXPECT_EQ(p->_logo->get_alpha(), 0);
    EXPECT_EQ(p->_logoGlow->get_alpha(), 0);

    p->update(0.5);
    // The full bar is the buffer's width less 4 pixels on each side, 640 - 8 = 632, so half the
    // progress gives 316.
    EXPECT_DOUBLE_EQ(p->_bmpBar->get_scaleX(), 316);
    EXPECT_TRUE(endsWith(p->_text->get_text(), " 50%")) << p->_text->get_text();
    EXPECT_EQ(p->_logo->get_alpha(), 1);
    // The glow rises from 0.45 on: (0.5 - 0.45) / 0.45 is about 0.11.
    EXPECT_NEAR(p->_logoGlow->get_alpha(), 0.05 / 0.45, 1e-12);
    EXPECT_EQ(p->_buffer->get_alpha(), 1);

    p->update(0.3);
    EXPECT_EQ(p->_logoGlow->get_alpha(), 0);  // clamped below 0.45
    // Going back to 0.5 restores the glow after the clamp. The update to 0.75 then leaves both
    // alphas alone, so the values checked below are the ones set here.
    p->update(0.5);
    p->update(0.75);
    EXPECT_EQ(p->_logo->get_alpha(), 1);
    EXPECT_NEAR(p->_logoGlow->get_alpha(), 0.05 / 0.45, 1e-12);
    EXPECT_TRUE(endsWith(p->_text->get_text(), " 75%"));

    p->update(0.85);
    EXPECT_EQ(p->_logo->get_alpha(), 0);
    EXPECT_NEAR(p->_logoGlow->get_alpha(), 0.5, 1e-12);

    p->update(0.95);
    EXPECT_NEAR(p->_buffer->get_alpha(), 0.5, 1e-12);
    EXPECT_EQ(p->_logo->get_alpha(), 0);
    p->update(1);
    EXPECT_NEAR(p->_buffer->get_alpha(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(p->_bmpBar->get_scaleX(), 632);
    EXPECT_TRUE(endsWith(p->_text->get_text(), " 100%"));

    // In these two stretches an alpha flickers, so just its range from 0 up to 1 is checked. At
    // 0.12 the glow may show and the logo must be 0; at 0.22 it is the other way round.
    for (double flicker : {0.12, 0.22}) {
        p->update(flicker);
        double glow = p->_logoGlow->get_alpha();
        double logo = p->_logo->get_alpha();
        EXPECT_TRUE(glow >= 0 && glow < 1 && logo >= 0 && logo < 1) << flicker;
        EXPECT_EQ(flicker < 0.15 ? logo : glow, 0) << flicker;
    }
}

TEST_F(PixPreloaderTest, FirstFrameShowsEverythingLoadedThenTakesThePictureDown) {
    auto p = show();
    // A second owner keeps the buffer readable after the preloader has dropped its own pointer, so
    // its final alpha can be checked.
    auto buffer = p->_buffer;
    displaykit::EventDispatcher::broadcast(displaykit::Event::ENTER_FRAME);
    EXPECT_NEAR(buffer->get_alpha(), 0, 1e-12);
    EXPECT_EQ(p->_buffer, nullptr);
    EXPECT_EQ(p->_bmpBar, nullptr);
    EXPECT_EQ(p->_text, nullptr);
    EXPECT_EQ(p->_logo, nullptr);
    EXPECT_EQ(p->_logoGlow, nullptr);
    EXPECT_EQ(p->get_numChildren(), 0);

    auto never = make<PixPreloader>();
    never->destroy();
    EXPECT_EQ(never->_buffer, nullptr);
}

TEST_F(PixPreloaderTest, ImagesAreAGlowAndAVignette) {
    GraphicLogoLight light;
    ASSERT_EQ(light.get_width(), 64);
    ASSERT_EQ(light.get_height(), 64);
    EXPECT_EQ(light.getPixel32(32, 32) & 0xFFFFFF, 0x006EA1u);
    EXPECT_GT(light.getPixel32(32, 32) >> 24, 245u);
    EXPECT_EQ(light.getPixel32(0, 0) >> 24, 0u);
    EXPECT_EQ(light.getPixel32(0, 32) >> 24, 0u);
    // Row 20 is 12 pixels from the centre and row 8 is 24, so the glow must weaken outwards.
    EXPECT_GT(light.getPixel32(32, 20) >> 24, light.getPixel32(32, 8) >> 24);

    GraphicLogoCorners corners;
    ASSERT_EQ(corners.get_width(), 64);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
        uint32_t pixel = corners.getPixel32(x, y);
        EXPECT_EQ(pixel & 0xFFFFFF, 0u);
        EXPECT_GE(pixel >> 24, 190u);
        EXPECT_LE(pixel >> 24, 200u);
    }
    EXPECT_EQ(corners.getPixel32(32, 32) >> 24, 0u);
    uint32_t edge = corners.getPixel32(0, 32) >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 190u);
}
