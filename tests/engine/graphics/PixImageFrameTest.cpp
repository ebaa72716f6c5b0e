/*
 * Checks how single-frame collections are made, found again and bordered. The factories first
 * search the frames already filed on the graphic, so asking twice for a region or an empty size
 * returns the same object, while bordered frames escape that search. Spaces and borders go further
 * and paint a new, larger graphic, which is cached under a key derived from the source's key.
 * Sources that can't be found give null.
 */
#include "GraphicsTestSupport.h"
#include "PixAtlasFrames.h"
#include "PixFrame.h"
#include "PixImageFrame.h"
#include "PixPoint.h"
#include "PixRect.h"

namespace {

class PixImageFrameTest : public GraphicsTest {
protected:
    static void expectRect(const std::shared_ptr<PixRect>& r, double x, double y, double w, double h) {
        // ASSERT_NE leaves this helper alone, which is why it returns void. On a null rectangle
        // the calling test records the failure and carries on with its next statement.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x, x);
        EXPECT_EQ(r->y, y);
        EXPECT_EQ(r->width, w);
        EXPECT_EQ(r->height, h);
    }
};

TEST_F(PixImageFrameTest, FromGraphicIsCachedPerRegion) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(64, 32));
    auto whole = PixImageFrame::fromGraphic(graphic);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(PixImageFrame::fromGraphic(graphic), whole);
    EXPECT_EQ(PixImageFrame::fromGraphic(graphic, PixRect::get(0, 0, 64, 32)), whole);
    expectRect(whole->get_frame()->frame, 0, 0, 64, 32);
    EXPECT_EQ(whole->type, PixFrameCollectionType::IMAGE);

    // A width and height of 0 reach the graphic's edges, in the caller's rectangle.
    auto region = PixRect::get(16, 8, 0, 0);
    // The zeros are resolved to 64 - 16 = 48 and 32 - 8 = 24 and written back into region, so a
    // caller that reuses its rectangle sees the new size. The later search with 48 x 24 finds the
    // same frame.
    auto part = PixImageFrame::fromGraphic(graphic, region);
    ASSERT_NE(part, whole);
    expectRect(part->get_frame()->frame, 16, 8, 48, 24);
    expectRect(region, 16, 8, 48, 24);
    EXPECT_EQ(part->get_frame()->sourceSize->x, 48);
    EXPECT_EQ(PixImageFrame::fromGraphic(graphic, PixRect::get(16, 8, 48, 24)), part);

    EXPECT_EQ(PixImageFrame::fromGraphic(nullptr), nullptr);
    EXPECT_EQ(PixImageFrame::fromImage(std::string("missing.png")), nullptr);
    addImageAsset("images/pic.png", 10, 6, 0xFF00FF00);
    auto fromAsset = PixImageFrame::fromImage(std::string("images/pic.png"));
    ASSERT_NE(fromAsset, nullptr);
    // The rectangle covers the whole 10 x 6 image, so the search ends at the frame fromImage made.
    EXPECT_EQ(PixImageFrame::fromRectangle(std::string("images/pic.png"), PixRect::get(0, 0, 10, 6)),
              fromAsset);
}

TEST_F(PixImageFrameTest, FromFrameGivesAnUprightRegionFrame) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(128, 128));
    // The entry is rotated, trimmed and named, so each of these properties would show if it leaked
    // into the new frame. The source size becomes the region's 30 x 40, not the 50 x 40 of the
    // XML.
    auto atlas = PixAtlasFrames::fromSparrow(
        graphic,
        std::string("<a><SubTexture name=\"t\" x=\"10\" y=\"20\" width=\"30\" height=\"40\" rotated=\"true\" "
                    "frameX=\"-2\" frameY=\"-3\" frameWidth=\"50\" frameHeight=\"40\"/></a>"));
    auto source = atlas->getByName("t");
    auto image = PixImageFrame::fromFrame(source);
    ASSERT_NE(image, nullptr);
    auto frame = image->get_frame();
    expectRect(frame->frame, 10, 20, 30, 40);
    EXPECT_EQ(frame->angle, 0);
    EXPECT_EQ(frame->sourceSize->x, 30);
    EXPECT_EQ(frame->sourceSize->y, 40);
    EXPECT_EQ(frame->offset->x, 0);
    EXPECT_FALSE(frame->name.has_value());
    // The region is copied, so changing one frame's rectangle can't move the other.
    EXPECT_NE(frame->frame, source->frame);
    EXPECT_EQ(PixImageFrame::fromFrame(source), image);
}

TEST_F(PixImageFrameTest, EmptyFramesAreFoundBySizeOnly) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(16, 16));
    auto empty = PixImageFrame::fromEmptyFrame(graphic, PixRect::get(0, 0, 8, 4));
    ASSERT_NE(empty, nullptr);
    // The position (5, 7) plays no part in the search, whereas a height of 5 instead of 4 is
    // enough to get a new frame.
    EXPECT_EQ(PixImageFrame::fromEmptyFrame(graphic, PixRect::get(5, 7, 8, 4)), empty);
    EXPECT_NE(PixImageFrame::fromEmptyFrame(graphic, PixRect::get(0, 0, 8, 5)), empty);
    auto frame = empty->get_frame();
    EXPECT_EQ(frame->type, PixFrame::EMPTY);
    EXPECT_EQ(frame->sourceSize->x, 8);
    expectRect(frame->frame, 0, 0, 0, 0);
    // Even a matching region never finds an empty frame.
    EXPECT_EQ(PixImageFrame::findFrame(graphic, PixRect::get(0, 0, 0, 0)), nullptr);
    EXPECT_EQ(PixImageFrame::fromEmptyFrame(graphic, nullptr), nullptr);
    EXPECT_EQ(PixImageFrame::fromEmptyFrame(nullptr, PixRect::get(0, 0, 1, 1)), nullptr);
}

TEST_F(PixImageFrameTest, AddBorderCutsTheFrameAndLooksUpTheUnborderedRegion) {
    auto graphic = PixGraphic::fromBitmapData(bitmap(32, 32));
    auto whole = PixImageFrame::fromGraphic(graphic);
    // The border is cut from both sides: 32 - 2 * 2 = 28, starting at (2, 2). addBorder returns a
    // base pointer, hence the cast.
    auto bordered = std::static_pointer_cast<PixImageFrame>(whole->addBorder(PixPoint::get(2, 2)));
    ASSERT_NE(bordered, whole);
    EXPECT_EQ(bordered->border->x, 2);
    EXPECT_EQ(bordered->border->y, 2);
    expectRect(bordered->get_frame()->frame, 2, 2, 28, 28);
    EXPECT_EQ(bordered->get_frame()->offset->x, 0);
    // The lookup compares the unbordered region, which the bordered frame does not have.
    auto again = whole->addBorder(PixPoint::get(2, 2));
    EXPECT_NE(again, bordered);
    // The whole frame plus two bordered ones: repeated addBorder calls with the same border add up
    // on the graphic.
    EXPECT_EQ(graphic->getFramesCollections(PixFrameCollectionType::IMAGE).size(), 3u);

    bordered->destroy();
    EXPECT_EQ(bordered->get_frame(), nullptr);
}

TEST_F(PixImageFrameTest, SpacesAndBordersRepeatTheEdgePixels) {
    // One red corner in a blue image makes the repeated edge visible: the border pixel at (0, 0)
    // must be red.
    auto source = bitmap(4, 4, 0xFF0000FF);
    source->setPixel32(0, 0, 0xFFFF0000);
    auto graphic = PixGraphic::fromBitmapData(source, false, std::string("box"));
    auto image = PixImageFrame::fromBitmapAddSpacesAndBorders(graphic, PixPoint::get(1, 1));
    ASSERT_NE(image, nullptr);
    auto bordered = image->get_parent();
    ASSERT_NE(bordered, graphic);
    // One pixel is added on each side, 4 + 2 * 1 = 6, and the frame still covers the original 4 x
    // 4 at (1, 1).
    EXPECT_EQ(bordered->width, 6);
    EXPECT_EQ(*bordered->key, "box_Border:1_1");
    EXPECT_EQ(bordered->bitmap->getPixel32(0, 0), 0xFFFF0000u);
    expectRect(image->get_frame()->frame, 1, 1, 4, 4);
    // A second call reuses the bordered graphic cached under its key.
    EXPECT_EQ(PixImageFrame::fromBitmapAddSpacesAndBorders(graphic, PixPoint::get(1, 1))->get_parent(),
              bordered);

    // From a frame: its picture painted, then bordered.
    auto fromFrame = PixImageFrame::fromFrameAddSpacesAndBorders(image->get_frame(), PixPoint::get(2, 2));
    // The frame's 4 x 4 picture is the starting point, not its 6 x 6 parent, so the new width is 4
    // + 2 * 2 = 8.
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->get_parent()->width, 8);
    expectRect(fromFrame->get_frame()->frame, 2, 2, 4, 4);
    EXPECT_EQ(PixImageFrame::fromBitmapAddSpacesAndBorders(std::string("missing.png"), PixPoint::get(1, 1)),
              nullptr);
}

}  // namespace
