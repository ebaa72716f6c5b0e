// The engine's container of basic objects: an ordered list of member slots
// (a removed member may leave a null slot that a later add fills), passed the
// group's update, draw, kill, revive and destroy.
//
// One run-time class serves every member type: PixGroup (PixTypedGroup<PixBasic>)
// holds the slots as PixBasic references and does all the work; PixTypedGroup<T>
// derives from it and only gives the same operations typed arguments and
// results, and `members` as a typed view of the same slots. The member type is a
// promise of the code that uses the group, so any group can be handed on as a
// PixGroup (resolveGroup, the quad tree, sprite groups):
//
//   auto notes = make<PixTypedGroup<Note>>();
//   notes->add(note);                                     // returns std::shared_ptr<Note>
//   notes->forEachAlive([](std::shared_ptr<Note> n) { ... });
//   for (auto& n : notes->members) if (n) n->x += 1;      // n is std::shared_ptr<Note>
//   std::shared_ptr<PixGroup> g = notes;                  // the same group, untyped
#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "PixBasic.h"
#include "PixCamera.h"
#include "PixSignal.h"
#include "PixTypedGroupIterator.h"

class PixClass;

template <class T = PixBasic>
class PixTypedGroup;
using PixGroup = PixTypedGroup<PixBasic>;

// The member slots of a typed group seen as members of type T: reads give
// std::shared_ptr<T>, writes go through set and push_back.
template <class T>
class PixMemberList {
public:
    using Storage = std::vector<std::shared_ptr<PixBasic>>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        explicit const_iterator(Storage::const_iterator it) : it_(it) {}
        reference operator*() const {
            current_ = std::static_pointer_cast<T>(*it_);
            return current_;
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

    private:
        Storage::const_iterator it_;
        mutable value_type current_;
    };
    using iterator = const_iterator;

    explicit PixMemberList(Storage* storage) : storage_(storage) {}
    PixMemberList(const PixMemberList&) = delete;
    PixMemberList& operator=(const PixMemberList&) = delete;

    size_t size() const { return storage_->size(); }
    bool empty() const { return storage_->empty(); }
    std::shared_ptr<T> operator[](size_t index) const {
        return std::static_pointer_cast<T>((*storage_)[index]);
    }
    std::shared_ptr<T> front() const { return (*this)[0]; }
    std::shared_ptr<T> back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(storage_->cbegin()); }
    const_iterator end() const { return const_iterator(storage_->cend()); }

    void set(size_t index, std::shared_ptr<T> member) { (*storage_)[index] = std::move(member); }
    void push_back(std::shared_ptr<T> member) { storage_->push_back(std::move(member)); }
    // The slots themselves, as the group holds them.
    Storage& raw() const { return *storage_; }

private:
    Storage* storage_;
};

template <>
class PixTypedGroup<PixBasic> : public PixBasic {
    PIX_CLASS(PixGroup)
public:
    using Basic = std::shared_ptr<PixBasic>;
    using Storage = std::vector<Basic>;
    using MemberSignal = PixSignal1<Basic>;
    using Function = std::function<void(Basic)>;
    using Filter = std::function<bool(Basic)>;
    using Factory = std::function<Basic()>;
    // function(order, a, b): negative when a goes first, positive when b does, 0 to keep their order.
    using Comparison = std::function<int(int, Basic, Basic)>;
    using OverlapCallback = std::function<bool(Basic, double, double, bool, std::shared_ptr<PixCamera>)>;
    // The inner group of a sprite group (kind 4), installed by the sprite group's class.
    using InnerGroupOf = std::shared_ptr<PixGroup> (*)(const Basic& spriteGroup);

    // The member slots in order; entries may be null.
    Storage members;
    // 0: no limit; otherwise the most slots that adding may reach, and the size
    // of the ring that recycle hands out once the group is full. Written through set_maxSize.
    int maxSize = 0;
    // Slots in use, null slots included; kept equal to the size of members.
    int length = 0;
    // Created on first read of memberAdded / memberRemoved.
    std::shared_ptr<MemberSignal> _memberAdded;
    std::shared_ptr<MemberSignal> _memberRemoved;
    // The slot recycle hands out next when the group is full.
    int _marker = 0;
    // Set by destroy (the member list is gone): the group is not used again.
    bool _destroyed = false;

    static InnerGroupOf _innerGroupOfSpriteGroup;

    PixTypedGroup() = default;
    PixTypedGroup(const PixTypedGroup&) = delete;
    PixTypedGroup& operator=(const PixTypedGroup&) = delete;
    // The constructor's body.
    void init(int MaxSize = 0);

    MemberSignal& get_memberAdded();
    MemberSignal& get_memberRemoved();

    // Adds the object (never twice): into the first null slot, else appended
    // unless the group is full. Returns the object, or null for null.
    Basic add(Basic object);
    Basic insert(int position, Basic object);
    // Empties the object's slot, or takes the slot out when splice is true.
    // Returns the object, or null when it is not a member.
    Basic remove(Basic object, bool splice = false);
    Basic replace(Basic oldObject, Basic newObject);
    // Reuses a member or makes one with the factory (preferred) or the class.
    Basic recycle(const PixClass* objectClass = nullptr, Factory objectFactory = nullptr, bool force = false,
                  bool revive = true);
    Basic recycleCreateObject(const PixClass* objectClass, const Factory& objectFactory);
    // Empties the group without destroying the members.
    void clear();

    // Typed results for derived objects: add(make<PixSprite>()) gives the sprite back.
    template <class C>
    requires(std::is_base_of_v<PixBasic, C> &&
             !std::is_same_v<C, PixBasic>) std::shared_ptr<C> add(std::shared_ptr<C> object) {
        return add(Basic(object)) ? object : nullptr;
    }
    template <class C>
    requires(std::is_base_of_v<PixBasic, C> &&
             !std::is_same_v<C, PixBasic>) std::shared_ptr<C> insert(int position,
                                                                     std::shared_ptr<C> object) {
        return insert(position, Basic(object)) ? object : nullptr;
    }
    template <class C>
    requires(std::is_base_of_v<PixBasic, C> &&
             !std::is_same_v<C, PixBasic>) std::shared_ptr<C> remove(std::shared_ptr<C> object,
                                                                     bool splice = false) {
        return remove(Basic(object), splice) ? object : nullptr;
    }

    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;

    // Stable sort of the slots; PixSort::byY is the usual function.
    void sort(const Comparison& function, int order = -1);
    PixTypedGroupIterator<PixBasic> iterator(Filter filter = nullptr);

    void forEach(const Function& function, bool recurse = false);
    void forEachAlive(const Function& function, bool recurse = false);
    void forEachDead(const Function& function, bool recurse = false);
    void forEachExists(const Function& function, bool recurse = false);
    void forEachOfType(const PixClass& objectClass, const Function& function, bool recurse = false);

    // The first member that does not exist (and is an objectClass; with force,
    // of exactly that class).
    Basic getFirstAvailable(const PixClass* objectClass = nullptr, bool force = false) const;
    // Index of the first null slot below length, else -1.
    int getFirstNull() const;
    Basic getFirstExisting() const;
    Basic getFirstAlive() const;
    Basic getFirstDead() const;
    // A random slot among Length slots from startIndex (all slots by default), through PixG::random.
    Basic getRandom(int startIndex = 0, int Length = 0) const;
    // Members that exist and are alive; -1 when there is no member at all.
    int countLiving() const;
    // Members that are not alive; -1 when there is no member at all.
    int countDead() const;

    int set_maxSize(int value);

    // True when the callback answers true for some member.
    static bool overlaps(const OverlapCallback& callback, const std::shared_ptr<PixGroup>& group, double x,
                         double y, bool inScreenSpace, std::shared_ptr<PixCamera> camera);
    // The group inside an object: a group itself, a sprite group's inner group, else null.
    static std::shared_ptr<PixGroup> resolveGroup(const Basic& object);

protected:
    // The first slot holding the object (null finds the first null slot), else -1.
    int indexOf(const Basic& object) const;
    // The member at index, or null for an empty slot or one past the list.
    Basic slot(int index) const {
        return index >= 0 && index < static_cast<int>(members.size()) ? members[index] : nullptr;
    }

private:
    // Visits members that pass the test, descending into sub-groups with recurse.
    template <class Test, class Op>
    void walk(const Test& test, const Function& function, bool recurse, const Op& recurseInto);

    // Update and draw call their members through plain pointers. While one of
    // them runs, a member the group lets go of (removed, replaced, cleared,
    // cut off or destroyed with the group) is held here until the outermost
    // of them returns, so that a member can take itself out in its own call;
    // so is the group itself when it is destroyed meanwhile, for its owner
    // may let it go with the destroy.
    class MemberCalls;
    int _callingMembers = 0;
    Storage _letGo;
    // Keeps the member alive until the member calls end, when they run.
    void holdWhileCalling(Basic&& member);
};

template <class T>
class PixTypedGroup : public PixTypedGroup<PixBasic> {
    static_assert(std::is_base_of_v<PixBasic, T>, "group members are basic objects");

public:
    using Base = PixTypedGroup<PixBasic>;
    using Member = std::shared_ptr<T>;
    using Function = std::function<void(Member)>;
    using Filter = std::function<bool(Member)>;
    using Factory = std::function<Member()>;
    using Comparison = std::function<int(int, Member, Member)>;

    // The slots as members of type T (the same list as Base::members).
    PixMemberList<T> members{&this->Base::members};

    PixTypedGroup() = default;

    Member add(Member object) { return as(Base::add(std::move(object))); }
    Member insert(int position, Member object) { return as(Base::insert(position, std::move(object))); }
    Member remove(Member object, bool splice = false) { return as(Base::remove(std::move(object), splice)); }
    Member replace(Member oldObject, Member newObject) {
        return as(Base::replace(std::move(oldObject), std::move(newObject)));
    }
    Member recycle(const PixClass* objectClass = nullptr, Factory objectFactory = nullptr, bool force = false,
                   bool revive = true) {
        return as(Base::recycle(objectClass, basicFactory(std::move(objectFactory)), force, revive));
    }
    Member recycleCreateObject(const PixClass* objectClass, const Factory& objectFactory) {
        return as(Base::recycleCreateObject(objectClass, basicFactory(objectFactory)));
    }

    void sort(const Comparison& function, int order = -1) {
        Base::sort([&function](int o, Basic a, Basic b) { return function(o, as(a), as(b)); }, order);
    }
    PixTypedGroupIterator<T> iterator(Filter filter = nullptr) {
        return PixTypedGroupIterator<T>(membersHandle(), std::move(filter));
    }

    // With recurse, sub-groups that are not of type T are not passed to the function.
    void forEach(const Function& function, bool recurse = false) { Base::forEach(typed(function), recurse); }
    void forEachAlive(const Function& function, bool recurse = false) {
        Base::forEachAlive(typed(function), recurse);
    }
    void forEachDead(const Function& function, bool recurse = false) {
        Base::forEachDead(typed(function), recurse);
    }
    void forEachExists(const Function& function, bool recurse = false) {
        Base::forEachExists(typed(function), recurse);
    }
    template <class C>
    void forEachOfType(const PixClass& objectClass, const std::function<void(std::shared_ptr<C>)>& function,
                       bool recurse = false) {
        Base::forEachOfType(
            objectClass,
            [&function](Basic b) {
                if (auto c = std::dynamic_pointer_cast<C>(b)) function(c);
            },
            recurse);
    }
    void forEachOfType(const PixClass& objectClass, const Function& function, bool recurse = false) {
        forEachOfType<T>(objectClass, function, recurse);
    }

    Member getFirstAvailable(const PixClass* objectClass = nullptr, bool force = false) const {
        return as(Base::getFirstAvailable(objectClass, force));
    }
    Member getFirstExisting() const { return as(Base::getFirstExisting()); }
    Member getFirstAlive() const { return as(Base::getFirstAlive()); }
    Member getFirstDead() const { return as(Base::getFirstDead()); }
    Member getRandom(int startIndex = 0, int Length = 0) const {
        return as(Base::getRandom(startIndex, Length));
    }

private:
    static Member as(const Basic& b) { return std::static_pointer_cast<T>(b); }
    static Base::Function typed(const Function& function) {
        return [&function](Basic b) {
            if constexpr (std::is_same_v<T, PixBasic>) {
                function(b);
            } else if (auto t = std::dynamic_pointer_cast<T>(b)) {
                function(t);
            }
        };
    }
    static Base::Factory basicFactory(Factory factory) {
        if (!factory) return nullptr;
        return [factory = std::move(factory)]() -> Basic { return factory(); };
    }
    std::shared_ptr<const Base::Storage> membersHandle() {
        return std::shared_ptr<const Base::Storage>(weak_from_this().lock(), &this->Base::members);
    }
};
