// Transitions as they reach the screen: the stretched wipe, the flipped
// diagonal gradient and the tinted tiles drawn through a camera and read back
// from the GL path.
#include "../graphics/CameraTestSupport.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixTransitionSprite.h"
#include "Transition.h"
#include "TransitionData.h"
#include "TransitionFade.h"
#include "TransitionTiles.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Stage.h"

using namespace cameratest;

namespace {
constexpr uint32_t RED = 0xFFFF0000;

class TransitionRenderTest : public CameraTest {
protected:
    std::shared_ptr<PixCamera> camera;

    void SetUp() override {
        CameraTest::SetUp();
        glWindow();
        PixG::width = 320;
        PixG::height = 240;
        camera = make<PixCamera>(0, 0, 320, 240, 1);
        camera->bgColor = 0xFF000000;
    }

    std::shared_ptr<Transition> transition(const std::string& type, double dirX, double dirY) {
        auto data = make<TransitionData>(type, PixColor(RED), 1.0, make<PixPoint>(dirX, dirY), nullptr,
                                         make<PixRect>(0, 0, 320, 240));
        auto t = make<Transition>(data);
        t->_effect->set_camera(camera);
        return t;
    }

    // The effect drawn alone on the camera, as the window shows it.
    std::shared_ptr<displaykit::BitmapData> show(const std::shared_ptr<Transition>& t) {
        camera->clearDrawStack();
        camera->canvas->get_graphics().clear();
        camera->fill(PixColor(0x000000), false, 1.0);
        t->_effect->draw();
        camera->render();
        camera->drawFX();
        auto& window = glWindow();
        window.stage().set_color(0x000000);
        window.stage().addChild(camera->flashSprite);
        window.render();
        auto pixels = window.readPixels();
        window.swap();
        window.stage().removeChild(camera->flashSprite.get());
        return pixels;
    }

    static uint32_t red(uint32_t argb) { return (argb >> 16) & 0xFF; }
};
}  // namespace

TEST_F(TransitionRenderTest, HorizontalWipeShowsItsSolidHalfAndItsSoftEdge) {
    auto t = transition("fade", 1, 0);
    auto fade = std::static_pointer_cast<TransitionFade>(t->_effect);
    auto back = fade->back;
    fade->setTweenValues(EffectStatus::IN, 1, 0);
    EXPECT_EQ(fade->tweenValStart, -640);
    // Halfway: solid over [-160, 160), fading out over [160, 480).
    back->set_x(-160);
    auto px = show(t);
    for (int y : {0, 120, 239}) {
        EXPECT_EQ(px->getPixel32(2, y) & 0xFFFFFF, 0xFF0000u) << y;
        EXPECT_EQ(px->getPixel32(155, y) & 0xFFFFFF, 0xFF0000u) << y;
    }
    EXPECT_GE(red(px->getPixel32(165, 120)), 235u);
    EXPECT_GT(red(px->getPixel32(240, 120)), red(px->getPixel32(310, 120)));
    // Alpha and colour fall together (the colour towards black): about 0.53² of full red here.
    EXPECT_NEAR(red(px->getPixel32(310, 120)), 72, 15);
    EXPECT_EQ(px->getPixel32(310, 120) & 0x00FFFF, 0u);
}

TEST_F(TransitionRenderTest, FlippedDiagonalGradientCoversTheScreenAtTheStartOfItsReveal) {
    auto t = transition("fade", -1, -1);
    auto fade = std::static_pointer_cast<TransitionFade>(t->_effect);
    auto back = fade->back;
    fade->setTweenValues(EffectStatus::OUT, -1, -1);
    EXPECT_EQ(fade->tweenValStart, -640);
    EXPECT_EQ(fade->tweenValStart2, -480);
    back->set_x(-640);
    back->set_y(-480);
    auto px = show(t);
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
        EXPECT_EQ(px->getPixel32(x, y) & 0xFFFFFF, 0xFF0000u) << x << "," << y;

    // A third of the way out the middle of the soft edge reaches the top-left corner.
    back->set_x(-320);
    back->set_y(-240);
    px = show(t);
    EXPECT_NEAR(red(px->getPixel32(0, 0)), 128, 16);
    EXPECT_EQ(px->getPixel32(319, 239) & 0xFFFFFF, 0xFF0000u);
    // Further on the screen clears from the top left.
    back->set_x(-100);
    back->set_y(-75);
    px = show(t);
    EXPECT_EQ(px->getPixel32(100, 75) & 0xFFFFFF, 0u);
    EXPECT_GE(red(px->getPixel32(319, 239)), 200u);
}

TEST_F(TransitionRenderTest, FullTilesCoverTheScreenInTheRecordsColour) {
    auto t = transition("tiles", 0, 0);
    auto effect = std::static_pointer_cast<TransitionTiles>(t->_effect);
    EXPECT_EQ(effect->_grpSprites->get_length(), 80);
    t->setStatus(EffectStatus::FULL);
    auto px = show(t);
    for (auto [x, y] : {std::pair{0, 0}, {31, 31}, {32, 0}, {319, 239}, {160, 120}})
        EXPECT_EQ(px->getPixel32(x, y) & 0xFFFFFF, 0xFF0000u) << x << "," << y;

    t->setStatus(EffectStatus::EMPTY);
    px = show(t);
    EXPECT_EQ(px->getPixel32(15, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(px->getPixel32(160, 120) & 0xFFFFFF, 0u);
}
