// The quad batch: what each quad stores, reset and dispose, how a batch is
// handed to the shader and the canvas, and the pixels it draws on the GL path.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "PixCamera.h"
#include "PixDrawQuadsItem.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixGraphicsShader.h"
#include "PixMake.h"
#include "PixMatrix.h"
#include "PixRect.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/render/ShaderParameter.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace {

using Values = std::vector<double>;

// Exercises a batch that gathers many quads into flat lists and draws them in one call. Adding a
// quad appends its source rectangle, matrix and per-vertex alphas, plus colour values if the batch
// wants them; render passes the lists to a shader and to the camera's canvas. The fixture supplies
// a tile-mode camera and a 32x16 red graphic, and its helpers make frames and batches on whatever
// graphic is current. Most tests compare lists, parameters and command counts, while the last one
// draws into a real window and reads the pixels back.
class PixDrawQuadsItemTest : public GraphicsTest {
protected:
    std::shared_ptr<PixGraphic> graphic;
    std::shared_ptr<PixCamera> camera;

    void SetUp() override {
        GraphicsTest::SetUp();
        // Quad batches draw on a tile-mode camera's canvas.
        savedBlit = PixG::renderBlit;
        savedTile = PixG::renderTile;
        // The flags are global and must be set before the camera is made below, because its
        // constructor looks at them to decide whether to build a canvas.
        PixG::renderBlit = false;
        PixG::renderTile = true;
        graphic = PixGraphic::fromBitmapData(bitmap(32, 16, 0xFFFF0000));
        camera = make<PixCamera>(0, 0, 64, 64, 1.0);
    }
    void TearDown() override {
        // The flags go back to their saved values before the base fixture takes down its own
        // state, the reverse of the order in SetUp.
        PixG::renderBlit = savedBlit;
        PixG::renderTile = savedTile;
        GraphicsTest::TearDown();
    }
    bool savedBlit = false, savedTile = false;

    // Reads the fixture's graphic at the time of the call, so a test that replaces the graphic
    // gets frames on the new one.
    std::shared_ptr<PixFrame> frame(double x, double y, double w, double h) {
        auto f = make<PixFrame>(graphic);
        f->set_frame(PixRect::get(x, y, w, h));
        return f;
    }
    // The two colour flags must be set before quads are added, because addQuad looks at them to
    // decide whether to fill the colour lists.
    std::shared_ptr<PixDrawQuadsItem> batch(bool colored = false, bool offsets = false) {
        auto item = std::make_shared<PixDrawQuadsItem>();
        item->graphics = graphic;
        item->colored = colored;
        item->hasColorOffsets = offsets;
        return item;
    }
    size_t canvasCommands() const { return camera->canvas->get_graphics().commands().size(); }
};

TEST_F(PixDrawQuadsItemTest, ANewBatchIsAnEmptyTileBatch) {
    PixDrawQuadsItem item;
    EXPECT_EQ(item.type, PixDrawItemType::TILES);
    EXPECT_FALSE(item.colored || item.hasColorOffsets || item.antialiasing);
    EXPECT_EQ(item.blending, 0);
    EXPECT_EQ(item.blend, std::nullopt);
    EXPECT_EQ(item.shader, nullptr);
    EXPECT_TRUE(item.rects.empty() && item.transforms.empty() && item.alphas.empty());
    EXPECT_FALSE(item.colorMultipliers || item.colorOffsets);
    // A quad is added first, so the zero counts below hold for a filled batch too, not just for an
    // empty one.
    item.addQuad(frame(0, 0, 4, 4), PixMatrix());
    EXPECT_EQ(item.get_numVertices(), 0) << "a quad batch counts no vertices";
    EXPECT_EQ(item.get_numTriangles(), 0);
    for (auto blend :
         {displaykit::BlendMode::ADD, displaykit::BlendMode::MULTIPLY, displaykit::BlendMode::NORMAL})
        EXPECT_EQ(PixDrawBaseItem::blendToInt(blend), 0);
    EXPECT_EQ(PixDrawBaseItem::blendToInt(std::nullopt), 0);
}

TEST_F(PixDrawQuadsItemTest, EachQuadStoresItsRectMatrixAndAlphaPerVertex) {
    auto item = batch();
    displaykit::ColorTransform half(0.5, 0.25, 1, 0.5, 10, 20, 30, 40);
    item->addQuad(frame(2, 3, 8, 5), PixMatrix(2, 0.5, -0.5, 3, 100, 200), &half);
    item->addQuad(frame(0, 0, 32, 16), PixMatrix(), nullptr);
    // Each quad adds four numbers to the rectangles, six to the matrices (a, b, c, d, tx, ty) and
    // four equal alphas, one per vertex. Two quads therefore make lists of 8, 12 and 8, and a
    // reader finds a quad by its index times these strides.
    EXPECT_EQ(item->rects, (Values{2, 3, 8, 5, 0, 0, 32, 16}));
    EXPECT_EQ(item->transforms, (Values{2, 0.5, -0.5, 3, 100, 200, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(item->alphas, (Values{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    EXPECT_FALSE(item->colorMultipliers)
        << "a batch that is neither coloured nor offset makes no colour lists";
    EXPECT_FALSE(item->colorOffsets);
}

TEST_F(PixDrawQuadsItemTest, AColouredBatchStoresMultipliersAndOffsetsPerVertex) {
    // Either flag alone is enough to make both lists.
    for (auto [colored, offsets] : {std::pair{true, false}, std::pair{false, true}}) {
        auto item = batch(colored, offsets);
        displaykit::ColorTransform tint(0.5, 0.25, 0.75, 0.5, 10, 20, 30, 40);
        item->addQuad(frame(0, 0, 4, 4), PixMatrix(), &tint);
        item->addQuad(frame(0, 0, 4, 4), PixMatrix(), nullptr);
        ASSERT_TRUE(item->colorMultipliers && item->colorOffsets);
        Values multipliers, colorOffsets;
        for (int v = 0; v < 4; v++) {
            // The fourth multiplier is 1 although the tint's alpha is 0.5; that alpha goes into
            // the alphas list instead. The alpha offset of 40 does stay with the offsets.
            multipliers.insert(multipliers.end(), {0.5, 0.25, 0.75, 1});
            colorOffsets.insert(colorOffsets.end(), {10, 20, 30, 40});
        }
        for (int v = 0; v < 4; v++) {
            // A quad without a transform stores neutral values instead of being left out.
            // Otherwise the lists would fall out of step with the vertices: two quads need 2 * 4 *
            // 4 = 32 numbers in each.
            multipliers.insert(multipliers.end(), {1, 1, 1, 1});
            colorOffsets.insert(colorOffsets.end(), {0, 0, 0, 0});
        }
        EXPECT_EQ(*item->colorMultipliers, multipliers);
        EXPECT_EQ(*item->colorOffsets, colorOffsets);
        EXPECT_EQ(item->alphas, (Values{0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    }
}

TEST_F(PixDrawQuadsItemTest, ResetEmptiesTheListsAndKeepsTheBatchSettings) {
    auto item = batch(true);
    auto own = make<PixGraphicsShader>();
    item->shader = own;
    item->blend = displaykit::BlendMode::ADD;
    item->antialiasing = true;
    item->hasColorOffsets = true;
    item->next = std::make_shared<PixDrawQuadsItem>();
    item->nextTyped = item->next;
    item->addQuad(frame(0, 0, 4, 4), PixMatrix());
    // Reset drops the graphic, the links and the antialiasing flag but keeps the shader, blend and
    // colour flags, so whoever reuses a batch has to set those again if they differ.
    item->reset();
    EXPECT_TRUE(item->rects.empty() && item->transforms.empty() && item->alphas.empty());
    ASSERT_TRUE(item->colorMultipliers && item->colorOffsets) << "the colour lists stay for reuse";
    EXPECT_TRUE(item->colorMultipliers->empty() && item->colorOffsets->empty());
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_EQ(item->next, nullptr);
    EXPECT_EQ(item->nextTyped, nullptr);
    EXPECT_FALSE(item->antialiasing);
    EXPECT_EQ(item->shader, own);
    EXPECT_TRUE(item->colored && item->hasColorOffsets);
    EXPECT_EQ(item->blend, displaykit::BlendMode::ADD);
    EXPECT_EQ(item->type, PixDrawItemType::TILES);

    // Dispose goes further than reset: it also gives up the colour lists and the type.
    item->dispose();
    EXPECT_FALSE(item->colorMultipliers || item->colorOffsets);
    EXPECT_EQ(item->type, std::nullopt);
    EXPECT_EQ(item->shader, own) << "dispose leaves the shader";
}

TEST_F(PixDrawQuadsItemTest, AnEmptyBatchDrawsNothing) {
    // A start value other than 0 shows that the counter is left alone, not merely reset.
    PixDrawBaseItem::drawCalls = 3;
    batch()->render(camera);
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 3);
    EXPECT_EQ(canvasCommands(), 0u);
}

TEST_F(PixDrawQuadsItemTest, RenderHandsTheBatchToTheShaderAndTheCanvas) {
    PixDrawBaseItem::drawCalls = 0;
    auto shader = graphic->shader;
    // Marker values that render would not write by itself: what still holds them afterwards was
    // not touched.
    shader->colorMultiplier->value = {9};
    shader->colorOffset->value = {8};
    shader->hasColorTransform->value = {1, 7};

    auto item = batch();
    item->blend = displaykit::BlendMode::ADD;
    displaykit::ColorTransform fade(1, 1, 1, 0.25);
    // This batch has no colour flags, so only the transform's alpha counts and the colour
    // parameters must keep their markers.
    item->addQuad(frame(0, 0, 4, 4), PixMatrix(), &fade);
    item->render(camera);
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 1);
    EXPECT_EQ(shader->bitmap()->input, graphic->bitmap);
    EXPECT_EQ(shader->bitmap()->filter, displaykit::TextureFilter::NEAREST);
    EXPECT_EQ(shader->alpha->value, (Values{0.25, 0.25, 0.25, 0.25}));
    EXPECT_EQ(shader->hasTransform->value, Values{1});
    EXPECT_EQ(shader->hasColorTransform->value, (Values{0, 7})) << "only the first element is written";
    EXPECT_EQ(shader->colorMultiplier->value, Values{9}) << "colour parameters untouched";
    EXPECT_EQ(shader->colorOffset->value, Values{8});
    // Blend override, shader fill and one quad list.
    EXPECT_EQ(canvasCommands(), 3u);

    // Smoothing of either the camera or the batch samples linearly (4).
    struct Case {
        bool cameraSmooth, itemSmooth;
        displaykit::TextureFilter filter;
    };
    // The same batch is drawn three more times without a reset, so rendering does not use up its
    // lists. Together with the first draw this makes the 4 calls checked below.
    for (const Case& c : {Case{true, false, displaykit::TextureFilter::LINEAR},
                          Case{false, true, displaykit::TextureFilter::LINEAR},
                          Case{false, false, displaykit::TextureFilter::NEAREST}}) {
        camera->antialiasing = c.cameraSmooth;
        item->antialiasing = c.itemSmooth;
        item->render(camera);
        EXPECT_EQ(shader->bitmap()->filter, c.filter) << c.cameraSmooth << c.itemSmooth;
    }
    EXPECT_EQ(static_cast<int>(displaykit::TextureFilter::LINEAR), 4);
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 4);

    // A batch with a shader of its own and colours fills that shader's colour parameters.
    auto own = make<PixGraphicsShader>();
    auto colored = batch(true);
    colored->shader = own;
    displaykit::ColorTransform tint(0.5, 1, 1, 1, 0, 0, 255, 0);
    colored->addQuad(frame(0, 0, 4, 4), PixMatrix(), &tint);
    colored->render(camera);
    // The batch's own shader takes precedence over the graphic's and receives the lists unchanged,
    // while the bitmap still comes from the graphic.
    EXPECT_EQ(own->colorMultiplier->value, *colored->colorMultipliers);
    EXPECT_EQ(own->colorOffset->value, *colored->colorOffsets);
    EXPECT_EQ(own->hasColorTransform->value, Values{1});
    EXPECT_EQ(own->bitmap()->input, graphic->bitmap);
    EXPECT_EQ(shader->colorMultiplier->value, Values{9}) << "the graphic's shader is not used";
}

TEST_F(PixDrawQuadsItemTest, BooleanParametersHoldTheirValueFirst) {
    displaykit::ShaderParameter p("flag", displaykit::ShaderParameterType::BOOL, false, 0);
    PixDrawQuadsItem::setParameterValue(p, true);
    EXPECT_EQ(p.value, Values{1});
    PixDrawQuadsItem::setParameterValue(p, false);
    EXPECT_EQ(p.value, Values{0});
}

// The test program's one window (made on first use unless another test made it).
windowkit::Window& glWindow() {
    auto* app = windowkit::Application::current();
    if (!app || !app->window()) {
        app = new windowkit::Application();
        windowkit::WindowAttributes attributes;
        attributes.width = 320;
        attributes.height = 240;
        attributes.title = "test";
        app->createWindow(attributes);
        app->pumpEvents();
    }
    return *app->window();
}

TEST_F(PixDrawQuadsItemTest, OneBatchDrawsEveryQuadWithItsOwnAlphaAndColour) {
    auto& window = glWindow();
    // Left half red, right half white.
    auto pixels = bitmap(8, 4, 0xFFFF0000);
    pixels->fillRect(displaykit::Rectangle(4, 0, 4, 4), 0xFFFFFFFF);
    graphic = PixGraphic::fromBitmapData(pixels);
    // A bare sprite takes the place of the canvas and goes straight onto the stage, without the
    // camera's clip and root sprites, so quad coordinates are stage coordinates.
    camera->canvas = std::make_shared<displaykit::Sprite>();

    auto item = batch(true, true);
    displaykit::ColorTransform opaque(1, 1, 1, 1);
    displaykit::ColorTransform halfAlpha(1, 1, 1, 0.5);
    // Red and green are multiplied by 0, so the white half of the graphic comes out blue.
    displaykit::ColorTransform blueOnly(0, 0, 1, 1, 0, 0, 0, 0);
    // Each matrix enlarges a 4x4 frame four times to 16x16 and moves it 20 further right than the
    // last, leaving gaps of 4 between the quads.
    item->addQuad(frame(0, 0, 4, 4), PixMatrix(4, 0, 0, 4, 0, 0), &opaque);      // red at 0..16
    item->addQuad(frame(4, 0, 4, 4), PixMatrix(4, 0, 0, 4, 20, 0), &halfAlpha);  // half white at 20..36
    item->addQuad(frame(4, 0, 4, 4), PixMatrix(4, 0, 0, 4, 40, 0), &blueOnly);   // blue at 40..56
    PixDrawBaseItem::drawCalls = 0;
    item->render(camera);
    EXPECT_EQ(PixDrawBaseItem::drawCalls, 1);

    auto& stage = window.stage();
    // The half-transparent quad is checked against a black background: white at 0.5 over black
    // gives about 0x80 in each channel.
    stage.set_color(0x000000);
    stage.addChild(camera->canvas);
    window.render();
    // The pixels are read before the swap, because the back buffer's contents are not defined
    // after it.
    auto shot = window.readPixels();
    window.swap();
    // The window outlives this test, so a canvas left on its stage would show up in later
    // pictures.
    stage.removeChild(camera->canvas.get());

    // Compares red, green and blue with a tolerance of 2 and ignores alpha. Half of 255 is 127.5,
    // which may be rounded either way.
    auto near = [](uint32_t argb, uint32_t expected) {
        for (int shift : {16, 8, 0}) {
            int a = (argb >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
            if (std::abs(a - b) > 2) return false;
        }
        return true;
    };
    // The samples are taken at the quads' centres, away from blended edges: 8 in 0..16, 28 in
    // 20..36 and 48 in 40..56. The last one, at 60, lies beyond every quad and must stay black.
    EXPECT_PRED2(near, shot->getPixel32(8, 8), 0xFF0000u);
    EXPECT_PRED2(near, shot->getPixel32(28, 8), 0x808080u);
    EXPECT_PRED2(near, shot->getPixel32(48, 8), 0x0000FFu);
    EXPECT_PRED2(near, shot->getPixel32(60, 8), 0x000000u);
}

}  // namespace
