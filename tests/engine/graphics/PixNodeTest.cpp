/*
 * Checks atlas nodes as views of a packed rectangle and as a route to frames. A node asks its
 * atlas for the graphic, registered in PixG::bitmap under the atlas name, and finds its image by
 * key in that graphic's atlas frames; tile frames are then cut from the image. The fixture fills
 * the atlas by hand instead of running the packer.
 */
#include "GraphicsTestSupport.h"
#include "PixAtlas.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTileFrames.h"

namespace {

class PixNodeTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        atlas = make<PixAtlas>();
        atlas->name = "node-test-atlas";
        atlas->bitmapData = bitmap(64, 64);
    }
    // A filled node packed at (x, y) holding an image of w x h plus the atlas border.
    PixNode::Ptr packed(const std::string& key, int x, int y, int w, int h) {
        // The node's rectangle includes the atlas border, but the frame does not: an image 10 wide
        // comes back as 10. The entry in atlas->nodes is what lets the atlas build a frame for the
        // key.
        auto node = make<PixNode>(PixRect::get(x, y, w + atlas->border, h + atlas->border), atlas, true, key);
        atlas->nodes[key] = node;
        return node;
    }
    std::shared_ptr<PixAtlas> atlas;
};

TEST_F(PixNodeTest, SizesAreTruncatedViewsOfTheRectangle) {
    auto rect = PixRect::get(1.9, 2.5, 10.7, 5.2);
    // The node keeps this very rectangle, so its setters write through to rect. The getters drop
    // the fraction: 1.9 reads as 1 and 10.7 as 10.
    auto node = make<PixNode>(rect, atlas);
    EXPECT_EQ(node->rect, rect);
    EXPECT_EQ(node->key, std::optional<std::string>(""));
    EXPECT_EQ(node->get_x(), 1);
    EXPECT_EQ(node->get_y(), 2);
    EXPECT_EQ(node->get_width(), 10);
    EXPECT_EQ(node->set_width(12), 12);
    EXPECT_EQ(rect->width, 12.0);
    EXPECT_EQ(node->set_height(7), 7);
    EXPECT_EQ(rect->height, 7.0);

    // An exact fit counts as placeable; one pixel more in either direction does not.
    EXPECT_TRUE(node->canPlace(12, 7));
    EXPECT_FALSE(node->canPlace(13, 7));
    EXPECT_FALSE(node->canPlace(12, 8));

    EXPECT_TRUE(node->get_isEmpty());
    node->left = make<PixNode>(PixRect::get(0, 0, 1, 1), atlas);
    EXPECT_FALSE(node->get_isEmpty());
    EXPECT_FALSE(make<PixNode>(PixRect::get(), atlas, true)->get_isEmpty());
    EXPECT_EQ(make<PixNode>(PixRect::get(), atlas, false, std::nullopt)->key, std::optional<std::string>(""));

    node->destroy();
    EXPECT_FALSE(node->key.has_value());
    EXPECT_EQ(node->left, nullptr);
    EXPECT_EQ(node->rect, nullptr);
    // The fixture still owns the atlas, so a null here means destroy cut the link itself.
    EXPECT_EQ(node->atlas.lock(), nullptr);
    EXPECT_EQ(rect->width, 12.0);  // not given back to the pool
}

TEST_F(PixNodeTest, ImageFramesComeFromTheAtlasCollection) {
    auto node = packed("img", 4, 4, 10, 8);
    auto image = node->getImageFrame();
    ASSERT_NE(image, nullptr);
    auto graphic = PixG::bitmap->get("node-test-atlas");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(image->get_parent(), graphic);
    auto frame = image->get_frame();
    EXPECT_EQ(frame->frame->x, 4);
    EXPECT_EQ(frame->frame->width, 10);
    EXPECT_EQ(frame->frame->height, 8);
    ASSERT_NE(graphic->get_atlasFrames(), nullptr);
    EXPECT_NE(graphic->get_atlasFrames()->getByName("img"), nullptr);

    // A key without a frame gives null, after the atlas graphic is registered.
    PixG::bitmap->reset();
    // The cache was just emptied, so the atlas must also forget its graphic to be made to register
    // a new one.
    atlas->_graphic = nullptr;
    auto stray = make<PixNode>(PixRect::get(40, 40, 5, 5), atlas, false, std::string("nothing"));
    EXPECT_EQ(stray->getImageFrame(), nullptr);
    EXPECT_NE(PixG::bitmap->get("node-test-atlas"), nullptr);
    EXPECT_EQ(make<PixNode>(PixRect::get(), atlas)->getTileFrames(PixPoint::get(1, 1)), nullptr);
}

TEST_F(PixNodeTest, TileFramesWithAndWithoutBorder) {
    auto node = packed("sheet", 0, 0, 32, 16);
    auto tiles = node->getTileFrames(PixPoint::get(16, 16));
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->get_numFrames(), 2);
    EXPECT_EQ(tiles->border->x, 0);

    auto bordered = node->getTileFrames(PixPoint::get(16, 16), nullptr, PixPoint::get(1, 1));
    ASSERT_NE(bordered, nullptr);
    EXPECT_NE(bordered, tiles);
    EXPECT_EQ(bordered->border->x, 1);
    // The border is taken from both sides of the 16-pixel tile: 16 - 2 * 1 = 14.
    EXPECT_EQ(bordered->frames[0]->frame->width, 14);
}

}  // namespace
