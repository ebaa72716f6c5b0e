// The fade: its sprite for each direction, the start and end values of its
// tween when covering and revealing, the built-in diagonal gradient, and the
// tween's completion ending the effect.
#include <cmath>

#include "GraphicDiagonalGradient.h"
#include "PixEase.h"
#include "PixNumber.h"
#include "PixSprite.h"
#include "PixTween.h"
#include "TransitionFade.h"
#include "TransitionTestSupport.h"
#include "TweenOptions.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace transtest;

namespace {
// Builds fades from transition records, inspects the sprite they move, then runs the tween on the
// test's clock until the effect reports that it is finished. The constructor prepares the sprite
// and its bitmap from direction, colour and region; start() then picks the tweened property and
// its end points from the direction and from whether the effect covers (IN) or reveals (OUT). A
// wipe's bitmap has a solid part that hides the screen and a gradient that forms its soft edge.
// Completion travels through the options record, which several fades may share.
constexpr uint32_t RED = 0xFFFF0000;

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

// A null region makes the record fall back to the current game area, so tests that change PixG's
// size must do so before calling this.
std::shared_ptr<TransitionFade> fade(double dirX, double dirY, uint32_t color = RED,
                                     std::shared_ptr<PixRect> region = nullptr) {
    return make<TransitionFade>(make<TransitionData>(std::string("fade"), PixColor(color), 0.1,
                                                     make<PixPoint>(dirX, dirY), nullptr, std::move(region)));
}

// Any name other than alpha or x reads y, so an empty property name must not be passed.
double property(PixSprite& s, const std::string& name) {
    if (name == "alpha") return s.alpha;
    if (name == "x") return s.x;
    return s.y;
}
}  // namespace

class TransitionFadeTest : public TransitionGameTest {};

TEST_F(TransitionFadeTest, TweenValuesForEveryDirectionWhenCoveringAndRevealing) {
    const double W = 1280, H = 720;
    struct Case {
        double dx, dy;
        double width, height;  // of back
        const char* str;
        double covFrom, covTo;
        const char* str2;
        double covFrom2, covTo2;
    };
    // Values are for covering. Moving right, the double-width sprite starts at -2560, wholly off
    // screen, and ends at 0 with its solid left half over the screen. Moving left it ends at
    // -1280, because there the solid half is the right one. The -0.5 entry shows that the sign of
    // the direction counts, not its length.
    const Case cases[] = {
        {0, 0, W, H, "alpha", 0, 1, "", 0, 0},     {1, 0, 2 * W, H, "x", -2 * W, 0, "", 0, 0},
        {-1, 0, 2 * W, H, "x", W, -W, "", 0, 0},   {0, 1, W, 2 * H, "y", -2 * H, 0, "", 0, 0},
        {0, -0.5, W, 2 * H, "y", H, -H, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << ", " << c.dy);
        for (int status : {EffectStatus::IN, EffectStatus::OUT}) {
            auto f = fade(c.dx, c.dy);
            EXPECT_EQ(f->back->get_width(), c.width);
            EXPECT_EQ(f->back->get_height(), c.height);
            f->start(status);
            const bool covering = status == EffectStatus::IN;
            EXPECT_EQ(f->tweenStr, c.str);
            EXPECT_EQ(f->tweenStr2, c.str2);
            // Revealing runs the same path backwards: direction (-1, 0) covers from 1280 to -1280
            // and reveals from -1280 to 1280.
            double from = covering ? c.covFrom : c.covTo, to = covering ? c.covTo : c.covFrom;
            EXPECT_EQ(f->tweenValStart, from);
            EXPECT_EQ(f->tweenValEnd, to);
            // The start value must be on the sprite as soon as start() returns, or a frame drawn
            // before the tween's first step would show it in the wrong place.
            EXPECT_EQ(property(*f->back, c.str), from);
            // The tween carries the property to its end value over the duration.
            ASSERT_TRUE(runUntil([&] { return f->finished; }, 60));
            EXPECT_EQ(property(*f->back, c.str), to);
        }
    }
}

TEST_F(TransitionFadeTest, UndirectedFadeIsASolidRectangleOfTheRegion) {
    auto f = fade(0, 0, 0x8000FF00, make<PixRect>(40, 30, 200, 100));
    EXPECT_EQ(f->back->x, 40);
    EXPECT_EQ(f->back->y, 30);
    EXPECT_EQ(f->back->get_width(), 200);
    EXPECT_EQ(f->back->get_height(), 100);
    auto px = f->back->get_pixels();
    ASSERT_TRUE(px);
    // The colour's own alpha applies.
    EXPECT_EQ(px->getPixel32(0, 0), 0x8000FF00u);
    EXPECT_EQ(px->getPixel32(199, 99), 0x8000FF00u);
}

TEST_F(TransitionFadeTest, HorizontalWipesAreMirrorImages) {
    auto right = fade(1, 0)->back->get_pixels();
    auto left = fade(-1, 0)->back->get_pixels();
    ASSERT_EQ(right->get_width(), 2560);
    // The colour varies along x alone, so one row of pixels is enough; the sprite stretches it to
    // the region's height.
    ASSERT_EQ(right->get_height(), 1);
    // Moving right: solid on the left, fading out to the right.
    EXPECT_EQ(right->getPixel32(0, 0), RED);
    EXPECT_EQ(right->getPixel32(1279, 0), RED);
    EXPECT_GE(alphaOf(right->getPixel32(1280, 0)), 250u);
    EXPECT_LE(alphaOf(right->getPixel32(2559, 0)), 4u);
    EXPECT_GT(alphaOf(right->getPixel32(1700, 0)), alphaOf(right->getPixel32(2100, 0)));
    // Moving left: the mirror image.
    EXPECT_EQ(left->getPixel32(2559, 0), RED);
    EXPECT_EQ(left->getPixel32(1280, 0), RED);
    EXPECT_GE(alphaOf(left->getPixel32(1279, 0)), 250u);
    EXPECT_LE(alphaOf(left->getPixel32(0, 0)), 4u);
    // Column x on the left wipe corresponds to 2559 - x on the right one, so 100 pairs with 2459.
    // EXPECT_NEAR compares as doubles, so the unsigned alphas cannot wrap when subtracted.
    for (int x : {100, 700, 1200})
        EXPECT_NEAR(alphaOf(left->getPixel32(x, 0)), alphaOf(right->getPixel32(2559 - x, 0)), 1);
}

TEST_F(TransitionFadeTest, UpwardRevealOverAnOversizedRegion) {
    const double W = 1280, H = 720;
    auto region = make<PixRect>(-200, -200, 1.4 * W, 1.4 * H);
    auto f = fade(0, -1, RED, region);
    // Twice 1.4 × 720 is about 2016, but 1.4 has no exact binary form, so the expected height goes
    // through a conversion instead of a literal.
    const int height = PixNumber::toInt(2 * region->height);
    EXPECT_EQ(f->back->get_height(), height);
    EXPECT_EQ(f->back->get_width(), region->width);
    EXPECT_EQ(f->back->x, -200);
    auto px = f->back->get_pixels();
    ASSERT_EQ(px->get_height(), height);
    // Solid in the lower half, fading out upwards.
    EXPECT_EQ(px->getPixel32(0, height - 1), RED);
    // Two rows past the middle keeps the probe clear of rounding where the gradient meets the
    // solid half.
    EXPECT_EQ(px->getPixel32(0, height / 2 + 2), RED);
    EXPECT_LE(alphaOf(px->getPixel32(0, 0)), 4u);
    f->start(EffectStatus::OUT);
    EXPECT_EQ(f->tweenStr, "y");
    // Half the sprite's height above the screen puts the solid lower half's top edge at y 0. The
    // end value is the game's height, not the region's, which leaves the sprite just below the
    // screen.
    EXPECT_EQ(f->tweenValStart, -0.5 * height);
    EXPECT_EQ(f->tweenValEnd, H);
    EXPECT_EQ(f->back->y, -0.5 * height);
}

TEST_F(TransitionFadeTest, WipeBitmapsAreTheirOwn) {
    // A downward and an upward wipe of one size and colour, and a plain
    // rectangle of that size: none of them shows another's gradient.
    auto down = fade(0, 1)->back->get_pixels();
    auto up = fade(0, -1)->back->get_pixels();
    EXPECT_NE(down, up);
    EXPECT_EQ(down->getPixel32(0, 0), RED);
    EXPECT_LE(alphaOf(down->getPixel32(0, 1439)), 4u);
    EXPECT_LE(alphaOf(up->getPixel32(0, 0)), 4u);
    EXPECT_EQ(up->getPixel32(0, 1439), RED);
    auto plain = make<PixSprite>();
    plain->makeGraphic(1, 1440, PixColor(RED));
    // The downward gradient is transparent in the last row and the upward one in the first, so
    // solid red in both rules out either gradient.
    EXPECT_EQ(plain->get_pixels()->getPixel32(0, 1439), RED);
    EXPECT_EQ(plain->get_pixels()->getPixel32(0, 0), RED);
}

TEST_F(TransitionFadeTest, DiagonalWipeUsesTheGradientOfThreeGameAreasWithFlips) {
    // A small game area keeps the bitmaps small.
    PixG::width = 128;
    // The fade reads the game area when it is made, so both sizes must be set before that. The
    // sprite is then 3 × 128 by 3 × 64.
    PixG::height = 64;
    auto f = fade(1, 1, 0x800000FF);
    EXPECT_EQ(f->back->get_width(), 384);
    EXPECT_EQ(f->back->get_height(), 192);
    EXPECT_FALSE(f->back->flipX);
    EXPECT_FALSE(f->back->flipY);
    auto px = f->back->get_pixels();
    // The top and left bands are the colour with its own alpha.
    EXPECT_EQ(px->getPixel32(383, 10), 0x800000FFu);
    EXPECT_EQ(px->getPixel32(10, 191), 0x800000FFu);
    // In the lower-right block the gradient's level is the alpha: opaque
    // towards its top-left corner, transparent towards its bottom-right.
    EXPECT_EQ(px->getPixel32(130, 66) & 0xFFFFFF, 0x0000FFu);
    // An alpha this high shows that the gradient replaces the colour's own alpha of 0x80 here
    // instead of being multiplied by it.
    EXPECT_GE(alphaOf(px->getPixel32(130, 66)), 250u);
    EXPECT_LE(alphaOf(px->getPixel32(382, 190)), 2u);
    // The lower-right block is 256 × 128, so this is its centre. Scaled back to the 128 × 128
    // gradient it is pixel (64, 64), whose coordinates add up to 128, the argument of level().
    EXPECT_NEAR(alphaOf(px->getPixel32(128 + 128, 64 + 64)), GraphicDiagonalGradient::level(128), 4);

    f->start(EffectStatus::IN);
    EXPECT_EQ(f->tweenStr, "x");
    EXPECT_EQ(f->tweenStr2, "y");
    // The sprite starts one full width to the left and one full height above, and ends at the
    // origin, where its solid top and left bands cover the 128 × 64 screen.
    EXPECT_EQ(f->tweenValStart, -384);
    EXPECT_EQ(f->tweenValEnd, 0);
    EXPECT_EQ(f->tweenValStart2, -192);
    EXPECT_EQ(f->tweenValEnd2, 0);
    ASSERT_TRUE(runUntil([&] { return f->finished; }, 60));
    EXPECT_EQ(f->back->x, 0);
    EXPECT_EQ(f->back->y, 0);

    auto g = fade(-1, -1);
    EXPECT_TRUE(g->back->flipX);
    EXPECT_TRUE(g->back->flipY);
    g->start(EffectStatus::OUT);
    // With both flips the solid part lies at the bottom right. At x -256 and y -128 the last third
    // in each direction covers the screen; the reveal then pushes the sprite out past the lower
    // right corner.
    EXPECT_EQ(g->tweenValStart, -384 * (2.0 / 3.0));
    EXPECT_EQ(g->tweenValEnd, 128);
    EXPECT_EQ(g->tweenValStart2, -192 * (2.0 / 3.0));
    EXPECT_EQ(g->tweenValEnd2, 64);
}

TEST_F(TransitionFadeTest, EmbeddedGradientLevels) {
    GraphicDiagonalGradient g(0, 0);
    ASSERT_EQ(g.get_width(), 128);
    ASSERT_EQ(g.get_height(), 128);
    // Each pair is a diagonal, meaning x + y, and the grey level that its pixels share.
    const int table[][2] = {{84, 255},  {90, 246}, {96, 232}, {106, 203}, {112, 182}, {120, 154}, {127, 128},
                            {134, 102}, {142, 73}, {148, 53}, {154, 35},  {160, 19},  {166, 6},   {170, 0}};
    for (auto [diagonal, level] : table) {
        // Picks one pixel on the diagonal that stays inside the 128 columns: 84 gives (84, 0) and
        // 134 gives (127, 7).
        int x = std::min(diagonal, 127), y = diagonal - x;
        uint32_t v = static_cast<uint32_t>(level);
        EXPECT_EQ(g.getPixel32(x, y), 0xFF000000u | v << 16 | v << 8 | v) << diagonal;
    }
    EXPECT_EQ(g.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(g.getPixel32(127, 127), 0xFF000000u);
    for (int d = 0; d <= 127; d++) {
        // Levels at equal distances from diagonal 127 add up to about 255, with room for rounding:
        // 120 and 134 give 154 + 102 = 256.
        int sum = GraphicDiagonalGradient::level(127 - d) + GraphicDiagonalGradient::level(127 + d);
        EXPECT_GE(sum, 255) << d;
        EXPECT_LE(sum, 257) << d;
        if (d > 0) {
            // Past the middle the level must not rise from one diagonal to the next.
            EXPECT_LE(GraphicDiagonalGradient::level(127 + d), GraphicDiagonalGradient::level(126 + d));
        }
    }
}

TEST_F(TransitionFadeTest, StartWritesItsCompletionIntoTheSharedOptions) {
    auto data = record("fade", 0.1);
    auto a = make<TransitionFade>(data);
    auto b = make<TransitionFade>(data);
    a->start(EffectStatus::IN);
    EXPECT_EQ(TweenOptions::callbackOf(data->tweenOptions.get("onComplete")),
              TweenCallback::bind(a, &TransitionFade::finishTween));
    // The second start overwrites the same key while the first tween is still running. If a tween
    // looked its callback up at the end instead of keeping it, b would be finished twice and a not
    // at all.
    b->start(EffectStatus::IN);
    EXPECT_EQ(TweenOptions::callbackOf(data->tweenOptions.get("onComplete")),
              TweenCallback::bind(b, &TransitionFade::finishTween));
    // Each tween keeps the completion it was started with.
    frames(30);
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(b->finished);
}

TEST_F(TransitionFadeTest, EaseInTheOptionsShapesTheFade) {
    auto data = record("fade", 0.2);
    data->tweenOptions.set("ease", PixEase::toDynamic(PixEase::quadIn));
    auto f = make<TransitionFade>(data);
    f->start(EffectStatus::IN);
    // quadIn squares the progress, so at half time alpha is near 0.25. A linear fade would be near
    // 0.5 and fail the upper bound.
    frames(6);  // about half the duration
    EXPECT_GT(f->back->alpha, 0.1);
    EXPECT_LT(f->back->alpha, 0.4);
}

TEST_F(TransitionFadeTest, DirectionThatMatchesNoCaseStillEnds) {
    // Comparisons with NaN are false, so the direction counts as neither zero, positive nor
    // negative, and no sprite graphic is made.
    auto f = fade(std::nan(""), 0);
    EXPECT_FALSE(f->back->graphic);
    f->start(EffectStatus::IN);
    EXPECT_EQ(f->tweenStr, "");
    // The effect must still finish with nothing to tween, because a switch that waits for its
    // transition would otherwise hang.
    EXPECT_TRUE(runUntil([&] { return f->finished; }, 60));
}
