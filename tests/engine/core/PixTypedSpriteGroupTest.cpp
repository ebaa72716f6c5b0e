// Sprite groups: placing members on add and undoing it on remove, passing
// position, angle, alpha, flags, colour, cameras, clip rectangles and the four
// callback points on to members (nested groups included), size over the
// members, life flags, cloning, typed views, and the operations made inert.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PixCamera.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixTypedSpriteGroup.h"
#include "displaykit/bitmap/BitmapData.h"

namespace {

class Letter : public PixSprite {
public:
    char glyph = '?';
};

class PixTypedSpriteGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCamera = PixG::camera;
        PixG::camera = make<PixCamera>(0, 0, 1280, 720, 1);
    }
    void TearDown() override { PixG::camera = savedCamera; }
    std::shared_ptr<PixCamera> savedCamera;
};

std::shared_ptr<PixSprite> sprite(double x, double y, double w = 10, double h = 10) {
    auto s = make<PixSprite>(x, y);
    s->set_width(w);
    s->set_height(h);
    return s;
}

}  // namespace

TEST_F(PixTypedSpriteGroupTest, AJoiningSpriteIsPlacedAndRemovingUndoesTheOffsetOnly) {
    auto g = make<PixSpriteGroup>(100, 50);
    EXPECT_EQ(g->pixType, 4);
    EXPECT_EQ(PixGroup::resolveGroup(g), g->group);
    g->set_alpha(0.5);
    g->scrollFactor->set(0.5, 0.25);
    auto s = sprite(10, 10);
    EXPECT_EQ(g->add(s), s);
    EXPECT_EQ(s->x, 110);
    EXPECT_EQ(s->y, 60);
    EXPECT_EQ(s->alpha, 0.5);
    EXPECT_EQ(s->scrollFactor->x, 0.5);
    EXPECT_EQ(s->scrollFactor->y, 0.25);
    EXPECT_EQ(g->get_length(), 1);

    EXPECT_EQ(g->remove(s), s);
    EXPECT_EQ(s->x, 10);
    EXPECT_EQ(s->y, 10);
    EXPECT_EQ(s->alpha, 0.5);
    EXPECT_EQ(s->scrollFactor->x, 0.5);
    EXPECT_EQ(g->get_length(), 1) << "a null slot is left without splice";

    EXPECT_EQ(g->add(nullptr), nullptr);
    EXPECT_EQ(g->remove(nullptr), nullptr);
}

TEST_F(PixTypedSpriteGroupTest, ARepeatedOrRefusedAddLeavesTheSpriteAlone) {
    auto g = make<PixSpriteGroup>(100, 50, 1);
    g->set_alpha(0.5);
    auto s = sprite(10, 10);
    g->add(s);
    g->add(s);
    EXPECT_EQ(s->x, 110) << "moved once";
    EXPECT_EQ(s->alpha, 0.5) << "faded once";

    auto t = sprite(10, 10);
    g->add(t);  // the group is full
    EXPECT_EQ(t->x, 10);
    EXPECT_EQ(t->alpha, 1);
    g->insert(0, t);
    EXPECT_EQ(t->x, 10);
    EXPECT_EQ(g->get_length(), 1);

    // A sprite that is not a member is not moved back by remove.
    EXPECT_EQ(g->remove(t), nullptr);
    EXPECT_EQ(t->x, 10);

    // insert into a null slot of a full group is taken and placed.
    g->remove(s);
    g->insert(0, t);
    EXPECT_EQ(t->x, 110);
    EXPECT_EQ(g->get_members()[0], t);
}

TEST_F(PixTypedSpriteGroupTest, MovingTheGroupMovesItsMembers) {
    auto g = make<PixSpriteGroup>(100, 50);
    auto a = sprite(0, 0), b = sprite(10, 0);
    g->add(a);
    g->add(b);
    b->set_exists(false);
    g->setPosition(0, 0);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 0);
    EXPECT_EQ(b->x, 110) << "setPosition moves only members that exist";
    EXPECT_EQ(g->x, 0);

    g->set_x(5);
    EXPECT_EQ(a->x, 5);
    EXPECT_EQ(b->x, 115) << "x moves every member";

    g->reset(5, 5);
    for (auto& s : {a, b}) {
        EXPECT_EQ(s->x, 5);
        EXPECT_EQ(s->y, 5);
        EXPECT_TRUE(s->exists);
    }

    g->set_angle(30);
    g->set_angle(45);
    EXPECT_EQ(a->angle, 45);

    // The group's own motion step moves it, and so its members.
    g->velocity->set(10, 0);
    g->update(1);
    EXPECT_EQ(g->x, 15);
    EXPECT_EQ(a->x, 15);
}

TEST_F(PixTypedSpriteGroupTest, AlphaScalesMembersOrSetsThemDirectly) {
    auto g = make<PixSpriteGroup>();
    auto a = sprite(0, 0), zero = sprite(0, 0);
    a->set_alpha(0.8);
    zero->set_alpha(0);
    g->add(a);
    g->add(zero);
    g->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(a->alpha, 0.4);
    EXPECT_EQ(zero->alpha, 0) << "a member at 0 stays at 0 while the group fades";
    g->set_alpha(1);
    EXPECT_DOUBLE_EQ(a->alpha, 0.8);
    EXPECT_EQ(zero->alpha, 0);

    g->set_alpha(0);
    g->set_alpha(0.7);
    EXPECT_DOUBLE_EQ(a->alpha, 0.7) << "after 0 every member gets the new value";
    EXPECT_DOUBLE_EQ(zero->alpha, 0.7);

    g->directAlpha = true;
    g->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    EXPECT_EQ(g->set_alpha(3), 1) << "clamped";
    EXPECT_EQ(a->alpha, 1);
}

TEST_F(PixTypedSpriteGroupTest, SizeSpansTheMembers) {
    auto g = make<PixSpriteGroup>();
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_EQ(g->get_height(), 0);
    auto a = sprite(0, 0, 10, 5), b = sprite(0, 0, 10, 5);
    g->add(a);
    auto inner = make<PixSpriteGroup>(30, 20);
    inner->add(b);  // at (30, 20); the inner group measures it through its own size
    g->add(inner);
    EXPECT_EQ(g->get_width(), 40);
    EXPECT_EQ(g->get_height(), 25);

    g->remove(a);
    g->remove(inner);
    EXPECT_EQ(g->get_length(), 2);
    EXPECT_EQ(g->get_width(), 0) << "only empty slots measure like an empty group";
    EXPECT_EQ(g->get_height(), 0);

    // Size is not the group's own.
    g->set_width(100);
    g->setSize(50, 60);
    EXPECT_EQ(g->get_width(), 0);
}

TEST_F(PixTypedSpriteGroupTest, CallbackPointsFlagsAndColourReachNestedMembers) {
    auto outer = make<PixSpriteGroup>();
    auto inner = make<PixSpriteGroup>();
    auto s = sprite(0, 0);
    inner->add(s);
    outer->add(inner);

    outer->scale->set(2, 3);
    EXPECT_EQ(s->scale->x, 2);
    EXPECT_EQ(s->scale->y, 3);
    outer->offset->set_x(4);
    EXPECT_EQ(s->offset->x, 4);
    outer->origin->set(5, 6);
    EXPECT_EQ(s->origin->y, 6);
    outer->scrollFactor->set(0, 0);
    EXPECT_EQ(s->scrollFactor->x, 0);

    outer->set_color(0xFF0000);
    EXPECT_EQ(static_cast<uint32_t>(s->color), 0xFF0000u);
    outer->set_flipX(true);
    outer->set_facing(PixObject::LEFT);
    outer->set_immovable(true);
    outer->set_moves(false);
    outer->set_solid(false);
    outer->set_pixelPerfectRender(true);
    outer->set_blend(displaykit::BlendMode::ADD);
    outer->set_active(false);
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->facing, PixObject::LEFT);
    EXPECT_TRUE(s->immovable);
    EXPECT_FALSE(s->moves);
    EXPECT_FALSE(s->get_solid());
    EXPECT_EQ(s->pixelPerfectRender, std::optional<bool>(true));
    EXPECT_EQ(s->blend, displaykit::BlendMode::ADD);
    EXPECT_FALSE(s->active);
}

TEST_F(PixTypedSpriteGroupTest, APointSettingReachesEachMemberOfNestedGroupsOnce) {
    // A leaf whose scale counts the times it is written.
    int writes = 0;
    auto leaf = sprite(0, 0);
    leaf->scale = make<PixCallbackPoint>(PixCallbackPoint::Callback([&writes](PixPoint&) { writes++; }));
    std::shared_ptr<PixSprite> inner = leaf;
    std::shared_ptr<PixSpriteGroup> top;
    const int depth = 16;
    for (int i = 0; i < depth; i++) {
        top = make<PixSpriteGroup>();
        top->add(inner);
        inner = top;
    }
    writes = 0;
    top->scale->set_x(2);
    // One pass down the chain: the leaf's x and y, not twice per level.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(leaf->scale->x, 2);
    writes = 0;
    top->scrollFactor->set(0.5, 0.25);
    EXPECT_EQ(leaf->scrollFactor->x, 0.5);
    EXPECT_EQ(leaf->scrollFactor->y, 0.25);
    top->scale->set(3, 4);
    EXPECT_EQ(leaf->scale->x, 3);
    EXPECT_EQ(leaf->scale->y, 4);
    // set_x, set_y and the pair: three passes, each writing x and y once.
    EXPECT_EQ(writes, 6);
}

TEST_F(PixTypedSpriteGroupTest, ADeadGroupKeepsSomeChangesToItself) {
    auto g = make<PixSpriteGroup>();
    auto s = sprite(0, 0);
    g->add(s);
    g->kill();
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->exists);
    g->set_visible(false);
    g->set_x(40);
    EXPECT_TRUE(s->visible) << "only the group's own flag changes while it does not exist";
    EXPECT_EQ(s->x, 0);
    g->revive();
    EXPECT_TRUE(s->alive);
    EXPECT_TRUE(s->exists);
    EXPECT_TRUE(s->visible);
}

TEST_F(PixTypedSpriteGroupTest, CamerasAndClipRectangles) {
    auto g = make<PixSpriteGroup>(100, 0);
    auto own = std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{PixG::camera});
    g->set_cameras(own);
    g->set_clipRect(PixRect::get(0, 0, 50, 40));
    auto s = sprite(10, 0);
    g->add(s);
    EXPECT_EQ(s->_cameras, own) << "the group's very list";
    ASSERT_NE(s->clipRect, nullptr);
    EXPECT_EQ(s->clipRect->x, -10) << "the group's clip seen from the member at 110";
    EXPECT_EQ(s->clipRect->width, 50);

    auto other = make<PixCamera>(0, 0, 640, 360, 1);
    g->set_camera(other);
    EXPECT_EQ(s->get_camera(), other);
    g->set_clipRect(nullptr);
    EXPECT_EQ(s->clipRect, nullptr);

    g->remove(s);
    EXPECT_EQ(s->_cameras, nullptr);
}

TEST_F(PixTypedSpriteGroupTest, ReplaceAndRecycleDoNotPlace) {
    auto g = make<PixSpriteGroup>(100, 100);
    auto a = sprite(0, 0);
    g->add(a);
    auto b = sprite(0, 0);
    EXPECT_EQ(g->replace(a, b), b);
    EXPECT_EQ(b->x, 0);
    auto r = g->recycle(nullptr, [] { return sprite(1, 1); });
    EXPECT_EQ(r->x, 1);
    EXPECT_EQ(g->get_length(), 2);
}

TEST_F(PixTypedSpriteGroupTest, ACloneGathersItsMembersAtItsPosition) {
    auto g = make<PixSpriteGroup>(5, 5, 7);
    for (double x : {0, 10, 20}) g->add(sprite(x, 0));
    auto copy = std::dynamic_pointer_cast<PixSpriteGroup>(g->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x, 5);
    EXPECT_EQ(copy->get_maxSize(), 7);
    ASSERT_EQ(copy->get_length(), 3);
    for (const auto& m : copy->get_members()) {
        EXPECT_EQ(static_cast<PixSprite&>(*m).x, 5);
        EXPECT_EQ(static_cast<PixSprite&>(*m).y, 5);
    }
}

TEST_F(PixTypedSpriteGroupTest, GraphicOperationsLeaveTheGroupUnchanged) {
    auto g = make<PixSpriteGroup>();
    EXPECT_EQ(g->makeGraphic(10, 10), g);
    EXPECT_EQ(g->loadGraphic("pix/images/logo/default.png"), g);
    EXPECT_EQ(g->get_pixels(), nullptr);
    EXPECT_EQ(g->graphic, nullptr);
    EXPECT_EQ(g->frames, nullptr);
    EXPECT_EQ(g->width, 0);
}

TEST_F(PixTypedSpriteGroupTest, ScreenAndPointTestsAskTheVisibleMembers) {
    auto g = make<PixSpriteGroup>();
    EXPECT_FALSE(g->isOnScreen());
    auto off = sprite(-100, -100), on = sprite(20, 20);
    g->add(off);
    EXPECT_FALSE(g->isOnScreen());
    EXPECT_FALSE(g->overlapsPoint(PixPoint::weak(25, 25)));
    g->add(on);
    EXPECT_TRUE(g->isOnScreen());
    auto p = PixPoint::get(25, 25);
    EXPECT_TRUE(g->overlapsPoint(p));
    EXPECT_FALSE(g->overlapsPoint(PixPoint::weak(30, 30))) << "right and bottom edges are outside";
    on->set_visible(false);
    EXPECT_FALSE(g->isOnScreen());
    EXPECT_FALSE(g->overlapsPoint(p));
    p->put();
}

TEST_F(PixTypedSpriteGroupTest, TransformsWalkTheMemberList) {
    auto g = make<PixSpriteGroup>();
    auto a = sprite(0, 0), b = sprite(0, 0);
    g->add(a);
    g->add(b);
    b->set_exists(false);
    std::vector<PixSprite*> seen;
    g->transformChildren([&seen](PixSprite& s, int) { seen.push_back(&s); }, 0);
    EXPECT_EQ(seen, (std::vector<PixSprite*>{a.get(), b.get()})) << "existing or not";
    g->multiTransformChildren({&PixSpriteGroup::xTransform, &PixSpriteGroup::yTransform}, {3});
    EXPECT_EQ(a->x, 0) << "fewer values than functions do nothing";
    g->multiTransformChildren({&PixSpriteGroup::xTransform, &PixSpriteGroup::yTransform}, {3, 4});
    EXPECT_EQ(a->x, 3);
    EXPECT_EQ(a->y, 4);
    EXPECT_EQ(b->x, 0) << "only members that exist";
}

TEST_F(PixTypedSpriteGroupTest, DestroyDropsTheMembersAndPassesNothingOn) {
    auto g = make<PixSpriteGroup>();
    auto s = sprite(0, 0);
    g->add(s);
    g->destroy();
    EXPECT_EQ(g->group, nullptr);
    EXPECT_EQ(g->scale, nullptr);
    EXPECT_FALSE(s->exists) << "members are destroyed with it";
    g->set_x(50);
    g->set_alpha(0.1);
    EXPECT_EQ(g->add(sprite(0, 0)), nullptr);
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_TRUE(g->get_members().empty());
}

// A member destroys, from its own update or draw, a group its call passes
// through: its sprite group, the sprite group holding that one, or the plain
// group holding them all, as a widget's callback may. Neither the member nor
// any group of the chain is freed before the calls return, and a destroyed
// sprite group goes on to nothing its destroy released (no motion step).
TEST_F(PixTypedSpriteGroupTest, AMemberMayDestroyAGroupItsCallPassesThrough) {
    // A plain group (as a state) holds outer, which holds inner, which holds the member.
    struct Chain {
        std::shared_ptr<PixGroup> root;
        std::weak_ptr<PixGroup> weakRoot, outerGroup, innerGroup;
        std::weak_ptr<PixSpriteGroup> outer, inner;
        bool inCall = false, diedInCall = false, died = false, livedThroughTheCall = false;
        bool alive() const {
            return !weakRoot.expired() && !outer.expired() && !inner.expired() && !outerGroup.expired() &&
                   !innerGroup.expired();
        }
    };
    struct Destroyer : PixSprite {
        Chain* chain = nullptr;
        std::function<void(Chain&)> act;
        void call() {
            chain->inCall = true;
            act(*chain);
            chain->livedThroughTheCall = chain->alive();
            chain->inCall = false;
        }
        void update(double) override { call(); }
        void draw() override { call(); }
        ~Destroyer() override {
            chain->died = true;
            if (chain->inCall) chain->diedInCall = true;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Chain&)> act;
    };
    const Case cases[] = {
        {"its sprite group", [](Chain& c) { c.inner.lock()->destroy(); }},
        {"its sprite group, taken out first",
         [](Chain& c) {
             auto inner = c.inner.lock();
             c.outer.lock()->remove(inner);
             inner->destroy();
         }},
        {"the sprite group holding its sprite group", [](Chain& c) { c.outer.lock()->destroy(); }},
        {"the plain group holding them all", [](Chain& c) { c.root->destroy(); }},
        {"the plain group holding them all, which its owner drops",
         [](Chain& c) {
             c.root->destroy();
             c.root = nullptr;
         }},
    };
    for (const Case& c : cases) {
        for (bool drawing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (drawing ? " in draw" : " in update"));
            Chain chain;
            chain.root = make<PixGroup>();
            auto outer = make<PixSpriteGroup>(10, 10);
            auto inner = make<PixSpriteGroup>(5, 5);
            outer->velocity->set(30, 0);
            inner->velocity->set(0, 30);
            auto member = make<Destroyer>(1, 1);
            member->chain = &chain;
            member->act = c.act;
            inner->add(member);
            inner->add(sprite(2, 2));
            outer->add(inner);
            outer->add(sprite(3, 3));
            chain.root->add(outer);
            chain.weakRoot = chain.root;
            chain.outer = outer;
            chain.inner = inner;
            chain.outerGroup = outer->group;
            chain.innerGroup = inner->group;
            member.reset();
            outer.reset();
            inner.reset();

            // Called through a plain pointer, as the game calls its state.
            PixGroup* root = chain.root.get();
            if (drawing)
                root->draw();
            else
                root->update(0.1);
            EXPECT_TRUE(chain.livedThroughTheCall);
            EXPECT_FALSE(chain.diedInCall);
            EXPECT_TRUE(chain.died);
            EXPECT_TRUE(chain.innerGroup.expired()) << "released once the calls returned";
            // What is left of the chain updates and draws as a destroyed group does: not at all.
            if (chain.root) {
                chain.root->update(0.1);
                chain.root->draw();
                if (auto o = chain.outer.lock()) {
                    o->update(0.1);
                    o->draw();
                }
                if (auto i = chain.inner.lock()) {
                    i->update(0.1);
                    i->draw();
                }
            }
            EXPECT_EQ(chain.weakRoot.expired(), !chain.root);
        }
    }
}

TEST_F(PixTypedSpriteGroupTest, TypedGroupsGiveTheirMemberType) {
    auto g = make<PixTypedSpriteGroup<Letter>>(10, 0);
    auto l = make<Letter>();
    l->glyph = 'a';
    std::shared_ptr<Letter> added = g->add(l);
    EXPECT_EQ(added, l);
    EXPECT_EQ(l->x, 10);
    EXPECT_EQ(g->get_members()[0]->glyph, 'a');
    EXPECT_EQ(g->get_group()->members[0], l);
    int visits = 0;
    g->forEachAlive([&visits](std::shared_ptr<Letter> m) { visits += m->glyph == 'a'; });
    EXPECT_EQ(visits, 1);
    auto it = g->iterator();
    EXPECT_EQ(it.next(), l);
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(g->remove(l), l);
    EXPECT_EQ(l->x, 0);
}

TEST_F(PixTypedSpriteGroupTest, PixelOperationsGoToTheMembers) {
    auto bitmapOf = [](uint32_t argb) { return std::make_shared<displaykit::BitmapData>(4, 4, true, argb); };
    auto g = make<PixSpriteGroup>(100, 100);
    auto a = make<PixSprite>(), b = make<PixSprite>(10, 0);
    a->loadGraphic(bitmapOf(0xFF00FF00), false, 0, 0, true);
    b->loadGraphic(bitmapOf(0xFF00FF00), false, 0, 0, true);
    g->add(a);
    g->add(b);
    EXPECT_TRUE(g->pixelsOverlapPoint(PixPoint::weak(111, 101)));
    EXPECT_FALSE(g->pixelsOverlapPoint(PixPoint::weak(105, 101)));
    b->set_visible(false);
    EXPECT_FALSE(g->pixelsOverlapPoint(PixPoint::weak(111, 101)));

    EXPECT_FALSE(g->replaceColor(0xFF00FF00, 0xFFFF0000).has_value()) << "positions only when fetched";
    EXPECT_EQ(a->graphic->bitmap->getPixel32(0, 0), 0xFFFF0000u);
    auto positions = g->replaceColor(0xFFFF0000, 0xFF0000FF, true);
    ASSERT_TRUE(positions.has_value());
    EXPECT_EQ(positions->size(), 32u) << "every member's, the invisible one's too";
    for (auto& p : *positions) p->put();

    g->stamp(a);  // the group has no graphic of its own: nothing happens, nothing is thrown
    EXPECT_EQ(g->graphic, nullptr);
}
