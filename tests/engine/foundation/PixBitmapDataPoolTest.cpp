/*
 * Checks the pool that keeps used bitmaps for later requests. put() stores a bitmap as the newest
 * entry, get() searches from the newest for one that fits and otherwise makes a new one, and the
 * oldest entries are disposed once the limit is passed. The pool is static state shared by all
 * tests, including its length, limit and both ends of its list, so the fixture resets it around
 * each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PixBitmapDataPool.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {
using Bitmap = std::shared_ptr<displaykit::BitmapData>;

// Bitmaps left by one test could be handed out in the next, and some tests lower the limit. Both
// hooks therefore empty the pool and set the limit back to 8.
class PixBitmapDataPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        PixBitmapDataPool::clear();
        PixBitmapDataPool::set_maxLength(8);
    }
    void TearDown() override {
        PixBitmapDataPool::clear();
        PixBitmapDataPool::set_maxLength(8);
    }
    static Bitmap bitmap(int w, int h, bool transparent = true) {
        // The fill colour works as a marker: a pixel that still has it was not touched by the
        // pool.
        return std::make_shared<displaykit::BitmapData>(w, h, transparent, 0xFF123456);
    }
};
}  // namespace

TEST_F(PixBitmapDataPoolTest, EmptyPoolMakesNewBitmapsFilledAsAsked) {
    // A new bitmap is transparent-capable and filled with opaque white unless the caller says
    // otherwise.
    auto white = PixBitmapDataPool::get(10, 10);
    EXPECT_EQ(white->get_width(), 10);
    EXPECT_EQ(white->get_height(), 10);
    EXPECT_TRUE(white->get_transparent());
    EXPECT_EQ(white->getPixel32(5, 5), 0xFFFFFFFFu);
    auto clear = PixBitmapDataPool::get(10, 10, true, 0x00000000u);
    EXPECT_EQ(clear->getPixel32(5, 5), 0u);
    EXPECT_FALSE(PixBitmapDataPool::get(3, 3, false)->get_transparent());
}

TEST_F(PixBitmapDataPoolTest, GetTakesTheNewestFittingBitmap) {
    auto a = bitmap(20, 20);
    auto b = bitmap(10, 10);
    PixBitmapDataPool::put(a);
    PixBitmapDataPool::put(b);
    EXPECT_EQ(PixBitmapDataPool::length, 2);
    // Both stored bitmaps fit, and the newer one wins. The second request gets the 20 x 20 bitmap,
    // since a larger one also fits, so callers must not take the size of the result for the size
    // they asked for.
    EXPECT_EQ(PixBitmapDataPool::get(10, 10), b);
    EXPECT_EQ(PixBitmapDataPool::get(10, 10), a);
    EXPECT_EQ(PixBitmapDataPool::length, 0);
    EXPECT_EQ(PixBitmapDataPool::_head, nullptr);
    EXPECT_EQ(PixBitmapDataPool::_tail, nullptr);

    PixBitmapDataPool::put(a);
    // With the last argument set, only an equal size will do: the 20 x 20 bitmap stays in the pool
    // and a new one is made.
    auto exact = PixBitmapDataPool::get(10, 10, true, std::nullopt, true);
    EXPECT_NE(exact, a);
    EXPECT_EQ(exact->get_width(), 10);
    EXPECT_EQ(PixBitmapDataPool::length, 1);

    // Transparency must match both ways.
    EXPECT_NE(PixBitmapDataPool::get(5, 5, false), a);
    PixBitmapDataPool::clear();
    auto opaque = bitmap(20, 20, false);
    PixBitmapDataPool::put(opaque);
    EXPECT_NE(PixBitmapDataPool::get(5, 5, true), opaque);
    EXPECT_EQ(PixBitmapDataPool::get(5, 5, false), opaque);
}

TEST_F(PixBitmapDataPoolTest, ReusedBitmapIsFilledOnlyInTheRequestedArea) {
    auto a = bitmap(20, 20);
    PixBitmapDataPool::put(a);
    EXPECT_EQ(PixBitmapDataPool::get(10, 10, true, 0x00FF0000u), a);
    EXPECT_EQ(a->getPixel32(9, 9), 0x00FF0000u);
    // Only columns and rows 0 to 9 were asked for and filled; beyond them the old pixels remain.
    EXPECT_EQ(a->getPixel32(10, 10), 0xFF123456u);
    PixBitmapDataPool::put(a);
    EXPECT_EQ(PixBitmapDataPool::get(10, 10), a);
    // Without a colour a reused bitmap keeps its old pixels, whereas a new one comes out white. A
    // caller that needs a known background has to pass a colour.
    EXPECT_EQ(a->getPixel32(0, 0), 0x00FF0000u);
}

TEST_F(PixBitmapDataPoolTest, FullPoolDisposesTheOldest) {
    std::vector<Bitmap> stored;
    // Nine bitmaps go into a pool of eight, so the ninth pushes out the first.
    for (int i = 0; i < 9; i++) {
        stored.push_back(bitmap(1, 1));
        PixBitmapDataPool::put(stored.back());
    }
    EXPECT_EQ(PixBitmapDataPool::length, 8);
    EXPECT_TRUE(stored[0]->disposed());
    for (int i = 1; i < 9; i++) EXPECT_FALSE(stored[i]->disposed());

    // Lowering the limit evicts at once, oldest first: entries 1 to 6 go, 7 and 8 stay. Raising it
    // again brings nothing back.
    PixBitmapDataPool::set_maxLength(2);
    EXPECT_EQ(PixBitmapDataPool::length, 2);
    for (int i = 1; i < 7; i++) EXPECT_TRUE(stored[i]->disposed()) << i;
    EXPECT_FALSE(stored[7]->disposed());
    EXPECT_FALSE(stored[8]->disposed());
    PixBitmapDataPool::set_maxLength(8);
    EXPECT_EQ(PixBitmapDataPool::length, 2);
    EXPECT_EQ(PixBitmapDataPool::get(1, 1), stored[8]);
    EXPECT_EQ(PixBitmapDataPool::get(1, 1), stored[7]);
}

TEST_F(PixBitmapDataPoolTest, ShrinkingFromFiveToTwoKeepsTheTwoNewest) {
    std::vector<Bitmap> stored;
    for (int i = 0; i < 5; i++) {
        stored.push_back(bitmap(1, 1));
        PixBitmapDataPool::put(stored.back());
    }
    EXPECT_EQ(PixBitmapDataPool::set_maxLength(2), 2);
    EXPECT_EQ(PixBitmapDataPool::maxLength, 2);
    EXPECT_TRUE(stored[0]->disposed());
    EXPECT_TRUE(stored[1]->disposed());
    EXPECT_TRUE(stored[2]->disposed());
    EXPECT_FALSE(stored[3]->disposed());
    EXPECT_FALSE(stored[4]->disposed());
    // The tail is the oldest entry still held, so after the cut it must have moved from entry 0 to
    // entry 3.
    EXPECT_EQ(PixBitmapDataPool::_tail->bmd, stored[3]);
}

TEST_F(PixBitmapDataPoolTest, LimitOfOneKeepsOnlyTheNewest) {
    // With room for one, the same entry is both head and tail, so each put has to replace both
    // ends.
    PixBitmapDataPool::set_maxLength(1);
    auto a = bitmap(10, 10);
    auto b = bitmap(10, 10);
    PixBitmapDataPool::put(a);
    PixBitmapDataPool::put(b);
    EXPECT_TRUE(a->disposed());
    EXPECT_EQ(PixBitmapDataPool::length, 1);
    EXPECT_EQ(PixBitmapDataPool::get(10, 10), b);
}

TEST_F(PixBitmapDataPoolTest, NullsAreIgnoredAndANoRoomPoolDisposesWhatItIsGiven) {
    PixBitmapDataPool::put(nullptr);
    EXPECT_EQ(PixBitmapDataPool::length, 0);
    auto a = bitmap(4, 4);
    PixBitmapDataPool::put(a);
    // A null put after a real one must neither hide the stored bitmap nor take its place.
    PixBitmapDataPool::put(nullptr);
    EXPECT_EQ(PixBitmapDataPool::get(4, 4), a);

    // Zero and negative limits act alike: the given bitmap is disposed at once, so the caller
    // cannot go on using it, and get() still works by making new ones.
    for (int limit : {0, -3}) {
        PixBitmapDataPool::set_maxLength(limit);
        auto b = bitmap(4, 4);
        PixBitmapDataPool::put(b);
        EXPECT_EQ(PixBitmapDataPool::length, 0);
        EXPECT_EQ(PixBitmapDataPool::_head, nullptr);
        EXPECT_EQ(PixBitmapDataPool::_tail, nullptr);
        EXPECT_TRUE(b->disposed());
        EXPECT_NE(PixBitmapDataPool::get(4, 4), b);
    }
}

TEST_F(PixBitmapDataPoolTest, ClearDisposesEverything) {
    // Clearing an already empty pool has to work too, as the fixture does it before every test.
    PixBitmapDataPool::clear();
    EXPECT_EQ(PixBitmapDataPool::length, 0);
    auto a = bitmap(1, 1);
    auto b = bitmap(1, 1);
    PixBitmapDataPool::put(a);
    PixBitmapDataPool::put(b);
    PixBitmapDataPool::clear();
    EXPECT_TRUE(a->disposed());
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(PixBitmapDataPool::length, 0);
    EXPECT_EQ(PixBitmapDataPool::_head, nullptr);
    EXPECT_EQ(PixBitmapDataPool::_tail, nullptr);
}
