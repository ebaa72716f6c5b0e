// The run-time atlas: sizes and limits, the first-image rule, free-space
// search, growth to the right and downwards, power-of-two sizes, turned
// images, refusals, queued batches, clearing, the state-creation listener and
// the text description.
#include "GraphicsTestSupport.h"
#include "PixAtlas.h"
#include "PixAtlasFrames.h"
#include "PixCallback.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixReflect.h"
#include "PixState.h"
#include "PixTileFrames.h"
#include "SignalFrontEnd.h"

namespace {

using Bitmap = std::shared_ptr<displaykit::BitmapData>;
using StateListener = PixCallback<void(std::shared_ptr<PixState>)>;

struct R {
    int x, y, w, h;
};

::testing::AssertionResult hasRect(const PixNode::Ptr& node, R r) {
    // A refused image gives a null node, so null is checked first and reported as a failure,
    // before the getters below would dereference it.
    if (!node) return ::testing::AssertionFailure() << "no node";
    R got{node->get_x(), node->get_y(), node->get_width(), node->get_height()};
    if (got.x == r.x && got.y == r.y && got.w == r.w && got.h == r.h) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "node (" << got.x << ", " << got.y << ", " << got.w << ", " << got.h << "), expected (" << r.x
           << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

::testing::AssertionResult frameIs(const std::shared_ptr<PixFrame>& frame, R r) {
    if (!frame) return ::testing::AssertionFailure() << "no frame";
    // The inner frame is the rectangle within the atlas bitmap. It is compared exactly, with no
    // tolerance, so a position off by a fraction fails too.
    const auto& f = *frame->frame;
    if (f.x == r.x && f.y == r.y && f.width == r.w && f.height == r.h) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "frame (" << f.x << ", " << f.y << ", " << f.width << ", " << f.height << ")";
}

class PixAtlasTest : public GraphicsTest {
protected:
    // The third constructor argument is the border, fixed at 1, so an image of w x h takes a node
    // of w + 1 by h + 1: 10 x 10 becomes 11 x 11. Each atlas made here has the same name,
    // "atlas-test", which is also the key its graphic is cached under.
    static std::shared_ptr<PixAtlas> atlas(int minW = 128, int minH = 128, int maxW = 1024, int maxH = 1024,
                                           bool pot = false, bool rotate = false) {
        return make<PixAtlas>("atlas-test", pot, 1, rotate, PixPoint::get(minW, minH),
                              PixPoint::get(maxW, maxH));
    }
    // Every pixel of the rectangle of the bitmap has the colour.
    static bool filledWith(const Bitmap& b, R r, uint32_t argb) {
        // Both ranges are half-open, so {10, 0, 1, 11} reads the single column x = 10 for y from 0
        // to 10. A rectangle of no width or height reads nothing and passes.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (b->getPixel32(x, y) != argb) return false;
        return true;
    }
    static bool listening(const std::shared_ptr<PixAtlas>& a) {
        // A new callback is bound on every call, so the check depends on the signal matching
        // callbacks by object and method, not by the identity of the callback made at
        // registration.
        return PixG::signals->preStateCreate.has(StateListener::bind(a, &PixAtlas::onClear));
    }
};

}  // namespace

TEST_F(PixAtlasTest, DefaultsLimitsAndPowersOfTwo) {
    // Only the name is given, so the expectations that follow pin the constructor's defaults.
    // There is no bitmap yet, because it is made only when an image is first drawn.
    auto a = make<PixAtlas>("defaults");
    EXPECT_EQ(a->get_width(), 128);
    EXPECT_EQ(a->get_height(), 128);
    EXPECT_EQ(a->maxWidth, 1024);
    EXPECT_EQ(a->maxHeight, 1024);
    EXPECT_EQ(a->border, 1);
    EXPECT_TRUE(a->root->get_isEmpty());
    EXPECT_EQ(a->bitmapData, nullptr);
    EXPECT_TRUE(listening(a));

    struct Case {
        double in;
        int out;
    };
    // Zero and negative input give 1, an exact power is kept, and anything between goes up to the
    // next one: 65 to 128, 3.9 to 4. The atlas maximum of 1024 plays no part, as 1025 gives 2048.
    for (Case c : {Case{0, 1}, {-5, 1}, {1, 1}, {64, 64}, {65, 128}, {3.9, 4}, {1025, 2048}})
        EXPECT_EQ(PixAtlas::getNextPowerOfTwo(c.in), c.out) << c.in;

    // The minimum above the maximum in force is refused, and the maximum falls back to the minimum.
    auto big = atlas(2048, 2048);
    EXPECT_EQ(big->minWidth, 128);
    EXPECT_EQ(big->minHeight, 128);
    EXPECT_EQ(big->maxWidth, 128);
    EXPECT_EQ(big->maxHeight, 128);
    // Each axis is settled on its own. Width asks for 200 to 150 and ends with its maximum raised
    // to 200; height asks for 100 to 300 and keeps its 300.
    auto narrow = atlas(200, 100, 150, 300);
    EXPECT_EQ(narrow->maxWidth, 200);
    EXPECT_EQ(narrow->maxHeight, 300);
    EXPECT_EQ(narrow->get_width(), 200);

    // The sides are rounded separately, 100 to 128 and 60 to 64, so a power-of-two atlas need not
    // be square.
    auto pot = atlas(100, 60, 1024, 1024, true);
    EXPECT_EQ(pot->get_width(), 128);
    EXPECT_EQ(pot->get_height(), 64);

    // Made by name with no arguments: an empty, unconstructed atlas that packs nothing.
    const PixClass* cls = PixClass::byName("pix.graphics.atlas.PixAtlas");
    ASSERT_NE(cls, nullptr);
    auto empty = std::dynamic_pointer_cast<PixAtlas>(cls->create());
    ASSERT_NE(empty, nullptr);
    // With no root the size reads as 0 and addNode returns null, so an atlas made by name can be
    // asked for things before it is constructed.
    EXPECT_EQ(empty->root, nullptr);
    EXPECT_EQ(empty->get_width(), 0);
    EXPECT_EQ(empty->addNode(bitmap(4, 4), std::string("k")), nullptr);

    // Fields by name go through the setters.
    PixReflect::setField(*a, "maxWidth", Dynamic(64));
    EXPECT_EQ(a->maxWidth, 1024) << "below the root's width";
    // 200 is wider than the root's 128 and within the maximum of 1024, so the root grows to it.
    // The height is left as it was.
    PixReflect::setField(*a, "width", Dynamic(200));
    EXPECT_EQ(a->get_width(), 200);
    EXPECT_EQ(PixReflect::getField(*a, "height").asInt(), 128);
}

TEST_F(PixAtlasTest, FirstImageDividesTheRootIntoARowAndTheRest) {
    auto a = atlas();
    auto image = bitmap(10, 10, 0xFFFF0000);
    auto node = a->addNode(image, std::string("red"));
    EXPECT_EQ(a->get_width(), 128);
    EXPECT_EQ(a->get_height(), 128);
    ASSERT_NE(a->root->left, nullptr);
    // The 11 x 11 node cuts the 128 x 128 root twice. First comes a row of the node's height, 128
    // x 11, with 128 - 11 = 117 rows free below it; then the row is cut into the node and the 117
    // x 11 rest to its right.
    EXPECT_TRUE(hasRect(a->root->left, {0, 0, 128, 11}));
    EXPECT_EQ(a->root->left->left, node);
    EXPECT_TRUE(hasRect(node, {0, 0, 11, 11}));
    EXPECT_TRUE(node->filled);
    EXPECT_EQ(node->key, std::optional<std::string>("red"));
    EXPECT_TRUE(hasRect(a->root->left->right, {11, 0, 117, 11}));
    EXPECT_TRUE(hasRect(a->root->right, {0, 11, 128, 117}));
    EXPECT_TRUE(a->root->right->get_isEmpty());
    EXPECT_EQ(a->getNode("red"), node);
    EXPECT_TRUE(a->hasNodeWithName("red"));
    EXPECT_FALSE(a->hasNodeWithName("blue"));

    ASSERT_NE(a->bitmapData, nullptr);
    EXPECT_EQ(a->bitmapData->get_width(), 128);
    EXPECT_TRUE(filledWith(a->bitmapData, {0, 0, 10, 10}, 0xFFFF0000));
    // The node is 11 wide but the image only 10, so column 10 is its border. All 11 rows are read,
    // which takes in the corner pixel.
    EXPECT_TRUE(filledWith(a->bitmapData, {10, 0, 1, 11}, 0u)) << "the border stays clear";

    auto frames = a->getAtlasFrames();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->get_parent(), PixG::bitmap->get("atlas-test"));
    // The frame leaves the border out: 10 x 10 inside a node of 11 x 11. Showing the node's size
    // instead would add a clear edge to every sprite.
    EXPECT_TRUE(frameIs(frames->getByName("red"), {0, 0, 10, 10}));

    // The same key again: the first node, nothing drawn.
    const auto version = a->bitmapData->version();
    // The second image differs in size and colour, so a match can only come from the key. A caller
    // that wants new pixels under a used key does not get them this way.
    EXPECT_EQ(a->addNode(bitmap(20, 20, 0xFF00FF00), std::string("red")), node);
    EXPECT_EQ(a->bitmapData->version(), version);
    EXPECT_EQ(a->nodes.size(), 1u);
    // A bare bitmap has no key of its own.
    EXPECT_EQ(a->addNode(bitmap(5, 5)), nullptr);
    EXPECT_EQ(a->nodes.size(), 1u);
}

TEST_F(PixAtlasTest, PackedPixelsLandWhereTheirFramesSay) {
    auto a = atlas();
    a->getAtlasFrames();  // no images yet: a null graphic is fine
    auto red = a->addNode(bitmap(30, 20, 0xFFFF0000), std::string("red"));
    auto blue = a->addNode(bitmap(12, 40, 0xFF0000FF), std::string("blue"));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    auto frames = a->getAtlasFrames();
    ASSERT_NE(frames, nullptr);
    auto graphic = frames->get_parent();
    // The graphic and the atlas hold the same bitmap object, so the pixels read through the
    // graphic below are the ones the atlas drew.
    EXPECT_EQ(graphic->bitmap, a->bitmapData);
    for (auto [key, colour] : {std::pair<std::string, uint32_t>{"red", 0xFFFF0000}, {"blue", 0xFF0000FF}}) {
        auto f = frames->getByName(key);
        ASSERT_NE(f, nullptr) << key;
        const auto& r = *f->frame;
        EXPECT_TRUE(filledWith(graphic->bitmap, {int(r.x), int(r.y), int(r.width), int(r.height)}, colour))
            << key;
        // The first column to the right of the frame is its border. It has to stay clear even when
        // a neighbour is packed beside it, or smoothing could blend the two images.
        EXPECT_EQ(graphic->bitmap->getPixel32(int(r.x + r.width), int(r.y)), 0u) << key << ": border";
    }
    // A later image joins the existing collection at once.
    a->addNode(bitmap(8, 8, 0xFF00FF00), std::string("green"));
    // The collection was fetched before the green image was added and is not fetched again, so
    // addNode itself must have added the frame to it.
    EXPECT_NE(frames->getByName("green"), nullptr);
    EXPECT_EQ(a->getNode("green")->getImageFrame()->get_frame()->frame->width, 8);
}

TEST_F(PixAtlasTest, TheGraphicOutlivesItsLastUser) {
    auto a = atlas();
    a->addNode(bitmap(10, 10, 0xFFFF0000), std::string("red"));
    auto graphic = a->get_graphic();
    ASSERT_NE(graphic, nullptr);
    // The count has to go up to 1 first, so that the next line is a real drop to zero and not a
    // change from 0 to 0.
    graphic->set_useCount(1);
    graphic->set_useCount(0);  // the last sprite showing a packed image lets go
    EXPECT_EQ(PixG::bitmap->get("atlas-test"), graphic);
    a->addNode(bitmap(6, 6, 0xFF0000FF), std::string("blue"));
    auto f = a->getAtlasFrames()->getByName("blue");
    ASSERT_NE(f, nullptr);
    // placeholder
    EXPECT_EQ(a->bitmapData->getPixel32(int(f->frame->x), int(f->frame->y)), 0xFF0000FFu)
        << "later images still reach the atlas bitmap";
}

TEST_F(PixAtlasTest, GrowthTieGoesRightAndASmallerAreaGoesDown) {
    auto a = atlas(16, 16);
    // The first image with its border fills the root: no right slot, no free leaf.
    auto first = a->addNode(bitmap(15, 15), std::string("a"));
    // 15 + 1 = 16 on both sides, so the node takes the whole root and nothing is left over to
    // become a free leaf. The next image therefore has to grow the atlas.
    EXPECT_TRUE(hasRect(first, {0, 0, 16, 16}));
    EXPECT_EQ(a->root->right, nullptr);
    auto firstRoot = a->root;

    // Right (32 x 16) and down (16 x 32) give the same area: right.
    auto second = a->addNode(bitmap(15, 15), std::string("b"));
    EXPECT_TRUE(hasRect(second, {16, 0, 16, 16}));
    EXPECT_EQ(a->get_width(), 32);
    EXPECT_EQ(a->get_height(), 16);
    // Growth does not move packed nodes. It wraps the old root two levels down, as the left child
    // of a new root's left child, so frames handed out earlier stay correct.
    EXPECT_EQ(a->root->left->left, firstRoot) << "the old root keeps its place";

    // 32 x 6 more: right 64 x 16, down 32 x 22.
    auto third = a->addNode(bitmap(31, 5), std::string("c"));
    // With its border the image needs 32 x 6. Growing right would make 64 x 16 = 1024 pixels,
    // growing down 32 x 22 = 704, so it goes below the old 16 rows.
    EXPECT_TRUE(hasRect(third, {0, 16, 32, 6}));
    EXPECT_EQ(a->get_width(), 32);
    EXPECT_EQ(a->get_height(), 22);
    EXPECT_EQ(a->bitmapData->get_height(), 22);
    // Two growths have wrapped the tree by now, and each key must still lead to its own node.
    for (const char* key : {"a", "b", "c"}) EXPECT_EQ(a->getNode(key)->key, std::optional<std::string>(key));
}

TEST_F(PixAtlasTest, FreeLeavesTakeImagesBeforeTheAtlasGrows) {
    auto a = atlas(16, 16);
    a->addNode(bitmap(7, 7), std::string("a"));
    auto small = a->addNode(bitmap(3, 3), std::string("b"));
    // After "a" takes 8 x 8, two leaves are free: 8 x 8 beside it and 16 x 8 below. Both can hold
    // the 4 x 4 node, and the one of 64 pixels is taken over the one of 128.
    EXPECT_TRUE(hasRect(small, {8, 0, 4, 4})) << "the smallest free leaf that holds it";
    auto wide = a->addNode(bitmap(15, 5), std::string("c"));
    // The node needs 16 x 6. Nothing free in the top row is 16 wide, so the 16 x 8 leaf below
    // takes it and the atlas keeps its size.
    EXPECT_TRUE(hasRect(wide, {0, 8, 16, 6}));
    EXPECT_EQ(a->get_width(), 16);
    EXPECT_EQ(a->get_height(), 16);

    // With no limit on the size, free leaves are still searched.
    auto unlimited = make<PixAtlas>("unlimited", false, 1, false, PixPoint::get(0, 0), PixPoint::get(0, 0));
    // A maximum of 0 means no limit. The first image then sets the root to 11 x 11.
    EXPECT_EQ(unlimited->maxWidth, 0);
    unlimited->addNode(bitmap(10, 10), std::string("a"));
    auto right = unlimited->addNode(bitmap(4, 4), std::string("b"));
    // Right (16 x 11) and down (11 x 16) tie at 176 pixels, so growth goes right and adds a 5 x 11
    // strip. "b" uses its top 5 rows, which leaves 5 x 6 for "c" without another growth.
    EXPECT_TRUE(hasRect(right, {11, 0, 5, 5}));
    auto below = unlimited->addNode(bitmap(4, 4), std::string("c"));
    EXPECT_TRUE(hasRect(below, {11, 5, 5, 5}));
    EXPECT_EQ(unlimited->get_width(), 16);
    EXPECT_EQ(unlimited->get_height(), 11);
}

TEST_F(PixAtlasTest, RefusalAtTheMaximumKeepsFreeLeavesUsable) {
    // Minimum and maximum are equal, so this atlas can never grow and every image has to fit the
    // first 16 x 16.
    auto a = atlas(16, 16, 16, 16);
    EXPECT_EQ(a->maxWidth, 16);
    EXPECT_EQ(a->addNode(bitmap(20, 2), std::string("huge")), nullptr) << "a first image beyond the maximum";
    EXPECT_EQ(a->bitmapData, nullptr);
    EXPECT_EQ(a->get_width(), 16);

    a->addNode(bitmap(7, 7, 0xFFFF0000), std::string("a"));
    // The root and the bitmap's version are noted before the refused image, to show afterwards
    // that neither the tree nor the pixels were touched.
    auto rootBefore = a->root;
    const auto version = a->bitmapData->version();
    EXPECT_EQ(a->addNode(bitmap(20, 20), std::string("big")), nullptr);
    EXPECT_EQ(a->root, rootBefore) << "the wrap is undone";
    EXPECT_NE(a->root->right, nullptr);
    EXPECT_FALSE(a->hasNodeWithName("big"));
    EXPECT_EQ(a->bitmapData->version(), version);

    auto fits = a->addNode(bitmap(7, 7, 0xFF0000FF), std::string("b"));
    // The node needs 8 x 8 and fits exactly into the leaf beside "a". This works only if the
    // refused image left the tree as it was.
    EXPECT_TRUE(hasRect(fits, {8, 0, 8, 8}));
    EXPECT_TRUE(filledWith(a->bitmapData, {8, 0, 7, 7}, 0xFF0000FF));
    EXPECT_TRUE(filledWith(a->bitmapData, {0, 0, 7, 7}, 0xFFFF0000));
    EXPECT_EQ(a->get_width(), 16);
}

TEST_F(PixAtlasTest, WidthAndHeightSettersGrowWithinTheMaximum) {
    auto a = atlas(128, 128, 256, 256);
    // The setter returns the value asked for, not the width that results. 300 is over the maximum
    // of 256, so the root stays at 128; with powers of two on, the same request returns the
    // rounded 512 and is refused as well. Read get_width() to learn the outcome.
    EXPECT_EQ(a->set_width(300), 300);
    EXPECT_EQ(a->get_width(), 128);
    EXPECT_EQ(a->set_width(100), 100) << "not wider: nothing to do";
    a->set_powerOfTwo(true);
    EXPECT_EQ(a->set_width(300), 512);
    EXPECT_EQ(a->get_width(), 128);
    // Switched off again before any image is packed, since the widths of 200 and 206 expected
    // below are not powers of two.
    a->set_powerOfTwo(false);

    // Widening puts the new strip beside the old root inside its left child.
    auto first = a->addNode(bitmap(10, 10), std::string("a"));
    auto oldRoot = a->root;
    EXPECT_EQ(a->set_width(200), 200);
    EXPECT_EQ(a->get_width(), 200);
    EXPECT_EQ(a->root->right, nullptr);
    EXPECT_EQ(a->root->left->left, oldRoot);
    // The strip is what the widening added: 200 - 128 = 72 wide, at the full height. The height
    // did not change, so there is nothing to put below as a right child.
    EXPECT_TRUE(hasRect(a->root->left->right, {128, 0, 72, 128}));
    // With no right slot the next image grows the atlas at once.
    auto next = a->addNode(bitmap(5, 5), std::string("b"));
    // The node needs 6 x 6, which the 72 x 128 strip could hold, yet it lands at x = 200 and the
    // width becomes 206.
    EXPECT_TRUE(hasRect(next, {200, 0, 6, 6}));
    EXPECT_EQ(a->get_width(), 206);
    // The strip is used later.
    auto strip = a->addNode(bitmap(60, 100), std::string("c"));
    // Two free leaves can hold 61 x 101: the 128 x 117 rest below "a" and the 72 x 128 strip. The
    // strip has the smaller area, 9216 against 14976, so it is chosen.
    EXPECT_TRUE(hasRect(strip, {128, 0, 61, 101}));
    EXPECT_EQ(a->get_width(), 206);
    EXPECT_EQ(a->get_height(), 128);

    // Taller: the strip goes below as the root's right child.
    auto b = atlas(128, 128, 256, 256);
    EXPECT_EQ(b->set_height(150), 150);
    EXPECT_TRUE(hasRect(b->root->right, {0, 128, 128, 22}));
    // Unlike set_width, the setters for the limits return the value in force, so a refusal shows
    // in the result: 300 is over the maximum of 256 and 128 comes back. An accepted minimum also
    // widens the root to match.
    EXPECT_EQ(b->set_minWidth(300), 128) << "beyond the maximum";
    EXPECT_EQ(b->set_minWidth(140), 140);
    EXPECT_EQ(b->get_width(), 140);
    EXPECT_EQ(b->set_maxWidth(130), 256) << "below the minimum";
    EXPECT_EQ(b->set_maxHeight(160), 160);
}

TEST_F(PixAtlasTest, PowerOfTwoRebuildsTheRootAndGrowsInPowers) {
    auto a = atlas();
    a->addNode(bitmap(129, 50), std::string("wide"));
    // The node is 130 x 51. The first image widens the root to 130, while the height keeps its
    // minimum of 128.
    EXPECT_EQ(a->get_width(), 130);
    EXPECT_EQ(a->get_height(), 128);
    auto oldRoot = a->root;
    EXPECT_TRUE(a->set_powerOfTwo(true));
    EXPECT_EQ(a->get_width(), 256);
    EXPECT_EQ(a->get_height(), 128);
    // Only the width needs rounding, 130 to 256. The old root is wrapped at its own size and the
    // missing 256 - 130 = 126 columns become a free leaf on the right.
    EXPECT_TRUE(hasRect(a->root->left, {0, 0, 130, 128}));
    EXPECT_EQ(a->root->left->left, oldRoot);
    EXPECT_TRUE(hasRect(a->root->right, {130, 0, 126, 128}));
    EXPECT_TRUE(a->root->right->get_isEmpty());
    EXPECT_EQ(a->bitmapData->get_width(), 130) << "the bitmap follows at the next drawing";

    // Over the maximum: refused, flag left off.
    auto capped = atlas(128, 128, 200, 200);
    capped->addNode(bitmap(129, 50), std::string("wide"));
    // 130 would round to 256, over the maximum of 200. The setter returns the flag in force, so
    // false here means that the change was refused.
    EXPECT_FALSE(capped->set_powerOfTwo(true));
    EXPECT_FALSE(capped->powerOfTwo);
    EXPECT_EQ(capped->get_width(), 130);

    auto pot = atlas(16, 16, 1024, 1024, true);
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(pot->addNode(bitmap(9 + i * 3, 7 + i), "img" + std::to_string(i)), nullptr) << i;
        const int w = pot->get_width(), h = pot->get_height();
        // A power of two has a single bit set, so w & (w - 1) gives 0: 16 & 15 is 0, but 48 & 47
        // is 32. It is checked after every image, because each one may grow the atlas.
        EXPECT_EQ(w & (w - 1), 0) << w;
        EXPECT_EQ(h & (h - 1), 0) << h;
    }
    auto frames = pot->getAtlasFrames();
    EXPECT_EQ(frames->frames.size(), 12u);
}

TEST_F(PixAtlasTest, TurnedImagesWhenTheTurnedPlacementIsSmaller) {
    auto a = atlas(16, 16, 1024, 1024, false, true);
    a->addNode(bitmap(15, 15, 0xFF00FF00), std::string("square"));
    // 15 x 3 with its first pixel marked: right 32 x 16, turned right 20 x 16.
    auto strip = bitmap(15, 3, 0xFF0000FF);
    // One pixel of another colour shows which way the image was turned; a plain strip would look
    // the same either way.
    strip->setPixel32(0, 0, 0xFFFF0000);
    auto node = a->addNode(strip, std::string("strip"));
    // Unturned, the node needs 16 x 4 and growing right makes 32 x 16 = 512 pixels. Turned, it
    // needs 4 x 16 and makes only 20 x 16 = 320.
    EXPECT_TRUE(hasRect(node, {16, 0, 4, 16}));
    EXPECT_TRUE(node->rotated);
    EXPECT_EQ(a->get_width(), 20);

    auto frame = a->getAtlasFrames()->getByName("strip");
    // The frame gives the pixels as they are stored, 3 wide and 15 high without the border. The
    // source size keeps the image's own 15 x 3, and the angle of -90 is the opposite of the
    // clockwise turn.
    EXPECT_TRUE(frameIs(frame, {16, 0, 3, 15}));
    EXPECT_EQ(frame->angle, -90);
    EXPECT_EQ(frame->sourceSize->x, 15);
    EXPECT_EQ(frame->sourceSize->y, 3);
    // A quarter turn clockwise: the image's top-left pixel lands at the top right.
    EXPECT_EQ(a->bitmapData->getPixel32(18, 0), 0xFFFF0000u);
    // The top left now holds the pixel from the image's bottom-left corner, which is blue. The
    // check below starts at row 1 to leave out the marked pixel.
    EXPECT_EQ(a->bitmapData->getPixel32(16, 0), 0xFF0000FFu);
    EXPECT_TRUE(filledWith(a->bitmapData, {16, 1, 3, 14}, 0xFF0000FF));
    EXPECT_TRUE(filledWith(a->bitmapData, {19, 0, 1, 16}, 0u));

    const std::string text = a->getLibGdxData();
    // The text gives the size as 16, 4: the image's unturned size plus its border, although the
    // node in the tree is 4 x 16.
    EXPECT_NE(text.find("strip\n  rotate: true\n  xy: 16, 0\nsize: 16, 4\norig: 16, 4\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("square\n  rotate: false\n"), std::string::npos) << text;

    // Without rotation nothing is turned.
    auto plain = atlas(16, 16);
    plain->addNode(bitmap(15, 15), std::string("square"));
    EXPECT_FALSE(plain->addNode(bitmap(15, 3), std::string("strip"))->rotated);
}

TEST_F(PixAtlasTest, QueuesAndBatchesPackLargestFirst) {
    auto a = atlas();
    a->addToQueue(bitmap(10, 10), std::string("small"));
    ASSERT_NE(a->_tempStorage, nullptr);
    // One bitmap and no keys do not pair up, so the whole call is refused with null before
    // anything is queued or packed.
    EXPECT_EQ(a->addNodes({bitmap(1, 1)}, {}), nullptr);
    ASSERT_NE(a->_tempStorage, nullptr) << "a mismatch leaves the queue alone";
    EXPECT_EQ(a->_tempStorage->size(), 1u);
    // addToQueue returns the atlas, which is what lets the calls be chained.
    a->addToQueue(bitmap(30, 5), std::string("wide"))->addToQueue(bitmap(30, 8), std::string("wider"));
    EXPECT_EQ(a->generateFromQueue(), a);
    EXPECT_EQ(a->_tempStorage, nullptr);
    // The last image queued is packed first. Both wide ones are 30 across, so the height decides,
    // 8 before 5; the 10 x 10 image comes last although it is the tallest.
    EXPECT_TRUE(hasRect(a->getNode("wider"), {0, 0, 31, 9})) << "widest, then tallest, first";
    EXPECT_EQ(a->nodes.size(), 3u);

    auto b = atlas();
    EXPECT_EQ(b->addNodes({bitmap(4, 4), bitmap(20, 3)}, {"a", "b"}), b);
    // "b" is second in the list but wider, 20 against 4, so it gets the corner, as 21 x 4 with its
    // border.
    EXPECT_TRUE(hasRect(b->getNode("b"), {0, 0, 21, 4}));
    EXPECT_EQ(b->_tempStorage, nullptr);

    PixAtlas::AtlasObject small{bitmap(10, 10), "s"}, tall{bitmap(4, 40), "t"};
    // A negative result puts the first argument first. By width 10 beats 4; by area, used once
    // rotation is allowed, 4 x 40 = 160 beats 10 x 10 = 100 and the order is reversed.
    EXPECT_LT(b->bitmapSorter(small, tall), 0) << "wider first without rotation";
    b->allowRotation = true;
    EXPECT_LT(b->bitmapSorter(tall, small), 0) << "larger area first with rotation";
}

TEST_F(PixAtlasTest, SpacedSheetsAreTiledWithTheirBorders) {
    auto a = atlas();
    auto tileSize = PixPoint::get(8, 8);
    auto tiles = a->addNodeWithSpacesAndBorders(bitmap(16, 8), std::string("sheet"), tileSize,
                                                PixPoint::get(2, 2), PixPoint::get(1, 1));
    ASSERT_NE(tiles, nullptr);
    // The caller's own point is changed: 8 plus a border of 1 on both sides is 10. Pass a point
    // that is not needed unchanged afterwards.
    EXPECT_EQ(tileSize->x, 10);
    EXPECT_EQ(tileSize->y, 10);
    EXPECT_EQ(tiles->get_numFrames(), 2);
    EXPECT_EQ(tiles->frames[0]->frame->width, 8);
    // The key is built from the tile size as it was before the call. A new 8 x 8 point is needed,
    // because tileSize now holds 10 x 10.
    const std::string key = BitmapFrontEnd::getKeyWithSpacesAndBorders(
        "sheet", PixPoint::get(8, 8), PixPoint::get(2, 2), PixPoint::get(1, 1));
    EXPECT_TRUE(a->hasNodeWithName(key));
    EXPECT_EQ(a->addNodeWithSpacesAndBorders(bitmap(4, 4), std::nullopt, tileSize, nullptr), nullptr);
}

TEST_F(PixAtlasTest, ClearStartsAgainAndDestroyLetsGo) {
    auto a = atlas(64, 64, 512, 512);
    a->addNode(bitmap(10, 10), std::string("a"));
    a->getAtlasFrames();
    // Checked before clear(), so that finding nothing in the cache afterwards proves that clear()
    // removed the graphic.
    ASSERT_NE(PixG::bitmap->get("atlas-test"), nullptr);
    a->clear();
    EXPECT_EQ(a->name, "atlas-test");
    EXPECT_EQ(a->maxWidth, 512);
    EXPECT_TRUE(a->nodes.empty());
    EXPECT_EQ(a->bitmapData, nullptr);
    EXPECT_EQ(a->_graphic, nullptr);
    EXPECT_EQ(PixG::bitmap->get("atlas-test"), nullptr);
    // The new root has the minimum size, not the size the atlas had grown to. Name, limits and
    // listener are kept, so the atlas can be filled again at once.
    EXPECT_TRUE(hasRect(a->root, {0, 0, 64, 64}));
    EXPECT_TRUE(listening(a));
    // The first-image rule again: the root takes the image's size when it is larger.
    auto big = a->addNode(bitmap(99, 9), std::string("b"));
    // 99 + 1 = 100 is wider than the root's 64, so the width follows the image, while a height of
    // 10 leaves the 64 alone.
    EXPECT_TRUE(hasRect(big, {0, 0, 100, 10}));
    EXPECT_EQ(a->get_width(), 100);
    EXPECT_EQ(a->get_height(), 64);

    // This pointer keeps the old root alive through destroy(), so that its state can still be read
    // afterwards.
    auto oldRoot = a->root;
    a->destroy();
    EXPECT_EQ(a->root, nullptr);
    EXPECT_FALSE(oldRoot->key.has_value()) << "the tree's nodes are destroyed";
    EXPECT_TRUE(a->nodes.empty());
    EXPECT_FALSE(listening(a));
    // A destroyed atlas refuses images with null, as one with no root does.
    EXPECT_EQ(a->addNode(bitmap(2, 2), std::string("c")), nullptr);
}

TEST_F(PixAtlasTest, NewStatesDestroyAtlasesThatAreNotKept) {
    auto plain = atlas();
    plain->addNode(bitmap(4, 4), std::string("a"));
    // It is kept by its flag but never asked for frames or a graphic, so there is no use count to
    // judge it by.
    auto kept = atlas();
    kept->set_persist(true);
    kept->addNode(bitmap(4, 4), std::string("a"));
    auto keptUnused = make<PixAtlas>("kept-unused");
    keptUnused->addNode(bitmap(4, 4), std::string("a"));
    keptUnused->set_persist(true);
    auto graphic = keptUnused->get_graphic();
    ASSERT_NE(graphic, nullptr);
    // The atlas passes its flag on to the graphic. Here it was set after packing, whereas the next
    // atlas has it set before.
    EXPECT_TRUE(graphic->persist);
    auto keptUsed = make<PixAtlas>("kept-used");
    keptUsed->set_persist(true);
    keptUsed->addNode(bitmap(4, 4), std::string("a"));
    keptUsed->get_graphic()->set_useCount(1);

    // The signal is dispatched by hand with a null state, so the listeners run without a real
    // state being made.
    PixG::signals->preStateCreate.dispatch(nullptr);
    EXPECT_EQ(plain->root, nullptr);
    EXPECT_FALSE(listening(plain));
    EXPECT_NE(kept->root, nullptr) << "persistent without a graphic";
    EXPECT_TRUE(listening(kept));
    EXPECT_EQ(keptUnused->root, nullptr) << "persistent with an unused graphic";
    EXPECT_NE(keptUsed->root, nullptr);
    // The two atlases that survived are still registered on the shared signal, so they are
    // released and destroyed here.
    keptUsed->get_graphic()->set_useCount(0);
    kept->destroy();
    keptUsed->destroy();
}

TEST_F(PixAtlasTest, LibGdxDescription) {
    auto a = make<PixAtlas>("sheet");
    const std::string header = "\nsheet\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // With no images the text is the header alone, including its leading line break.
    EXPECT_EQ(a->getLibGdxData(), header);
    a->addNode(bitmap(10, 6), std::string("one"));
    // The whole text is compared, so the spacing counts: the size and orig lines have no indent,
    // and both give 11 x 7, the 10 x 6 image with its border.
    EXPECT_EQ(
        a->getLibGdxData(),
        header + "one\n  rotate: false\n  xy: 0, 0\nsize: 11, 7\norig: 11, 7\n  offset: 0, 0\n  index: -1\n");
    a->destroy();
}
