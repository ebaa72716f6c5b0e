#include "GraphicsTestSupport.h"
#include "PixFrame.h"
#include "PixMake.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"

namespace {

class FrameRecordTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        savedTile = PixG::renderTile;
        savedBlit = PixG::renderBlit;
        setTileMode(true);
    }
    void TearDown() override {
        PixG::renderTile = savedTile;
        PixG::renderBlit = savedBlit;
        GraphicsTest::TearDown();
    }
    static void setTileMode(bool tile) {
        PixG::renderTile = tile;
        PixG::renderBlit = !tile;
    }

    // A frame of the graphic with its region, source size and offset, transforms cached.
    static PixFrame::Ptr frameOf(const PixGraphic::Ptr& graphic, double x, double y, double w, double h,
                                 double sourceW, double sourceH, double offsetX = 0, double offsetY = 0,
                                 int angle = 0, const char* name = nullptr) {
        auto frame = make<PixFrame>(graphic, angle);
        frame->set_frame(PixRect::get(x, y, w, h));
        frame->sourceSize->set(sourceW, sourceH);
        frame->offset->set(offsetX, offsetY);
        if (name) frame->name = name;
        frame->cacheFrameMatrix();
        return frame;
    }
    static PixFrame::Ptr named(const std::string& name) {
        auto frame = make<PixFrame>(nullptr);
        frame->name = name;
        return frame;
    }
    static void expectRect(const std::shared_ptr<PixRect>& r, double x, double y, double w, double h) {
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->x, x);
        EXPECT_DOUBLE_EQ(r->y, y);
        EXPECT_DOUBLE_EQ(r->width, w);
        EXPECT_DOUBLE_EQ(r->height, h);
    }
    static void carry(const PixMatrix& m, double x, double y, double ex, double ey) {
        EXPECT_NEAR(m.transformX(x, y), ex, 1e-9) << "(" << x << ", " << y << ")";
        EXPECT_NEAR(m.transformY(x, y), ey, 1e-9) << "(" << x << ", " << y << ")";
    }
    static PixMatrix fromArray(const std::array<double, 6>& m) {
        PixMatrix out;
        out.setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
        return out;
    }

    bool savedTile = false, savedBlit = false;
};

TEST_F(FrameRecordTest, SortOrdersByTheNumberBetweenPrefixAndSuffixAndKeepsTies) {
    std::vector<PixFrame::Ptr> list{named("idle10"), named("idleA"), named("idle9"), named("idle"),
                                    named("idle1")};
    PixFrame::sort(list, 4, 0);
    std::vector<std::string> order;
    for (const auto& f : list) order.push_back(*f->name);
    // Names without a number count as 0 and keep their input order among themselves.
    EXPECT_EQ(order, (std::vector<std::string>{"idleA", "idle", "idle1", "idle9", "idle10"}));

    struct Case {
        const char* name;
        int prefix, suffix, number;
    };
    for (auto c : {Case{"run0x1A", 3, 0, 26}, Case{"sing12.png", 4, 4, 12}, Case{"ab", 4, 0, 0},
                   Case{"walk-3", 4, 0, -3}, Case{"x 7y", 1, 0, 7}}) {
        EXPECT_EQ(PixFrame::sortByName(named(c.name), named("zero"), c.prefix, c.suffix), c.number) << c.name;
    }
}

TEST_F(FrameRecordTest, TurnedFramesMapTheirStoredPixelsToTheUprightPicture) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(200, 200));
    // Stored turned clockwise: the region is 50 wide and 100 high, the picture 100 x 50.
    auto minus = frameOf(graphic, 10, 20, 50, 100, 100, 50, 0, 0, -90);
    auto blit = fromArray(*minus->blitMatrix);
    carry(blit, 10 + 50, 20, 0, 0);
    carry(blit, 10 + 50, 20 + 100, 100, 0);
    carry(blit, 10, 20, 0, 50);
    // The tile form is the same in region space.
    carry(fromArray(*minus->tileMatrix), 50, 0, 0, 0);

    auto plus = frameOf(graphic, 10, 20, 50, 100, 100, 50, 3, 4, 90);
    blit = fromArray(*plus->blitMatrix);
    carry(blit, 10, 20 + 100, 0 + 3, 0 + 4);
    carry(blit, 10 + 50, 20 + 100, 3, 50 + 4);
}

TEST_F(FrameRecordTest, PrepareMatrixIsTheIdentityInBlitModeAndTheCachedTileFormOtherwise) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(64, 64));
    auto frame = frameOf(graphic, 8, 8, 20, 10, 24, 12, 2, 1);
    frame->flipX = true;
    PixMatrix m;

    m = fromArray(*frame->tileMatrix);
    PixMatrix expected = m;
    // A requested mirror equal to the stored one cancels it: exactly the tile form.
    frame->prepareMatrix(m, 0, true, false);
    EXPECT_EQ(m.a, expected.a);
    EXPECT_EQ(m.tx, expected.tx);
    EXPECT_EQ(m.ty, expected.ty);

    // No mirror asked while one is stored: mirrored across the untrimmed width.
    frame->prepareMatrix(m, 0, false, false);
    carry(m, 0, 0, 24 - 2, 1);

    // A quarter turn by the untrimmed size.
    frame->flipX = false;
    frame->prepareMatrix(m, 90, false, false);
    carry(m, 0, 0, 12 - 1, 2);

    setTileMode(false);
    m.setTo(2, 3, 4, 5, 6, 7);
    frame->prepareMatrix(m, 90, true, true);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.b, 0);
    EXPECT_EQ(m.c, 0);
    EXPECT_EQ(m.d, 1);
    EXPECT_EQ(m.tx, 0);
    EXPECT_EQ(m.ty, 0);
}

TEST_F(FrameRecordTest, ClipToOutsideOrTouchingGivesAnEmptyFrameAndLeavesTheClipAlone) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(64, 64));
    auto frame = frameOf(graphic, 10, 10, 20, 20, 30, 30, 5, 5, 0, "pic");
    for (auto c : {std::array<double, 4>{40, 0, 10, 10}, std::array<double, 4>{25, 5, 10, 10},
                   std::array<double, 4>{0, 0, 5, 30}}) {
        auto clip = PixRect::get(c[0], c[1], c[2], c[3]);
        auto result = frame->clipTo(clip);
        EXPECT_EQ(result->type, PixFrame::EMPTY);
        expectRect(result->frame, 0, 0, 0, 0);
        EXPECT_EQ(result->offset->x, 0);
        EXPECT_EQ(result->offset->y, 0);
        EXPECT_EQ(result->sourceSize->x, 30);
        EXPECT_EQ(result->name, std::optional<std::string>("pic"));
        expectRect(clip, c[0], c[1], c[2], c[3]);
    }

    // Overlapping: the part inside, placed where it was in the picture.
    auto clip = PixRect::get(0, 0, 15, 12);
    auto part = frame->clipTo(clip, make<PixFrame>(graphic));
    EXPECT_EQ(part->type, PixFrame::REGULAR);
    expectRect(part->frame, 10, 10, 10, 7);
    EXPECT_EQ(part->offset->x, 5);
    EXPECT_EQ(part->offset->y, 5);
    EXPECT_EQ(part->sourceSize->y, 30);
    expectRect(clip, 0, 0, 15, 12);

    // An empty frame clips to an empty frame without a region.
    auto empty = frame->clipTo(PixRect::get(40, 40, 1, 1))->clipTo(PixRect::get(0, 0, 5, 5));
    EXPECT_EQ(empty->type, PixFrame::EMPTY);
    EXPECT_NO_THROW(empty->copyTo());
}

TEST_F(FrameRecordTest, ClipToATurnedFrameCutsTheStoredPixels) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(64, 64));
    // Region 10 x 20 stored at -90: the picture is 20 x 10.
    auto frame = frameOf(graphic, 4, 4, 10, 20, 20, 10, 0, 0, -90);
    auto left = frame->clipTo(PixRect::get(0, 0, 5, 10));
    // The picture's left quarter is the stored region's top quarter.
    expectRect(left->frame, 4, 4, 10, 5);
    EXPECT_EQ(left->offset->x, 0);
}

TEST_F(FrameRecordTest, RegionWritesKeepUvWhenCleared) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(100, 50));
    auto frame = frameOf(graphic, 10, 5, 40, 20, 40, 20);
    expectRect(frame->uv, 0.1, 0.1, 0.5, 0.5);
    frame->set_frame(nullptr);
    EXPECT_EQ(frame->frame, nullptr);
    expectRect(frame->uv, 0.1, 0.1, 0.5, 0.5);

    auto copy = frameOf(graphic, 1, 2, 3, 4, 5, 6, 1, 1)->copyTo();
    expectRect(copy->frame, 1, 2, 3, 4);
    EXPECT_EQ(copy->sourceSize->x, 5);
    EXPECT_TRUE(copy->blitMatrix.has_value());
}

TEST_F(FrameRecordTest, PaintCopiesTheUprightUntrimmedPicture) {
    // A 3 x 2 region stored turned clockwise holds a 2 x 3 picture.
    auto source = bitmap(3, 2, 0xFF0000FF);
    source->setPixel32(0, 0, 0xFFFF0000);
    source->setPixel32(2, 0, 0xFF00FF00);
    auto graphic = PixGraphic::fromBitmapData(source);
    auto turned = frameOf(graphic, 0, 0, 3, 2, 2, 3, 0, 0, -90);
    auto picture = turned->paint();
    ASSERT_EQ(picture->get_width(), 2);
    ASSERT_EQ(picture->get_height(), 3);
    EXPECT_EQ(picture->getPixel32(0, 2), 0xFFFF0000u);
    EXPECT_EQ(picture->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(picture->getPixel32(1, 1), 0xFF0000FFu);

    // Upright and trimmed: the margin stays transparent.
    auto trimmed = frameOf(graphic, 0, 0, 1, 1, 3, 3, 1, 2);
    auto out = trimmed->paint();
    EXPECT_EQ(out->getPixel32(1, 2), 0xFFFF0000u);
    EXPECT_EQ(out->getPixel32(0, 0), 0u);

    // Into a given bitmap: cleared first without alpha merging, blended with it.
    auto target = bitmap(3, 3, 0xFFFFFFFF);
    displaykit::Point at(0, 0);
    EXPECT_EQ(trimmed->paint(target, &at), target);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    target->fillRect(displaykit::Rectangle(0, 0, 3, 3), 0xFFFFFFFF);
    trimmed->paint(target, &at, true);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target->getPixel32(1, 2), 0xFFFF0000u);

    // A bitmap of another size is disposed and replaced.
    auto small = bitmap(1, 1);
    auto replaced = trimmed->paint(small, nullptr, false, true);
    EXPECT_NE(replaced, small);
    EXPECT_TRUE(small->disposed());
    EXPECT_EQ(replaced->get_width(), 3);

    // An empty frame paints nothing into a cleared bitmap of its size.
    auto empty = trimmed->clipTo(PixRect::get(10, 10, 1, 1));
    auto blank = empty->paint();
    EXPECT_EQ(blank->get_width(), 3);
    EXPECT_EQ(blank->getPixel32(1, 2), 0u);
}

TEST_F(FrameRecordTest, PaintRotatedAndFlippedTurnsTheResult) {
    auto source = bitmap(2, 1, 0xFF0000FF);
    source->setPixel32(0, 0, 0xFFFF0000);
    auto graphic = PixGraphic::fromBitmapData(source);
    auto frame = frameOf(graphic, 0, 0, 2, 1, 2, 1);

    auto mirrored = frame->paintRotatedAndFlipped(nullptr, nullptr, 0, true);
    EXPECT_EQ(mirrored->getPixel32(1, 0), 0xFFFF0000u);
    EXPECT_EQ(mirrored->getPixel32(0, 0), 0xFF0000FFu);

    auto turned = frame->paintRotatedAndFlipped(nullptr, nullptr, 90);
    ASSERT_EQ(turned->get_width(), 1);
    ASSERT_EQ(turned->get_height(), 2);
    // A clockwise quarter turn puts the picture's left end at the top.
    EXPECT_EQ(turned->getPixel32(0, 0), 0xFFFF0000u);
}

}  // namespace
