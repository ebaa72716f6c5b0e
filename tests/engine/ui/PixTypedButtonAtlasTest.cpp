// A button stamped on a run-time atlas: its status tiles and its label come
// from the atlas region.
#include <gtest/gtest.h>

#include "BitmapFrontEnd.h"
#include "PixAtlas.h"
#include "PixButton.h"
#include "PixCamera.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTileFrames.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"

namespace {

class PixTypedButtonAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        // Blit mode is fixed because the drawing test reads the camera's pixel buffer.
        PixG::renderBlit = true;
        PixG::renderTile = false;
    }
    void TearDown() override {
        // Emptying the bitmap cache keeps graphics stored under one test's keys from being found
        // by the next.
        PixG::bitmap->reset();
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
    }
    bool savedBlit = false, savedTile = false;
};

}  // namespace

TEST_F(PixTypedButtonAtlasTest, StampedButtonDrawsTilesAndLabelFromTheAtlas) {
    auto b = make<PixButton>(10, 10, std::string("Go"));
    b->pixelPerfectPosition = false;
    // Stamping swaps the graphics for the atlas's, so the pixels and keys needed for comparison
    // are taken first.
    auto sheet = b->graphic->bitmap->clone();
    const auto sheetKey = b->graphic->key;
    const auto labelKey = b->label->graphic->key;
    ASSERT_TRUE(sheetKey && labelKey);
    auto atlas = make<PixAtlas>("button-atlas");
    // This node takes atlas space first, so the sheet has to find a place beside it.
    atlas->addNode(std::make_shared<displaykit::BitmapData>(6, 6, true, 0xFFFF0000), std::string("first"));

    ASSERT_TRUE(b->stampOnAtlas(atlas));
    auto node = atlas->getNode(*sheetKey);
    auto labelNode = atlas->getNode(*labelKey);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(labelNode, nullptr);
    auto atlasGraphic = atlas->get_graphic();
    EXPECT_EQ(b->graphic, atlasGraphic);
    EXPECT_EQ(b->label->graphic, atlasGraphic);

    // Three status tiles of the sheet's tile size, inside the sheet's node.
    auto tiles = std::dynamic_pointer_cast<PixTileFrames>(b->frames);
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->get_numFrames(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& r = *tiles->frames[size_t(i)]->frame;
        EXPECT_EQ(r.x, node->get_x()) << i;
        // Tiles keep their stacking within the node: the third starts 2 * 20 = 40 pixels below its
        // top.
        EXPECT_EQ(r.y, node->get_y() + 20 * i) << i;
        EXPECT_EQ(r.width, 80) << i;
        EXPECT_EQ(r.height, 20) << i;
    }
    // Steps of 7 and 5 sample the copy instead of reading each pixel, and rows 0 to 56 still touch
    // the three tiles.
    for (int y = 0; y < sheet->get_height(); y += 7)
        for (int x = 0; x < sheet->get_width(); x += 5)
            ASSERT_EQ(atlas->bitmapData->getPixel32(node->get_x() + x, node->get_y() + y),
                      sheet->getPixel32(x, y));
    // The status animations run over the new tiles.
    b->set_status(PixButton::PRESSED);
    b->updateStatusAnimation();
    EXPECT_EQ(b->frame, tiles->frames[2]);
    // Back to normal, so that the later draw shows the first tile, where the mark is put.
    b->set_status(PixButton::NORMAL);
    b->updateStatusAnimation();

    const auto& labelRegion = *b->label->frame->frame;
    EXPECT_EQ(labelRegion.x, labelNode->get_x());
    EXPECT_EQ(labelRegion.y, labelNode->get_y());

    // Marked atlas pixels show on the camera where the button and the label are.
    atlas->bitmapData->fillRect(displaykit::Rectangle(node->get_x(), node->get_y(), 4, 4), 0xFF00FF00);
    atlas->bitmapData->fillRect(displaykit::Rectangle(labelNode->get_x(), labelNode->get_y(), 2, 2),
                                0xFF0000FF);
    auto camera = make<PixCamera>(0, 0, 200, 100, 1);
    b->set_cameras(std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{camera}));
    // The normal label alpha is below 1 and would blend the mark with what lies under it.
    b->label->set_alpha(1);
    b->draw();
    EXPECT_EQ(camera->buffer->getPixel32(11, 11), 0xFF00FF00u);
    const int lx = int(b->label->x), ly = int(b->label->y);
    EXPECT_EQ(camera->buffer->getPixel32(lx, ly), 0xFF0000FFu);
    b->destroy();
    camera->destroy();
}

TEST_F(PixTypedButtonAtlasTest, ButtonThatDoesNotFitIsNotStamped) {
    auto b = make<PixButton>(0, 0, std::string("Go"));
    auto frames = b->frames;
    // An atlas held to 16 by 16 has no room for the 80 by 60 sheet; stamping then returns false
    // and the old frames object stays.
    auto atlas = make<PixAtlas>("tiny-atlas", false, 1, false, PixPoint::get(16, 16), PixPoint::get(16, 16));
    EXPECT_FALSE(b->stampOnAtlas(atlas));
    EXPECT_EQ(b->frames, frames);

    // A sprite label that fits while the sheet fits too.
    auto s = make<PixTypedButton<PixSprite>>(0, 0);
    auto label = make<PixSprite>();
    // The key given here becomes the node's name in the atlas.
    label->makeGraphic(8, 8, 0xFFFFFFFF, false, std::string("label-8x8"));
    s->set_label(label);
    auto roomy = make<PixAtlas>("roomy-atlas");
    EXPECT_TRUE(s->stampOnAtlas(roomy));
    EXPECT_TRUE(roomy->hasNodeWithName("label-8x8"));
    EXPECT_EQ(label->frame->frame->width, 8);
    b->destroy();
    s->destroy();
}
