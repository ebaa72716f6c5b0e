// The sprite's drawing: which frames reach a camera, the on-screen test, the
// matrix a frame is drawn under, blit rendering's plain copy, and a whole
// frame of a running game read back from GL.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "BaseScaleMode.h"
#include "BitmapFrontEnd.h"
#include "CoreTestSupport.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixDrawQuadsItem.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixFrameCollectionType.h"
#include "PixFramesCollection.h"
#include "PixGraphic.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

using namespace coretest;

namespace {

// A 1280 x 720 tile-mode camera at zoom 1 that the sprites draw on.
class PixSpriteDrawTest : public ::testing::Test {
protected:
    std::shared_ptr<PixCamera> camera;
    std::shared_ptr<PixCamera::CameraList> cameras;

    void SetUp() override {
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        savedCamera = PixG::camera;
        setTile(true);
        PixG::scaleMode->scale->set(1, 1);
        camera = make<PixCamera>(0, 0, 1280, 720, 1);
        cameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{camera});
        PixG::camera = camera;
    }
    void TearDown() override {
        // Graphics hold their frame collections until the cache destroys them.
        PixG::bitmap->reset();
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
        PixG::camera = savedCamera;
    }
    static void setTile(bool tile) {
        PixG::renderTile = tile;
        PixG::renderBlit = !tile;
    }
    std::shared_ptr<PixSprite> sprite(double x, double y, int w = 10, int h = 10,
                                      uint32_t argb = 0xFFFFFFFF) {
        auto s = make<PixSprite>(x, y);
        s->makeGraphic(w, h, argb, true);
        s->set_cameras(cameras);
        s->pixelPerfectPosition = false;
        return s;
    }
    // The quads the camera holds: six transform values each.
    std::vector<double> transforms() const {
        std::vector<double> all;
        for (auto item = camera->_headOfDrawStack; item; item = item->next)
            if (item->type == PixDrawItemType::TILES) {
                auto& t = std::static_pointer_cast<PixDrawQuadsItem>(item)->transforms;
                all.insert(all.end(), t.begin(), t.end());
            }
        return all;
    }
    // The sprite's one quad against the full matrix's steps, bit for bit: the
    // frame's matrix with the sprite's flips, minus the origin, a scale by 1,
    // plus the screen position and the origin, floored when pixel-perfect.
    void expectFullMatrixBits(PixSprite& s, double originX, double originY, bool pixelPerfect,
                              const std::string& label) const {
        const auto t = transforms();
        ASSERT_EQ(t.size(), 6u) << label;
        PixMatrix m;
        s.frame->prepareMatrix(m, 0, s.checkFlipX(), s.checkFlipY());
        m.translate(-originX, -originY);
        m.scale(1, 1);
        auto point = s.getScreenPosition(nullptr, camera);
        point->subtractPoint(s.offset);
        point->add(originX, originY);
        m.translate(point->x, point->y);
        if (pixelPerfect) m.tx = std::floor(m.tx), m.ty = std::floor(m.ty);
        const double expected[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(std::bit_cast<uint64_t>(t[i]), std::bit_cast<uint64_t>(expected[i]))
                << label << " " << i;
    }

private:
    bool savedBlit = false, savedTile = false;
    std::shared_ptr<PixCamera> savedCamera;
};

}  // namespace

TEST_F(PixSpriteDrawTest, OnlyVisibleFramesReachVisibleCameras) {
    auto s = sprite(100, 100);
    s->set_alpha(0);
    s->draw();
    EXPECT_TRUE(transforms().empty()) << "alpha 0 draws nothing";
    s->set_alpha(0.001);
    s->draw();
    EXPECT_EQ(transforms().size(), 6u) << "0.001 draws";

    camera->clearDrawStack();
    s->set_alpha(1);
    s->_frame->type = PixFrame::EMPTY;
    s->draw();
    EXPECT_TRUE(transforms().empty()) << "an empty frame draws nothing";
    EXPECT_TRUE(s->isOnScreen(camera)) << "though the on-screen test ignores the frame kind";
    s->_frame->type = PixFrame::REGULAR;

    camera->set_visible(false);
    s->draw();
    camera->set_visible(true);
    camera->exists = false;
    s->draw();
    camera->exists = true;
    s->set_x(-20);
    s->draw();
    EXPECT_TRUE(transforms().empty()) << "hidden, gone and off-screen cameras are skipped";

    // Several cameras, each in list order; a sprite without a list uses the default cameras.
    auto second = make<PixCamera>(0, 0, 640, 360, 1);
    s->set_x(100);
    cameras->push_back(second);
    s->draw();
    EXPECT_EQ(transforms().size(), 6u);
    EXPECT_TRUE(second->_headOfDrawStack);
    auto loose = make<PixSprite>(5, 5);
    loose->makeGraphic(4, 4);
    auto savedDefaults = PixCamera::defaultCameras;
    PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{second});
    second->clearDrawStack();
    loose->draw();
    EXPECT_TRUE(second->_headOfDrawStack);
    PixCamera::defaultCameras = savedDefaults;
}

TEST_F(PixSpriteDrawTest, TheMatrixScalesAndRotatesAboutTheOriginAndPlacesOnScreen) {
    auto s = sprite(100, 50, 10, 20);
    s->scale->set(2, 2);
    s->set_angle(90);
    s->offset->set(3, 4);
    s->scrollFactor->set(0.5, 1);
    camera->scroll->set(40, 10);
    s->draw();
    auto t = transforms();
    ASSERT_EQ(t.size(), 6u);
    // Minus origin (5, 10), times 2, turned a quarter clockwise, plus origin, plus
    // position - scroll x scroll factor - offset = (100 - 20 - 3, 50 - 10 - 4).
    const double expected[] = {0, 2, -2, 0, 20 + 5 + 77, -10 + 10 + 36};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(t[i], expected[i], 1e-9) << i;

    // Flipped and pixel-perfect: mirrored about the frame and floored.
    camera->clearDrawStack();
    camera->scroll->set(0, 0);
    s->set_angle(0);
    s->scale->set(1, 1);
    s->offset->set(0, 0);
    s->set_x(10.6);
    s->set_flipX(true);
    s->set_pixelPerfectRender(true);
    s->draw();
    t = transforms();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], -1);
    EXPECT_EQ(t[4], 20) << "floor(10.6 + 10): the mirror shifts by the frame width";
    EXPECT_EQ(t[5], 50);

    // A pre-rotated sprite draws unrotated: its tile shows the angle.
    camera->clearDrawStack();
    s->set_flipX(false);
    s->bakedRotationAngle = 10;
    s->set_angle(30);
    s->draw();
    t = transforms();
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[2], 0);
}

// A sprite that is only moved gets the bits the full matrix gives: the frame's
// matrix, minus the origin, a scale by 1, plus the screen position and the
// origin, floored when pixel-perfect.
TEST_F(PixSpriteDrawTest, AMovedOnlySpriteGetsTheBitsOfTheFullMatrix) {
    struct Case {
        double x, y, originX, originY, offsetX, offsetY, scrollFactor;
        bool pixelPerfect;
    };
    const Case cases[] = {
        {100.1, 50.7, 5, 5, 0, 0, 1, false},
        {-0.0, -0.0, 0, 0, 0, 0, 1, false},
        {0.3, 0.6, 2.25, 3.125, 1.5, -2.5, 0.5, false},
        {10.6, 20.4, 5, 5, 0.3, 0.2, 1, true},
        {1000.1, -3.3, 4.4, 0.1, 0, 0, 0.25, false},
        {0.1, 0.1, 0.2, 0.2, 0, 0, 0, false},
    };
    camera->scroll->set(-12.3, 4.7);
    for (const Case& c : cases) {
        camera->clearDrawStack();
        auto s = sprite(c.x, c.y, 10, 10);
        s->origin->set(c.originX, c.originY);
        s->offset->set(c.offsetX, c.offsetY);
        s->scrollFactor->set(c.scrollFactor, c.scrollFactor);
        s->set_pixelPerfectRender(c.pixelPerfect);
        ASSERT_TRUE(s->isOnScreen(camera)) << c.x;
        s->draw();
        expectFullMatrixBits(*s, c.originX, c.originY, c.pixelPerfect, std::to_string(c.x));
    }
}

// The same on atlas frames, which carry a translation of their own: a trimmed
// frame is placed by its offset into the untrimmed image, and a frame the
// atlas stores flipped or turned by its matrix. Whatever the frame, the
// sprite's offset, origin, flips (its own and its animation's) and scroll,
// and the camera's scroll, the quad gets the very bits of the full matrix.
TEST_F(PixSpriteDrawTest, AnAtlasFrameGetsTheBitsOfTheFullMatrix) {
    auto graphic =
        PixGraphic::fromBitmapData(std::make_shared<displaykit::BitmapData>(64, 64, true, 0xFFFFFFFF));
    auto atlas = make<PixFramesCollection>(graphic, PixFrameCollectionType::ATLAS);
    struct Frame {
        const char* name;
        double x, y, w, h, sourceW, sourceH, offsetX, offsetY;
        int angle;
        bool flipX, flipY;
    };
    const Frame frames[] = {
        {"whole", 0, 0, 10, 10, 10, 10, 0, 0, 0, false, false},
        {"trimmed", 10, 0, 8, 6, 12, 10, 3, 2, 0, false, false},
        {"trimmed at one side", 20, 0, 9, 10, 10, 10, 1, 0, 0, false, false},
        {"trimmed, flipped across", 30, 0, 8, 7, 11, 9, 2, 1, 0, true, false},
        {"trimmed, flipped both ways", 40, 0, 6, 6, 9, 8, 1, 2, 0, true, true},
        {"trimmed, turned", 0, 20, 6, 8, 10, 10, 2, 1, -90, false, false},
    };
    for (const Frame& f : frames)
        atlas->addAtlasFrame(PixRect::get(f.x, f.y, f.w, f.h), PixPoint::get(f.sourceW, f.sourceH),
                             PixPoint::get(f.offsetX, f.offsetY), std::string(f.name), f.angle, f.flipX,
                             f.flipY);
    struct Case {
        double x, y, originX, originY, offsetX, offsetY, scrollFactor;
        bool flipX, flipY, animFlipX, animFlipY, pixelPerfect;
    };
    const Case cases[] = {
        {100.1, 50.7, 5, 5, 0, 0, 1, false, false, false, false, false},
        {0.3, 0.6, 2.25, 3.125, 1.5, -2.5, 0.5, false, false, false, false, false},
        {-0.0, -0.0, 0, 0, 0, 0, 1, false, false, false, false, false},
        {10.6, 20.4, 5, 5, 0.3, 0.2, 1, false, false, false, false, true},
        {1000.1, -3.3, 4.4, 0.1, 0, 0, 0.25, true, false, true, false, false},  // two flips undo each other
        {40.5, 30.25, 1, 7, -3, 4, 1, false, true, false, true, true},
        {12.7, 8.9, 3, 3, 0, 0, 0, true, false, false, false, false},  // flipped: the full matrix itself
        {7.1, 9.3, 6, 2, 0.5, 0.5, 2, false, true, true, false, false},
    };
    camera->scroll->set(-12.3, 4.7);
    for (const Frame& f : frames) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(c.x));
            camera->clearDrawStack();
            auto s = make<PixSprite>(c.x, c.y);
            s->set_frames(atlas);
            s->pixelPerfectPosition = false;
            s->set_cameras(cameras);
            s->animation->add("shown", {atlas->getFrameIndex(atlas->getByName(f.name))}, 30, true,
                              c.animFlipX, c.animFlipY);
            s->animation->play(std::string("shown"));
            ASSERT_EQ(s->frame, atlas->getByName(f.name));
            s->origin->set(c.originX, c.originY);
            s->offset->set(c.offsetX, c.offsetY);
            s->scrollFactor->set(c.scrollFactor, c.scrollFactor);
            s->set_flipX(c.flipX);
            s->set_flipY(c.flipY);
            s->set_pixelPerfectRender(c.pixelPerfect);
            ASSERT_TRUE(s->isOnScreen(camera));
            s->draw();
            expectFullMatrixBits(*s, c.originX, c.originY, c.pixelPerfect, "");
        }
    }
}

TEST_F(PixSpriteDrawTest, OnScreenTestHoldsTheFrameAtAnyRotation) {
    // Unrotated and unscaled: the frame's own rectangle, strict at the edges.
    auto s = sprite(-10, 100);
    EXPECT_FALSE(s->isOnScreen(camera)) << "right edge on viewOffsetX";
    s->set_x(-9.5);
    EXPECT_TRUE(s->isOnScreen(camera)) << "straddling the left edge";
    s->set_x(1280);
    EXPECT_FALSE(s->isOnScreen(camera));

    // A 10 x 10 frame, centred origin, scale 2: a square of side 2 * 5 * 2 * 1.41421356237
    // centred on the frame centre (x + 5).
    s->scale->set(2, 2);
    const double half = 5 * 2 * 1.41421356237;
    s->set_x(-5 - half + 0.01);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->set_x(-5 - half - 0.01);
    EXPECT_FALSE(s->isOnScreen(camera));
    s->set_x(1280 - 5 + half - 0.01);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->set_x(1280 - 5 + half + 0.01);
    EXPECT_FALSE(s->isOnScreen(camera));

    // An origin off the centre reaches as far as its farthest edge.
    s->scale->set(1, 1);
    s->set_angle(45);
    s->origin->set(0, 5);
    const double reach = 10 * 1.41421356237;
    s->set_x(-reach + 0.01);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->set_x(-reach - 0.01);
    EXPECT_FALSE(s->isOnScreen(camera));

    // A baked rotation keeps the plain rectangle test.
    s->bakedRotationAngle = 10;
    s->set_x(-9.5);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->set_x(-10);
    EXPECT_FALSE(s->isOnScreen(camera));

    // Scrolling and the scroll factor move the test.
    s->set_x(1000);
    camera->scroll->set(1000, 0);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->scrollFactor->set(0, 0);
    EXPECT_TRUE(s->isOnScreen(camera));
    s->set_x(1300);
    EXPECT_FALSE(s->isOnScreen(camera));
    EXPECT_FALSE(s->isOnScreen()) << "PixG::camera by default";
}

TEST_F(PixSpriteDrawTest, BlittingCopiesUnscaledSpritesAtFlooredPositions) {
    setTile(false);
    auto blit = make<PixCamera>(0, 0, 64, 64, 1);
    cameras->assign({blit});
    auto s = sprite(10.7, 5.2, 2, 2, 0xFFFF0000);
    EXPECT_TRUE(s->isSimpleRender(blit));
    s->draw();
    EXPECT_EQ(blit->buffer->getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_EQ(blit->buffer->getPixel32(11, 6), 0xFFFF0000u);
    EXPECT_EQ(blit->buffer->getPixel32(12, 5), 0u);
    EXPECT_EQ(blit->buffer->getPixel32(10, 7), 0u);

    s->scale->set(1.0001, 1);
    EXPECT_FALSE(s->isSimpleRender(blit)) << "a scaled sprite goes through the matrix";
    s->scale->set(1, 1);
    s->set_blend(displaykit::BlendMode::ADD);
    EXPECT_FALSE(s->isSimpleRender(blit));
    s->set_blend(std::nullopt);
    s->set_pixelPerfectRender(false);
    EXPECT_FALSE(s->isSimpleRender(blit));
    EXPECT_FALSE(s->isSimpleRenderBlit()) << "without a camera the sprite's own flag decides";
    s->set_pixelPerfectRender(true);
    EXPECT_TRUE(s->isSimpleRenderBlit());

    // The matrix path paints scaled pixels into the buffer.
    blit->buffer->fillRect(blit->buffer->get_rect(), 0);
    s->scale->set(2, 2);
    s->set_x(20);
    s->set_y(20);
    s->draw();
    EXPECT_EQ(blit->buffer->getPixel32(19, 19), 0xFFFF0000u) << "scaled about the centre";
    EXPECT_EQ(blit->buffer->getPixel32(22, 22), 0xFFFF0000u);
    EXPECT_EQ(blit->buffer->getPixel32(24, 24), 0u);
    setTile(true);
    EXPECT_FALSE(s->isSimpleRender(camera)) << "never in tile mode";
}

// A state with a red-tinted, rotated sprite at the centre of a 320 x 240 game.
class TintedSpriteState : public RecordingState {
public:
    std::shared_ptr<PixSprite> sprite;
    void create() override {
        RecordingState::create();
        sprite = make<PixSprite>(140, 100);
        sprite->makeGraphic(40, 40, 0xFFFFFFFF, true);
        sprite->set_color(0xFF0000);
        sprite->set_angle(45);
        add(sprite);
    }
};

class SpriteOnScreenTest : public GameTest {};

TEST_F(SpriteOnScreenTest, ATintedRotatedSpriteUnderACameraFlash) {
    auto app = std::make_unique<windowkit::Application>();
    windowkit::WindowAttributes attrs;
    attrs.width = 320;
    attrs.height = 240;
    attrs.title = "sprite";
    app->createWindow(attrs);
    app->pumpEvents();
    game = make<PixGame>(320, 240, &RecordingState::staticClass(), 1.0, 60, 60, true);
    displaykit::Lib::current()->addChild(game);
    ASSERT_TRUE(PixG::renderTile);
    PixG::switchState(make<TintedSpriteState>());

    std::shared_ptr<displaykit::BitmapData> pixels;
    app->onFrameRendered = [&] { pixels = app->window()->readPixels(); };
    auto step = [&] {
        now += 17;
        app->frame();
    };
    step();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->getPixel32(160, 120), 0xFFFF0000u) << "the tinted sprite's centre";
    EXPECT_EQ(pixels->getPixel32(160, 94), 0xFFFF0000u) << "a corner of the turned square";
    EXPECT_EQ(pixels->getPixel32(143, 103), 0xFF000000u) << "a corner of the unturned square";
    EXPECT_EQ(pixels->getPixel32(10, 200), 0xFF000000u);

    int flashed = 0;
    PixG::camera->flash(0xFFFFFFFF, 0.5, [&flashed] { flashed++; });
    step();
    uint32_t centre = pixels->getPixel32(160, 120);
    EXPECT_EQ((centre >> 16) & 0xFF, 0xFFu);
    EXPECT_GE(static_cast<int>((centre >> 8) & 0xFF), 240) << "nearly white under the fresh flash";
    EXPECT_GE(static_cast<int>(pixels->getPixel32(10, 200) & 0xFF), 240)
        << "the flash covers the background too";
    for (int i = 0; i < 14; i++) step();
    centre = pixels->getPixel32(160, 120);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 128, 12) << "half-way through the flash";
    for (int i = 0; i < 20; i++) step();
    EXPECT_EQ(flashed, 1);
    EXPECT_EQ(pixels->getPixel32(160, 120), 0xFFFF0000u) << "the flash is over";

    app->onFrameRendered = nullptr;
    if (game->get_parent()) game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
}

// --- Pixel operations

TEST_F(PixSpriteDrawTest, AStampLandsInTheCurrentFrameOfTheSharedSheet) {
    // A plain copy (pixel-perfect, unscaled) and a draw through the brush's
    // transform put the brush at the same place.
    for (bool tile : {true, false}) {
        setTile(tile);
        for (bool simple : {true, false}) {
            auto target = make<PixSprite>();
            target->loadGraphic(std::make_shared<displaykit::BitmapData>(64, 16, true, 0xFF000000), true, 32,
                                16, true);
            target->animation->set_frameIndex(1);  // the frame at (32, 0)
            target->set_pixelPerfectRender(simple);
            ASSERT_EQ(target->isSimpleRenderBlit(), simple);
            auto brush = make<PixSprite>();
            brush->makeGraphic(4, 4, 0xFFFF0000, true);
            target->stamp(brush, 2, 3);
            const auto& sheet = *target->graphic->bitmap;
            const std::string where = std::string(tile ? "tile" : "blit") + (simple ? " copy" : " draw");
            EXPECT_EQ(sheet.getPixel32(34, 3), 0xFFFF0000u) << where;
            EXPECT_EQ(sheet.getPixel32(37, 6), 0xFFFF0000u) << where;
            EXPECT_EQ(sheet.getPixel32(33, 3), 0xFF000000u) << where;
            EXPECT_EQ(sheet.getPixel32(38, 6), 0xFF000000u) << where;
            EXPECT_EQ(sheet.getPixel32(34, 7), 0xFF000000u) << where;
            EXPECT_EQ(sheet.getPixel32(2, 3), 0xFF000000u) << where << ": not the first frame";
            if (!tile) {
                EXPECT_EQ(target->framePixels->getPixel32(2, 3), 0xFFFF0000u) << "blitting re-bakes";
            }
        }
    }
    auto bare = make<PixSprite>();
    auto brush = make<PixSprite>();
    brush->makeGraphic(4, 4);
    try {
        bare->stamp(brush);
        ADD_FAILURE() << "no graphic to stamp into";
    } catch (const PixError& e) {
        EXPECT_EQ(e.message(), "Cannot stamp to or from a PixSprite with no graphics.");
    }
}

TEST_F(PixSpriteDrawTest, ReplaceColorMarksTheSpriteOnlyWhenSomethingCame) {
    auto s = make<PixSprite>();
    s->makeGraphic(2, 2, 0xFF00FF00, true);
    s->dirty = false;
    EXPECT_FALSE(s->replaceColor(0xFFFF0000, 0xFF0000FF).has_value()) << "no such colour";
    EXPECT_FALSE(s->dirty);
    auto none = s->replaceColor(0xFFFF0000, 0xFF0000FF, true);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(s->dirty);
    auto all = s->replaceColor(0xFF00FF00, 0xFF0000FF, true);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 4u);
    EXPECT_EQ(s->graphic->bitmap->getPixel32(1, 1), 0xFF0000FFu);
    for (auto& p : *all) p->put();
    EXPECT_FALSE(make<PixSprite>()->replaceColor(0, 1).has_value()) << "no graphic, nothing to replace";
}

TEST_F(PixSpriteDrawTest, PixelUnderAPointAgainstTheMask) {
    auto s = make<PixSprite>(100, 100);
    auto bitmap = std::make_shared<displaykit::BitmapData>(4, 4, true, 0);
    bitmap->setPixel32(1, 1, 0xFFFFFFFF);
    bitmap->setPixel32(3, 3, 0xFFFFFFFF);
    s->loadGraphic(bitmap, false, 0, 0, true);
    camera->scroll->set(50, 0);  // the world point is compared as drawn on the camera
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(100, 100))) << "transparent";
    EXPECT_TRUE(s->pixelsOverlapPoint(PixPoint::weak(101.5, 101.5))) << "opaque";
    EXPECT_TRUE(s->pixelsOverlapPoint(PixPoint::weak(103.9, 103.9)));
    // Half alpha, counted once though the baked pixels carry it.
    s->set_alpha(0.5);
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(101, 101), 255));
    EXPECT_TRUE(s->pixelsOverlapPoint(PixPoint::weak(101, 101), 127));
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(101, 101), 129));
    s->set_alpha(1);
    // x = frameWidth or y = frameHeight is past the frame's last pixel.
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(104, 103)));
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(103, 104)));
    EXPECT_FALSE(s->pixelsOverlapPoint(PixPoint::weak(99.9, 101)));
    auto weak = PixPoint::weak(101, 101);
    s->pixelsOverlapPoint(weak);
    EXPECT_TRUE(weak->_inPool) << "a weak point goes back to its pool";
    EXPECT_FALSE(make<PixSprite>()->pixelsOverlapPoint(PixPoint::weak(0, 0))) << "no frame, no pixel";
}
