// A text stamped on a run-time atlas draws from the atlas region until its
// next change.
#include <gtest/gtest.h>

#include "BitmapFrontEnd.h"
#include "PixAtlas.h"
#include "PixCamera.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixText.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"

namespace {

// Runs the text tests in blit mode, where a camera draws into a buffer whose pixels can be read
// back. The render flags are static and outlive a test, so their old values are kept in the
// fixture and put back afterwards.
class PixTextAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        PixG::renderBlit = true;
        PixG::renderTile = false;
        PixG::bitmap->reset();
    }
    void TearDown() override {
        PixG::bitmap->reset();
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
    }
    bool savedBlit = false, savedTile = false;
};

}  // namespace

TEST_F(PixTextAtlasTest, StampedTextDrawsFromTheAtlasRegion) {
    auto atlas = make<PixAtlas>("text-atlas");
    // Kept, so that its graphic outlives its last user.
    atlas->set_persist(true);
    // The red block takes the atlas origin first, so the text's node has to sit elsewhere, and a
    // red pixel at (0, 0) later shows that the block's corner was left alone.
    atlas->addNode(std::make_shared<displaykit::BitmapData>(20, 20, true, 0xFFFF0000), std::string("red"));
    auto t = make<PixText>(5, 7, 0, std::string("Hello"), 16);
    t->pixelPerfectPosition = false;
    // Reading the width regenerates a pending text, so the key and pixels taken next are those
    // that get stamped.
    t->get_width();
    const auto ownKey = t->graphic->key;
    ASSERT_TRUE(ownKey.has_value());
    // Copied now, because the stamp swaps the text's graphic for the atlas's.
    auto own = t->graphic->bitmap->clone();

    ASSERT_TRUE(t->stampOnAtlas(atlas));
    auto node = atlas->getNode(*ownKey);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(t->graphic, atlas->get_graphic());
    const auto& region = *t->frame->frame;
    EXPECT_EQ(region.x, node->get_x());
    EXPECT_EQ(region.y, node->get_y());
    EXPECT_EQ(region.width, own->get_width());
    EXPECT_EQ(region.height, own->get_height());
    EXPECT_EQ(t->get_width(), own->get_width()) << "no regeneration after the stamp";
    for (int y = 0; y < own->get_height(); ++y)
        for (int x = 0; x < own->get_width(); ++x)
            ASSERT_EQ(atlas->bitmapData->getPixel32(node->get_x() + x, node->get_y() + y),
                      own->getPixel32(x, y))
                << x << ", " << y;

    // Mark the region: what the camera shows comes from the atlas.
    atlas->bitmapData->fillRect(displaykit::Rectangle(node->get_x(), node->get_y(), 3, 3), 0xFF00FF00);
    auto camera = make<PixCamera>(0, 0, 200, 100, 1);
    t->set_cameras(std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera}));
    t->draw();
    // The text stands at (5, 7), so the 3 by 3 mark covers (5, 7) to (7, 9); both of its end
    // corners are read.
    EXPECT_EQ(camera->buffer->getPixel32(5, 7), 0xFF00FF00u);
    EXPECT_EQ(camera->buffer->getPixel32(7, 9), 0xFF00FF00u);

    // A change regenerates into a graphic of the text's own; the atlas keeps its pixels.
    t->set_text("Changed");
    t->get_width();
    EXPECT_NE(t->graphic, atlas->get_graphic());
    EXPECT_EQ(atlas->bitmapData->getPixel32(node->get_x(), node->get_y()), 0xFF00FF00u);
    EXPECT_EQ(atlas->bitmapData->getPixel32(0, 0), 0xFFFF0000u);
    t->destroy();
    camera->destroy();
    atlas->destroy();
}

TEST_F(PixTextAtlasTest, TextTooLargeForTheAtlasIsNotStamped) {
    // Both size points are 16 by 16, too small for a line of 31 characters at size 16.
    auto atlas = make<PixAtlas>("small-atlas", false, 1, false, PixPoint::get(16, 16), PixPoint::get(16, 16));
    auto t = make<PixText>(0, 0, 0, std::string("Far too long for sixteen pixels"), 16);
    auto before = t->graphic;
    EXPECT_FALSE(t->stampOnAtlas(atlas));
    // A refused stamp leaves the text on its own graphic and adds no node.
    EXPECT_EQ(t->graphic, before);
    EXPECT_TRUE(atlas->nodes.empty());
    t->destroy();
}
