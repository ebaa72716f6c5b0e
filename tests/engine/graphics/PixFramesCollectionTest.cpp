/*
 * Checks how a collection of frames is filled, searched and destroyed, and how single frames are
 * sorted, cut and turned. The collection tests share one 100 x 50 graphic with a typed collection
 * attached to it; added regions are measured against that graphic, and names decide whether an
 * added frame is new. The PixFrameTest cases need no collection and build their frames directly on
 * small graphics of their own.
 */
#include "GraphicsTestSupport.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixRect.h"

namespace {

// Gives each test a fresh graphic and collection, so frame counts and indices start from zero.
class PixFramesCollectionTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphic = PixGraphic::fromBitmapData(bitmap(100, 50));
        frames = make<PixFramesCollection>(graphic, PixFrameCollectionType::USER("test"));
    }
    PixGraphic::Ptr graphic;
    std::shared_ptr<PixFramesCollection> frames;
};

TEST_F(PixFramesCollectionTest, CheckFrameClampsToTheGraphicInPlace) {
    struct Case {
        double x, y, w, h, ex, ey, ew, eh;
    };
    // Edges are clamped, not the size: -5 to 5 becomes 0 to 5, so width 10 shrinks to 5. A
    // rectangle wholly outside collapses onto the nearest edge, as x 120 does to x 100 with width
    // 0, and keeps its other dimension.
    for (auto c : {Case{-5, -5, 10, 10, 0, 0, 5, 5}, Case{90, 40, 20, 20, 90, 40, 10, 10},
                   Case{120, 0, 10, 10, 100, 0, 0, 10}, Case{10, 60, 5, 5, 10, 50, 5, 0}}) {
        auto r = PixRect::get(c.x, c.y, c.w, c.h);
        EXPECT_EQ(frames->checkFrame(r), r);
        EXPECT_EQ(r->x, c.ex);
        EXPECT_EQ(r->y, c.ey);
        EXPECT_EQ(r->width, c.ew);
        EXPECT_EQ(r->height, c.eh);
    }
}

TEST_F(PixFramesCollectionTest, TheFirstFrameOfANameStays) {
    EXPECT_EQ(graphic->getFramesCollections(PixFrameCollectionType::USER("test")).size(), 1u);
    EXPECT_EQ(frames->border->x, 0);

    auto size = PixPoint::get(30, 40), offset = PixPoint::get(2, 3);
    auto first = frames->addAtlasFrame(PixRect::get(0, 0, 20, 20), size, offset, std::string("idle"));
    EXPECT_EQ(first->sourceSize->x, 30);
    EXPECT_EQ(first->offset->y, 3);
    EXPECT_TRUE(first->blitMatrix.has_value());
    // Texture coordinates are fractions of the graphic: the right edge at 20 of 100 pixels gives
    // 0.2.
    EXPECT_DOUBLE_EQ(first->uv->get_right(), 0.2);

    auto rect = PixRect::get(50, 0, 10, 10);
    auto size2 = PixPoint::get(9, 9), offset2 = PixPoint::get(1, 1);
    // A name already present wins over the new region, size and offset: the stored frame comes
    // back and nothing is added.
    EXPECT_EQ(frames->addAtlasFrame(rect, size2, offset2, std::string("idle")), first);
    EXPECT_EQ(frames->get_numFrames(), 1);
    EXPECT_EQ(rect->x, 50);  // arguments untouched
    EXPECT_EQ(size2->x, 9);

    auto duplicate = make<PixFrame>(graphic);
    duplicate->name = "idle";
    // The same rule holds for a ready-made frame, so callers must use the returned frame and not
    // the one they passed.
    EXPECT_EQ(frames->pushFrame(duplicate), first);
    EXPECT_EQ(frames->getByName("idle"), first);
    EXPECT_EQ(frames->getIndexByName(std::string("idle")), 0);
}

TEST_F(PixFramesCollectionTest, UnnamedAndEmptyFramesAndLookups) {
    auto a = frames->addSpriteSheetFrame(PixRect::get(0, 0, 10, 10));
    // Only names make duplicates. Two unnamed frames over the same region stay separate entries.
    auto b = frames->addSpriteSheetFrame(PixRect::get(0, 0, 10, 10));
    EXPECT_NE(a, b);
    // Looking up no name finds the first unnamed frame.
    EXPECT_EQ(frames->getIndexByName(std::nullopt), 0);
    EXPECT_EQ(a->sourceSize->x, 10);

    // The rectangle's size survives as the source size while the stored region has no width. The
    // empty frame still takes an index like the others.
    auto empty = frames->addEmptyFrame(PixRect::get(5, 5, 7, 8));
    EXPECT_EQ(frames->get_numFrames(), 3);
    EXPECT_EQ(empty->type, PixFrame::EMPTY);
    EXPECT_EQ(empty->sourceSize->y, 8);
    EXPECT_EQ(empty->frame->width, 0);
    EXPECT_EQ(frames->getFrameIndex(empty), 2);
    EXPECT_EQ(frames->getFrameIndex(make<PixFrame>(graphic)), -1);
    EXPECT_EQ(frames->getByIndex(-1), nullptr);
    EXPECT_EQ(frames->getByIndex(3), nullptr);
    EXPECT_EQ(frames->getByIndex(1), b);
    EXPECT_EQ(frames->getByName("none"), nullptr);
    EXPECT_EQ(frames->getIndexByName(std::string("none")), -1);

    // The inner catch checks the message and rethrows, so the outer macro can still check the
    // exception type.
    EXPECT_THROW(
        {
            try {
                frames->addBorder(PixPoint::get(1, 1));
            } catch (const PixError& e) {
                EXPECT_EQ(e.message(), "To be overriden in subclasses");
                throw;
            }
        },
        PixError);

    frames->destroy();
    EXPECT_EQ(frames->get_numFrames(), 0);
    EXPECT_EQ(frames->border, nullptr);
    EXPECT_EQ(frames->get_parent(), nullptr);
    EXPECT_FALSE(frames->type.has_value());
    // Destroying the collection also clears its frames, even those still held from outside, so a
    // kept pointer leads to an emptied frame.
    EXPECT_EQ(a->frame, nullptr);
    EXPECT_EQ(empty->sourceSize, nullptr);
}

TEST_F(PixFramesCollectionTest, CollectionsWithoutATypeAreNotAttached) {
    auto loose = make<PixFramesCollection>(graphic);
    size_t attached = 0;
    // Adds up the collections over the graphic's listed types. The one found is the fixture's; the
    // untyped one knows its parent but is not listed there.
    for (const auto& type : *graphic->frameCollectionTypes)
        attached += graphic->getFramesCollections(type).size();
    EXPECT_EQ(attached, 1u);
    EXPECT_EQ(loose->get_parent(), graphic);
}

TEST(PixFrameTest, SortsByTheNumberInsideTheName) {
    auto g = make<PixGraphic>(std::nullopt, std::make_shared<displaykit::BitmapData>(1, 1));
    auto named = [&](const char* name) {
        auto f = make<PixFrame>(g);
        f->name = name;
        return f;
    };
    // B stands before A on purpose: both lack a number and tie at 0, so an alphabetical tie-break
    // would swap them.
    std::vector<PixFrame::Ptr> list{named("idle10"), named("idleB"), named("idle9"), named("idleA"),
                                    named("idle1")};
    PixFrame::sort(list, 4, 0);
    std::vector<std::string> order;
    for (auto& f : list) order.push_back(*f->name);
    EXPECT_EQ(order, (std::vector<std::string>{"idleB", "idleA", "idle1", "idle9", "idle10"}));
    // The result is the difference of the two numbers, and the 0x prefix is read as hexadecimal:
    // 26 - 0.
    EXPECT_EQ(PixFrame::sortByName(named("run0x1A"), named("run0"), 3, 0), 26);
    // Cutting 4 characters from both ends of the first name leaves "12"; "ab" is shorter than the
    // prefix and counts as 0.
    EXPECT_EQ(PixFrame::sortByName(named("sing12.png"), named("ab"), 4, 4), 12);
}

TEST(PixFrameTest, BordersAndSubFramesKeepTrimOffsets) {
    auto g = make<PixGraphic>(std::nullopt, std::make_shared<displaykit::BitmapData>(64, 64));
    auto frame = make<PixFrame>(g);
    frame->name = "tile";
    frame->set_frame(PixRect::get(16, 16, 32, 32));
    frame->sourceSize->set(32, 32);
    // The border comes off both sides: x goes from 16 to 17 and width from 32 to 30.
    auto inset = frame->setBorderTo(PixPoint::get(1, 1));
    EXPECT_EQ(inset->name, "tile");
    EXPECT_EQ(inset->frame->x, 17);
    EXPECT_EQ(inset->frame->width, 30);
    EXPECT_EQ(inset->sourceSize->x, 30);

    auto trimmed = make<PixFrame>(g);
    trimmed->set_frame(PixRect::get(0, 0, 20, 20));
    trimmed->offset->set(4, 6);
    trimmed->sourceSize->set(30, 30);
    auto whole = trimmed->subFrameTo(PixRect::get(0, 0, 30, 30));
    EXPECT_EQ(whole->offset->x, 4);
    EXPECT_EQ(whole->offset->y, 6);
    EXPECT_EQ(whole->frame->width, 20);

    // The stored pixels cover x 4 to 24 of the 30 wide picture, so a cut starting at 25 meets only
    // trimmed margin.
    auto outside = trimmed->subFrameTo(PixRect::get(25, 0, 5, 5));
    EXPECT_EQ(outside->type, PixFrame::EMPTY);
}

TEST(PixFrameTest, TurnedFramesMapTheirRegionUpright) {
    auto g = make<PixGraphic>(std::nullopt, std::make_shared<displaykit::BitmapData>(200, 200));
    auto frame = make<PixFrame>(g, -90);
    frame->set_frame(PixRect::get(10, 20, 50, 100));
    frame->cacheFrameMatrix();
    PixMatrix m;
    frame->fillBlitMatrix(m);
    // The region spans x 10 to 60 and y 20 to 120. Its top right corner becomes the upright
    // origin, and its right side, 100 long, becomes the top edge.
    EXPECT_DOUBLE_EQ(m.transformX(60, 20), 0);
    EXPECT_DOUBLE_EQ(m.transformY(60, 20), 0);
    EXPECT_DOUBLE_EQ(m.transformX(60, 120), 100);
    EXPECT_DOUBLE_EQ(m.transformY(60, 120), 0);
}

}  // namespace
