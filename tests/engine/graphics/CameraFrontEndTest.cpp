// The list of cameras: reset, add and remove with their IDs and display order,
// the background colour property, effects on every camera, and the per-frame
// phases that skip invisible cameras.
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "PixDrawQuadsItem.h"
#include "PixFrame.h"
#include "PixGame.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"

using namespace cameratest;

namespace {

// A bare game object with its input container, standing in for the running game.
class CameraFrontEndTest : public CameraTest {
protected:
    std::shared_ptr<PixGame> game;
    std::shared_ptr<PixGame> savedGame;
    // Bound when the fixture is constructed, before SetUp runs, so the front end must already
    // exist and stay the same object during the test.
    CameraFrontEnd& cameras = *PixG::cameras;

    void SetUp() override {
        CameraTest::SetUp();
        savedGame = PixG::game;
        game = std::make_shared<PixGame>();
        game->_inputContainer = std::make_shared<displaykit::Sprite>();
        game->addChild(game->_inputContainer);
        PixG::game = game;
        // With no main camera, get_bgColor falls back to black and the first reset has no colour
        // to carry over.
        PixG::camera = nullptr;
    }
    void TearDown() override {
        // The base class removes the remaining cameras, whose sprites are children of the test's
        // game, so that game must stay installed until this call returns.
        CameraTest::TearDown();
        PixG::game = savedGame;
    }
    // Gives the camera's place in the display order, or -1 once its sprite has left the game.
    int indexInGame(const std::shared_ptr<PixCamera>& c) const { return game->getChildIndex(c->flashSprite); }
};

}  // namespace

TEST_F(CameraFrontEndTest, ResetInstallsOneMainCameraOfTheGameSize) {
    EXPECT_EQ(static_cast<uint32_t>(cameras.get_bgColor()), 0xFF000000u) << "no main camera: black";
    cameras.reset();
    ASSERT_EQ(cameras.list->size(), 1u);
    auto main = PixG::camera;
    EXPECT_EQ(cameras.list->front(), main);
    EXPECT_EQ(main->ID, 0);
    EXPECT_EQ(main->x, 0);
    EXPECT_EQ(main->width, 1280);
    EXPECT_EQ(main->height, 720);
    EXPECT_EQ(main->zoom, PixCamera::defaultZoom);
    EXPECT_EQ(PixCamera::defaultCameras, cameras.list);
    EXPECT_EQ(indexInGame(main), 0) << "below the input container";
    EXPECT_EQ(game->getChildIndex(game->_inputContainer), 1);

    // The next reset destroys it and keeps its background colour.
    main->bgColor = 0xFF123456;
    // A different default list is put in place so that the next reset must visibly install its own
    // again.
    PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();
    cameras.reset();
    EXPECT_FALSE(main->exists);
    EXPECT_EQ(indexInGame(main), -1);
    EXPECT_NE(PixG::camera, main);
    EXPECT_EQ(static_cast<uint32_t>(PixG::camera->bgColor), 0xFF123456u);
    EXPECT_EQ(PixCamera::defaultCameras, cameras.list) << "the default list is the front end's again";

    auto mine = make<PixCamera>(10, 10, 100, 100);
    // A camera passed in becomes the main one itself, with ID 0, and replaces the previous list
    // content.
    cameras.reset(mine);
    EXPECT_EQ(PixG::camera, mine);
    EXPECT_EQ(mine->ID, 0);
    EXPECT_EQ(cameras.list->size(), 1u);
}

TEST_F(CameraFrontEndTest, LaterCamerasLieAboveAndRemovalRenumbers) {
    cameras.reset();
    auto first = PixG::camera;
    int added = 0, removed = 0;
    // The listeners count through references to locals of this test, so they must be detached
    // before it returns.
    cameras.cameraAdded.add(
        PixCallback<void(std::shared_ptr<PixCamera>)>([&](std::shared_ptr<PixCamera>) { added++; }));
    cameras.cameraRemoved.add(
        PixCallback<void(std::shared_ptr<PixCamera>)>([&](std::shared_ptr<PixCamera>) { removed++; }));
    auto second = cameras.add(make<PixCamera>(0, 0, 640, 360));
    EXPECT_EQ(second->ID, 1);
    EXPECT_EQ(added, 1);
    EXPECT_GT(indexInGame(second), indexInGame(first));
    EXPECT_LT(indexInGame(second), game->getChildIndex(game->_inputContainer));

    // IDs follow list positions: with the first camera gone, the second drops from 1 to 0. Adding
    // the first back puts it at the end, with ID 1 and above the other.
    cameras.remove(first, false);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(second->ID, 0) << "renumbered in tile mode";
    EXPECT_TRUE(first->exists) << "kept without destroy";
    EXPECT_EQ(indexInGame(first), -1);
    cameras.add(first);
    EXPECT_EQ(first->ID, 1);
    EXPECT_GT(indexInGame(first), indexInGame(second));

    cameras.remove(make<PixCamera>());
    cameras.remove(nullptr);
    EXPECT_EQ(removed, 1) << "cameras not in the list are ignored";
    EXPECT_EQ(cameras.list->size(), 2u);

    cameras.remove(first);
    EXPECT_FALSE(first->exists) << "destroyed by default";
    // TearDown removes the cameras still in the list, which would otherwise call these listeners
    // after their counters are gone.
    cameras.cameraAdded.removeAll();
    cameras.cameraRemoved.removeAll();
}

TEST_F(CameraFrontEndTest, BackgroundColourAndEffectsReachEveryCamera) {
    cameras.reset();
    cameras.add(make<PixCamera>());
    auto idle = cameras.add(make<PixCamera>());
    cameras.set_bgColor(0xFF00FF00);
    // The setter writes to each camera in the list, and the getter then returns the shared colour.
    for (auto& c : *cameras.list) EXPECT_EQ(static_cast<uint32_t>(c->bgColor), 0xFF00FF00u);
    EXPECT_EQ(static_cast<uint32_t>(cameras.get_bgColor()), 0xFF00FF00u);

    int faded = 0;
    idle->active = false;
    cameras.fade(0xFF000000, 0.1, false, [&faded] { faded++; });
    for (auto& c : *cameras.list)
        EXPECT_FALSE(c->_fxFadeCompleted) << "even an inactive camera gets the fade";
    // A fade of 0.1 seconds takes about 12 steps of 1/120, so 20 steps finish it with room for
    // rounding. Only the two active cameras advance, hence two callbacks.
    for (int i = 0; i < 20; i++) cameras.update(1.0 / 120);
    EXPECT_EQ(faded, 2);
    EXPECT_FALSE(idle->_fxFadeCompleted) << "but does not advance it";
    idle->active = true;
    // The inactive camera kept its fade at the start, so it needs a full run of its own. The other
    // two do not call back again.
    for (int i = 0; i < 20; i++) cameras.update(1.0 / 120);
    EXPECT_EQ(faded, 3) << "one callback per camera";

    int flashed = 0;
    cameras.flash(0xFFFFFFFF, 0.05, [&flashed] { flashed++; });
    cameras.shake(0.01, 0.05);
    for (auto& c : *cameras.list) EXPECT_GT(c->_fxShakeDuration, 0);
    // Ten steps cover about 0.083 seconds, enough for the 0.05 second flash on the three cameras,
    // which are now all active.
    for (int i = 0; i < 10; i++) cameras.update(1.0 / 120);
    EXPECT_EQ(flashed, 3);
}

TEST_F(CameraFrontEndTest, InvisibleCamerasAreNeitherLockedRenderedNorUnlocked) {
    cameras.reset();
    auto shown = PixG::camera;
    auto hidden = cameras.add(make<PixCamera>());
    auto g = PixGraphic::fromBitmapData(bitmap(4, 4, 0xFFFF0000), true);
    auto frame = g->get_imageFrame()->get_frame();
    PixMatrix m;
    // Both cameras are still visible here, so both get their background fill and can then take a
    // batch. Hiding one earlier would leave nothing to show that its state is kept.
    cameras.lock();
    shown->drawPixels(frame, nullptr, m);
    hidden->drawPixels(frame, nullptr, m);
    hidden->set_visible(false);
    // A flash is started on the hidden camera so that an unlock that failed to skip it would add a
    // second drawing to its canvas.
    hidden->flash();

    // The counter is static and shared by the draw items, so it is cleared just before the render.
    // Drawing both cameras would make it 2.
    PixDrawBaseItem::drawCalls = 0;
    cameras.render();
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 1) << "only the visible camera's batch";
    cameras.unlock();
    EXPECT_EQ(drawnBy(hidden->canvas->get_graphics()).size(), 1u) << "its background only, no flash";

    // The second lock empties the visible camera's stack and starts its canvas again with one
    // fill. The hidden camera is passed over and keeps its queued batch.
    cameras.lock();
    EXPECT_EQ(stack(shown).size(), 0u);
    EXPECT_EQ(stack(hidden).size(), 1u) << "its batches wait until it is locked again";
    EXPECT_TRUE(drawnBy(shown->canvas->get_graphics()).size() == 1u) << "the lock cleared and filled it";
}

TEST_F(CameraFrontEndTest, ResizeTellsEveryCamera) {
    cameras.reset();
    auto c = PixG::camera;
    // With a camera zoom and initial zoom of 1, a scale of 2 gives a total scale of 2 and a scroll
    // rectangle of 1280 * 2 by 720 * 2. TearDown sets the shared scale back to 1.
    PixG::scaleMode->scale->set(2, 2);
    cameras.resize();
    EXPECT_EQ(c->totalScaleX, 2);
    EXPECT_EQ(c->canvas->get_scaleX(), 2);
    EXPECT_EQ(*c->_scrollRect->get_scrollRect(), displaykit::Rectangle(0, 0, 2560, 1440));
}
