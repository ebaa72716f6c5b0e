#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "PngBytes.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/render/GLTexture.h"
#include "displaykit/graphics/GraphicsShader.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Sprite.h"
#include "windowkit/Image.h"

using namespace displaykit;
using namespace platformtest;

namespace {

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        stage().set_color(0x000000);
    }
    GLRenderer& renderer() { return window().renderer(); }
};

std::shared_ptr<BitmapData> solid(int w, int h, uint32_t argb) {
    return std::make_shared<BitmapData>(w, h, true, argb);
}

// A shader with the engine's shape: per-vertex alpha and colour multipliers, and a
// uniform that switches the multipliers on.
const char* const kTintFragment = R"(varying float displaykit_Alphav;
varying vec2 displaykit_TextureCoordv;
varying vec4 tint;
uniform bool hasColorTransform;
uniform sampler2D bitmap;
void main(void) {
    vec4 c = texture2D(bitmap, displaykit_TextureCoordv);
    if (hasColorTransform) c = c * tint;
    gl_FragColor = c * displaykit_Alphav;
}
)";
const char* const kTintVertex = R"(attribute float displaykit_Alpha;
attribute vec4 displaykit_Position;
attribute vec2 displaykit_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
varying float displaykit_Alphav;
varying vec2 displaykit_TextureCoordv;
varying vec4 tint;
uniform mat4 displaykit_Matrix;
void main(void) {
    displaykit_Alphav = displaykit_Alpha * alpha;
    displaykit_TextureCoordv = displaykit_TextureCoord;
    tint = colorMultiplier;
    gl_Position = displaykit_Matrix * displaykit_Position;
}
)";

}  // namespace

TEST_F(Render, RedBitmapAtTenTenScaledTwo) {
    auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0xFFFF0000));
    bmp->set_x(10);
    bmp->set_y(10);
    bmp->set_scaleX(2);
    bmp->set_scaleY(2);
    OnStage on(bmp);
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(px->getPixel32(17, 17), 0xFFFF0000u);
    EXPECT_EQ(px->getPixel32(9, 10), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(18, 17), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(17, 18), 0xFF000000u);
    EXPECT_EQ(renderer().drawCalls(), 1);
}

TEST_F(Render, QuadsSharingATextureAreOneDrawAndAUniformDifferenceSplits) {
    auto tex = solid(8, 8, 0xFFFFFFFF);
    auto shader = std::make_shared<GraphicsShader>(kTintVertex, kTintFragment);
    ASSERT_NE(shader->param("alpha"), nullptr);
    ASSERT_NE(shader->param("colorMultiplier"), nullptr);
    ASSERT_NE(shader->param("hasColorTransform"), nullptr);
    ASSERT_NE(shader->bitmap(), nullptr);
    shader->bitmap()->input = tex;
    auto shape = std::make_shared<Shape>();
    OnStage on(shape);
    Graphics& g = shape->get_graphics();

    auto setUp = [&](bool tinted, double red) {
        shader->param("hasColorTransform")->setBool(tinted);
        shader->param("alpha")->value.assign(8, 1.0);
        shader->param("colorMultiplier")->value.clear();
        for (int v = 0; v < 8; ++v)
            for (double c : {red, 1.0, 1.0, 1.0}) shader->param("colorMultiplier")->value.push_back(c);
    };
    // Two quads in one call: one draw.
    setUp(false, 1);
    g.beginShaderFill(shader);
    g.drawQuads({0, 0, 8, 8, 0, 0, 8, 8}, {}, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 20, 0});
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_EQ(px->getPixel32(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(px->getPixel32(24, 4), 0xFFFFFFFFu);
    EXPECT_EQ(px->getPixel32(12, 4), 0xFF000000u);

    // A second call with the same uniforms joins the first draw; one whose colour
    // switch differs needs its own. Values are the ones set when each was recorded.
    setUp(false, 1);
    g.drawQuads({0, 0, 8, 8}, {}, {1, 0, 0, 1, 40, 0});
    setUp(true, 0.5);
    g.drawQuads({0, 0, 8, 8}, {}, {1, 0, 0, 1, 60, 0});
    setUp(false, 0);  // changes after recording must not reach the recorded quads
    px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 2);
    EXPECT_EQ(px->getPixel32(44, 4), 0xFFFFFFFFu);
    EXPECT_NEAR(channel(px->getPixel32(64, 4), 16), 128, 1);
    EXPECT_EQ(channel(px->getPixel32(64, 4), 8), 255);
}

TEST_F(Render, PerVertexAlphaOfAQuadBatch) {
    auto shader = std::make_shared<GraphicsShader>(kTintVertex, kTintFragment);
    shader->bitmap()->input = solid(2, 2, 0xFFFFFFFF);
    shader->param("hasColorTransform")->setBool(false);
    // Quad 0 at full alpha, quad 1 at a quarter.
    shader->param("alpha")->value = {1, 1, 1, 1, 0.25, 0.25, 0.25, 0.25};
    auto shape = std::make_shared<Shape>();
    OnStage on(shape);
    shape->get_graphics().beginShaderFill(shader);
    shape->get_graphics().drawQuads({0, 0, 2, 2}, {0, 0}, {5, 5, 15, 5});
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(6, 6), 0xFFFFFFFFu);
    EXPECT_NEAR(channel(px->getPixel32(16, 6), 0), 64, 1);
    EXPECT_EQ(renderer().drawCalls(), 1);
}

// Quads of one draw whose vertex values differ only from one call or object
// to the next: each quad keeps its own alpha and tint, the earlier quads
// included, whichever part started out as one value for the whole batch.
TEST_F(Render, QuadsJoiningADrawWithOtherVertexValuesKeepTheirOwn) {
    auto shader = std::make_shared<GraphicsShader>(kTintVertex, kTintFragment);
    shader->bitmap()->input = solid(8, 8, 0xFFFFFFFF);
    shader->param("hasColorTransform")->setBool(true);
    auto values = [&](double alpha, double red) {
        shader->param("alpha")->value.assign(4, alpha);
        shader->param("colorMultiplier")->value.clear();
        for (int v = 0; v < 4; ++v)
            for (double c : {red, 1.0, 1.0, 1.0}) shader->param("colorMultiplier")->value.push_back(c);
    };
    auto first = std::make_shared<Shape>();
    auto faded = std::make_shared<Shape>();
    faded->set_alpha(0.5);
    OnStage on1(first);
    OnStage on2(faded);
    Graphics& g = first->get_graphics();
    g.beginShaderFill(shader);
    values(1, 1);
    g.drawQuads({0, 0, 8, 8}, {}, {0, 0});
    values(0.25, 1);
    g.drawQuads({0, 0, 8, 8}, {}, {20, 0});
    values(1, 0.5);
    g.drawQuads({0, 0, 8, 8}, {}, {40, 0});
    values(1, 1);
    faded->get_graphics().beginShaderFill(shader);
    faded->get_graphics().drawQuads({0, 0, 8, 8}, {}, {60, 0});
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_EQ(px->getPixel32(4, 4), 0xFFFFFFFFu);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(channel(px->getPixel32(24, 4), shift), 64, 1);
    EXPECT_NEAR(channel(px->getPixel32(44, 4), 16), 128, 1);
    EXPECT_EQ(channel(px->getPixel32(44, 4), 8), 255);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(channel(px->getPixel32(64, 4), shift), 128, 1);
}

// Quads with a full transform each and nothing per vertex but position and
// uv, under a rotated and scaled parent, against the same quads listed one by
// one through an index list: the same pixels, on rectangles of a texture whose
// texels all differ, some on the rectangle of the quad before.
TEST_F(Render, QuadsOfFullTransformsDrawAsTheSameQuadsListedByIndex) {
    auto texels = std::make_shared<BitmapData>(16, 16, true, 0);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            texels->setPixel32(int(x), int(y), 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | (x + y) * 8);
    auto shader = std::make_shared<GraphicsShader>();
    shader->bitmap()->input = texels;
    auto parent = std::make_shared<Sprite>();
    parent->set_x(150);
    parent->set_y(20);
    parent->set_rotation(30);
    parent->set_scaleX(1.5);
    parent->set_scaleY(1.25);
    auto shape = std::make_shared<Shape>();
    parent->addChild(shape);
    OnStage on(parent);
    const std::vector<double> rects = {0, 0, 16, 16, 2, 3, 5, 7,  2, 3, 5,  7,
                                       2, 3, 5,  7,  8, 0, 8, 16, 0, 0, 16, 16};
    const std::vector<double> transforms = {1,   0,   0,    1,   0,   0,     // placed as it is
                                            2,   0,   0,    2,   20,  10,    // scaled
                                            0.8, 0.6, -0.6, 0.8, -30, 50,    // rotated
                                            -1,  0,   0,    1,   60,  60,    // mirrored
                                            1,   0.5, 0,    1,   -60, 20,    // skewed
                                            1,   0,   0,    -1,  10,  120};  // flipped
    auto picture = [&](const std::vector<int>& indices) {
        Graphics& g = shape->get_graphics();
        g.clear();
        g.beginShaderFill(shader);
        g.drawQuads(rects, indices, transforms);
        return renderFrame();
    };
    auto fromTransforms = picture({});
    EXPECT_EQ(renderer().drawCalls(), 1);
    auto listed = picture({0, 1, 2, 3, 4, 5});
    int drawn = 0, differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = fromTransforms->getPixel32(x, y);
            drawn += p != 0xFF000000u;
            differ += p != listed->getPixel32(x, y);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 1200);
}

// Batches of quads between batches of the kit's own triangles in one frame,
// one of them larger than any before: each quad of every batch is drawn.
TEST_F(Render, QuadBatchesBetweenTriangleBatchesAndLargerThanAnyBeforeDrawEveryQuad) {
    auto shader = std::make_shared<GraphicsShader>();
    shader->bitmap()->input = solid(2, 2, 0xFFFF0000);
    auto shape = std::make_shared<Shape>();
    OnStage on(shape);
    Graphics& g = shape->get_graphics();
    // 2 x 2 quads 3 apart, 100 to a row, from (0, top).
    auto quads = [&](int count, double top) {
        std::vector<double> rects, transforms;
        for (int i = 0; i < count; ++i) {
            rects.insert(rects.end(), {0, 0, 2, 2});
            transforms.insert(transforms.end(), {1, 0, 0, 1, double(i % 100) * 3, top + double(i / 100) * 3});
        }
        g.beginShaderFill(shader);
        g.drawQuads(rects, {}, transforms);
    };
    auto band = [&](double top) {
        g.beginFill(0x00FF00);
        g.drawRect(0, top, 300, 3);
        g.endFill();
    };
    quads(3, 0);
    band(4);
    quads(5000, 10);
    band(162);
    quads(2, 170);
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 5);
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, black = 0xFF000000u;
    const struct {
        int x, y;
        uint32_t colour;
    } expected[] = {{0, 0, red},    {7, 1, red},     {9, 0, black},     {150, 5, green}, {0, 10, red},
                    {151, 86, red}, {297, 157, red}, {299, 159, black}, {2, 10, black},  {10, 163, green},
                    {0, 170, red},  {4, 171, red},   {6, 170, black}};
    for (const auto& e : expected) EXPECT_EQ(px->getPixel32(e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST_F(Render, RotatedSpriteClippedByRotatedScrollRect) {
    auto window = std::make_shared<Sprite>();
    window->set_x(100);
    window->set_y(100);
    window->set_rotation(45);
    window->set_scrollRect(Rectangle(0, 0, 20, 20));
    auto content = std::make_shared<Shape>();
    content->set_rotation(30);
    content->get_graphics().beginFill(0xFF0000);
    content->get_graphics().drawRect(-60, -60, 120, 120);
    window->addChild(content);
    OnStage on(window);
    auto px = renderFrame();
    auto at = [&](double lx, double ly) {
        double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
        return px->getPixel32(static_cast<int>(100 + c * lx - s * ly),
                              static_cast<int>(100 + s * lx + c * ly));
    };
    EXPECT_EQ(at(10, 10), 0xFFFF0000u);
    EXPECT_EQ(at(3, 17), 0xFFFF0000u);
    EXPECT_EQ(at(10, -6), 0xFF000000u);
    EXPECT_EQ(at(26, 10), 0xFF000000u);
    EXPECT_EQ(at(10, 26), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF000000u);
    // The clip is drawn into the stencil and taken out again around the fill.
    EXPECT_EQ(renderer().drawCalls(), 3);
}

TEST_F(Render, AxisAlignedScrollRectClipsAndScrolls) {
    auto view = std::make_shared<Sprite>();
    view->set_x(50);
    view->set_y(40);
    view->set_scrollRect(Rectangle(10, 0, 20, 10));
    auto content = std::make_shared<Bitmap>(solid(40, 40, 0xFF00FF00));
    view->addChild(content);
    OnStage on(view);
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(50, 40), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(69, 49), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(70, 45), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(55, 50), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(49, 45), 0xFF000000u);
    EXPECT_EQ(renderer().drawCalls(), 1);
}

// A view clipped to 20 x 10 at (50, 40) holding a red square, a background
// fill and a small bitmap of the square's texture: an opaque rectangle over
// the whole clip is a clear of the clip's area (the square's batch is drawn
// before it, so the frame takes two draws), anything else is filled in the
// one batch (one at NaN fills nothing).
TEST_F(Render, AnOpaqueFillOverItsWholeClipClearsOnlyTheClipAndOtherFillsDraw) {
    struct Case {
        const char* what;
        double x, y, w, h, alpha;
        bool tinted;
        bool cleared;
        // The shape's own x: at NaN it is nowhere, and covers nothing.
        double shapeX = 0;
    };
    const Case cases[] = {
        {"opaque over the clip", 9, -1, 22, 12, 1, false, true},
        {"opaque, just the clip", 10, 0, 20, 10, 1, false, true},
        {"half alpha", 9, -1, 22, 12, 0.5, false, false},
        {"short of the right edge", 9, -1, 20, 12, 1, false, false},
        {"short of the top", 9, 0.5, 22, 11, 1, false, false},
        {"colour transformed", 9, -1, 22, 12, 1, true, false},
        {"opaque, its shape at x NaN", 9, -1, 22, 12, 1, false, false, std::nan("")},
    };
    auto red = solid(100, 100, 0xFFFF0000);
    stage().set_color(0x0000FF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = std::make_shared<Sprite>();
        view->set_x(50);
        view->set_y(40);
        view->set_scrollRect(Rectangle(10, 0, 20, 10));
        view->addChild(std::make_shared<Bitmap>(red));
        auto background = std::make_shared<Shape>();
        background->get_graphics().beginFill(0x336699, c.alpha);
        background->get_graphics().drawRect(c.x, c.y, c.w, c.h);
        background->get_graphics().endFill();
        if (c.tinted) background->get_transform().set_colorTransform(ColorTransform(0.5, 1, 1, 1));
        background->set_x(c.shapeX);
        view->addChild(background);
        auto front = std::make_shared<Bitmap>(red);
        front->set_x(12);
        front->set_scaleX(0.02);
        front->set_scaleY(0.02);
        view->addChild(front);
        OnStage on(view);
        auto px = renderFrame();
        EXPECT_EQ(renderer().drawCalls(), c.cleared ? 2 : 1);
        const uint32_t inside = px->getPixel32(55, 45);
        if (c.alpha == 1 && !c.tinted) {
            EXPECT_EQ(inside, std::isnan(c.shapeX) ? 0xFFFF0000u : 0xFF336699u);
        }
        EXPECT_EQ(px->getPixel32(52, 40), 0xFFFF0000u);
        EXPECT_EQ(px->getPixel32(69, 49), c.x + c.w >= 30 ? inside : 0xFFFF0000u);
        for (auto [x, y] : {std::pair{49, 45}, {70, 45}, {55, 39}, {55, 50}})
            EXPECT_EQ(px->getPixel32(x, y), 0xFF0000FFu) << x << "," << y;
    }
}

TEST_F(Render, ColorTransformHalvesAWhiteBitmap) {
    auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0xFFFFFFFF));
    bmp->get_transform().set_colorTransform(ColorTransform(0.5, 0.5, 0.5, 1));
    OnStage on(bmp);
    auto px = renderFrame();
    uint32_t p = px->getPixel32(1, 1);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(channel(p, shift), 128, 1);
}

TEST_F(Render, PremultipliedHalfRedOverBlueIsSourceOver) {
    stage().set_color(0x0000FF);
    auto bmp = std::make_shared<Bitmap>(solid(4, 4, 0x80FF0000));
    auto faded = std::make_shared<Bitmap>(solid(4, 4, 0xFFFF0000));
    faded->set_x(10);
    faded->set_alpha(0.5);
    OnStage on1(bmp);
    OnStage on2(faded);
    auto px = renderFrame();
    for (uint32_t p : {px->getPixel32(1, 1), px->getPixel32(11, 1)}) {
        EXPECT_NEAR(channel(p, 16), 128, 1);
        EXPECT_EQ(channel(p, 8), 0);
        EXPECT_NEAR(channel(p, 0), 127, 1);
    }
    // A transparent texel leaves the background alone.
    auto clear = std::make_shared<Bitmap>(solid(4, 4, 0x00FFFFFF));
    clear->set_x(20);
    OnStage on3(clear);
    px = renderFrame();
    EXPECT_EQ(px->getPixel32(21, 1), 0xFF0000FFu);
}

TEST_F(Render, SolidFillsOfPolygonsAndOverlappingPaths) {
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->get_graphics();
    g.beginFill(0x00FF00);
    g.moveTo(10, 10);
    g.lineTo(50, 10);
    g.lineTo(10, 50);
    g.endFill();
    // Two overlapping rectangles in one fill: the overlap is a hole (even-odd).
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(100, 10, 40, 40);
    g.drawRect(120, 30, 40, 40);
    g.endFill();
    OnStage on(shape);
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(15, 15), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(45, 45), 0xFF000000u);  // beyond the hypotenuse
    EXPECT_EQ(px->getPixel32(105, 15), 0xFFFFFFFFu);
    EXPECT_EQ(px->getPixel32(130, 40), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(150, 60), 0xFFFFFFFFu);
    EXPECT_EQ(shape->get_width(), 150);
    EXPECT_EQ(shape->get_height(), 60);
}

TEST_F(Render, SolidFillAlphaAndSeparateRectsShareOneDraw) {
    stage().set_color(0x0000FF);
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->get_graphics();
    g.beginFill(0xFF0000, 0.5);
    for (int i = 0; i < 10; ++i) g.drawRect(i * 12, 0, 10, 10);
    g.endFill();
    g.beginFill(0x00FF00);
    g.drawRect(0, 20, 10, 10);
    OnStage on(shape);
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_NEAR(channel(px->getPixel32(113, 5), 16), 128, 1);
    EXPECT_NEAR(channel(px->getPixel32(113, 5), 0), 127, 1);
    EXPECT_EQ(px->getPixel32(5, 25), 0xFF00FF00u);
}

// Solid fills, bitmaps and colour-transformed bitmaps queued in one batch:
// the batch is drawn by a program that has every part its vertices need,
// whichever kind came first.
TEST_F(Render, SolidsBitmapsAndColourTransformsInOneBatchEachDrawRight) {
    auto white = solid(4, 4, 0xFFFFFFFF);
    auto root = std::make_shared<Sprite>();
    auto fill = std::make_shared<Shape>();
    fill->get_graphics().beginFill(0x00FF00);
    fill->get_graphics().drawRect(0, 0, 4, 4);
    root->addChild(fill);
    auto plain = root->addChild(std::make_shared<Bitmap>(white));
    plain->set_x(10);
    auto red = root->addChild(std::make_shared<Bitmap>(white));
    red->set_x(20);
    red->get_transform().set_colorTransform(ColorTransform(1, 0, 0, 1));
    auto offset = root->addChild(std::make_shared<Bitmap>(white));
    offset->set_x(30);
    offset->get_transform().set_colorTransform(ColorTransform(0, 0, 0, 1, 0, 0, 255, 0));
    auto tinted = std::make_shared<Shape>();
    tinted->get_graphics().beginFill(0xFFFFFF);
    tinted->get_graphics().drawRect(0, 0, 4, 4);
    tinted->set_x(40);
    tinted->get_transform().set_colorTransform(ColorTransform(0, 1, 0, 1));
    root->addChild(tinted);
    auto last = root->addChild(std::make_shared<Bitmap>(white));
    last->set_x(50);
    OnStage on(root);
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    struct Case {
        int x;
        uint32_t want;
    };
    for (const Case& c : {Case{1, 0xFF00FF00u}, Case{11, 0xFFFFFFFFu}, Case{21, 0xFFFF0000u},
                          Case{31, 0xFF0000FFu}, Case{41, 0xFF00FF00u}, Case{51, 0xFFFFFFFFu}})
        EXPECT_EQ(px->getPixel32(c.x, 1), c.want) << "at x " << c.x;
}

// Bool uniforms select what a shader draws, however their declarations are
// written, in every combination and in any order of use.
TEST_F(Render, BoolUniformsDrawEveryCombinationInAnyOrder) {
    auto shader = std::make_shared<GraphicsShader>("", R"(varying vec2 displaykit_TextureCoordv;
uniform sampler2D bitmap;
// uniform bool red; named in a comment too
uniform   bool
    red ;
uniform bool blue;
uniform bool unused;
void main(void) {
    vec4 c = texture2D(bitmap, displaykit_TextureCoordv) * 0.0 + vec4(0.0, 0.0, 0.0, 1.0);
    if (red) c.r = 1.0;
    if (blue) c.b = 1.0;
    gl_FragColor = c;
}
)");
    ASSERT_NE(shader->param("red"), nullptr);
    ASSERT_NE(shader->param("blue"), nullptr);
    shader->bitmap()->input = solid(4, 4, 0xFFFFFFFF);
    auto shape = std::make_shared<Shape>();
    OnStage on(shape);
    Graphics& g = shape->get_graphics();
    struct Case {
        bool red, blue;
        uint32_t want;
    };
    const Case cases[] = {{true, false, 0xFFFF0000u}, {false, false, 0xFF000000u}, {true, true, 0xFFFF00FFu},
                          {false, true, 0xFF0000FFu}, {true, false, 0xFFFF0000u}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        shader->param("red")->setBool(cases[i].red);
        shader->param("blue")->setBool(cases[i].blue);
        g.beginShaderFill(shader);
        g.drawQuads({0, 0, 4, 4}, {}, {1, 0, 0, 1, double(i) * 10, 0});
    }
    auto px = renderFrame();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(px->getPixel32(int(i) * 10 + 1, 1), cases[i].want) << "quad " << i;
}

// Shaders of one source draw with one program: each still draws with its
// own uniform values and its own bitmap, in one frame and after one of them
// is rebuilt from another source.
TEST_F(Render, ShadersOfOneSourceEachDrawWithTheirOwnValuesAndBitmaps) {
    const char* fragment = R"(varying vec2 displaykit_TextureCoordv;
uniform sampler2D bitmap;
uniform float green;
void main(void) {
    vec4 c = texture2D(bitmap, displaykit_TextureCoordv);
    gl_FragColor = vec4(c.r, green, c.b, 1.0);
}
)";
    auto first = std::make_shared<GraphicsShader>("", fragment);
    auto second = std::make_shared<GraphicsShader>("", fragment);
    first->bitmap()->input = solid(4, 4, 0xFFFF0000);
    second->bitmap()->input = solid(4, 4, 0xFF0000FF);
    first->param("green")->value.assign(1, 0.0);
    second->param("green")->value.assign(1, 1.0);
    auto shape = std::make_shared<Shape>();
    OnStage on(shape);
    Graphics& g = shape->get_graphics();
    auto draw = [&] {
        g.clear();
        g.beginShaderFill(first);
        g.drawQuads({0, 0, 4, 4}, {}, {1, 0, 0, 1, 0, 0});
        g.beginShaderFill(second);
        g.drawQuads({0, 0, 4, 4}, {}, {1, 0, 0, 1, 10, 0});
        return renderFrame();
    };
    auto px = draw();
    EXPECT_EQ(px->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(px->getPixel32(11, 1), 0xFF00FFFFu);

    // The second rebuilt from another source draws with that one; the first keeps its own.
    second->glFragmentSource = R"(void main(void) { gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0); })";
    second->initParameters();
    px = draw();
    EXPECT_EQ(px->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(px->getPixel32(11, 1), 0xFFFFFFFFu);
}

TEST_F(Render, BitmapFilledTrianglesSampleTheirUVs) {
    auto tex = std::make_shared<BitmapData>(2, 1, true, 0);
    tex->setPixel32(0, 0, 0xFFFF0000);
    tex->setPixel32(1, 0, 0xFF00FF00);
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->get_graphics();
    g.beginBitmapFill(tex, nullptr, false, false);
    // A 40 × 20 rectangle from two triangles showing the whole texture.
    g.drawTriangles({0, 0, 40, 0, 40, 20, 0, 20}, {0, 1, 2, 2, 3, 0}, {0, 0, 1, 0, 1, 1, 0, 1});
    g.endFill();
    OnStage on(shape);
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(5, 10), 0xFFFF0000u);
    EXPECT_EQ(px->getPixel32(35, 10), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(45, 10), 0xFF000000u);
}

TEST_F(Render, TexturesUploadOnlyWhenPixelsChange) {
    auto data = solid(4, 4, 0xFFFF0000);
    auto bmp = std::make_shared<Bitmap>(data);
    OnStage on(bmp);
    renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 1);
    renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 0);
    data->setPixel32(0, 0, 0xFF00FF00);
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 1);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF00FF00u);
}

// New pixels of a small texture go to its other storage, so the upload does not
// wait for frames still drawing the old ones; a large one is written in place.
TEST_F(Render, ChangedPixelsOfASmallTextureGoToItsOtherStorageAndEveryFrameShowsItsOwn) {
    auto small = solid(100, 100, 0xFFFF0000), large = solid(1024, 512, 0xFF0000FF);
    auto a = std::make_shared<Bitmap>(small), b = std::make_shared<Bitmap>(large);
    b->set_y(100);
    auto s = std::make_shared<Sprite>();
    s->addChild(a);
    s->addChild(b);
    OnStage on(s);
    auto px = renderFrame();
    ASSERT_TRUE(small->textureSlot() && large->textureSlot());
    const GLuint smallId = small->textureSlot()->id, largeId = large->textureSlot()->id;
    EXPECT_EQ(px->getPixel32(50, 50), 0xFFFF0000u);
    small->fillRect(Rectangle(0, 0, 100, 100), 0xFF00FF00);
    large->fillRect(Rectangle(0, 0, 1024, 512), 0xFFFFFF00);
    px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 2);
    EXPECT_NE(small->textureSlot()->id, smallId);
    EXPECT_EQ(large->textureSlot()->id, largeId);
    EXPECT_EQ(px->getPixel32(50, 50), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(99, 99), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(50, 150), 0xFFFFFF00u);
    // The new storage keeps the sampling state the draw asks for.
    a->smoothing = true;
    a->set_scaleX(3);
    small->setPixel32(0, 0, 0xFFFFFFFF);
    px = renderFrame();
    EXPECT_EQ(small->textureSlot()->id, smallId);  // two storages in turn, no more
    EXPECT_EQ(px->getPixel32(150, 50), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFFFFFFFFu);
}

// On the wall clock too, each frame waits for the one before it, so a slow
// rasteriser never falls more than a frame behind.
TEST_F(Render, FramesOfTheProgramAreFencedOnTheWallClock) {
    OnStage on(std::make_shared<Bitmap>(solid(4, 4, 0xFFFF0000)));
    app().frame();
    EXPECT_TRUE(renderer().frameFenced());
}

TEST_F(Render, BitmapsOfDifferentTexturesOrBlendModesSplitDraws) {
    auto a = solid(4, 4, 0xFFFF0000), b = solid(4, 4, 0xFF00FF00);
    auto s = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) {
        auto bmp = std::make_shared<Bitmap>(i == 1 ? b : a);
        bmp->set_x(i * 10);
        s->addChild(bmp);
    }
    OnStage on(s);
    renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 3);  // A, B, A
    s->getChildAt(1)->set_visible(false);
    renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    s->getChildAt(2)->set_blendMode(BlendMode::ADD);
    auto px = renderFrame();
    EXPECT_EQ(renderer().drawCalls(), 2);
    EXPECT_EQ(px->getPixel32(21, 1), 0xFFFF0000u);
}

TEST_F(Render, BadShaderSourceThrowsKitErrorWithTheLog) {
    auto shader = std::make_shared<GraphicsShader>("", "void main(void) { gl_FragColor = undefinedThing; }");
    auto shape = std::make_shared<Shape>();
    shape->get_graphics().beginShaderFill(shader);
    shape->get_graphics().drawQuads({0, 0, 1, 1});
    OnStage on(shape);
    EXPECT_THROW(renderFrame(), KitError);
}

TEST_F(Render, GradientFillsAndLinesOnTheGLPath) {
    auto shape = std::make_shared<Shape>();
    Graphics& g = shape->get_graphics();
    Matrix box;
    box.createGradientBox(100, 20, 0, 0, 0);
    g.beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    g.drawRect(0, 0, 100, 20);
    g.endFill();
    g.lineStyle(4, 0x00FF00, 1);
    g.moveTo(10, 50);
    g.lineTo(100, 50);
    g.lineStyle(0, 0xFFFFFF, 1);
    g.moveTo(10, 80);
    g.lineTo(100, 80);
    OnStage on(shape);
    auto px = renderFrame();
    uint32_t left = px->getPixel32(1, 10), right = px->getPixel32(98, 10), mid = px->getPixel32(50, 10);
    EXPECT_GT(channel(left, 16), 240);
    EXPECT_LT(channel(left, 0), 15);
    EXPECT_GT(channel(right, 0), 240);
    EXPECT_LT(channel(right, 16), 15);
    EXPECT_NEAR(channel(mid, 16), 128, 8);
    EXPECT_EQ(px->getPixel32(50, 50), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(50, 51), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(50, 54), 0xFF000000u);
    EXPECT_EQ(px->getPixel32(50, 80) | px->getPixel32(50, 79), 0xFFFFFFFFu);  // one pixel row
    EXPECT_EQ(px->getPixel32(50, 82), 0xFF000000u);
}

TEST_F(Render, DisplayTreeDrawnIntoABitmapThroughTheGLPath) {
    auto target = std::make_shared<BitmapData>(20, 10, true, 0x00000000);
    auto shape = std::make_shared<Shape>();
    shape->set_x(100);  // the source's own transform is not used
    shape->get_graphics().beginFill(0xFF0000, 0.5);
    shape->get_graphics().drawRect(0, 0, 5, 5);
    Rectangle clip(0, 0, 8, 10);
    renderer().renderToBitmap(*shape, *target, Matrix(1, 0, 0, 1, 4, 2), nullptr, std::nullopt, &clip, false);
    uint32_t p = target->getPixel32(5, 3);
    EXPECT_NEAR(channel(p, 24), 128, 1);
    EXPECT_GE(channel(p, 16), 253);           // straight colour again
    EXPECT_EQ(target->getPixel32(9, 3), 0u);  // outside the clip
    EXPECT_EQ(target->getPixel32(2, 3), 0u);
}

namespace {

// Image files of a test, in a folder of its own.
class ImageFiles {
public:
    ImageFiles() : dir_(std::filesystem::temp_directory_path() / ("pix-render-test-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~ImageFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const windowkit::Image& image) const {
        const std::string path = (dir_ / name).string();
        image.saveToFile(path);
        return path;
    }

private:
    std::filesystem::path dir_;
};

// Colours with every kind of alpha, so premultiplying matters.
windowkit::Image translucent(int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); ++i) {
        const uint32_t a = (i * 37 + seed) % 5 == 0 ? 0 : (i * 53 + seed * 7) % 256;
        px[i] = (a << 24) | ((i * 91 + seed) % 256) << 16 | ((i * 13 + seed * 3) % 256) << 8 | ((seed + i) % 256);
    }
    return windowkit::Image(w, h, std::move(px));
}

}  // namespace

TEST_F(Render, DecodedFilesLeaveTheCpuOnceUploadedAndComeBackExactlyWhenUsed) {
    ImageFiles files;
    const windowkit::Image image = translucent(16, 8, 1);
    auto fromFile = BitmapData::fromFile(files.write("a.png", image));
    auto fromPixels = BitmapData::fromImage(image);
    EXPECT_FALSE(fromFile->hasCpuPixels());
    auto shown = std::make_shared<Bitmap>(fromFile), reference = std::make_shared<Bitmap>(fromPixels);
    reference->set_y(20);
    OnStage on(shown), on2(reference);
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 2);
    // On screen the decoded texture is the one the pixels give.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(px->getPixel32(x, y), px->getPixel32(x, y + 20)) << x << "," << y;
    // The GPU has it: the CPU holds nothing, until something reads the pixels.
    EXPECT_FALSE(fromFile->hasCpuPixels());
    auto copy = fromFile->clone();
    EXPECT_FALSE(copy->hasCpuPixels());
    for (int i = 0; i < 16 * 8; ++i) {
        ASSERT_EQ(fromFile->getPixel32(i % 16, i / 16), image.pixels[size_t(i)]) << i;
        ASSERT_EQ(copy->getPixel32(i % 16, i / 16), image.pixels[size_t(i)]) << i;
    }
    // Once read they stay, and nothing is uploaded again for it.
    renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 0);
    EXPECT_TRUE(fromFile->hasCpuPixels());
    // A write is drawn, and its pixels are the only copy from then on.
    fromFile->setPixel32(0, 0, 0xFF00FF00u);
    px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 1);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(fromFile->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(fromFile->getPixel32(1, 0), image.pixels[1]);
}

// A frame only prepared walks the stage as a drawn one does, leaving the back
// buffer as it was: no clear, no fill, no clip drawn in the stencil, no clear
// standing in for an opaque fill. What later frames take from it is done: the
// file it shows is uploaded (its decoded image gone from the CPU), and a
// shader that does not compile fails there, as it would in a drawn frame;
// the frame after that failure is drawn again.
TEST_F(Render, APreparedFrameUploadsWhatItShowsAndDrawsNothing) {
    ImageFiles files;
    const windowkit::Image image = translucent(16, 8, 3);
    auto fromFile = BitmapData::fromFile(files.write("p.png", image));
    auto before = std::make_shared<Bitmap>(solid(4, 4, 0xFF00FF00));
    OnStage onBefore(before);
    window().render();
    const auto drawn = window().readPixels();
    before->set_visible(false);

    // Everything a frame draws with: a file's bitmap, a rotated clip (drawn in
    // the stencil) around a fill, and an opaque fill over a whole clip (a clear).
    stage().set_color(0x0000FF);
    auto shown = std::make_shared<Bitmap>(fromFile);
    shown->set_x(40);
    auto clipped = std::make_shared<Sprite>();
    clipped->set_x(100);
    clipped->set_rotation(30);
    clipped->set_scrollRect(Rectangle(0, 0, 20, 20));
    auto inside = std::make_shared<Shape>();
    inside->get_graphics().beginFill(0xFF0000);
    inside->get_graphics().drawRect(0, 0, 40, 40);
    clipped->addChild(inside);
    auto view = std::make_shared<Sprite>();
    view->set_y(100);
    view->set_scrollRect(Rectangle(0, 0, 40, 40));
    auto cover = std::make_shared<Shape>();
    cover->get_graphics().beginFill(0x336699);
    cover->get_graphics().drawRect(-1, -1, 42, 42);
    view->addChild(cover);
    OnStage on(shown), onClipped(clipped), onView(view);
    window().render(false);
    EXPECT_EQ(renderer().textureUploads(), 1);
    EXPECT_EQ(renderer().drawCalls(), 0);
    EXPECT_FALSE(fromFile->decoding());
    EXPECT_FALSE(fromFile->hasCpuPixels());
    const auto kept = window().readPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(kept->getPixel32(x, y), drawn->getPixel32(x, y)) << x << "," << y;
    window().swap();

    // The next frame drawn has it all, with nothing left to upload.
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 0);
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(px->getPixel32(5, 110), 0xFF336699u);
    EXPECT_EQ(px->getPixel32(5, 150), 0xFF0000FFu);
    EXPECT_EQ(px->getPixel32(102, 8), 0xFFFF0000u);
    auto reference = std::make_shared<Bitmap>(BitmapData::fromImage(image));
    reference->set_x(60);
    OnStage onReference(reference);
    px = renderFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(px->getPixel32(40 + x, y), px->getPixel32(60 + x, y)) << x;

    auto shader = std::make_shared<GraphicsShader>("", "void main(void) { gl_FragColor = undefinedThing; }");
    auto bad = std::make_shared<Shape>();
    bad->get_graphics().beginShaderFill(shader);
    bad->get_graphics().drawQuads({0, 0, 1, 1});
    {
        OnStage onBad(bad);
        EXPECT_THROW(window().render(false), KitError);
    }
    // And the frame after the failure is drawn.
    px = renderFrame();
    EXPECT_EQ(px->getPixel32(5, 110), 0xFF336699u);
    EXPECT_EQ(px->getPixel32(102, 8), 0xFFFF0000u);
}

TEST_F(Render, AFilledBitmapLeavesTheCpuOnceUploadedAndFillsAgainWhenUsed) {
    auto filled = std::make_shared<BitmapData>(12, 6, false, 0x80336699u);
    auto copy = filled->clone();
    auto shown = std::make_shared<Bitmap>(filled);
    OnStage on(shown);
    auto px = renderFrame();
    EXPECT_EQ(px->getPixel32(11, 5), 0xFF336699u);
    EXPECT_FALSE(filled->hasCpuPixels());
    // Read back as the opaque fill it was made with, the clone too.
    EXPECT_EQ(filled->getPixel32(5, 3), 0xFF336699u);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF336699u);
    // A write after that is drawn and kept with the rest of the fill.
    filled->setPixel32(0, 0, 0xFF00FF00u);
    px = renderFrame();
    EXPECT_EQ(px->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(px->getPixel32(1, 0), 0xFF336699u);
    EXPECT_TRUE(filled->hasCpuPixels());
    EXPECT_EQ(filled->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(filled->getPixel32(11, 5), 0xFF336699u);
}

TEST_F(Render, ManyFilesDecodedSideBySideEachGetTheirOwnPixels) {
    ImageFiles files;
    std::vector<windowkit::Image> images;
    std::vector<std::shared_ptr<BitmapData>> bitmaps;
    for (uint32_t i = 0; i < 24; ++i) {
        images.push_back(translucent(40 + int(i), 30, i));
        bitmaps.push_back(BitmapData::fromFile(files.write("i" + std::to_string(i) + ".png", images.back())));
    }
    // Some drawn (the renderer takes the premultiplied image), some read first, some dropped unused.
    auto canvas = std::make_shared<Sprite>();
    for (size_t i = 0; i < bitmaps.size(); i += 2) canvas->addChild(std::make_shared<Bitmap>(bitmaps[i]));
    OnStage on(canvas);
    for (size_t i = 1; i < bitmaps.size(); i += 4) EXPECT_EQ(bitmaps[i]->getPixels(bitmaps[i]->get_rect()).data.size(), images[i].pixels.size() * 4);
    renderFrame();
    bitmaps[bitmaps.size() - 1].reset();
    for (size_t i = 0; i + 1 < bitmaps.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(bitmaps[i]->get_width(), images[i].width);
        EXPECT_EQ(bitmaps[i]->getVector(bitmaps[i]->get_rect()), images[i].pixels);
    }
}

// Prepared between frames, a bitmap's texture is there before the frame that
// first draws it, which then uploads nothing for it.
TEST_F(Render, PreparedBitmapsReachTheGpuBetweenFrames) {
    ImageFiles files;
    const windowkit::Image picture = translucent(64, 48, 3);
    auto file = BitmapData::fromFile(files.write("prepared.png", picture));
    while (file->decoding()) std::this_thread::yield();
    EXPECT_TRUE(renderer().prepare(*file));
    EXPECT_FALSE(file->hasCpuPixels());
    auto filled = solid(8, 8, 0xFF0000FF);
    EXPECT_TRUE(renderer().prepare(*filled));
    filled->setPixel32(0, 0, 0xFFFFFF00);
    EXPECT_TRUE(renderer().prepare(*filled));
    EXPECT_FALSE(renderer().prepare(BitmapData(renderer().maxTextureSize() + 1, 1)));

    auto canvas = std::make_shared<Sprite>();
    auto shown = std::make_shared<Bitmap>(file), reference = std::make_shared<Bitmap>(BitmapData::fromImage(picture));
    auto square = std::make_shared<Bitmap>(filled);
    reference->set_y(50);
    square->set_x(100);
    canvas->addChild(shown);
    canvas->addChild(reference);
    canvas->addChild(square);
    OnStage on(canvas);
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 1);  // the reference only
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(px->getPixel32(x, y), px->getPixel32(x, y + 50)) << x << "," << y;
    EXPECT_EQ(px->getPixel32(100, 0), 0xFFFFFF00u);
    EXPECT_EQ(px->getPixel32(101, 0), 0xFF0000FFu);
}

namespace {

// A picture larger than one band of a texture upload, every pixel of its own opaque colour.
windowkit::Image largePicture(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | uint32_t((x / 256) * 16 + y / 256);
    return windowkit::Image(w, h, std::move(px));
}

// The bitmap on screen at three places that show its first rows, rows across
// band edges and its last corner: every pixel the picture's own, or transparent.
void expectOnScreen(const std::shared_ptr<BitmapData>& bitmap, const windowkit::Image& picture, bool transparent) {
    auto shown = std::make_shared<Bitmap>(bitmap);
    OnStage on(shown);
    const int offsets[3][2] = {{0, 0}, {picture.width - kWidth, 200}, {picture.width - kWidth, picture.height - kHeight}};
    for (const auto& o : offsets) {
        shown->set_x(-o[0]);
        shown->set_y(-o[1]);
        auto px = renderFrame();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t want = transparent ? 0xFF000000u : picture.pixels[size_t(y + o[1]) * picture.width + x + o[0]];
                ASSERT_EQ(px->getPixel32(x, y), want) << "at " << x + o[0] << "," << y + o[1];
            }
    }
}

}  // namespace

TEST_F(Render, LargeImagesGoToTheTextureInBandsAndKeepEveryPixel) {
    const windowkit::Image picture = largePicture(1200, 900);
    ImageFiles files;
    const std::string path = files.write("large.png", picture);
    enum class Way { DRAWN_AS_DECODED, READ_FIRST, FROM_PIXELS, DECODED_AGAIN };
    for (Way way : {Way::DRAWN_AS_DECODED, Way::READ_FIRST, Way::FROM_PIXELS, Way::DECODED_AGAIN}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto bitmap = way == Way::FROM_PIXELS ? BitmapData::fromImage(picture) : BitmapData::fromFile(path);
        if (way == Way::READ_FIRST) {
            ASSERT_EQ(bitmap->getPixel32(1199, 899), picture.pixels.back());
        }
        expectOnScreen(bitmap, picture, false);
        if (way == Way::DECODED_AGAIN) {
            // A new texture for it (as another renderer makes) takes the PNG's pixels again.
            EXPECT_FALSE(bitmap->hasCpuPixels());
            bitmap->textureSlot().reset();
            expectOnScreen(bitmap, picture, false);
        }
        // The bitmap's own pixels are whole after the upload gave the decoded image back.
        EXPECT_EQ(bitmap->getVector(bitmap->get_rect()), picture.pixels);
        expectOnScreen(bitmap, picture, false);
    }

    // A stream broken part way down, with matching checksums: rows already in the
    // texture give way to a transparent picture, as the bitmap's pixels are.
    std::vector<uint8_t> png = picture.encodePNG();
    breakDataStream(png, pngWord(png, firstDataChunk(png)) / 2, 256);
    const std::string broken = files.write("broken.png", windowkit::Image(1, 1, {0}));
    {
        std::ofstream out(broken, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    }
    auto bitmap = BitmapData::fromFile(broken);
    expectOnScreen(bitmap, picture, true);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
}

TEST_F(Render, BatchesPastTheEndOfTheStreamBufferDrawWhereTheyBelong) {
    // Each frame far more vertex data than the stream buffer holds, in batches of
    // alternating textures, so writes wrap and the buffer grows; every frame the
    // same picture.
    std::vector<std::shared_ptr<GraphicsShader>> shaders;
    const uint32_t colours[2] = {0xFFFF0000u, 0xFF0000FFu};
    for (uint32_t c : colours) {
        auto s = std::make_shared<GraphicsShader>();
        s->bitmap()->input = solid(2, 2, c);
        shaders.push_back(s);
    }
    auto canvas = std::make_shared<Shape>();
    OnStage on(canvas);
    const int perBatch = 12000;
    std::vector<double> rects, transforms;
    for (int i = 0; i < perBatch; ++i) {
        rects.insert(rects.end(), {0, 0, 2, 2});
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(i % 20) * 2, double(i / 20 % 20) * 2});
    }
    std::vector<double> big, bigTransforms;
    for (int i = 0; i < 5 * perBatch; ++i) {
        big.insert(big.end(), {0, 0, 2, 2});
        bigTransforms.insert(bigTransforms.end(), {1, 0, 0, 1, 100, 100});
    }
    for (int frame = 0; frame < 4; ++frame) {
        Graphics& g = canvas->get_graphics();
        g.clear();
        for (int b = 0; b < 6; ++b) {
            g.beginShaderFill(shaders[size_t(b % 2)]);
            std::vector<double> t = transforms;
            for (size_t k = 4; k < t.size(); k += 6) t[k] += 50 * b;
            g.drawQuads(rects, {}, t);
        }
        // One batch larger than the whole buffer.
        g.beginShaderFill(shaders[1]);
        g.drawQuads(big, {}, bigTransforms);
        auto px = renderFrame();
        for (int b = 0; b < 6; ++b) {
            SCOPED_TRACE(frame * 10 + b);
            EXPECT_EQ(px->getPixel32(50 * b + 1, 1), colours[b % 2]);
            EXPECT_EQ(px->getPixel32(50 * b + 39, 39), colours[b % 2]);
            EXPECT_EQ(px->getPixel32(50 * b + 41, 41), 0xFF000000u);
        }
        EXPECT_EQ(px->getPixel32(101, 101), colours[1]);
        EXPECT_EQ(px->getPixel32(99, 99), 0xFF000000u);
    }
}

namespace {

void waitUntilDecoded(const BitmapData& bitmap) {
    for (int i = 0; i < 20000 && bitmap.decoding(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(bitmap.decoding());
}

}  // namespace

// Workers decode files ahead of their use only so far (16 MB): a file that
// would take what waits in memory beyond that starts once what they decoded is
// taken, or at once when it is needed or asked about; what they decoded goes to
// the GPU while the renderer waits for the rows of another file.
TEST_F(Render, WorkersDecodeAheadOnlySoFarAndTheirImagesReachTheGpuWhileAnotherDecodes) {
    ImageFiles files;
    const windowkit::Image nine = largePicture(1500, 1500), eight = largePicture(1400, 1500);
    const std::string ninePath = files.write("nine.png", nine), eightPath = files.write("eight.png", eight);
    auto first = BitmapData::fromFile(ninePath);
    waitUntilDecoded(*first);
    auto second = BitmapData::fromFile(eightPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(second->waitingToDecode());
    // Reading the first takes it, and the second goes to a worker.
    EXPECT_EQ(first->getPixel32(1499, 1499), nine.pixels.back());
    EXPECT_FALSE(second->waitingToDecode());
    waitUntilDecoded(*second);
    EXPECT_EQ(second->getVector(second->get_rect()), eight.pixels);

    auto ahead = BitmapData::fromFile(ninePath);
    waitUntilDecoded(*ahead);
    auto needed = BitmapData::fromFile(eightPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(needed->waitingToDecode());
    auto shown = std::make_shared<Bitmap>(needed);
    {
        OnStage on(shown);
        auto px = renderFrame();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) ASSERT_EQ(px->getPixel32(x, y), eight.pixels[size_t(y) * 1400 + x]) << x << "," << y;
        EXPECT_EQ(renderer().textureUploads(), 2);
    }
    EXPECT_FALSE(ahead->hasCpuPixels());
    auto other = std::make_shared<Bitmap>(ahead);
    other->set_x(-100);
    other->set_y(-1400);
    OnStage on(other);
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(px->getPixel32(x, y), nine.pixels[size_t(y + 1400) * 1500 + x + 100]) << x << "," << y;

    // Asked about, a waiting file starts.
    auto held = BitmapData::fromFile(ninePath);
    waitUntilDecoded(*held);
    auto asked = BitmapData::fromFile(eightPath);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(asked->waitingToDecode());
    waitUntilDecoded(*asked);
    EXPECT_EQ(asked->getPixel32(1399, 1499), eight.pixels.back());
}

namespace {

std::vector<std::string>& renderReports() {
    static std::vector<std::string> lines;
    return lines;
}

// A renderer whose textures are no larger than `size`, for one test.
class SmallTextures {
public:
    SmallTextures(GLRenderer& renderer, int size) : renderer_(renderer) {
        renderer_.limitTextureSize(size);
        renderReports().clear();
        BitmapData::setFailureReport(
            [](const std::string& file, const std::string& message) { renderReports().push_back(file + " | " + message); });
    }
    ~SmallTextures() {
        renderer_.limitTextureSize(0);
        BitmapData::setFailureReport(nullptr);
    }

private:
    GLRenderer& renderer_;
};

}  // namespace

// A file decoded ahead that no texture can take gives its room back to the
// files waiting for it, and is reported once, naming the file and the limit.
TEST_F(Render, AnImageLargerThanTheLargestTextureGivesItsRoomBackAndIsReportedOnce) {
    ImageFiles files;
    SmallTextures small(renderer(), 1000);
    const windowkit::Image flat(1500, 1500, std::vector<uint32_t>(1500 * 1500, 0xFF336699u));
    auto large = BitmapData::fromFile(files.write("toolarge.png", flat));
    waitUntilDecoded(*large);
    auto next = BitmapData::fromFile(files.write("next.png", largePicture(1400, 1500)));
    for (int i = 0; i < 10000 && !next->waitingToDecode(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(next->waitingToDecode());
    auto shown = std::make_shared<Bitmap>(large);
    OnStage on(shown);
    renderFrame();
    EXPECT_FALSE(next->waitingToDecode());
    renderFrame();
    ASSERT_EQ(renderReports().size(), 1u) << ::testing::PrintToString(renderReports());
    EXPECT_NE(renderReports()[0].find("toolarge.png"), std::string::npos) << renderReports()[0];
    EXPECT_NE(renderReports()[0].find("1000"), std::string::npos) << renderReports()[0];
    // Its pixels are still there for whoever reads them.
    EXPECT_EQ(large->getPixel32(1499, 1499), 0xFF336699u);
}

// A screen switch disposes the old screen's images, and the next screen, or
// the one after, loads many of the same files: a file whose bitmap was
// disposed, unchanged since, takes that bitmap's texture over while it is
// kept, as 3 MB of those last disposed are. Anything else is decoded and
// uploaded as a new file is.
TEST_F(Render, AFileLoadedAgainTakesOverTheTextureOfItsDisposedBitmapWhileThatIsKept) {
    struct Case {
        const char* name;
        int framesBetween;  // frames rendered between the dispose and the load
        bool largerAfter;   // a bitmap as large as the room kept is disposed after it
        bool written;       // the disposed bitmap's pixels were written after it was shown
        bool fileChanged;   // the file holds other pixels when it is loaded again
        int uploads;
    };
    const Case cases[] = {
        {"loaded again in the same frame", 0, false, false, false, 0},
        {"loaded again three frames later", 3, false, false, false, 0},
        {"the room filled after it", 1, true, false, false, 1},
        {"its pixels written before the dispose", 0, false, true, false, 1},
        {"the file changed", 0, false, false, true, 1},
    };
    ImageFiles files;
    // As large as the room kept: disposed last, it fills it.
    const std::string large =
        files.write("large.png", windowkit::Image(1024, 768, std::vector<uint32_t>(1024 * 768, 0xFF336699u)));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const windowkit::Image first = translucent(24, 10, 5), second = translucent(24, 10, 9);
        const std::string name = "again" + std::to_string(n++) + ".png";
        const std::string path = files.write(name, first);
        auto shown = std::make_shared<Bitmap>(BitmapData::fromFile(path));
        {
            OnStage on(shown);
            renderFrame();
            if (c.written) {
                shown->get_bitmapData()->setPixel32(0, 0, 0xFF00FF00u);
                renderFrame();
            }
        }
        shown->get_bitmapData()->dispose();
        for (int i = 0; i < c.framesBetween; ++i) renderFrame();
        if (c.largerAfter) {
            auto big = std::make_shared<Bitmap>(BitmapData::fromFile(large));
            {
                OnStage on(big);
                renderFrame();
            }
            big->get_bitmapData()->dispose();
            renderFrame();
            EXPECT_LE(BitmapData::disposedTextureBytes(), int64_t(3) << 20);
        }
        if (c.fileChanged) files.write(name, second);
        const windowkit::Image& expected = c.fileChanged ? second : first;
        auto again = std::make_shared<Bitmap>(BitmapData::fromFile(path));
        auto reference = std::make_shared<Bitmap>(BitmapData::fromImage(expected));
        reference->set_y(20);
        OnStage on(again), on2(reference);
        auto px = renderFrame();
        EXPECT_EQ(renderer().textureUploads(), c.uploads + 1) << "the reference's own and the file's";
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x) ASSERT_EQ(px->getPixel32(x, y), px->getPixel32(x, y + 20)) << x << "," << y;
        EXPECT_EQ(again->get_bitmapData()->getVector(again->get_bitmapData()->get_rect()), expected.pixels);
    }
}

// Of the textures kept, those of a file shown again before outlast those of
// files disposed after it but shown once.
TEST_F(Render, TheTextureOfAFileShownAgainOutlastsThoseOfFilesShownOnce) {
    ImageFiles files;
    auto flat = [&](const std::string& name, int side, uint32_t argb) {
        return files.write(name, windowkit::Image(side, side, std::vector<uint32_t>(size_t(side) * side, argb)));
    };
    // 2.6 MB shown on two screens, then two of 2 MB on one each: 6.5 MB in all.
    const std::string often = flat("often.png", 800, 0xFF112233u);
    auto showAndDispose = [&](const std::string& path) {
        auto shown = std::make_shared<Bitmap>(BitmapData::fromFile(path));
        {
            OnStage on(shown);
            renderFrame();
        }
        shown->get_bitmapData()->dispose();
    };
    showAndDispose(often);
    showAndDispose(often);
    showAndDispose(flat("once1.png", 700, 0xFF445566u));
    showAndDispose(flat("once2.png", 700, 0xFF778899u));
    renderFrame();
    EXPECT_LE(BitmapData::disposedTextureBytes(), int64_t(3) << 20);
    auto again = std::make_shared<Bitmap>(BitmapData::fromFile(often));
    OnStage on(again);
    auto px = renderFrame();
    EXPECT_EQ(renderer().textureUploads(), 0);
    EXPECT_EQ(px->getPixel32(200, 100), 0xFF112233u);
}
