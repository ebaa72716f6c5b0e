// The quad tree and its list entries: node sizes from the divisions, where
// objects are stored, which pairs are tried and counted, swept hulls, the
// caches of nodes and entries, and the facade's overlap test on top of it.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "PixError.h"
#include "PixG.h"
#include "PixLinkedList.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixQuadTree.h"
#include "PixRect.h"
#include "PixTypedGroup.h"
#include "PixTypedSpriteGroup.h"

namespace {

using Basic = std::shared_ptr<PixBasic>;
using Pair = std::pair<PixBasic*, PixBasic*>;

// World bounds of a 1280 x 720 game.
class PixQuadTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = PixG::worldBounds->copyTo(PixRect::get());
        savedDivisions = PixG::worldDivisions;
        PixG::worldBounds->set(-10, -10, 1300, 740);
        PixG::worldDivisions = 6;
    }
    void TearDown() override {
        PixG::worldBounds->copyFrom(saved);
        PixG::worldDivisions = savedDivisions;
        saved->put();
    }

    // One overlap test, recording the notified pairs.
    bool overlap(const Basic& a, const Basic& b = nullptr, PixG::ProcessCallback process = nullptr) {
        pairs.clear();
        return PixG::overlap(
            a, b, [this](Basic x, Basic y) { pairs.emplace_back(x.get(), y.get()); }, std::move(process));
    }

    std::shared_ptr<PixRect> saved;
    int savedDivisions = 6;
    std::vector<Pair> pairs;
};

// An object whose previous position is its current one (it did not move).
std::shared_ptr<PixObject> still(double x, double y, double w = 10, double h = 10) {
    auto o = make<PixObject>(x, y, w, h);
    o->last->set(x, y);
    return o;
}

std::shared_ptr<PixGroup> groupOf(std::initializer_list<Basic> members) {
    auto g = make<PixGroup>();
    for (const auto& m : members) g->add(m);
    return g;
}

}  // namespace

TEST(PixLinkedList, EntriesComeBackFromTheCacheInChainOrder) {
    PixLinkedList::clearCache();
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, 0);
    auto n = PixLinkedList::recycle(), m = PixLinkedList::recycle(), k = PixLinkedList::recycle();
    EXPECT_TRUE(n->exists);
    n->next = m;
    m->next = k;
    n->object = still(0, 0);
    n->destroy();
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, 3);
    EXPECT_FALSE(k->exists);
    EXPECT_EQ(n->object, nullptr);
    n->destroy();
    m->destroy();
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, 3) << "a chain destroyed twice is cached once";

    EXPECT_EQ(PixLinkedList::recycle(), n);
    EXPECT_EQ(PixLinkedList::recycle(), m);
    auto third = PixLinkedList::recycle();
    EXPECT_EQ(third, k);
    EXPECT_TRUE(third->exists);
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, 0);

    k->destroy();
    PixLinkedList::clearCache();
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, 0);
    EXPECT_NE(PixLinkedList::recycle(), k) << "a cleared cache makes new entries";
}

TEST_F(PixQuadTreeTest, NodesHalveDownToTheMinimumSize) {
    PixQuadTree::divisions = 6;
    auto root = PixQuadTree::recycle(-10, -10, 1300, 740);
    EXPECT_EQ(PixQuadTree::_min, 170);
    root->load(still(5, 5, 2, 2));
    auto leaf = root->_northWestTree->_northWestTree->_northWestTree;
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->width, 162.5);
    EXPECT_EQ(leaf->height, 92.5);
    EXPECT_FALSE(leaf->_canSubdivide);
    EXPECT_EQ(leaf->_northWestTree, nullptr);
    EXPECT_NE(leaf->_headA->object, nullptr);
    root->destroy();

    // Fewer than one division counts as one.
    for (int d : {0, -3}) {
        PixQuadTree::divisions = d;
        auto r = PixQuadTree::recycle(-10, -10, 1300, 740);
        EXPECT_EQ(PixQuadTree::_min, 1020) << d;
        r->destroy();
    }
}

TEST_F(PixQuadTreeTest, ASecondIdenticalTestReusesEveryNode) {
    auto world = groupOf({still(5, 5), still(8, 8), still(900, 600), still(600, 350, 100, 50)});
    EXPECT_TRUE(overlap(world));
    const int cached = PixQuadTree::_NUM_CACHED_QUAD_TREES;
    const auto head = PixQuadTree::_cachedTreesHead;
    EXPECT_GT(cached, 1);
    const int entries = PixLinkedList::_NUM_CACHED_PIX_LIST;
    EXPECT_TRUE(overlap(world));
    EXPECT_EQ(PixQuadTree::_NUM_CACHED_QUAD_TREES, cached) << "no new node";
    EXPECT_EQ(PixQuadTree::_cachedTreesHead, head) << "the root comes back first";
    EXPECT_EQ(PixLinkedList::_NUM_CACHED_PIX_LIST, entries) << "no new list entry";
}

TEST_F(PixQuadTreeTest, PairsOfOneSetAndOfTwoSets) {
    auto a = still(5, 5), b = still(8, 8), far = still(900, 600);
    EXPECT_TRUE(overlap(groupOf({a, b, far})));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], Pair(a.get(), b.get())) << "the earlier entry first, never an object with itself";

    // With a second set only A-B pairs are tried; the same object on both sides is not paired with itself.
    auto c = still(6, 6);
    EXPECT_TRUE(overlap(groupOf({a, b}), groupOf({c, a})));
    EXPECT_EQ(pairs, (std::vector<Pair>{{a.get(), c.get()}, {b.get(), c.get()}, {b.get(), a.get()}}));

    // Objects that do not exist or take no collisions stay out of the tree.
    b->set_exists(false);
    c->set_allowCollisions(0);
    EXPECT_FALSE(overlap(groupOf({a, b, c})));
    EXPECT_TRUE(pairs.empty());

    // The second argument equal to the first is dropped.
    EXPECT_FALSE(overlap(a, a));
}

TEST_F(PixQuadTreeTest, HullsThatTouchDoNotOverlapButASweptHullCatchesATunnel) {
    auto a = still(0, 0), touching = still(10, 0);
    EXPECT_FALSE(overlap(a, touching));

    // It moved from (0, 100) to (100, 100) in its last step, through the wall at 50.
    auto mover = still(100, 100);
    mover->last->set(0, 100);
    auto wall = still(50, 100);
    EXPECT_TRUE(overlap(mover, wall));
    EXPECT_EQ(pairs, (std::vector<Pair>{{mover.get(), wall.get()}}));
}

TEST_F(PixQuadTreeTest, AProcessCallbackDecidesWhetherAPairCounts) {
    auto a = still(0, 0), b = still(5, 5);
    int asked = 0;
    EXPECT_FALSE(overlap(a, b, [&asked](Basic, Basic) { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(pairs.empty());
    EXPECT_TRUE(overlap(a, b, [](Basic, Basic) { return true; }));
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(PixQuadTreeTest, ObjectsAcrossQuadrantsMeetInEach) {
    // Both straddle the root's vertical midline (x 640) in the north half.
    auto a = still(630, 100, 40, 10), b = still(635, 100, 40, 10);
    EXPECT_TRUE(overlap(a, b));
    EXPECT_EQ(pairs.size(), 2u);

    // One covering the whole world sits in the root and in every existing child.
    auto huge = still(-20, -20, 1400, 800);
    auto small = still(5, 5);
    EXPECT_TRUE(overlap(groupOf({small, huge})));
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(PixQuadTreeTest, GroupsAndSpriteGroupsAreOpened) {
    auto spriteGroup = make<PixSpriteGroup>();
    auto s = make<PixSprite>(5, 5);
    s->set_width(10);
    s->set_height(10);
    s->last->set(5, 5);
    spriteGroup->add(s);
    auto o = still(0, 0);
    auto nested = groupOf({groupOf({o}), make<PixBasic>()});
    EXPECT_TRUE(overlap(nested, spriteGroup));
    EXPECT_EQ(pairs, (std::vector<Pair>{{o.get(), s.get()}}));
}

TEST_F(PixQuadTreeTest, ACallbackCannotStartAnotherTest) {
    auto a = still(0, 0), b = still(5, 5);
    bool refused = false;
    EXPECT_THROW(PixG::overlap(a, b,
                               [&](Basic, Basic) {
                                   try {
                                       PixG::overlap(a, b);
                                   } catch (const PixError&) {
                                       refused = true;
                                       throw;
                                   }
                               }),
                 PixError);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(PixQuadTree::_executing);
    EXPECT_EQ(PixQuadTree::_object, nullptr) << "the tree went back to the cache";
    // The next test runs normally.
    EXPECT_TRUE(overlap(a, b));
}
