// Groups: slots and null slots, the size limit and the recycling ring, member
// signals, the walks with their flag tests, recursion into sub-groups, sorting,
// the random pick, counts, cameras while drawing, typed views and iterators.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PixCamera.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixRandom.h"
#include "PixTypedGroup.h"

namespace {

// A member that counts what the group asks of it.
class Counted : public PixBasic {
    PIX_CLASS(Counted)
public:
    int key = 0;
    int updates = 0, draws = 0, kills = 0, revives = 0, destroys = 0;
    std::shared_ptr<PixBasic::CameraList> camerasSeen;

    void update(double) override { updates++; }
    void draw() override {
        draws++;
        camerasSeen = get_cameras();
    }
    void kill() override {
        kills++;
        PixBasic::kill();
    }
    void revive() override {
        revives++;
        PixBasic::revive();
    }
    void destroy() override {
        destroys++;
        PixBasic::destroy();
    }
};

class SubCounted : public Counted {
    PIX_CLASS(SubCounted)
};

std::shared_ptr<Counted> counted(int key = 0) {
    auto c = make<Counted>();
    c->key = key;
    return c;
}

using Basic = std::shared_ptr<PixBasic>;

// Records the members a group's signals were dispatched with.
struct SignalLog {
    std::vector<std::string> entries;
    void listen(PixGroup& g) {
        g.get_memberAdded().add(
            PixCallback<void(Basic)>([this](Basic b) { entries.push_back("+" + name(b)); }));
        g.get_memberRemoved().add(
            PixCallback<void(Basic)>([this](Basic b) { entries.push_back("-" + name(b)); }));
    }
    static std::string name(const Basic& b) {
        auto c = std::dynamic_pointer_cast<Counted>(b);
        return c ? std::to_string(c->key) : "null";
    }
};

}  // namespace

const PixClass& Counted::staticClass() {
    static const PixClass& cls = PixClass::define<Counted>("grouptest.Counted").extends<PixBasic>().build();
    return cls;
}
PIX_REGISTER_CLASS(Counted)
const PixClass& SubCounted::staticClass() {
    static const PixClass& cls =
        PixClass::define<SubCounted>("grouptest.SubCounted").extends<Counted>().build();
    return cls;
}
PIX_REGISTER_CLASS(SubCounted)

TEST(PixTypedGroupTest, NewGroupIsAnEmptyGroupOfKindTwoWithTheAbsoluteLimit) {
    auto g = make<PixGroup>(-3);
    EXPECT_EQ(g->pixType, 2);
    EXPECT_EQ(g->maxSize, 3);
    EXPECT_EQ(g->length, 0);
    EXPECT_TRUE(g->members.empty());
    EXPECT_FALSE(g->_memberAdded) << "signals are made only when asked for";
    EXPECT_EQ(g->pixClass().name(), "pix.group.PixGroup");
    EXPECT_EQ(make<PixTypedGroup<Counted>>()->pixClass().name(), "pix.group.PixGroup");
}

TEST(PixTypedGroupTest, AddingTwiceGivesOneSlotAndOneSignal) {
    auto g = make<PixGroup>();
    SignalLog log;
    log.listen(*g);
    auto a = counted(1);
    EXPECT_EQ(g->add(a), a);
    EXPECT_EQ(g->add(a), a);
    EXPECT_EQ(g->add(Basic()), nullptr);
    EXPECT_EQ(g->length, 1);
    EXPECT_EQ(g->members.size(), 1u);
    EXPECT_EQ(log.entries, std::vector<std::string>{"+1"});
}

TEST(PixTypedGroupTest, RemoveWithoutSpliceLeavesANullSlotThatTheNextAddFills) {
    auto g = make<PixGroup>();
    SignalLog log;
    log.listen(*g);
    auto a = counted(1), b = counted(2), c = counted(3), d = counted(4);
    g->add(a);
    g->add(b);
    g->add(c);
    EXPECT_EQ(g->remove(a), a);
    EXPECT_EQ(g->length, 3);
    EXPECT_EQ(g->members[0], nullptr);
    EXPECT_TRUE(a->exists) << "a removed member is neither killed nor destroyed";
    EXPECT_EQ(g->remove(a), nullptr) << "no longer a member";

    g->add(d);
    EXPECT_EQ(g->members[0], d);
    EXPECT_EQ(g->length, 3);

    EXPECT_EQ(g->remove(b, true), b);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(g->members, (PixGroup::Storage{d, c}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+1", "+2", "+3", "-1", "+4", "-2"}));
}

TEST(PixTypedGroupTest, FullGroupRefusesToGrowButFillsNullSlots) {
    auto g = make<PixGroup>(2);
    SignalLog log;
    log.listen(*g);
    auto a = counted(1), b = counted(2), c = counted(3);
    g->add(a);
    g->add(b);
    EXPECT_EQ(g->add(c), c) << "refused, but returned";
    EXPECT_EQ(g->insert(0, c), c);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+1", "+2"}));

    g->remove(a);
    g->add(c);
    EXPECT_EQ(g->members, (PixGroup::Storage{c, b}));
}

TEST(PixTypedGroupTest, InsertFillsANullSlotAtThePositionOrShiftsTheRest) {
    auto g = make<PixGroup>();
    auto a = counted(1), b = counted(2), c = counted(3), d = counted(4), e = counted(5);
    g->add(a);
    g->add(b);
    g->insert(1, c);
    EXPECT_EQ(g->members, (PixGroup::Storage{a, c, b}));
    g->remove(c);
    g->insert(1, d);
    EXPECT_EQ(g->members, (PixGroup::Storage{a, d, b}));
    g->insert(99, e);
    g->insert(-4, c);
    EXPECT_EQ(g->members, (PixGroup::Storage{c, a, d, b, e}))
        << "past the end appends; negative is the front";
    EXPECT_EQ(g->length, 5);
    EXPECT_EQ(g->insert(0, a), a);
    EXPECT_EQ(g->length, 5);
}

TEST(PixTypedGroupTest, ReplaceSwapsTheSlotAndSignalsOldThenNew) {
    auto g = make<PixGroup>();
    SignalLog log;
    auto a = counted(1), b = counted(2), c = counted(3);
    g->add(a);
    g->add(b);
    log.listen(*g);
    EXPECT_EQ(g->replace(a, c), c);
    EXPECT_EQ(g->members, (PixGroup::Storage{c, b}));
    EXPECT_EQ(g->replace(a, b), nullptr);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"-1", "+3"}));
}

TEST(PixTypedGroupTest, RecycleWithALimitCreatesThenRotatesThroughTheRing) {
    auto g = make<PixTypedGroup<Counted>>(3);
    int made = 0;
    auto factory = [&made] { return counted(++made); };
    std::vector<std::shared_ptr<Counted>> first;
    for (int i = 0; i < 3; i++) first.push_back(g->recycle(nullptr, factory));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(first[0]->revives, 0) << "fresh members are not revived";
    first[0]->kill();

    auto fourth = g->recycle(&SubCounted::staticClass(), factory, true);
    EXPECT_EQ(fourth, first[0]) << "at capacity class, factory and force are ignored";
    EXPECT_TRUE(fourth->exists);
    EXPECT_EQ(fourth->revives, 1);
    EXPECT_EQ(g->recycle(nullptr, factory), first[1]) << "handed out though it is alive";
    EXPECT_EQ(g->recycle(nullptr, factory), first[2]);
    EXPECT_EQ(g->recycle(nullptr, factory, false, false), first[0]);
    EXPECT_EQ(first[0]->revives, 1) << "revive false";
    EXPECT_EQ(made, 3);

    // A null slot at the marker yields null.
    g->remove(first[1]);
    EXPECT_EQ(g->recycle(nullptr, factory), nullptr);
    EXPECT_EQ(g->_marker, 2);
}

TEST(PixTypedGroupTest, RecycleWithoutALimitReusesTheFirstDeadMemberOrMakesOne) {
    auto g = make<PixTypedGroup<Counted>>();
    auto a = counted(1), b = counted(2);
    g->add(a);
    g->add(b);
    b->kill();
    EXPECT_EQ(g->recycle(&Counted::staticClass()), b);
    EXPECT_TRUE(b->exists);

    // Nothing to reuse: the factory is preferred over the class.
    auto made = g->recycle(&Counted::staticClass(),
                           [] { return std::static_pointer_cast<Counted>(make<SubCounted>()); });
    ASSERT_TRUE(made);
    EXPECT_EQ(made->pixClass().name(), "grouptest.SubCounted");
    auto byClass = g->recycle(&Counted::staticClass());
    ASSERT_TRUE(byClass);
    EXPECT_EQ(byClass->pixClass().name(), "grouptest.Counted");
    EXPECT_EQ(g->length, 4);

    EXPECT_EQ(g->recycle(), nullptr) << "neither a class nor a factory";
    EXPECT_EQ(g->length, 4);
}

TEST(PixTypedGroupTest, FirstAvailableTakesSubclassesUnlessForced) {
    auto g = make<PixGroup>();
    auto sub = make<SubCounted>();
    auto plain = counted(1);
    g->add(sub);
    g->add(plain);
    sub->exists = false;
    plain->exists = false;
    EXPECT_EQ(g->getFirstAvailable(), sub);
    EXPECT_EQ(g->getFirstAvailable(&Counted::staticClass()), sub);
    EXPECT_EQ(g->getFirstAvailable(&Counted::staticClass(), true), plain);
    EXPECT_EQ(g->getFirstAvailable(&SubCounted::staticClass(), true), sub);
    EXPECT_EQ(g->getFirstAvailable(nullptr, true), nullptr);
}

TEST(PixTypedGroupTest, CountsAreMinusOneWithoutMembersAndFirstOfsFollowTheFlags) {
    auto g = make<PixGroup>();
    EXPECT_EQ(g->countLiving(), -1);
    EXPECT_EQ(g->countDead(), -1);
    EXPECT_EQ(g->getRandom(), nullptr);
    g->add(counted(1));
    g->remove(g->members[0]);
    EXPECT_EQ(g->countLiving(), -1) << "null slots are not members";

    auto gone = counted(2), dead = counted(3), alive = counted(4);
    g->add(gone);
    g->add(dead);
    g->add(alive);
    gone->exists = false;
    dead->alive = false;
    EXPECT_EQ(g->countLiving(), 1);
    EXPECT_EQ(g->countDead(), 1);
    EXPECT_EQ(g->getFirstExisting(), dead);
    EXPECT_EQ(g->getFirstAlive(), alive);
    EXPECT_EQ(g->getFirstDead(), dead);
    EXPECT_EQ(g->getFirstNull(), -1);
    dead->alive = true;
    EXPECT_EQ(g->countDead(), 0);
}

TEST(PixTypedGroupTest, GetRandomPicksAmongLengthSlotsFromTheStart) {
    auto g = make<PixTypedGroup<Counted>>();
    for (int i = 0; i < 6; i++) g->add(counted(i));
    PixG::random->set_initialSeed(12345);
    std::set<int> seen;
    for (int i = 0; i < 300; i++) seen.insert(g->getRandom(2, 3)->key);
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "slots 2 to 2 + 3 - 1";

    seen.clear();
    for (int i = 0; i < 300; i++) seen.insert(g->getRandom(-5)->key);
    EXPECT_EQ(seen.size(), 6u) << "defaults: every slot";
    seen.clear();
    for (int i = 0; i < 100; i++) seen.insert(g->getRandom(4, 10)->key);
    EXPECT_EQ(seen, (std::set<int>{4, 5})) << "bounded to the last slot";
}

TEST(PixTypedGroupTest, LoweringTheLimitDestroysTheMembersPastIt) {
    auto g = make<PixTypedGroup<Counted>>();
    SignalLog log;
    std::vector<std::shared_ptr<Counted>> m;
    for (int i = 0; i < 5; i++) m.push_back(g->add(counted(i)));
    g->remove(m[3]);
    log.listen(*g);
    g->_marker = 4;
    EXPECT_EQ(g->set_maxSize(-2), 2);
    EXPECT_EQ(g->length, 2);
    EXPECT_EQ(g->members.size(), 2u);
    EXPECT_EQ(g->_marker, 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"-2", "-4"}));
    EXPECT_EQ(m[2]->destroys, 1);
    EXPECT_EQ(m[3]->destroys, 0) << "no longer in the group";
    EXPECT_EQ(m[1]->destroys, 0);
    EXPECT_EQ(g->set_maxSize(0), 0);
    EXPECT_EQ(g->length, 2);
}

TEST(PixTypedGroupTest, ClearSignalsEveryMemberAndLeavesThemAlone) {
    auto g = make<PixGroup>();
    SignalLog log;
    auto a = counted(1), b = counted(2);
    g->add(a);
    g->add(b);
    g->remove(a);
    log.listen(*g);
    g->clear();
    EXPECT_EQ(g->length, 0);
    EXPECT_TRUE(g->members.empty());
    EXPECT_EQ(log.entries, std::vector<std::string>{"-2"});
    EXPECT_TRUE(b->exists);
    EXPECT_EQ(b->destroys, 0);
}

TEST(PixTypedGroupTest, WalksVisitOnlyTheMembersTheirFlagsAllow) {
    auto g = make<PixGroup>();
    auto plain = counted(1), inactive = counted(2), hidden = counted(3), gone = counted(4);
    for (auto& m : {plain, inactive, hidden, gone}) g->add(m);
    g->add(counted(5));
    g->remove(g->members[4]);
    inactive->active = false;
    hidden->visible = false;
    gone->exists = false;

    g->update(0.1);
    g->draw();
    g->kill();
    EXPECT_EQ((std::vector<int>{plain->updates, inactive->updates, hidden->updates, gone->updates}),
              (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{plain->draws, inactive->draws, hidden->draws, gone->draws}),
              (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ((std::vector<int>{plain->kills, inactive->kills, hidden->kills, gone->kills}),
              (std::vector<int>{1, 1, 1, 0}));
    EXPECT_FALSE(g->exists);
    EXPECT_FALSE(g->alive);

    gone->exists = true;
    g->revive();
    EXPECT_EQ((std::vector<int>{plain->revives, gone->revives}), (std::vector<int>{1, 0}));
    EXPECT_TRUE(g->exists && g->alive);
}

TEST(PixTypedGroupTest, MemberThatTakesItselfOutDuringUpdateIsSafeAndTheNextIsSkipped) {
    auto g = make<PixGroup>();
    struct Leaver : Counted {
        std::weak_ptr<PixGroup> group;
        void update(double e) override {
            Counted::update(e);
            if (auto gr = group.lock()) gr->remove(sharedAs<PixBasic>(), true);
        }
    };
    auto leaver = std::make_shared<Leaver>();
    leaver->group = g;
    auto next = counted(2), last = counted(3);
    g->add(leaver);
    g->add(next);
    g->add(last);
    leaver.reset();
    g->update(0.1);
    EXPECT_EQ(next->updates, 0) << "moved into the current index";
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(g->length, 2);
}

// A member that the group lets go of in the member's own update or draw, in
// each way a group lets go, lives until its call returns and no longer. The
// member reaches the group through its owner and holds no reference to it, and
// the owner may drop the group with its destroy, as a sprite group drops its
// inner group: then the group too lives until its calls return.
TEST(PixTypedGroupTest, AMemberLetGoInItsOwnCallLivesUntilTheCallReturns) {
    using Owner = std::shared_ptr<PixGroup>;
    struct Life {
        bool inCall = false, diedInCall = false, died = false;
        std::weak_ptr<PixGroup> group;
        bool groupLivedThroughTheCall = false;
    };
    struct SelfLetGo : PixBasic {
        Life* life = nullptr;
        Owner* owner = nullptr;
        std::function<void(Owner&, const Basic&)> letGo;
        void call() {
            life->inCall = true;
            letGo(*owner, sharedAs<PixBasic>());
            life->groupLivedThroughTheCall = !life->group.expired();
            life->inCall = false;
        }
        void update(double) override { call(); }
        void draw() override { call(); }
        ~SelfLetGo() override {
            life->died = true;
            if (life->inCall) life->diedInCall = true;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Owner&, const Basic&)> letGo;
        bool groupDropped;
    };
    const Case cases[] = {
        {"removed", [](Owner& g, const Basic& me) { g->remove(me, true); }, false},
        {"removed to a null slot", [](Owner& g, const Basic& me) { g->remove(me, false); }, false},
        {"replaced", [](Owner& g, const Basic& me) { g->replace(me, counted(9)); }, false},
        {"cleared", [](Owner& g, const Basic&) { g->clear(); }, false},
        {"cut off by the limit", [](Owner& g, const Basic&) { g->set_maxSize(1); }, false},
        {"destroyed with the group", [](Owner& g, const Basic&) { g->destroy(); }, false},
        {"destroyed with the group, which its owner drops",
         [](Owner& g, const Basic&) {
             g->destroy();
             g = nullptr;
         },
         true},
    };
    for (const Case& c : cases) {
        for (bool drawing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (drawing ? " in draw" : " in update"));
            Life life;
            Owner owner = make<PixGroup>();
            life.group = owner;
            owner->add(counted(1));
            auto member = std::make_shared<SelfLetGo>();
            member->life = &life;
            member->owner = &owner;
            member->letGo = c.letGo;
            owner->add(member);
            owner->add(counted(2));
            member.reset();
            // Called through a plain pointer, as a sprite group calls its inner group.
            PixGroup* group = owner.get();
            if (drawing)
                group->draw();
            else
                group->update(0.1);
            EXPECT_FALSE(life.diedInCall);
            EXPECT_TRUE(life.died);
            EXPECT_TRUE(life.groupLivedThroughTheCall);
            EXPECT_EQ(life.group.expired(), c.groupDropped);
        }
    }
}

TEST(PixTypedGroupTest, DrawUsesTheGroupsCamerasAndRestoresTheDefaults) {
    auto saved = PixCamera::defaultCameras;
    auto defaults = std::make_shared<PixBasic::CameraList>();
    PixCamera::defaultCameras = defaults;
    auto own = std::make_shared<PixBasic::CameraList>(PixBasic::CameraList{nullptr});
    auto g = make<PixGroup>();
    auto m = counted(1);
    g->add(m);
    g->draw();
    EXPECT_EQ(m->camerasSeen, defaults);
    g->set_cameras(own);
    g->draw();
    EXPECT_EQ(m->camerasSeen, own);
    EXPECT_EQ(PixCamera::defaultCameras, defaults);
    PixCamera::defaultCameras = saved;
}

TEST(PixTypedGroupTest, RecursiveWalksVisitASubGroupsMembersBeforeTheSubGroup) {
    auto outer = make<PixGroup>();
    auto inner = make<PixGroup>();
    auto a = counted(1), b = counted(2);
    auto c = make<SubCounted>();
    c->key = 3;
    outer->add(a);
    outer->add(inner);
    inner->add(b);
    inner->add(c);
    auto order = [](std::vector<std::string>& out) {
        return [&out](Basic m) { out.push_back(m->pixType == 2 ? "group" : SignalLog::name(m)); };
    };
    std::vector<std::string> seen;
    outer->forEach(order(seen), true);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "group"}));
    seen.clear();
    outer->forEach(order(seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "group"}));

    b->alive = false;
    seen.clear();
    outer->forEachAlive(order(seen), true);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "3", "group"}));
    seen.clear();
    outer->forEachDead(order(seen), true);
    EXPECT_EQ(seen, std::vector<std::string>{}) << "the living sub-group is not entered";

    // The type test decides only the call: sub-groups are searched whatever they are.
    seen.clear();
    outer->forEachOfType(SubCounted::staticClass(), order(seen), true);
    EXPECT_EQ(seen, std::vector<std::string>{"3"});

    // A typed walk passes members of its type only.
    auto typed = make<PixTypedGroup<Counted>>();
    typed->add(a);
    typed->members.push_back(nullptr);
    typed->length++;
    std::vector<int> keys;
    typed->forEach([&keys](std::shared_ptr<Counted> m) { keys.push_back(m->key); });
    EXPECT_EQ(keys, std::vector<int>{1});
}

TEST(PixTypedGroupTest, SortIsStableAndSurvivesAnInconsistentComparison) {
    auto g = make<PixTypedGroup<Counted>>();
    std::vector<int> keys = {5, 1, 4, 1, 3, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3};
    for (size_t i = 0; i < keys.size(); i++) {
        auto c = counted(keys[i]);
        c->ID = static_cast<int>(i);
        g->add(c);
    }
    auto ids = [&g] {
        std::vector<int> out;
        for (auto& m : g->members) out.push_back(m->ID);
        return out;
    };
    auto before = ids();
    g->sort([](int, std::shared_ptr<Counted>, std::shared_ptr<Counted>) { return 0; });
    EXPECT_EQ(ids(), before);

    g->sort([](int order, std::shared_ptr<Counted> a, std::shared_ptr<Counted> b) {
        return a->key < b->key ? order : a->key > b->key ? -order : 0;
    });
    for (size_t i = 1; i < g->members.size(); i++) {
        auto p = g->members[i - 1], q = g->members[i];
        ASSERT_TRUE(p->key < q->key || (p->key == q->key && p->ID < q->ID)) << "at " << i;
    }
    g->sort([](int, std::shared_ptr<Counted>, std::shared_ptr<Counted>) { return 1; });
    auto after = ids();
    std::sort(after.begin(), after.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before);
}

TEST(PixTypedGroupTest, DestroyEndsTheGroupAndDestroysItsMembers) {
    auto g = make<PixGroup>();
    SignalLog log;
    log.listen(*g);
    auto a = counted(1), b = counted(2);
    g->add(a);
    g->add(b);
    g->remove(a);
    g->destroy();
    EXPECT_FALSE(g->exists);
    EXPECT_EQ(b->destroys, 1);
    EXPECT_EQ(a->destroys, 0);
    EXPECT_TRUE(g->members.empty());
    EXPECT_FALSE(g->_memberAdded);
    EXPECT_EQ(g->remove(b), nullptr);
}

TEST(PixTypedGroupTest, TypedGroupIsAPlainGroupWithTypedResultsAndMembers) {
    auto g = make<PixTypedGroup<Counted>>();
    std::shared_ptr<Counted> a = g->add(counted(7));
    g->add(counted(8));
    int sum = 0;
    for (auto& m : g->members) sum += m->key;
    EXPECT_EQ(sum, 15);
    EXPECT_EQ(g->members[1]->key, 8);

    std::shared_ptr<PixGroup> plain = g;
    EXPECT_EQ(plain->members.size(), 2u);
    EXPECT_EQ(PixGroup::resolveGroup(g), plain);
    EXPECT_EQ(PixGroup::resolveGroup(a), nullptr);
    EXPECT_EQ(PixGroup::resolveGroup(nullptr), nullptr);

    auto sub = g->recycleCreateObject(&SubCounted::staticClass(), nullptr);
    std::vector<int> subs;
    g->forEachOfType(SubCounted::staticClass(),
                     [&subs](std::shared_ptr<Counted> m) { subs.push_back(m->ID); });
    EXPECT_EQ(subs, std::vector<int>{sub->ID});
    EXPECT_EQ(g->getFirstExisting(), a);

    // A state adds any basic object and gives it back with its own type.
    auto state = make<PixGroup>();
    std::shared_ptr<Counted> back = state->add(a);
    EXPECT_EQ(back, a);
}

TEST(PixTypedGroupTest, OverlapsStopsAtTheFirstMemberThatAnswersTrue) {
    auto g = make<PixTypedGroup<Counted>>();
    for (int i = 1; i <= 4; i++) g->add(counted(i));
    g->remove(g->members[0]);
    std::vector<int> asked;
    auto test = [&asked](Basic m, double x, double, bool, std::shared_ptr<PixCamera>) {
        asked.push_back(std::static_pointer_cast<Counted>(m)->key);
        return x == std::static_pointer_cast<Counted>(m)->key;
    };
    EXPECT_TRUE(PixGroup::overlaps(test, g, 3, 0, false, nullptr));
    EXPECT_EQ(asked, (std::vector<int>{2, 3}));
    EXPECT_FALSE(PixGroup::overlaps(test, g, 9, 0, false, nullptr));
    EXPECT_FALSE(PixGroup::overlaps(test, nullptr, 3, 0, false, nullptr));
}

TEST(PixTypedGroupTest, IteratorSkipsNullsAndRejectedMembersUpToTheLengthItSaw) {
    auto g = make<PixTypedGroup<Counted>>();
    for (int i = 1; i <= 4; i++) g->add(counted(i));
    g->remove(g->members[1]);
    auto it = g->iterator([](std::shared_ptr<Counted> m) { return m->key != 3; });
    g->add(counted(5));  // fills the null slot: seen
    g->add(counted(6));  // past the length the iterator saw: not seen
    std::vector<int> keys;
    while (it.hasNext()) keys.push_back(it.next()->key);
    EXPECT_EQ(keys, (std::vector<int>{1, 5, 4}));
    EXPECT_EQ(it.next(), nullptr);

    auto empty = make<PixGroup>()->iterator();
    EXPECT_FALSE(empty.hasNext());
}
