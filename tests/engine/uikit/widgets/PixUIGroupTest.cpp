// The widget group: bounds measured on add and remove, empty slots, and the
// helpers over all members.
#include <gtest/gtest.h>

#include <vector>

#include "PixRect.h"
#include "PixReflect.h"
#include "PixUIGroup.h"
#include "PixUISprite.h"

namespace {

// A group that records what its size setters receive.
class SizeRecordingGroup : public PixUIGroup {
    // The size setters are the observation point here: the group under test measures its members
    // on add and remove, then passes the result to these two overrides, which log it.
    PIX_CLASS(SizeRecordingGroup)
public:
    std::vector<double> widths, heights;
    // Returns the argument without calling the base setter. The log therefore holds the measured
    // values in call order, and back() is the latest measurement.
    double set_width(double v) override {
        widths.push_back(v);
        return v;
    }
    double set_height(double v) override {
        heights.push_back(v);
        return v;
    }
};
const PixClass& SizeRecordingGroup::staticClass() {
    // The function-local static builds the class description on the first call and hands back the
    // same object on later calls.
    static const PixClass& cls =
        PixClass::define<SizeRecordingGroup>("test.SizeRecordingGroup").extends<PixUIGroup>().build();
    return cls;
}
PIX_REGISTER_CLASS(SizeRecordingGroup)

PixUISprite::Ptr widget(double x, double y, int w, int h) {
    auto s = make<PixUISprite>(x, y);
    s->makeGraphic(w, h, 0xFFFFFFFF, true);
    return s;
}

TEST(PixUIGroup, NewGroupIsEmptyAndNamedByReflection) {
    auto g = make<PixUIGroup>(3, 4);
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_EQ(g->get_height(), 0);
    EXPECT_EQ(g->x, 3);
    EXPECT_TRUE(g->autoBounds);
    EXPECT_TRUE(g->broadcastToPixUI);
    EXPECT_FALSE(g->name);
    // Writing by name must reach the same field that C++ code reads, and an unset name must not
    // come back by reflection as a string.
    PixReflect::setField(Dynamic(g), "autoBounds", Dynamic(false));
    EXPECT_FALSE(g->autoBounds);
    EXPECT_FALSE(PixReflect::getField(Dynamic(g), "name").isString());
}

TEST(PixUIGroup, WidgetMembersCountByTheirBox) {
    auto g = make<SizeRecordingGroup>(0, 0);
    g->add(widget(5, 5, 10, 20));
    ASSERT_FALSE(g->widths.empty());
    EXPECT_EQ(g->widths.back(), 10);
    EXPECT_EQ(g->heights.back(), 20);
    // The starting values of -1 differ from every expected result, so calcBounds has to write all
    // four fields for the checks to pass.
    auto r = PixRect::get(-1, -1, -1, -1);
    g->calcBounds(r);
    EXPECT_EQ(r->x, 5);
    EXPECT_EQ(r->y, 5);
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->height, 20);

    // A second widget further out widens the bounds; a group offset moves the members.
    auto moved = make<SizeRecordingGroup>(100, 50);
    moved->add(widget(0, 0, 10, 10));
    moved->add(widget(20, 30, 5, 5));
    moved->calcBounds(r);
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->y, 50);
    // The far edges come from the second widget: 20 + 5 = 25 across and 30 + 5 = 35 down, measured
    // from the first widget at the group's own corner. The offset of (100, 50) shows up in the
    // rectangle's position but not in these sizes.
    EXPECT_EQ(moved->widths.back(), 25);
    EXPECT_EQ(moved->heights.back(), 35);
}

TEST(PixUIGroup, PlainSpritesCountByTheirCornerInTheSettersButNotInTheRectangle) {
    auto g = make<SizeRecordingGroup>(0, 0);
    auto plain = make<PixSprite>(5, 5);
    plain->makeGraphic(10, 10);
    g->add(plain);
    // The two measurements differ for a plain sprite. The setters see only its corner, a single
    // point with no extent, so they get 0, while calcBounds below includes its full 10 by 10 box.
    EXPECT_EQ(g->widths.back(), 0);
    EXPECT_EQ(g->heights.back(), 0);
    auto r = PixRect::get();
    g->calcBounds(r);
    EXPECT_EQ(r->x, 5);
    EXPECT_EQ(r->y, 5);
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->height, 10);
}

TEST(PixUIGroup, EmptySlotsAreSkippedEverywhere) {
    auto g = make<PixUIGroup>();
    auto a = widget(3.7, -1.2, 4, 4);
    auto b = widget(10, 10, 2, 2);
    g->add(a);
    g->add(b);
    // Without the splice argument the slot stays behind as null, so the length remains 2 and a
    // search for null succeeds.
    g->remove(a);
    ASSERT_EQ(g->get_length(), 2);
    EXPECT_TRUE(g->hasThis(nullptr));
    EXPECT_FALSE(g->hasThis(a));
    EXPECT_TRUE(g->hasThis(b));
    auto r = PixRect::get();
    g->calcBounds(r);
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->width, 2);
    // The factor is handed on to the members, while the group's own scroll factor stays at 1.
    g->setScrollFactor(0.5, 0.25);
    EXPECT_EQ(b->scrollFactor->x, 0.5);
    EXPECT_EQ(b->scrollFactor->y, 0.25);
    EXPECT_EQ(g->scrollFactor->x, 1);
    g->floorAll();  // the empty slot is passed over

    auto h = make<PixUIGroup>();
    h->add(a);
    // The position is set again after the add, so the expected values depend on floorAll alone. It
    // rounds toward negative infinity: -1.2 becomes -2, where cutting off the fraction would give
    // -1.
    a->set_x(3.7);
    a->set_y(-1.2);
    h->floorAll();
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(a->y, -2);
}

TEST(PixUIGroup, RemoveWithSpliceAndTheAutoBoundsSwitch) {
    auto g = make<SizeRecordingGroup>();
    g->autoBounds = false;
    // Drops anything recorded earlier, so that empty logs after the add prove that no measuring
    // took place.
    g->widths.clear();
    g->heights.clear();
    auto a = widget(0, 0, 4, 4);
    g->add(a);
    EXPECT_TRUE(g->widths.empty());
    EXPECT_TRUE(g->heights.empty());
    g->autoBounds = true;
    // The second argument closes the gap, so the length falls to 0 instead of leaving an empty
    // slot. The switch is back on by now, so this removal does measure.
    g->remove(a, true);
    EXPECT_EQ(g->get_length(), 0);
    // No slots left: the height setter gets 0 and the width setter what it returned.
    EXPECT_EQ(g->widths.back(), 0);
    EXPECT_EQ(g->heights.back(), 0);
    // With no members to measure, calcBounds leaves the caller's rectangle as it was passed in.
    auto r = PixRect::get(1, 2, 3, 4);
    g->calcBounds(r);
    EXPECT_EQ(r->x, 1);
    EXPECT_EQ(r->height, 4);
}

TEST(PixUIGroup, DestroyKeepsTheNameAndFlags) {
    auto g = make<PixUIGroup>();
    g->name = "box";
    g->add(widget(0, 0, 4, 4));
    g->destroy();
    EXPECT_EQ(g->name, "box");
    EXPECT_TRUE(g->autoBounds);
    // No empty slots remain to be found after destroy, and the two calls below must still work on
    // a destroyed group, the first of them with no rectangle given.
    EXPECT_FALSE(g->hasThis(nullptr));
    g->calcBounds();
    g->floorAll();
}

}  // namespace
