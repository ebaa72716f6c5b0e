// Transition records: defaults, values stored unchanged and by reference, destroy.
#include "TransitionTestSupport.h"

using namespace transtest;

// Makes transition records and reads their fields back, from construction to destroy. The
// constructor fills in whatever is left out, while points, rectangles and tile data passed in are
// kept as the same objects. An omitted region is taken from the size held in PixG, which is shared
// state, so the moment of construction matters.
class TransitionDataTest : public TransitionGameTest {};

TEST_F(TransitionDataTest, NoArgumentsGiveTheDefaults) {
    auto d = make<TransitionData>();
    // The type is optional, so it has to be present before it is dereferenced on the next line.
    ASSERT_TRUE(d->type);
    EXPECT_EQ(*d->type, "fade");
    EXPECT_EQ(static_cast<uint32_t>(d->color), 0xFFFFFFFFu);
    EXPECT_EQ(d->duration, 1.0);
    ASSERT_TRUE(d->direction);
    EXPECT_EQ(d->direction->x, 0);
    EXPECT_EQ(d->direction->y, 0);
    EXPECT_FALSE(d->tileData);
    ASSERT_TRUE(d->region);
    EXPECT_EQ(d->region->x, 0);
    EXPECT_EQ(d->region->y, 0);
    EXPECT_EQ(d->region->width, 1280);
    EXPECT_EQ(d->region->height, 720);
    ASSERT_TRUE(d->tweenOptions.isRecord());
    EXPECT_EQ(d->tweenOptions.size(), 1u);
    // The key exists from the start but holds null, which is why presence and value are checked
    // separately.
    EXPECT_TRUE(d->tweenOptions.has("onComplete"));
    EXPECT_TRUE(d->tweenOptions.get("onComplete").isNull());
    // A missing type reads as "fade" as well.
    EXPECT_EQ(*make<TransitionData>(std::nullopt)->type, "fade");
}

TEST_F(TransitionDataTest, ValuesAreStoredUnchangedAndObjectsByReference) {
    auto dir = make<PixPoint>(2, -3);
    auto tiles = std::make_shared<TransitionTileInfo>();
    auto region = make<PixRect>(10, 20, 30, 40);
    auto d = make<TransitionData>(std::string("tiles"), PixColor(0x80FF0000), 0.25, dir, tiles, region);
    EXPECT_EQ(*d->type, "tiles");
    EXPECT_EQ(static_cast<uint32_t>(d->color), 0x80FF0000u);
    EXPECT_EQ(d->duration, 0.25);
    EXPECT_EQ(d->direction, dir);
    EXPECT_EQ(d->direction->x, 2);
    EXPECT_EQ(d->direction->y, -3);
    EXPECT_EQ(d->tileData, tiles);
    EXPECT_EQ(d->region, region);
    EXPECT_EQ(*make<TransitionData>(std::string("none"))->type, "none");
}

TEST_F(TransitionDataTest, RecordsGetTheirOwnPointRectangleAndOptions) {
    auto a = make<TransitionData>();
    auto b = make<TransitionData>();
    EXPECT_NE(a->direction, b->direction);
    EXPECT_NE(a->region, b->region);
    // Changing one record and reading the other shows that the defaults are fresh objects and not
    // shared ones.
    a->direction->set(1, 1);
    EXPECT_EQ(b->direction->x, 0);
    a->tweenOptions.set("ease", 1);
    EXPECT_FALSE(b->tweenOptions.has("ease"));
}

TEST_F(TransitionDataTest, RegionIsTheGameAreaAtConstruction) {
    auto d = make<TransitionData>();
    // The first record already exists at this point and must keep 1280, since the size is copied
    // and not looked up again later.
    PixG::width = 640;
    PixG::height = 360;
    auto later = make<TransitionData>();
    EXPECT_EQ(d->region->width, 1280);
    EXPECT_EQ(later->region->width, 640);
    EXPECT_EQ(later->region->height, 360);
}

TEST_F(TransitionDataTest, DestroyClearsTheOptionsAndDropsTheObjects) {
    auto d = make<TransitionData>(std::string("fade"));
    d->tileData = std::make_shared<TransitionTileInfo>();
    // This is a second handle on the same options record, so what destroy does to the contents
    // stays visible after the field itself has become null.
    Dynamic options = d->tweenOptions;
    options.set("onComplete", 5);
    options.set("ease", 7);
    d->destroy();
    EXPECT_FALSE(d->tileData);
    EXPECT_FALSE(d->direction);
    EXPECT_FALSE(d->region);
    EXPECT_TRUE(d->tweenOptions.isNull());
    // The options record itself was emptied before it was let go.
    EXPECT_TRUE(options.get("onComplete").isNull());
    EXPECT_TRUE(options.get("ease").isNull());
    // A second destroy meets fields that are already null and must cope with them.
    d->destroy();
    EXPECT_TRUE(d->tweenOptions.isNull());
}
