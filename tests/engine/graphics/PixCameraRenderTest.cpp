// The camera's draw stack: which requests share a batch, the shared free lists
// that make a steady frame allocate nothing, fills, blit-mode triangles, and
// what reaches the GL renderer: its draw calls and the pixels read back.
#include <gtest/gtest.h>

#include <set>

#include "CameraTestSupport.h"
#include "PixDrawQuadsItem.h"
#include "PixDrawTrianglesItem.h"
#include "PixFrame.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMatrix.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Stage.h"

using namespace cameratest;

namespace {

class PixCameraRenderTest : public CameraTest {
protected:
    std::shared_ptr<PixSprite> sprite(const std::shared_ptr<PixGraphic>& graphic, double x, double y,
                                      const std::shared_ptr<PixCamera>& camera) {
        auto s = make<PixSprite>(x, y);
        s->set_frames(graphic->get_imageFrame());
        // Binding the sprite to the one camera keeps its draw requests on the stack that the test
        // inspects.
        s->set_camera(camera);
        return s;
    }
    static std::shared_ptr<PixGraphic> graphicOf(int w, int h, uint32_t argb) {
        return PixGraphic::fromBitmapData(bitmap(w, h, argb), true);
    }
    // The start of a camera's frame as the front end's lock does it in tile mode.
    static void lock(const std::shared_ptr<PixCamera>& c) {
        // The old batches go back to the free lists and the canvas is emptied before the
        // background is filled; clearing after the fill would wipe the background.
        c->clearDrawStack();
        c->canvas->get_graphics().clear();
        const uint32_t bg = c->bgColor;
        // The packed colour is split into RGB and an alpha from 0 to 1: 0xFF000040 becomes
        // 0x000040 at 1.0.
        c->fill(PixColor(bg & 0xFFFFFF), false, ((bg >> 24) & 0xFF) / 255.0);
    }
    static void finish(const std::shared_ptr<PixCamera>& c) {
        c->render();
        c->drawFX();
    }
    // Renders the window with the camera on its stage; returns the pixels and the GL draws.
    static std::shared_ptr<displaykit::BitmapData> show(const std::shared_ptr<PixCamera>& c,
                                                        int* glDraws = nullptr) {
        auto& window = glWindow();
        window.stage().set_color(0x000000);
        window.stage().addChild(c->flashSprite);
        window.render();
        // Pixels are read before the swap, because the back buffer's contents are not defined
        // after it.
        auto pixels = window.readPixels();
        window.swap();
        if (glDraws) *glDraws = window.renderer().drawCalls();
        // The camera is taken off the stage again, so that the next call renders only its own
        // camera.
        window.stage().removeChild(c->flashSprite.get());
        return pixels;
    }
};

}  // namespace

TEST_F(PixCameraRenderTest, EqualRequestsShareOneBatchAndColourSplitsThem) {
    glWindow();
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    c->bgColor = 0xFF000000;
    auto g = graphicOf(8, 8, 0xFFFFFFFF);
    auto a = sprite(g, 10, 10, c);
    auto b = sprite(g, 40, 10, c);

    struct Case {
        const char* name;
        std::function<void()> change;
        size_t batches;
    };
    // Each case changes one thing on b, while a stays plain. Alpha alone keeps both sprites in one
    // batch; a colour multiplier, a colour offset, a blend mode or smoothing makes a second.
    const Case cases[] = {
        {"plain", [] {}, 1},
        {"alpha only", [&] { b->set_alpha(0.5); }, 1},
        {"red multiplier", [&] { b->setColorTransform(0.5, 1, 1, 1); }, 2},
        {"colour offset", [&] { b->setColorTransform(1, 1, 1, 1, 0, 0, 0, 10); }, 2},
        {"blend", [&] { b->set_blend(displaykit::BlendMode::ADD); }, 2},
        {"smoothing", [&] { b->set_antialiasing(true); }, 2},
    };
    // A frame with only the background gives the number of GL draws to subtract, so that the
    // counts below are those of the batches.
    int baseline = 0;
    lock(c);
    finish(c);
    show(c, &baseline);
    for (const auto& k : cases) {
        // Everything a case may have changed is put back first, so no case depends on the one
        // before it.
        b->set_alpha(1);
        b->setColorTransform();
        b->set_blend(std::nullopt);
        b->set_antialiasing(false);
        k.change();
        lock(c);
        PixDrawBaseItem::drawCalls = 0;
        a->draw();
        b->draw();
        auto items = stack(c);
        ASSERT_EQ(items.size(), k.batches) << k.name;
        auto first = std::static_pointer_cast<PixDrawQuadsItem>(items[0]);
        // A rectangle takes four numbers, so 8 means that both sprites are in the first batch and
        // 4 means only a.
        EXPECT_EQ(first->rects.size(), k.batches == 1 ? 8u : 4u) << k.name;
        finish(c);
        EXPECT_EQ(PixDrawBaseItem::drawCalls, static_cast<int>(k.batches)) << k.name;
        int draws = 0;
        show(c, &draws);
        EXPECT_EQ(draws - baseline, static_cast<int>(k.batches))
            << k.name << ": GL draws beyond the background";
    }
}

TEST_F(PixCameraRenderTest, BatchesKeepRequestOrder) {
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    auto gA = graphicOf(4, 4, 0xFFFF0000);
    auto gB = graphicOf(4, 4, 0xFF0000FF);
    PixMatrix m;
    auto frameA = gA->get_imageFrame()->get_frame();
    auto frameB = gB->get_imageFrame()->get_frame();
    // The third request matches the first but must not join its batch: it would then be drawn
    // before B and end up underneath it.
    c->drawPixels(frameA, nullptr, m);
    c->drawPixels(frameB, nullptr, m);
    c->drawPixels(frameA, nullptr, m);
    auto items = stack(c);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->graphics, gA);
    EXPECT_EQ(items[1]->graphics, gB);
    EXPECT_EQ(items[2]->graphics, gA);
    // The two chains run in opposite directions: the stack goes from oldest to newest, the chain
    // of quad batches from newest to oldest.
    EXPECT_EQ(c->_headTiles, items[2]) << "newest quad batch first in the typed chain";
    EXPECT_EQ(c->_headTiles->nextTyped, items[1]);

    // A triangle request between two equal quad requests splits them.
    c->clearDrawStack();
    std::vector<double> vertices{0, 0, 4, 0, 4, 4};
    std::vector<int> indices{0, 1, 2};
    std::vector<double> uv{0, 0, 1, 0, 1, 1};
    c->drawPixels(frameA, nullptr, m);
    c->drawTriangles(gA, vertices, indices, uv);
    c->drawPixels(frameA, nullptr, m);
    items = stack(c);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->type, PixDrawItemType::TRIANGLES);

    // Triangle requests that differ only in blend share a batch; quads do not.
    c->clearDrawStack();
    c->drawTriangles(gA, vertices, indices, uv, nullptr, nullptr, std::nullopt);
    c->drawTriangles(gA, vertices, indices, uv, nullptr, nullptr, displaykit::BlendMode::ADD);
    EXPECT_EQ(stack(c).size(), 1u);
    EXPECT_EQ(c->_headTriangles->get_numTriangles(), 2);
    c->drawPixels(frameA, nullptr, m, nullptr, std::nullopt);
    c->drawPixels(frameA, nullptr, m, nullptr, displaykit::BlendMode::ADD);
    // One triangle batch holding both triangles, plus two quad batches kept apart by their blend
    // mode.
    EXPECT_EQ(stack(c).size(), 3u);

    // Coloured triangles and a request off the camera's bounds.
    c->clearDrawStack();
    std::vector<int> colors{-1, -1, -1};
    c->drawTriangles(gA, vertices, indices, uv, &colors);
    EXPECT_TRUE(c->_headTriangles->colored);
    // The batch is opened before the bounds are tested, so a request at x = 1000 on a 320-wide
    // camera still adds a batch, but one with no triangles in it.
    c->drawTriangles(gA, vertices, indices, uv, nullptr, PixPoint::weak(1000, 0));
    EXPECT_EQ(stack(c).size(), 2u) << "colour state differs";
    EXPECT_EQ(c->_headTriangles->get_numTriangles(), 0) << "outside the camera: dropped";
}

TEST_F(PixCameraRenderTest, ASteadyFrameReusesTheFreedBatches) {
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    auto gA = graphicOf(4, 4, 0xFFFF0000);
    auto gB = graphicOf(4, 4, 0xFF0000FF);
    PixMatrix m;
    auto frameA = gA->get_imageFrame()->get_frame();
    auto frameB = gB->get_imageFrame()->get_frame();
    auto drawFrame = [&] {
        c->drawPixels(frameA, nullptr, m);
        c->drawPixels(frameB, nullptr, m);
        c->drawPixels(frameA, nullptr, m);
    };
    // The free list is static and may already hold batches from earlier tests, so the counts below
    // are relative to this one.
    const int freeBefore = freeCount(PixCamera::_storageTilesHead);
    drawFrame();
    std::set<PixDrawBaseItem*> first;
    for (auto& item : stack(c)) first.insert(item.get());
    // The number of batches that had to be allocated: 3 with an empty list, 1 when 2 were free, 0
    // when 3 or more were.
    const int made = 3 - std::min(freeBefore, 3);

    lock(c);
    EXPECT_TRUE(stack(c).empty());
    EXPECT_EQ(c->_headTiles, nullptr);
    // Of the three batches, 3 - made came from the list, and all three go back to it. Starting
    // with 2 free, that is 2 - 2 + 3 = 3; starting with 5, it is 5 - 3 + 3 = 5.
    EXPECT_EQ(freeCount(PixCamera::_storageTilesHead), freeBefore - (3 - made) + 3);

    drawFrame();
    std::set<PixDrawBaseItem*> second;
    for (auto& item : stack(c)) second.insert(item.get());
    EXPECT_EQ(freeCount(PixCamera::_storageTilesHead), freeBefore - (3 - made));
    // The same objects are certain to return only if the list was empty at the start. Otherwise
    // batches that were already free may be handed out instead.
    for (auto* item : second) EXPECT_TRUE(first.count(item) || freeBefore > 0);
    auto reused = std::static_pointer_cast<PixDrawQuadsItem>(stack(c)[0]);
    EXPECT_EQ(reused->rects.size(), 4u) << "reset when taken from the free list";

    // A batch freed by one camera serves another in the same frame.
    lock(c);
    auto other = make<PixCamera>(0, 0, 320, 240, 1);
    // The head is the next batch to be handed out, and destroying the camera must put that same
    // one back at the front.
    auto head = PixCamera::_storageTilesHead;
    other->drawPixels(frameB, nullptr, m);
    EXPECT_EQ(other->_headTiles, head);
    EXPECT_EQ(other->_headTiles->graphics, gB);
    other->destroy();
    EXPECT_EQ(PixCamera::_storageTilesHead, head) << "a destroyed camera returns its batches";
}

TEST_F(PixCameraRenderTest, FillsCoverTheVisibleAreaUnlessTransparent) {
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    auto& g = c->canvas->get_graphics();
    g.clear();
    c->fill(0xFF00FF00, true, 0);
    EXPECT_TRUE(g.empty()) << "fxAlpha 0 adds no drawing";
    c->fill(0xFF00FF00, true, 0.5);
    auto drawn = drawnBy(g);
    ASSERT_EQ(drawn.size(), 1u);
    // The packed colour gives only the RGB part here; the opacity comes from the separate alpha
    // argument.
    EXPECT_EQ(drawn[0].color, 0x00FF00u);
    EXPECT_EQ(drawn[0].alpha, 0.5);
    // The fill reaches one pixel past the camera on every side: from -1, and 320 + 2 by 240 + 2 in
    // size.
    EXPECT_EQ(drawn[0].x, -1);
    EXPECT_EQ(drawn[0].y, -1);
    EXPECT_EQ(drawn[0].width, 322);
    EXPECT_EQ(drawn[0].height, 242);

    displaykit::Sprite elsewhere;
    c->fill(0xFF0000FF, true, 1, &elsewhere.get_graphics());
    EXPECT_EQ(drawnBy(elsewhere.get_graphics()).size(), 1u) << "into the given graphics";
    EXPECT_EQ(drawnBy(g).size(), 1u);
}

TEST_F(PixCameraRenderTest, CopyPixelsPlacesTheFrameAtThePointPlusItsTrimOffset) {
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    auto g = graphicOf(4, 4, 0xFFFF0000);
    auto frame = g->get_imageFrame()->get_frame();
    frame->offset->set(2, 3);
    c->copyPixels(frame, nullptr, nullptr, displaykit::Point(10, 20));
    auto quads = std::static_pointer_cast<PixDrawQuadsItem>(stack(c)[0]);
    // The identity matrix with the point and the trim offset added: 10 + 2 = 12 and 20 + 3 = 23.
    EXPECT_EQ(quads->transforms, (std::vector<double>{1, 0, 0, 1, 12, 23}));
}

TEST_F(PixCameraRenderTest, BlitTrianglesOutsideTheViewDrawNothing) {
    // Blit mode is set before the camera is made, since the test reads the result from the
    // camera's own buffer.
    setTile(false);
    auto c = make<PixCamera>(0, 0, 32, 32, 1);
    auto g = graphicOf(2, 2, 0xFFFF0000);
    std::vector<double> uv{0, 0, 1, 0, 1, 1, 0, 1};
    std::vector<int> indices{0, 1, 2, 2, 3, 0};
    c->drawTriangles(g, {40, 0, 50, 0, 50, 10, 40, 10}, indices, uv);
    // The square spans x from 40 to 50 on a camera 32 wide, so no vertices are left over from it.
    EXPECT_TRUE(PixCamera::drawVertices.empty());
    EXPECT_EQ(c->buffer->getPixel32(31, 5), 0u);

    c->drawTriangles(g, {0, 0, 8, 0, 8, 8, 0, 8}, indices, uv, nullptr, PixPoint::weak(4, 4));
    // Four corners of two numbers each. The position of (4, 4) is already added, so the first x is
    // 4 and not 0.
    EXPECT_EQ(PixCamera::drawVertices.size(), 8u);
    EXPECT_EQ(PixCamera::drawVertices[0], 4);
    // The square now covers (4, 4) to (12, 12). This point lies in the triangle above the diagonal
    // and the next one in the triangle below it, so both were drawn.
    EXPECT_EQ(c->buffer->getPixel32(10, 6), 0xFFFF0000u);
    EXPECT_EQ(c->buffer->getPixel32(6, 10), 0xFFFF0000u);
    EXPECT_EQ(c->buffer->getPixel32(2, 2), 0u);
}

TEST_F(PixCameraRenderTest, TintedSpritesZoomAndAlphaReachThePixels) {
    glWindow();
    auto c = make<PixCamera>(0, 0, 320, 240, 1);
    c->bgColor = 0xFF000040;
    auto g = graphicOf(10, 10, 0xFFFFFFFF);
    auto red = sprite(g, 20, 20, c);
    red->set_color(0xFF0000);
    auto faint = sprite(g, 60, 20, c);
    faint->set_alpha(0.5);

    lock(c);
    red->draw();
    faint->draw();
    finish(c);
    auto pixels = show(c);
    EXPECT_EQ(pixels->getPixel32(5, 5), 0xFF000040u) << "background";
    EXPECT_EQ(pixels->getPixel32(25, 25), 0xFFFF0000u) << "tinted";
    const uint32_t half = pixels->getPixel32(65, 25);
    // White at half alpha over 0x000040: red is about 255 / 2 = 128 and blue about (255 + 64) / 2
    // = 159. The tolerance of 2 allows for rounding on the way through GL.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), (255 + 0x40) / 2, 2) << "half white over the background";
    // The red sprite covers x from 20 to 29, so 31 is just past its right edge.
    EXPECT_EQ(pixels->getPixel32(31, 25), 0xFF000040u);

    // At zoom 2 the visible part is camera-space (80, 60) to (240, 180), doubled:
    // a sprite at (100, 80) shows from (40, 40) to (60, 60).
    c->set_zoom(2);
    red->set_x(100);
    red->set_y(80);
    // The frame is started afresh, so the faint sprite, which is not drawn again, is gone from the
    // picture.
    lock(c);
    red->draw();
    finish(c);
    pixels = show(c);
    // The four points lie just inside and just outside the edges, so a wrong scale or a wrong
    // offset both show.
    EXPECT_EQ(pixels->getPixel32(41, 41), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(59, 59), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(61, 61), 0xFF000040u);
    EXPECT_EQ(pixels->getPixel32(39, 50), 0xFF000040u);

    // The camera's own colour and alpha tint its whole picture, background included.
    c->set_zoom(1);
    // Red and blue are multiplied by 0 and green by 1, which turns 0x000040 into black while the
    // alpha stays full.
    c->set_color(0x00FF00);
    lock(c);
    finish(c);
    pixels = show(c);
    EXPECT_EQ(pixels->getPixel32(5, 5), 0xFF000000u) << "green multiplier only: the blue background goes";
}
