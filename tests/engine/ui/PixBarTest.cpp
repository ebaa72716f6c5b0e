/*
 * Puts a bar through its value, range, callbacks, parent tracking and pictures, once for each
 * render mode. A value set directly, as a percentage or from a parent's field is held to the
 * range, turned into a whole percentage and then into the rectangle of the filled region. Blit
 * mode composes that region over the empty picture into the bar's bitmap, while tile mode keeps
 * the two pictures apart and draws a front frame cut to the region. The fixture sets the global
 * render flags before a test makes its bars and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "BitmapFrontEnd.h"
#include "PixBar.h"
#include "PixCamera.h"
#include "PixDrawQuadsItem.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixReflect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

namespace {

// Runs in both render modes (tile first).
class PixBarTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        PixG::renderBlit = GetParam();
        PixG::renderTile = !GetParam();
    }
    void TearDown() override {
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
    }
    bool blit() const { return GetParam(); }
    bool savedBlit = false, savedTile = false;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(RenderModes, PixBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Blit" : "Tile"; });

TEST_P(PixBarTest, NewBarHasDefaultRangeAndPictures) {
    auto bar = make<PixBar>();
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(bar->get_percent(), 0);
    EXPECT_EQ(bar->pct, 1);
    EXPECT_EQ(bar->pxPerPercent, 1);
    EXPECT_EQ(bar->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)");
    if (blit()) {
        EXPECT_EQ(bar->_emptyBar->getPixel32(0, 0), 0xFF005100u);
        EXPECT_EQ(bar->_filledBar->getPixel32(0, 0), 0xFF00F400u);
        EXPECT_EQ(bar->graphic->bitmap->getPixel32(0, 0), 0xFF005100u);
        return;
    }
    // Tile pictures are cached under a key that spells out kind, size and colour, which is how a
    // second bar finds the same ones.
    auto empty = PixG::bitmap->get("empty: 100x10:0xFF005100");
    auto filled = PixG::bitmap->get("filled: 100x10:0xFF00F400");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(bar->graphic, empty);
    EXPECT_EQ(bar->get_frontFrames()->get_parent(), filled);
    // Another bar of the same size and colours shares them.
    auto other = make<PixBar>();
    EXPECT_EQ(other->graphic, empty);
    bar->createFilledBar(0xFF000000, 0xFF00F400, true);
    EXPECT_NE(PixG::bitmap->get("filled: 100x10:0xFF00F400,border: 0xFFFFFFFF"), nullptr);
    bar->createGradientEmptyBar({0xFF000000, 0xFFFFFFFF});
    EXPECT_EQ(bar->graphic->key,
              "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180");
}

TEST_P(PixBarTest, FilledRegionFollowsDirectionAndDivisions) {
    // rx and rw are the start and width of the region taken from the filled picture; px is where
    // that region is placed on the bar.
    struct Case {
        PixBarFillDirection dir;
        int divisions;
        double value;
        double rx, rw, px;
    };
    // The bar is 100 wide. With 10 divisions, 57 drops to 5 whole ones, 50 pixels. Inside out
    // centres the region: (100 - 50) / 2 = 25. Outside in leaves 100 - 25 = 75, taken from 0 but
    // placed at 12, the whole part of 25 / 2.
    const Case cases[] = {
        {PixBarFillDirection::LEFT_TO_RIGHT, 100, 50, 0, 50, 0},
        {PixBarFillDirection::LEFT_TO_RIGHT, 10, 57, 0, 50, 0},
        {PixBarFillDirection::LEFT_TO_RIGHT, 10, 100, 0, 100, 0},
        {PixBarFillDirection::RIGHT_TO_LEFT, 100, 25, 75, 25, 75},
        {PixBarFillDirection::HORIZONTAL_INSIDE_OUT, 100, 50, 25, 50, 25},
        {PixBarFillDirection::HORIZONTAL_OUTSIDE_IN, 100, 25, 0, 75, 12},
    };
    for (const Case& c : cases) {
        auto bar = make<PixBar>(0, 0, c.dir);
        bar->set_numDivisions(c.divisions);
        bar->set_value(c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bar->_filledBarRect->x, c.rx);
        EXPECT_EQ(bar->_filledBarRect->width, c.rw);
        EXPECT_EQ(bar->_filledBarRect->height, 10);
        EXPECT_EQ(bar->_filledBarPoint->x, c.px);
        if (blit()) {
            // Filled colour where the point puts the region, empty colour beside it.
            auto px = bar->graphic->bitmap;
            EXPECT_EQ(px->getPixel32(int(c.px), 5), 0xFF00F400u);
            EXPECT_EQ(px->getPixel32(int(c.px + c.rw) - 1, 5), 0xFF00F400u);
            // Regions placed at 0 have no pixel to their left to check.
            if (c.px > 0) {
                EXPECT_EQ(px->getPixel32(int(c.px) - 1, 5), 0xFF005100u);
            }
        } else {
            ASSERT_NE(bar->_frontFrame, nullptr);
            EXPECT_EQ(bar->_filledPixRect->x, c.rx);
            EXPECT_EQ(bar->_filledPixRect->width, c.rw);
            EXPECT_EQ(bar->_frontFrame->frame->width, c.rw);
        }
    }
    auto vertical = make<PixBar>(0, 0, PixBarFillDirection::BOTTOM_TO_TOP, 10, 100);
    // Filling from the bottom, the region of 30 starts at 100 - 30 = 70.
    vertical->set_value(30);
    EXPECT_EQ(vertical->_filledBarRect->y, 70);
    EXPECT_EQ(vertical->_filledBarRect->height, 30);
    EXPECT_EQ(vertical->_filledBarRect->width, 10);
    auto bar = make<PixBar>();
    // A count of 0 is returned as given but stored as 100; a negative one is stored as 100 too.
    EXPECT_EQ(bar->set_numDivisions(0), 0);
    EXPECT_EQ(bar->numDivisions, 100);
    bar->set_numDivisions(-3);
    EXPECT_EQ(bar->numDivisions, 100);
}

TEST_P(PixBarTest, RangeValuePercentAndCallbacks) {
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the text and rethrows, so that the outer EXPECT_THROW
                // still sees the exception. Equal bounds count as an error.
                make<PixBar>(0, 0, std::nullopt, 100, 10, nullptr, "", 5, 5);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "PixBar: max cannot be less than or equal to min");
                throw;
            }
        },
        std::runtime_error);
    auto bar = make<PixBar>(0, 0, std::nullopt, 100, 10, nullptr, "", 50, 150);
    EXPECT_EQ(bar->value, 50);
    // A rejected range leaves the old bounds in force.
    EXPECT_THROW(bar->setRange(10, 0), std::runtime_error);
    EXPECT_EQ(bar->min, 50);
    EXPECT_EQ(bar->max, 150);

    int empty = 0, full = 0;
    bar->setCallbacks([&] { ++empty; }, [&] { ++full; });
    bar->setCallbacks(nullptr, nullptr);  // null keeps the previous callbacks
    // A percentage is of the range above min.
    bar->set_percent(50);
    EXPECT_EQ(bar->value, 100);
    EXPECT_EQ(bar->get_percent(), 50);
    bar->set_percent(150);  // ignored
    EXPECT_EQ(bar->value, 100);
    // The exact share is 49.9 percent, which is cut to 49 rather than rounded.
    bar->set_value(99.9);
    EXPECT_EQ(bar->get_percent(), 49);
    // 1000 is held to 150 and counts as full; setting 150 again counts once more, as the callback
    // does not wait for a change of value.
    bar->set_value(1000);
    bar->set_value(150);
    EXPECT_EQ(full, 2);
    EXPECT_EQ(bar->value, 150);
    bar->set_percent(0);
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(bar->value, 50);

    bar->setCallbacks(nullptr, nullptr, true);
    // -5 is held to the minimum of 50. The third argument above makes reaching empty kill the bar,
    // and the earlier empty callback still runs.
    bar->set_value(-5);
    EXPECT_EQ(empty, 2);
    EXPECT_FALSE(bar->alive);
    EXPECT_FALSE(bar->exists);

    // Just above min reads 0 and draws nothing in tile mode.
    auto low = make<PixBar>();
    low->set_value(0.5);
    EXPECT_EQ(low->get_percent(), 0);
    EXPECT_EQ(low->_filledBarRect->width, 0);
}

TEST_P(PixBarTest, FollowsTheNamedFieldOfItsParent) {
    auto holder = make<PixSprite>(40, 60);
    holder->scrollFactor->set(0.5, 0.25);
    auto bar = make<PixBar>(0, 0, std::nullopt, 100, 10, Dynamic(holder), "x");
    bar->update(0);
    EXPECT_EQ(bar->value, 40);
    holder->set_x(70);
    bar->update(0);
    EXPECT_EQ(bar->value, 70);
    EXPECT_EQ(bar->_filledBarRect->width, 70);
    bar->trackParent(5, -3);
    EXPECT_EQ(bar->scrollFactor->x, 0.5);
    EXPECT_EQ(bar->scrollFactor->y, 0.25);
    // With the holder at (70, 60), offsets 5 and -3 give 75 and 57.
    bar->update(0);
    EXPECT_EQ(bar->x, 75);
    EXPECT_EQ(bar->y, 57);
    bar->stopTrackingParent(1, 2);
    bar->update(0);
    EXPECT_EQ(bar->x, 1);
    EXPECT_EQ(bar->y, 2);

    // A record field, and a missing one that reads as 0.
    auto record = Dynamic::record({{"health", 1.5}});
    bar->setParent(record, "health");
    bar->setRange(0, 2);
    EXPECT_EQ(bar->value, 1.5);
    PixReflect::setField(record, "health", Dynamic(0.5));
    bar->update(0);
    EXPECT_EQ(bar->value, 0.5);
    // setParent reads the field at once, with no update in between.
    bar->setParent(record, "missing");
    EXPECT_EQ(bar->value, 0);
}

TEST_P(PixBarTest, ImagePicturesReplaceTheColours) {
    auto emptyImg = std::make_shared<displaykit::BitmapData>(60, 8, true, 0xFF112233);
    auto fillImg = std::make_shared<displaykit::BitmapData>(60, 8, true, 0xFF445566);
    auto bar = make<PixBar>();
    bar->createImageBar(emptyImg, fillImg);
    // Half of the 60-pixel picture is filled, so in blit mode pixel 0 shows the fill and pixel 59
    // the empty picture.
    bar->set_value(50);
    if (blit()) {
        EXPECT_EQ(bar->barWidth, 60);
        EXPECT_EQ(bar->barHeight, 8);
        EXPECT_EQ(bar->graphic->bitmap->get_width(), 60);
        EXPECT_EQ(bar->graphic->bitmap->getPixel32(0, 0), 0xFF445566u);
        EXPECT_EQ(bar->graphic->bitmap->getPixel32(59, 0), 0xFF112233u);
    } else {
        // Tile mode takes the given bitmaps themselves, not copies of them.
        EXPECT_EQ(bar->graphic->bitmap, emptyImg);
        EXPECT_EQ(bar->get_frontFrames()->get_parent()->bitmap, fillImg);
    }
    bar->destroy();
    EXPECT_EQ(bar->_filledBarRect, nullptr);
    EXPECT_TRUE(bar->parent.isNull());
}

// Tile mode: the empty picture and the filled region go to the camera as two quads.
TEST_P(PixBarTest, TileDrawAddsTheFilledRegionOverTheEmptyPicture) {
    if (blit()) GTEST_SKIP() << "blit mode composes the pictures into the sprite's pixels";
    auto camera = make<PixCamera>(0, 0, 320, 240, 1);
    auto bar = make<PixBar>(10, 10);
    bar->set_cameras(std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera}));
    bar->set_value(40);
    bar->draw();
    std::vector<double> widths;
    // Walks the linked draw items. A quad takes four numbers in rects, the third being its width,
    // so the step is 4 and i + 2 is read.
    for (auto item = camera->_headTiles; item;
         item = std::dynamic_pointer_cast<PixDrawQuadsItem>(item->nextTyped))
        for (size_t i = 0; i + 3 < item->rects.size(); i += 4) widths.push_back(item->rects[i + 2]);
    // Sorting keeps the check independent of the order of drawing.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<double>{40, 100}));
    // Without this the quads of the first draw would be counted again.
    camera->clearDrawStack();
    // An empty bar queues no quad of width 0, just the 100-wide picture.
    bar->set_value(0);
    bar->draw();
    widths.clear();
    for (auto item = camera->_headTiles; item;
         item = std::dynamic_pointer_cast<PixDrawQuadsItem>(item->nextTyped))
        for (size_t i = 0; i + 3 < item->rects.size(); i += 4) widths.push_back(item->rects[i + 2]);
    EXPECT_EQ(widths, (std::vector<double>{100}));
}
