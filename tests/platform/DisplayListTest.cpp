/*
 * Checks the display tree and the geometry, drawing-bounds and frame-rate types used with it. Each
 * test builds its own objects and changes them step by step, so a later expectation often rests on
 * the child order or property values that earlier calls left behind. Event order is checked
 * through a string that the listeners append to. Coordinates are small enough to work out by hand,
 * and results that go through an inverse or a computed sine are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/FPS.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/graphics/GraphicsShader.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

using namespace displaykit;

TEST(DisplayList, AddRemoveIndexAndContains) {
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    auto c = std::make_shared<Shape>();
    EXPECT_EQ(parent->addChild(a), a);
    parent->addChild(b);
    // Inserting at 0 shifts the others up, so the order is now c, a, b and b is found at index 2.
    parent->addChildAt(c, 0);
    EXPECT_EQ(parent->get_numChildren(), 3);
    EXPECT_EQ(parent->getChildIndex(c), 0);
    EXPECT_EQ(parent->getChildAt(2), b);
    EXPECT_EQ(a->get_parent(), parent.get());

    parent->addChild(c);  // adding again moves it to the top
    // The order is a, b, c: c left its old place before being appended, so its index is 2 and the
    // count stays 3.
    EXPECT_EQ(parent->getChildIndex(c), 2);
    EXPECT_EQ(parent->get_numChildren(), 3);

    auto grandChild = std::make_shared<Shape>();
    a->addChild(grandChild);
    EXPECT_TRUE(parent->contains(grandChild.get()));
    // An object counts as contained in itself, and the search goes deeper than direct children.
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_FALSE(a->contains(b.get()));

    b->addChild(grandChild);  // reparenting removes it from its old parent
    EXPECT_EQ(a->get_numChildren(), 0);
    EXPECT_EQ(grandChild->get_parent(), b.get());

    // Moving b to the front gives b, a, c; swapping places 0 and 2 then gives c, a, b.
    parent->setChildIndex(b, 0);
    EXPECT_EQ(parent->getChildAt(0), b);
    parent->swapChildrenAt(0, 2);
    EXPECT_EQ(parent->getChildAt(2), b);
    EXPECT_EQ(parent->removeChild(b), b);
    EXPECT_EQ(b->get_parent(), nullptr);
    // After b has gone the order is c, a, so this takes out c and leaves a for removeChildren to
    // clear.
    EXPECT_EQ(parent->removeChildAt(0)->get_parent(), nullptr);
    parent->removeChildren();
    EXPECT_EQ(parent->get_numChildren(), 0);
}

// The parent holds exactly one child throughout, so index 1 is already one past the end and 5 lies
// beyond the last place for an insertion.
TEST(DisplayList, InvalidOperationsThrowKitError) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto stranger = std::make_shared<Sprite>();
    parent->addChild(child);
    EXPECT_THROW(parent->addChildAt(stranger, 5), KitError);
    EXPECT_THROW(parent->addChildAt(stranger, -1), KitError);
    EXPECT_THROW(parent->getChildAt(1), KitError);
    EXPECT_THROW(parent->removeChild(stranger), KitError);
    EXPECT_THROW(parent->addChild(parent), KitError);
    // The parent is already an ancestor of the child, so this would close a loop in the tree;
    // adding an object to itself is the shortest such loop.
    EXPECT_THROW(child->addChild(parent), KitError);
    EXPECT_THROW(parent->addChild(std::shared_ptr<Sprite>()), KitError);
    // Asking for the index of an object that is not a child answers -1, while removing one throws.
    // It also shows that the refused insertions left nothing behind.
    EXPECT_EQ(parent->getChildIndex(stranger), -1);
}

TEST(DisplayList, StageEventsReachTheWholeSubtreeInOrder) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    // The child is attached before the parent reaches the stage, so one addChild on the stage has
    // to notify both levels, parent first.
    parent->addChild(child);
    std::string log;
    parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { log += "P+"; });
    child->addEventListener(Event::ADDED_TO_STAGE, [&](Event& e) {
        log += "C+";
        EXPECT_EQ(e.target, child.get());
        EXPECT_EQ(child->get_stage(), stage.get());
    });
    parent->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { log += "P-"; });
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        log += "C-";
        EXPECT_EQ(child->get_stage(), stage.get());  // still on stage while it is told
    });
    stage->addChild(parent);
    EXPECT_EQ(log, "P+C+");
    stage->addChild(parent);  // moving within the stage sends nothing
    EXPECT_EQ(log, "P+C+");
    stage->removeChild(parent);
    EXPECT_EQ(log, "P+C+P-C-");
    // The stage pointer is cleared only after the removal events, whose listener above still reads
    // it.
    EXPECT_EQ(child->get_stage(), nullptr);
}

TEST(DisplayList, PropertiesTransformAndBounds) {
    auto s = std::make_shared<Sprite>();
    // Angles are kept in the half turn either side of zero: 270 becomes 270 - 360 = -90, while 180
    // stays positive.
    s->set_rotation(270);
    EXPECT_EQ(s->get_rotation(), -90);
    s->set_rotation(180);
    EXPECT_EQ(s->get_rotation(), 180);
    s->set_alpha(1.5);
    EXPECT_EQ(s->get_alpha(), 1);
    s->set_alpha(-0.2);
    EXPECT_EQ(s->get_alpha(), 0);

    auto bmp = std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 20));
    EXPECT_EQ(bmp->get_width(), 10);
    // Setting a width changes the scale and not the pixels: 30 over the bitmap's own 10 gives a
    // scaleX of 3.
    bmp->set_width(30);
    EXPECT_EQ(bmp->get_scaleX(), 3);
    bmp->set_x(5);
    bmp->set_rotation(90);
    Matrix m = bmp->get_transform().get_matrix();
    // With scale 3 and a quarter turn, a is 3 * cos 90° = 0 and b is 3 * sin 90° = 3. The
    // comparison is exact, so the cosine must come out as a true zero and not as the tiny
    // remainder that std::cos gives for M_PI / 2.
    EXPECT_EQ(m.a, 0);
    EXPECT_EQ(m.b, 3);
    EXPECT_EQ(m.tx, 5);

    auto parent = std::make_shared<Sprite>();
    parent->set_x(100);
    parent->set_scaleX(2);
    auto child = std::make_shared<Shape>();
    child->get_graphics().beginFill(0);
    child->get_graphics().drawRect(0, 0, 10, 10);
    child->set_x(10);
    parent->addChild(child);
    // The child's matrix applies first and the parent's second: x goes 1 + 10 = 11, then 11 * 2 +
    // 100 = 122. Neither moves or scales y.
    Point g = child->localToGlobal(Point(1, 1));
    EXPECT_EQ(g.x, 122);
    EXPECT_EQ(g.y, 1);
    Point back = child->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_EQ(parent->get_width(), 20);  // the child's 10 at scale 2
    // With no target object the bounds are in global coordinates: the left edge is (0 + 10) * 2 +
    // 100 = 120 and the width 10 * 2 = 20.
    EXPECT_EQ(child->getBounds(nullptr), Rectangle(120, 0, 20, 10));

    // The colour transform carries the alpha.
    ColorTransform ct(0.5, 1, 1, 0.25);
    parent->get_transform().set_colorTransform(ct);
    EXPECT_EQ(parent->get_alpha(), 0.25);
    // Setting the alpha replaces just that multiplier; the red one from the colour transform has
    // to survive.
    parent->set_alpha(1);
    EXPECT_EQ(parent->get_transform().get_colorTransform().redMultiplier, 0.5);
}

// A quad list's bounds take every corner of each drawn quad through its own
// matrix (or offset), and leave out quads whose index names no rectangle.
TEST(DisplayList, QuadListBoundsHoldEveryCornerOfEachDrawnQuad) {
    struct Case {
        const char* what;
        // Four numbers a rectangle: x, y, width, height.
        std::vector<double> rects;
        // One rectangle number per quad; when empty, the rectangles are drawn once each in order.
        std::vector<int> indices;
        // Six numbers per quad for a matrix (a, b, c, d, tx, ty) or two for an offset. A quad that
        // is left out still uses up its place: in the last case index 5 owns the matrix at x 100,
        // and index 0 takes the third one, which moves its 2 by 2 square to (10, 10).
        std::vector<double> transforms;
        Rectangle bounds;
    };
    const Case cases[] = {
        {"moved", {0, 0, 8, 4}, {}, {1, 0, 0, 1, 10, 20}, Rectangle(10, 20, 8, 4)},
        {"turned a quarter", {0, 0, 8, 4}, {}, {0, 1, -1, 0, 10, 20}, Rectangle(6, 20, 4, 8)},
        {"scaled and sheared", {0, 0, 2, 2}, {}, {2, 0, 1, 3, 0, 0}, Rectangle(0, 0, 6, 6)},
        {"offsets only", {0, 0, 2, 2, 0, 0, 4, 1}, {}, {5, 5, -3, 1}, Rectangle(-3, 1, 10, 6)},
        {"by index, one naming no rectangle",
         {0, 0, 2, 2, 0, 0, 4, 4},
         {1, 5, 0},
         {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 100, 0, 1, 0, 0, 1, 10, 10},
         Rectangle(0, 0, 12, 12)},
    };
    auto shader = std::make_shared<GraphicsShader>();
    for (const Case& c : cases) {
        Graphics g;
        g.beginShaderFill(shader);
        g.drawQuads(c.rects, c.indices, c.transforms);
        EXPECT_EQ(g.bounds(), c.bounds) << c.what;
    }
    // Bounds already there grow to take the quads in.
    Graphics g;
    g.beginShaderFill(shader);
    g.drawQuads({0, 0, 1, 1}, {}, {1, 0, 0, 1, -5, 0});
    g.drawQuads({0, 0, 1, 1}, {}, {1, 0, 0, 1, 5, 5});
    // The squares cover x from -5 to -4 and from 5 to 6, and y from 0 to 1 and from 5 to 6, so the
    // union is 11 wide and 6 high.
    EXPECT_EQ(g.bounds(), Rectangle(-5, 0, 11, 6));
}

TEST(DisplayList, GeometryValueTypes) {
    Matrix m;
    m.scale(2, 3);
    // Each call applies after what the matrix already does: (1, 1) scales to (2, 3) and moves to
    // (7, 10). Moving first would give (12, 24).
    m.translate(5, 7);
    Point p = m.transformPoint(Point(1, 1));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 10);
    Matrix inv = m;
    inv.invert();
    Point q = inv.transformPoint(p);
    EXPECT_NEAR(q.x, 1, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
    Matrix r;
    r.rotate(M_PI / 2);
    Point rp = r.transformPoint(Point(1, 0));
    EXPECT_NEAR(rp.x, 0, 1e-12);
    EXPECT_NEAR(rp.y, 1, 1e-12);

    Rectangle a(0, 0, 10, 10), b(5, 5, 10, 10);
    EXPECT_EQ(a.intersection(b), Rectangle(5, 5, 5, 5));
    EXPECT_EQ(a.union_(b), Rectangle(0, 0, 15, 15));
    // The right and bottom edges are outside a rectangle, so two that merely share the edge x = 10
    // do not intersect, and (10, 5) is not contained while (0, 0) is.
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_TRUE(a.contains(0, 0));
    EXPECT_FALSE(a.contains(10, 5));

    ColorTransform first(0.5, 1, 1, 1, 10, 0, 0, 0), second(2, 1, 1, 1, 1, 0, 0, 0);
    // The second transform applies to the result of the first: (0.5 * x + 10) * 2 + 1 = x + 21.
    // The other way round the offset would be 10.5.
    first.concat(second);
    EXPECT_EQ(first.redMultiplier, 1);
    EXPECT_EQ(first.redOffset, 21);
}

TEST(DisplayList, FrameRateCounterCountsTheLastSecond) {
    FPS fps(10, 3, 0xFFFFFF);
    EXPECT_EQ(fps.get_x(), 10);
    for (int t = 0; t <= 1000; t += 10) fps.frameAt(t);  // 101 frames within one second
    // At 1000 the frame of time 0 is exactly one second old and still counts, which is why the
    // result is 101 and not 100.
    EXPECT_EQ(fps.get_currentFPS(), 101);
    EXPECT_EQ(fps.get_text(), "FPS: 101");
    fps.frameAt(1500);                    // frames older than a second drop out
    EXPECT_EQ(fps.get_currentFPS(), 52);  // 500 to 1000, and 1500
    EXPECT_EQ(fps.get_text(), "FPS: 52");
}
