#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Sprite.h"

using namespace displaykit;

namespace {

int alphaOf(uint32_t p) { return int(p >> 24); }
int redOf(uint32_t p) { return int((p >> 16) & 0xFF); }
int blueOf(uint32_t p) { return int(p & 0xFF); }

TEST(Draw, BitmapScaledNearestAndBilinear) {
    // Two columns: black then white, drawn 4× wider.
    BitmapData src(2, 1, true, 0xFF000000);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    Matrix m(4, 0, 0, 1, 0, 0);
    BitmapData nearest(8, 1, true, 0);
    nearest.draw(src, &m, nullptr, std::nullopt, nullptr, false);
    EXPECT_EQ(nearest.getPixel32(3, 0), 0xFF000000u);
    EXPECT_EQ(nearest.getPixel32(4, 0), 0xFFFFFFFFu);
    BitmapData smooth(8, 1, true, 0);
    smooth.draw(src, &m, nullptr, std::nullopt, nullptr, true);
    // Bilinear: the edges hold their colours, the middle blends between them.
    EXPECT_EQ(redOf(smooth.getPixel32(0, 0)), 0);
    EXPECT_EQ(redOf(smooth.getPixel32(7, 0)), 255);
    int a = redOf(smooth.getPixel32(3, 0)), b = redOf(smooth.getPixel32(4, 0));
    EXPECT_GT(a, 40);
    EXPECT_LT(a, 128);
    EXPECT_GT(b, 128);
    EXPECT_LT(b, 215);
    // A clip rectangle limits the draw; a colour transform tints it.
    BitmapData clipped(8, 1, true, 0);
    Rectangle clip(0, 0, 4, 1);
    ColorTransform half(0.5, 0.5, 0.5, 1);
    clipped.draw(src, &m, &half, std::nullopt, &clip, false);
    EXPECT_EQ(clipped.getPixel32(5, 0), 0u);
    BitmapData white(1, 1, true, 0xFFFFFFFF);
    BitmapData tinted(1, 1, true, 0);
    tinted.draw(white, nullptr, &half);
    EXPECT_NEAR(redOf(tinted.getPixel32(0, 0)), 128, 1);
}

TEST(Draw, GradientFillEndColours) {
    Shape shape;
    Matrix box;
    box.createGradientBox(100, 10, 0);
    shape.get_graphics().beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    shape.get_graphics().drawRect(0, 0, 100, 10);
    BitmapData bmp(100, 10, true, 0);
    bmp.draw(shape);
    uint32_t left = bmp.getPixel32(0, 5), right = bmp.getPixel32(99, 5), mid = bmp.getPixel32(50, 5);
    EXPECT_EQ(alphaOf(left), 255);
    EXPECT_GT(redOf(left), 245);
    EXPECT_LT(blueOf(left), 10);
    EXPECT_GT(blueOf(right), 245);
    EXPECT_LT(redOf(right), 10);
    EXPECT_NEAR(redOf(mid), 128, 8);
    // Rotated 90°, the colours run from top to bottom; alpha comes from the alphas.
    Shape v;
    Matrix vbox;
    vbox.createGradientBox(10, 100, M_PI / 2);
    v.get_graphics().beginGradientFill("linear", {0xFFFFFF, 0xFFFFFF}, {0, 1}, {0, 255}, &vbox);
    v.get_graphics().drawRect(0, 0, 10, 100);
    BitmapData vb(10, 100, true, 0);
    vb.draw(v);
    EXPECT_LT(alphaOf(vb.getPixel32(5, 0)), 10);
    EXPECT_GT(alphaOf(vb.getPixel32(5, 99)), 245);
}

TEST(Draw, CircleCoverageAndShapesOfNoSize) {
    Shape shape;
    auto& g = shape.get_graphics();
    g.beginFill(0x00FF00, 1);
    g.drawCircle(50, 50, 20);
    g.endFill();
    BitmapData bmp(100, 100, true, 0);
    bmp.draw(shape);
    EXPECT_EQ(bmp.getPixel32(50, 50), 0xFF00FF00u);
    EXPECT_EQ(bmp.getPixel32(50 + 23, 50), 0u);
    EXPECT_EQ(bmp.getPixel32(50 + 16, 50 + 16), 0u);  // outside the radius on the diagonal
    EXPECT_EQ(alphaOf(bmp.getPixel32(50 + 13, 50 + 13)), 255);
    // The edge is antialiased: some pixel on it is partly covered.
    bool partial = false;
    for (int x = 66; x <= 72; ++x) {
        int a = alphaOf(bmp.getPixel32(x, 50));
        if (a > 0 && a < 255) partial = true;
    }
    EXPECT_TRUE(partial);

    Shape none;
    none.get_graphics().beginFill(0xFF0000, 1);
    none.get_graphics().drawCircle(5, 5, 0);
    none.get_graphics().drawEllipse(0, 0, -4, 8);
    none.get_graphics().drawRoundRect(0, 0, 0, 5, 2);
    BitmapData empty(10, 10, true, 0);
    empty.draw(none);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(empty.getPixel32(x, y), 0u);
}

TEST(Draw, LinesCurvesAndSpriteTrees) {
    auto sprite = std::make_shared<Sprite>();
    auto& g = sprite->get_graphics();
    g.lineStyle(2.0, 0xFF0000, 1);
    g.moveTo(0, 10);
    g.lineTo(40, 10);
    g.moveTo(0, 30);
    g.curveTo(20, 0, 40, 30);  // bends up towards (20, 0)
    auto child = std::make_shared<Shape>();
    child->get_graphics().beginFill(0x0000FF, 1);
    child->get_graphics().drawRoundRect(0, 0, 10, 10, 4);
    child->set_x(45);
    child->set_y(5);
    sprite->addChild(child);
    sprite->set_x(500);  // the source's own position is not applied
    BitmapData bmp(60, 40, true, 0);
    bmp.draw(*sprite);
    EXPECT_GT(redOf(bmp.getPixel32(20, 10)), 200);
    EXPECT_EQ(alphaOf(bmp.getPixel32(20, 20)), 0);
    EXPECT_GT(alphaOf(bmp.getPixel32(20, 15)), 100);  // the curve's top at t = 0.5 is y 15
    EXPECT_EQ(bmp.getPixel32(50, 10), 0xFF0000FFu);
    EXPECT_LT(alphaOf(bmp.getPixel32(45, 5)), 128);  // a rounded corner is only partly covered
    // A Bitmap child draws its pixels through the tree's matrices.
    auto pixels = std::make_shared<BitmapData>(2, 2, true, 0xFFFFFF00);
    auto holder = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(pixels);
    bitmap->set_scaleX(3);
    holder->addChild(bitmap);
    BitmapData out(10, 10, true, 0);
    Matrix shift(1, 0, 0, 1, 2, 2);
    out.draw(*holder, &shift);
    EXPECT_EQ(out.getPixel32(7, 3), 0xFFFFFF00u);
    EXPECT_EQ(out.getPixel32(8, 3), 0u);
}

// A bitmap drawn pixel by pixel as the software renderer defines it, with no
// shortcut: every target pixel whose centre maps into the source samples it
// (premultiplied, bilinear when smoothing, edges clamped), takes the colour
// transform and is blended (source-over after the mode's colour; ALPHA and
// ERASE set the alpha only).
void drawByDefinition(BitmapData& target, const BitmapData& src, const Matrix& m, const ColorTransform& ct,
                      BlendMode mode, bool smooth) {
    auto ch = [](uint32_t c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; };
    auto q = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const double det = m.a * m.d - m.b * m.c;
    Matrix inv(m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0);
    inv.tx = -(inv.a * m.tx + inv.c * m.ty);
    inv.ty = -(inv.b * m.tx + inv.d * m.ty);
    const int w = src.get_width(), h = src.get_height();
    auto fetch = [&](int x, int y, float* o) {
        uint32_t c = src.getPixel32(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
        float al = ch(c, 24);
        o[0] = ch(c, 16) * al, o[1] = ch(c, 8) * al, o[2] = ch(c, 0) * al, o[3] = al;
    };
    for (int y = 0; y < target.get_height(); ++y)
        for (int x = 0; x < target.get_width(); ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            double u = inv.a * cx + inv.c * cy + inv.tx, v = inv.b * cx + inv.d * cy + inv.ty;
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            float p[4];
            if (!smooth) {
                fetch(int(std::floor(u)), int(std::floor(v)), p);
            } else {
                double fx = u - 0.5, fy = v - 0.5;
                int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
                float tx = float(fx - x0), ty = float(fy - y0);
                float c00[4], c10[4], c01[4], c11[4];
                fetch(x0, y0, c00), fetch(x0 + 1, y0, c10), fetch(x0, y0 + 1, c01),
                    fetch(x0 + 1, y0 + 1, c11);
                for (int k = 0; k < 4; ++k)
                    p[k] =
                        (c00[k] * (1 - tx) + c10[k] * tx) * (1 - ty) + (c01[k] * (1 - tx) + c11[k] * tx) * ty;
            }
            float a = p[3], r = a > 0 ? p[0] / a : 0, g = a > 0 ? p[1] / a : 0, b = a > 0 ? p[2] / a : 0;
            if (!ct.isIdentity()) {
                r = std::clamp(float(r * ct.redMultiplier + ct.redOffset / 255.0), 0.0f, 1.0f);
                g = std::clamp(float(g * ct.greenMultiplier + ct.greenOffset / 255.0), 0.0f, 1.0f);
                b = std::clamp(float(b * ct.blueMultiplier + ct.blueOffset / 255.0), 0.0f, 1.0f);
                a = std::clamp(float(a * ct.alphaMultiplier + ct.alphaOffset / 255.0), 0.0f, 1.0f);
            }
            if (a <= 0 && mode != BlendMode::ALPHA) continue;
            const uint32_t d = target.getPixel32(x, y);
            float da = target.get_transparent() ? ch(d, 24) : 1, dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0);
            // Written as they are: ALPHA and ERASE change an opaque target's alpha too.
            uint32_t& out = target.mutablePixels()[size_t(y) * size_t(target.get_width()) + size_t(x)];
            auto put = [&](float oa, float orr, float og, float ob) {
                out = (q(oa) << 24) | (q(orr) << 16) | (q(og) << 8) | q(ob);
            };
            if (mode == BlendMode::ERASE || mode == BlendMode::ALPHA) {
                put(da * (mode == BlendMode::ERASE ? 1 - a : a), dr, dg, db);
                continue;
            }
            if (mode == BlendMode::ADD)
                r = std::min(1.0f, dr + r), g = std::min(1.0f, dg + g), b = std::min(1.0f, db + b);
            float oa = a + da * (1 - a);
            if (oa <= 0) {
                out = 0;
                continue;
            }
            put(target.get_transparent() ? oa : 1, (r * a + dr * da * (1 - a)) / oa,
                (g * a + dg * da * (1 - a)) / oa, (b * a + db * da * (1 - a)) / oa);
        }
}

// Clear, opaque and partly covered source pixels (some clear ones coloured)
// under copies at whole and half pixels, scales up and down, mirrors and a
// turn, nearest and bilinear, through the colour transforms and blend modes
// that take or skip the renderer's shortcuts, onto transparent and opaque
// targets, written or of one colour not written yet: the pixels are those of
// the full per-pixel drawing. A bitmap all clear, drawn, leaves them as they are.
TEST(Draw, BitmapShortcutsGiveThePixelsOfTheFullDrawing) {
    BitmapData src(8, 6, true, 0);
    const uint32_t alphas[] = {0, 0xFF, 0x80, 0x01, 0xFE, 0xFF, 0};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // A clear block in the bottom right corner; its pixels keep a colour.
            const uint32_t alpha = x >= 5 && y >= 3 ? 0 : alphas[(x + 2 * y) % 7];
            src.setPixel32(x, y,
                           alpha << 24 | ((37u * x + 11u * y) & 0xFF) << 16 | ((90u + 53u * y) & 0xFF) << 8 |
                               ((200u + 71u * x * y) & 0xFF));
        }
    const double turn = 0.5235987755982988;
    const std::vector<std::pair<const char*, Matrix>> matrices = {
        {"identity", Matrix()},
        {"whole-pixel copy", Matrix(1, 0, 0, 1, 3, -2)},
        {"half-pixel copy", Matrix(1, 0, 0, 1, 0.5, 1.25)},
        {"copy half a pixel down", Matrix(1, 0, 0, 1, 2, 0.5)},
        {"scaled up", Matrix(2.5, 0, 0, 1.75, 1, 0.5)},
        {"scaled down", Matrix(0.4, 0, 0, 0.6, 2.2, 1)},
        {"mirrored", Matrix(-1, 0, 0, 1, 9, 2)},
        {"turned", Matrix(std::cos(turn) * 1.3, std::sin(turn) * 1.3, -std::sin(turn) * 1.3,
                          std::cos(turn) * 1.3, 6, 0.3)},
    };
    const std::vector<std::pair<const char*, ColorTransform>> transforms = {
        {"no transform", ColorTransform()},
        {"tint", ColorTransform(0.5, 1, 0.25, 0.7)},
        {"alpha offset", ColorTransform(1, 1, 1, 1, 0, 0, 0, 40)},
        {"negative alpha offset", ColorTransform(1, 1, 1, 2, 10, 0, 0, -20)},
    };
    const BlendMode modes[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::ALPHA, BlendMode::ERASE};
    // Targets of many colours, or of one that nothing has written yet (all
    // clear, as a bitmap just cleared for a drawing, or grey).
    enum class Under { MANY, CLEAR, GREY };
    for (Under under : {Under::MANY, Under::CLEAR, Under::GREY})
    for (bool transparent : {true, false})
        for (const auto& [matrixName, m] : matrices)
            for (const auto& [ctName, ct] : transforms)
                for (BlendMode mode : modes)
                    for (bool smooth : {false, true}) {
                        const uint32_t fill = under == Under::GREY ? 0x80808080u : 0;
                        BitmapData drawn(12, 10, transparent, fill), expected(12, 10, transparent, fill);
                        for (int y = 0; y < 10; ++y)
                            for (int x = 0; x < 12; ++x) {
                                const uint32_t colour =
                                    under != Under::MANY ? fill
                                    : (x * 23 + y * 41) % 3 == 0
                                        ? 0
                                        : 0x60405080u + uint32_t(x) * 0x0B0703u + uint32_t(y) * 0x21000009u;
                                if (under == Under::MANY) drawn.setPixel32(x, y, colour);
                                expected.setPixel32(x, y, colour);
                            }
                        drawn.draw(src, &m, &ct, mode, nullptr, smooth);
                        drawByDefinition(expected, src, m, ct, mode, smooth);
                        int wrong = 0;
                        for (int y = 0; y < 10; ++y)
                            for (int x = 0; x < 12; ++x)
                                wrong += drawn.getPixel32(x, y) != expected.getPixel32(x, y);
                        EXPECT_EQ(wrong, 0) << matrixName << ", " << ctName << ", " << blendModeName(mode)
                                            << (smooth ? ", bilinear" : ", nearest")
                                            << (transparent ? ", transparent target" : ", opaque target")
                                            << (under == Under::MANY    ? ""
                                                : under == Under::CLEAR ? ", clear and unwritten"
                                                                        : ", grey and unwritten");
                    }
    // A bitmap all clear that nothing has written, drawn every way.
    BitmapData clear(8, 6, true, 0);
    for (const auto& [matrixName, m] : matrices)
        for (const auto& [ctName, ct] : transforms)
            for (BlendMode mode : modes) {
                BitmapData drawn(12, 10, true, 0), expected(12, 10, true, 0);
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 12; ++x) {
                        const uint32_t colour = 0x60405080u + uint32_t(x) * 0x0B0703u + uint32_t(y) * 0x21000009u;
                        drawn.setPixel32(x, y, colour);
                        expected.setPixel32(x, y, colour);
                    }
                drawn.draw(clear, &m, &ct, mode);
                drawByDefinition(expected, clear, m, ct, mode, false);
                int wrong = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 12; ++x) wrong += drawn.getPixel32(x, y) != expected.getPixel32(x, y);
                EXPECT_EQ(wrong, 0) << "all clear, " << matrixName << ", " << ctName << ", " << blendModeName(mode);
            }
}

}  // namespace
