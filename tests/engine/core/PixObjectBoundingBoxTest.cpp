/*
 * Pins down how an object's bounding box comes about: the screen position and size go through the
 * camera's transformRect, and the result is floored when pixel-perfect rendering applies. The
 * fixture switches the static render mode and game size for each test and puts them back
 * afterwards. Its helpers make a scrolled camera and an unsnapped object, and expectRect compares
 * the four numbers.
 */
#include <gtest/gtest.h>

#include "PixCamera.h"
#include "PixError.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"

namespace {

// Every test runs in both render modes (tile first); the camera's
// transformRect only changes rectangles when blitting.
class PixObjectBoundingBoxTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::renderBlit = GetParam();
        PixG::renderTile = !GetParam();
        PixG::width = 320;
        PixG::height = 240;
    }
    void TearDown() override {
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
        PixG::width = savedWidth;
        PixG::height = savedHeight;
    }
    // A full-size camera made at zoom 1, scrolled by (5, 5), then zoomed.
    std::shared_ptr<PixCamera> camera(double zoom) {
        auto c = make<PixCamera>(0, 0, 320, 240, 1);
        c->scroll->set(5, 5);
        if (zoom != 1) c->set_zoom(zoom);
        return c;
    }
    static std::shared_ptr<PixObject> object(double x, double y, double w, double h) {
        auto o = make<PixObject>(x, y, w, h);
        // Snapping off lets fractions reach the box. With it on, x 10.75 at scroll 11.25 would
        // give 10 - 11.25 = -1.25 instead of the -0.5 expected further down.
        o->pixelPerfectPosition = false;
        return o;
    }
    bool savedBlit = false, savedTile = false;
    int savedWidth = 0, savedHeight = 0;
};

void expectRect(const std::shared_ptr<PixRect>& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r->x, x);
    EXPECT_DOUBLE_EQ(r->y, y);
    EXPECT_DOUBLE_EQ(r->width, w);
    EXPECT_DOUBLE_EQ(r->height, h);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(RenderModes, PixObjectBoundingBoxTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Blit" : "Tile"; });

TEST_P(PixObjectBoundingBoxTest, ScreenPositionAndSizeInTheObjectsOwnRectangle) {
    auto c = camera(1);
    auto o = object(10, 20, 30, 40);
    o->pixelPerfectRender = false;
    auto box = o->getBoundingBox(c);
    expectRect(box, 5, 15, 30, 40);
    // The answer is the object's own scratch rectangle, so the next call overwrites it; a caller
    // that needs the old values must copy them.
    EXPECT_EQ(box, o->_rect);
    EXPECT_EQ(o->getBoundingBox(c), box) << "a second call answers the same rectangle";

    // The scroll factor applies as in getScreenPosition.
    o->scrollFactor->set(0, 0.5);
    // x ignores the scroll (10 - 5 * 0) and y takes half of it (20 - 5 * 0.5 = 17.5).
    expectRect(o->getBoundingBox(c), 10, 17.5, 30, 40);
}

TEST_P(PixObjectBoundingBoxTest, PassesThroughTheCamerasTransformRect) {
    // Zoomed out below the initial zoom, so blitting also scales by the zoom.
    for (double zoom : {0.5, 2.0}) {
        SCOPED_TRACE(zoom);
        auto c = camera(zoom);
        auto o = object(10, 20, 30, 40);
        o->pixelPerfectRender = false;
        auto expected = make<PixRect>(5, 15, 30, 40);
        c->transformRect(expected);
        // Without a visible change in blit mode, the comparison below would also pass for a box
        // that skipped transformRect.
        if (GetParam()) EXPECT_FALSE(expected->equals(make<PixRect>(5, 15, 30, 40)));
        expectRect(o->getBoundingBox(c), expected->x, expected->y, expected->width, expected->height);
    }
}

TEST_P(PixObjectBoundingBoxTest, PixelPerfectRenderingRoundsAllFourDown) {
    auto c = camera(1);
    auto o = object(10.75, 20.25, 30.5, 40.9);
    o->scrollFactor->set(1, 1);
    c->scroll->set(5.5, -5.5);
    o->pixelPerfectRender = true;
    // 5.25, 25.75, 30.5 and 40.9 before rounding.
    expectRect(o->getBoundingBox(c), 5, 25, 30, 40);

    // Negative screen positions go toward negative infinity.
    c->scroll->set(11.25, 21);
    // -0.5 and -0.75 become -1; truncation would give 0.
    expectRect(o->getBoundingBox(c), -1, -1, 30, 40);

    // Unset: the camera decides.
    o->pixelPerfectRender = std::nullopt;
    c->pixelPerfectRender = false;
    expectRect(o->getBoundingBox(c), -0.5, -0.75, 30.5, 40.9);
    c->pixelPerfectRender = true;
    expectRect(o->getBoundingBox(c), -1, -1, 30, 40);
}

TEST_P(PixObjectBoundingBoxTest, NullCameraIsRefused) {
    auto o = object(10, 20, 30, 40);
    // Caught by hand rather than with EXPECT_THROW, so that the message can be examined too.
    try {
        o->getBoundingBox(nullptr);
        FAIL() << "expected a PixError";
    } catch (const PixError& e) {
        EXPECT_NE(e.message().find("camera"), std::string::npos) << e.message();
    }
    // The scratch rectangle is untouched.
    expectRect(o->_rect, 0, 0, 0, 0);
}
