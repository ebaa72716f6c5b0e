// The sub-state's background in tile rendering: its own background sprite,
// recoloured through its pixel, drawn before the members, and destroyed with
// the sub-state so that its graphic leaves the cache.
#include <gtest/gtest.h>

#include "BaseScaleMode.h"
#include "BitmapFrontEnd.h"
#include "CoreTestSupport.h"
#include "PixBGSprite.h"
#include "PixCamera.h"
#include "PixDrawQuadsItem.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixSubState.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace coretest;

namespace {

// Runs without a game and sets the shared rendering state by hand. That state is static, so
// whatever SetUp changes for rendering mode and default cameras is put back in TearDown.
class PixSubStateTest : public ::testing::Test {
protected:
    std::shared_ptr<PixCamera> camera;

    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        savedDefaults = PixCamera::defaultCameras;
        // Has to be set before a sub-state is made, since the rendering mode at that moment
        // decides whether it gets a background sprite.
        PixG::renderTile = true;
        PixG::renderBlit = false;
        // With a scale of 1 the view measures exactly 640 by 360, the numbers the transform check
        // expects.
        PixG::scaleMode->scale->set(1, 1);
        camera = make<PixCamera>(0, 0, 640, 360, 1);
        // A fresh list with only this camera, so everything drawn without cameras of its own lands
        // in one draw stack.
        PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{camera});
    }
    void TearDown() override {
        // Graphics hold their frame collections until the cache destroys them.
        PixG::bitmap->reset();
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
        PixCamera::defaultCameras = savedDefaults;
    }

private:
    bool savedBlit = false, savedTile = false;
    std::shared_ptr<PixCamera::CameraList> savedDefaults;
};

}  // namespace

TEST_F(PixSubStateTest, ANewSubStateHasATransparentBackgroundSprite) {
    auto s = make<PixSubState>();
    EXPECT_EQ(static_cast<uint32_t>(s->get_bgColor()), 0u);
    EXPECT_FALSE(s->openCallback);
    EXPECT_FALSE(s->closeCallback);
    EXPECT_TRUE(s->_parentState.expired());
    EXPECT_FALSE(s->_created);
    ASSERT_TRUE(s->_bgSprite);
    EXPECT_EQ(s->_bgSprite->get_pixels()->getPixel32(0, 0), 0u);

    auto tinted = make<PixSubState>(0x99000000);
    EXPECT_EQ(tinted->_bgSprite->get_pixels()->getPixel32(0, 0), 0x99000000u);
    EXPECT_EQ(static_cast<uint32_t>(tinted->set_bgColor(0x80FF0000)), 0x80FF0000u);
    EXPECT_EQ(tinted->_bgSprite->get_pixels()->getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(s->_bgSprite->get_pixels()->getPixel32(0, 0), 0u) << "each has its own pixel";
}

TEST_F(PixSubStateTest, TheBackgroundIsDrawnBeforeTheMembers) {
    auto s = make<PixSubState>(0x80000000);
    auto member = make<PixSprite>(10, 10);
    member->makeGraphic(4, 4);
    s->add(member);
    s->draw();
    auto first = std::static_pointer_cast<PixDrawQuadsItem>(camera->_headOfDrawStack);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->graphics, s->_bgSprite->graphic);
    // The matrix is a, b, c, d, tx, ty: the single pixel is stretched 640 times across and 360
    // times down, starting at the origin.
    EXPECT_EQ(first->transforms, (std::vector<double>{640, 0, 0, 360, 0, 0})) << "the whole view";
    ASSERT_TRUE(first->next);
    EXPECT_EQ(first->next->graphics, member->graphic);
}

TEST_F(PixSubStateTest, DestroyingTheSubStateReleasesItsBackgroundGraphic) {
    auto s = make<PixSubState>(0x80000000);
    // Holding the sprite keeps it readable after the sub-state lets go of it, so its exists flag
    // can be checked.
    auto bg = s->_bgSprite;
    auto graphic = bg->graphic;
    ASSERT_TRUE(graphic && graphic->key);
    // A copy, because the key is looked up again after destroy, when the graphic's own key may be
    // gone.
    const std::string key = *graphic->key;
    ASSERT_EQ(PixG::bitmap->get(key), graphic);
    s->destroy();
    EXPECT_EQ(s->_bgSprite, nullptr);
    EXPECT_FALSE(bg->exists) << "the sprite is destroyed, not only dropped";
    EXPECT_EQ(PixG::bitmap->get(key), nullptr) << "its graphic has left the cache";

    // Opening and closing a sub-state again and again leaves the cache as it was.
    const size_t cached = PixG::bitmap->_cache.size();
    for (int i = 0; i < 5; i++) make<PixSubState>(0x40000000)->destroy();
    EXPECT_EQ(PixG::bitmap->_cache.size(), cached);
}

TEST_F(PixSubStateTest, BlittingSubStatesHaveNoBackgroundSprite) {
    PixG::renderTile = false;
    PixG::renderBlit = true;
    auto s = make<PixSubState>(0xFF00FF00);
    EXPECT_EQ(s->_bgSprite, nullptr);
    // The colour is kept by the sub-state itself, so it can be read back without a sprite.
    EXPECT_EQ(static_cast<uint32_t>(s->get_bgColor()), 0xFF00FF00u);
    s->destroy();
}
