// The background sprite: its own one-pixel graphic, and one quad per visible
// camera covering that camera's visible part.
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "PixBGSprite.h"
#include "PixDrawQuadsItem.h"
#include "PixGraphic.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace cameratest;

namespace {
class PixBGSpriteTest : public CameraTest {};

std::vector<double> quadTransforms(const std::shared_ptr<PixCamera>& c) {
    // Only the first batch on the stack is read, and the cast is valid only if that batch holds
    // quads. Each quad gives six numbers, a, b, c, d, tx and ty; an empty result means that
    // nothing was drawn.
    auto head = c->_headOfDrawStack;
    if (!head) return {};
    return std::static_pointer_cast<PixDrawQuadsItem>(head)->transforms;
}
}  // namespace

TEST_F(PixBGSpriteTest, EachHasItsOwnUniqueGraphic) {
    auto first = make<PixBGSprite>();
    auto second = make<PixBGSprite>();
    ASSERT_TRUE(first->graphic && second->graphic);
    EXPECT_EQ(first->graphic->key, "bg_graphic_");
    EXPECT_NE(first->graphic->key, second->graphic->key);
    EXPECT_EQ(first->graphic->key->rfind("bg_graphic_", 0), 0u);
    EXPECT_EQ(second->graphic->key->rfind("bg_graphic_", 0), 0u);
    EXPECT_EQ(first->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
    // Writing to one sprite's pixel and reading the other's shows that the bitmaps are separate,
    // not just their keys.
    first->get_pixels()->setPixel32(0, 0, 0x80FF0000);
    EXPECT_EQ(second->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(first->scrollFactor->x, 0);
    EXPECT_EQ(first->scrollFactor->y, 0);
}

TEST_F(PixBGSpriteTest, CoversTheVisiblePartOfEveryVisibleCamera) {
    auto small = make<PixCamera>(0, 0, 640, 360);
    auto zoomed = make<PixCamera>();
    zoomed->set_zoom(2);
    zoomed->scroll->set(500, 500);  // scrolling does not move it
    auto hidden = make<PixCamera>();
    hidden->set_visible(false);
    auto bg = make<PixBGSprite>();
    bg->set_x(99);  // nor does its own position
    bg->set_cameras(std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{small, zoomed, hidden}));
    bg->draw();

    // The graphic is one pixel, so the scale factors are the covered size itself: 640 across and
    // 360 down.
    EXPECT_EQ(quadTransforms(small), (std::vector<double>{640, 0, 0, 360, 0, 0}));
    // At zoom 2 half of each side is visible. For a 1280 x 720 camera that is 640 x 360, starting
    // at (1280 - 640) / 2 = 320 and (720 - 360) / 2 = 180.
    EXPECT_EQ(quadTransforms(zoomed), (std::vector<double>{640, 0, 0, 360, 320, 180}))
        << "from the view offset, where the visible part begins";
    EXPECT_TRUE(quadTransforms(hidden).empty()) << "nothing on an invisible camera";
}
