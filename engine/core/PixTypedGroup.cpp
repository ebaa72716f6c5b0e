/*
 * Keeps members in an ordered list of shared slots and passes the engine's frame and life-cycle
 * calls down that list. Plain removal leaves a null slot for a later add to fill, so length counts
 * slots, not members. update and draw call members through plain pointers inside a MemberCalls
 * scope, while whatever remove, replace, clear, destroy and set_maxSize drop meanwhile goes to
 * holdWhileCalling and outlives the running call. The other walks take a counted copy of a slot
 * before using it and need no such scope.
 */
#include "PixTypedGroup.h"

#include <cstdint>

#include "PixArrayUtil.h"
#include "PixCamera.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixRandom.h"

const PixClass& PixGroup::staticClass() {
    // The local static is built on the first call and shared by later ones. maxSize is registered
    // with set_maxSize, which also trims the list and resets the ring, while length gets no
    // setter.
    static const PixClass& cls = PixClass::define<PixGroup>("pix.group.PixGroup")
                                     .extends<PixBasic>()
                                     .field("maxSize", &PixGroup::maxSize, &PixGroup::set_maxSize)
                                     .field("length", &PixGroup::length)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGroup)

PixGroup::InnerGroupOf PixGroup::_innerGroupOfSpriteGroup = nullptr;

// length and _destroyed are reset before set_maxSize runs, so the new limit finds nothing to cut
// off. A negative limit counts by its size: -5 gives 5.
void PixGroup::init(int MaxSize) {
    _marker = 0;
    length = 0;
    members.clear();
    _destroyed = false;
    set_maxSize(MaxSize < 0 ? -MaxSize : MaxSize);
    // resolveGroup recognises a group by this value before it casts.
    pixType = 2;
}

// Scope guard around a loop of member calls. Scopes nest: if a member's update draws the same
// group, the count goes to 2, the inner scope brings it back to 1 and frees nothing, and the outer
// one lets the held members go.
class PixGroup::MemberCalls {
public:
    explicit MemberCalls(PixGroup& group) : group_(group) { ++group_._callingMembers; }
    ~MemberCalls() {
        if (--group_._callingMembers > 0 || group_._letGo.empty()) return;
        // Taken out first: a member's destructor that reaches back finds the
        // list empty. Let go last to first, so that a group held for its own
        // destroy (held first) goes after the members it held.
        Storage gone;
        // From here on only the local list is used. The last reference popped may be the group's
        // own, after which group_ must not be touched.
        gone.swap(group_._letGo);
        while (!gone.empty()) gone.pop_back();
    }
    MemberCalls(const MemberCalls&) = delete;
    MemberCalls& operator=(const MemberCalls&) = delete;

private:
    PixGroup& group_;
};

void PixGroup::holdWhileCalling(Basic&& member) {
    // Outside member calls the reference is not moved from, so the member stays in its slot until
    // the caller overwrites or erases it.
    if (_callingMembers > 0 && member) _letGo.push_back(std::move(member));
}

PixGroup::MemberSignal& PixGroup::get_memberAdded() {
    // The methods that dispatch test the pointer directly, so a group nobody listens to never
    // creates a signal.
    if (!_memberAdded) _memberAdded = std::make_shared<MemberSignal>();
    return *_memberAdded;
}

PixGroup::MemberSignal& PixGroup::get_memberRemoved() {
    if (!_memberRemoved) _memberRemoved = std::make_shared<MemberSignal>();
    return *_memberRemoved;
}

// Compares by identity over the whole list, so null matches the first empty slot.
int PixGroup::indexOf(const Basic& object) const {
    for (size_t i = 0; i < members.size(); i++)
        if (members[i] == object) return static_cast<int>(i);
    return -1;
}

int PixGroup::getFirstNull() const {
    for (int i = 0; i < length && i < static_cast<int>(members.size()); i++)
        if (!members[i]) return i;
    return -1;
}

// The result does not tell whether the object went in: one that is already a member, or that a
// full group turns away, is returned too, but without a signal.
PixGroup::Basic PixGroup::add(Basic object) {
    if (!object) return nullptr;
    if (indexOf(object) != -1) return object;
    // Empty slots are tried before the limit. With maxSize 3 and slots a, null, c, a new member
    // goes into slot 1 and length stays 3.
    int index = getFirstNull();
    if (index != -1) {
        members[index] = object;
        if (index >= length) length = index + 1;
    } else {
        if (maxSize > 0 && length >= maxSize) return object;
        members.push_back(object);
        length++;
    }
    // Held by the signal pointer: a listener may drop the group's own reference.
    if (std::shared_ptr<MemberSignal> added = _memberAdded) added->dispatch(object);
    return object;
}

PixGroup::Basic PixGroup::insert(int position, Basic object) {
    if (!object) return nullptr;
    if (indexOf(object) != -1) return object;
    // A negative position counts as the first slot.
    if (position < 0) position = 0;
    // Only an empty slot exactly at position is reused. With a, null, c, inserting at 1 fills the
    // gap, but inserting at 0 shifts the list to four slots, or is turned away when maxSize is 3.
    if (position < length && position < static_cast<int>(members.size()) && !members[position]) {
        members[position] = object;
    } else {
        if (maxSize > 0 && length >= maxSize) return object;
        // A position past the end appends: 10 in a list of three gives index 3.
        if (position >= static_cast<int>(members.size()))
            members.push_back(object);
        else
            members.insert(members.begin() + position, object);
        length++;
    }
    if (std::shared_ptr<MemberSignal> added = _memberAdded) added->dispatch(object);
    return object;
}

PixGroup::Basic PixGroup::remove(Basic object, bool splice) {
    if (_destroyed) return nullptr;
    int index = indexOf(object);
    if (index < 0) return nullptr;
    // The parameter keeps the object alive only until this method returns; the hold carries it on
    // to the end of the outermost update or draw.
    holdWhileCalling(std::move(members[index]));
    // Splicing moves later slots down by one, which index loops notice. If a removes itself at
    // index 0 of a, b, c during update, a null slot lets the loop go on to b, while a splice makes
    // index 1 hold c.
    if (splice) {
        members.erase(members.begin() + index);
        length--;
    } else {
        members[index] = nullptr;
    }
    if (std::shared_ptr<MemberSignal> removed = _memberRemoved) removed->dispatch(object);
    return object;
}

PixGroup::Basic PixGroup::replace(Basic oldObject, Basic newObject) {
    int index = indexOf(oldObject);
    if (index < 0) return nullptr;
    // The new member takes over the same slot, so order and length stay. Both signals follow the
    // write, and their listeners already see the new list.
    holdWhileCalling(std::move(members[index]));
    members[index] = newObject;
    if (std::shared_ptr<MemberSignal> removed = _memberRemoved) removed->dispatch(oldObject);
    if (std::shared_ptr<MemberSignal> added = _memberAdded) added->dispatch(newObject);
    return newObject;
}

PixGroup::Basic PixGroup::recycle(const PixClass* objectClass, Factory objectFactory, bool force,
                                  bool revive) {
    if (maxSize > 0) {
        // With a limit, members are created until the slots are used up, even if some could be
        // reused. For maxSize 3 the first three calls create, and later ones return slots 0, 1, 2,
        // 0 and so on, without regard to objectClass or force.
        if (length < maxSize) return recycleCreateObject(objectClass, objectFactory);
        // Full: hand out the ring's members in turn, whatever they are doing.
        Basic member = slot(_marker);
        if (++_marker >= maxSize) _marker = 0;
        if (member && revive) member->revive();
        return member;
    }
    if (Basic available = getFirstAvailable(objectClass, force)) {
        if (revive) available->revive();
        return available;
    }
    return recycleCreateObject(objectClass, objectFactory);
}

// The factory wins over the class. With neither, or when the created object is not a basic object,
// the result is null and add ignores it.
PixGroup::Basic PixGroup::recycleCreateObject(const PixClass* objectClass, const Factory& objectFactory) {
    Basic object;
    if (objectFactory)
        object = objectFactory();
    else if (objectClass)
        object = std::dynamic_pointer_cast<PixBasic>(objectClass->create());
    add(object);
    return object;
}

void PixGroup::clear() {
    // Set first, so that a listener walking the group by length finds it empty while the old slots
    // are still being reported.
    length = 0;
    if (std::shared_ptr<MemberSignal> removed = _memberRemoved) {
        for (size_t i = 0; i < members.size(); i++) {
            // The copy keeps the member alive if a listener changes the list during the dispatch.
            Basic member = members[i];
            if (member) removed->dispatch(member);
        }
    }
    if (_callingMembers > 0)
        for (Basic& member : members) holdWhileCalling(std::move(member));
    PixArrayUtil::clearArray(members);
}

void PixGroup::destroy() {
    PixBasic::destroy();
    _memberAdded = PixDestroyUtil::destroy(_memberAdded);
    _memberRemoved = PixDestroyUtil::destroy(_memberRemoved);
    // A repeated destroy stops here, so members are destroyed once.
    if (_destroyed) return;
    // The list is taken out first: a member's destroy that reaches back into
    // the group finds it already gone.
    Storage old;
    old.swap(members);
    // Saved before the reset, since the loop below walks the old list while the group already
    // reads as empty.
    int count = length;
    length = 0;
    _destroyed = true;
    // Its owner may let it go with the destroy (a sprite group drops its inner
    // group): during its member calls the group itself stays until they return.
    if (_callingMembers > 0) holdWhileCalling(sharedAs<PixBasic>());
    for (int i = 0; i < count && i < static_cast<int>(old.size()); i++) {
        if (const Basic& member = old[i]) member->destroy();
    }
    if (_callingMembers > 0)
        for (Basic& member : old) holdWhileCalling(std::move(member));
}

void PixGroup::kill() {
    // Members go first, then the group itself. Those that no longer exist are passed over, so
    // their kill does not run again.
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (member && member->exists) member->kill();
    }
    PixBasic::kill();
}

// Brings back each member that does not exist, including those killed on their own before the
// group was.
void PixGroup::revive() {
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (member && !member->exists) member->revive();
    }
    PixBasic::revive();
}

void PixGroup::update(double elapsed) {
    MemberCalls calls(*this);
    // Both bounds are read anew on each pass: a member appended during the loop is still updated
    // in this frame, and a destroy, which sets length to 0, ends the loop.
    for (int i = 0; i < length && i < static_cast<int>(members.size()); i++) {
        PixBasic* member = members[i].get();
        if (member && member->exists && member->active) member->update(elapsed);
    }
}

void PixGroup::draw() {
    // The group's own cameras become the defaults only while its members draw; the previous ones
    // are put back at the end.
    std::shared_ptr<CameraList> oldDefaults = PixCamera::defaultCameras;
    if (std::shared_ptr<CameraList> own = get_cameras()) PixCamera::defaultCameras = own;
    {
        // This scope closes before the defaults are restored. It may let go of the group itself,
        // and the restoring step uses no field of the group.
        MemberCalls calls(*this);
        for (int i = 0; i < length && i < static_cast<int>(members.size()); i++) {
            PixBasic* member = members[i].get();
            if (member && member->exists && member->visible) member->draw();
        }
    }
    PixCamera::defaultCameras = oldDefaults;
}

namespace {
// A guarded, stable merge sort: a comparison that is not a consistent order
// scrambles the order but never reaches outside the list.
void mergeSort(PixGroup::Storage& items, PixGroup::Storage& buffer, size_t from, size_t to,
               const std::function<bool(const PixGroup::Basic&, const PixGroup::Basic&)>& after) {
    // The range is half open, from included and to excluded, so fewer than two items are already
    // sorted.
    if (to - from < 2) return;
    if (to - from <= 8) {
        for (size_t i = from + 1; i < to; i++) {
            // Neighbours swap only when the left one must come after the right, so equal items
            // keep their order.
            for (size_t j = i; j > from && after(items[j - 1], items[j]); j--)
                std::swap(items[j - 1], items[j]);
        }
        return;
    }
    size_t mid = from + (to - from) / 2;
    mergeSort(items, buffer, from, mid, after);
    mergeSort(items, buffer, mid, to, after);
    // If the last item of the left half may stay before the first of the right, the halves are
    // already in order and the merge is skipped.
    if (!after(items[mid - 1], items[mid])) return;
    // Ties are taken from the left half, which keeps the sort stable.
    size_t a = from, b = mid, out = from;
    while (a < mid && b < to) buffer[out++] = after(items[a], items[b]) ? items[b++] : items[a++];
    while (a < mid) buffer[out++] = items[a++];
    while (b < to) buffer[out++] = items[b++];
    for (size_t i = from; i < to; i++) items[i] = std::move(buffer[i]);
}
}  // namespace

// Empty slots are sorted along with the rest, so the function must accept null. It must not change
// the list, because the range is fixed at the start.
void PixGroup::sort(const Comparison& function, int order) {
    if (!function || members.size() < 2) return;
    Storage buffer(members.size());
    mergeSort(members, buffer, 0, members.size(),
              [&function, order](const Basic& a, const Basic& b) { return function(order, a, b) > 0; });
}

PixTypedGroupIterator<PixBasic> PixGroup::iterator(Filter filter) {
    // The handle shares the group's ownership, so the list outlives nothing it points into.
    std::shared_ptr<const Storage> list(weak_from_this().lock(), &members);
    return PixTypedGroupIterator<PixBasic>(list, std::move(filter));
}

// A member that fails the test is not descended into, so forEachAlive skips everything inside a
// dead sub-group. Sub-group contents come before the sub-group itself: a, then g holding b and c,
// is visited as a, b, c, g.
template <class Test, class Op>
void PixGroup::walk(const Test& test, const Function& function, bool recurse, const Op& recurseInto) {
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (!member || !test(*member)) continue;
        if (recurse) {
            if (std::shared_ptr<PixGroup> group = resolveGroup(member)) recurseInto(*group);
        }
        function(member);
    }
}

void PixGroup::forEach(const Function& function, bool recurse) {
    walk([](const PixBasic&) { return true; }, function, recurse,
         [&function](PixGroup& g) { g.forEach(function, true); });
}

// Needs both flags, while forEachDead looks at alive alone. A member that is alive but does not
// exist is visited by neither.
void PixGroup::forEachAlive(const Function& function, bool recurse) {
    walk([](const PixBasic& m) { return m.exists && m.alive; }, function, recurse,
         [&function](PixGroup& g) { g.forEachAlive(function, true); });
}

void PixGroup::forEachDead(const Function& function, bool recurse) {
    walk([](const PixBasic& m) { return !m.alive; }, function, recurse,
         [&function](PixGroup& g) { g.forEachDead(function, true); });
}

void PixGroup::forEachExists(const Function& function, bool recurse) {
    walk([](const PixBasic& m) { return m.exists; }, function, recurse,
         [&function](PixGroup& g) { g.forEachExists(function, true); });
}

void PixGroup::forEachOfType(const PixClass& objectClass, const Function& function, bool recurse) {
    // Sub-groups are searched whatever their own class; only the call depends on the type.
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (!member) continue;
        if (recurse) {
            if (std::shared_ptr<PixGroup> group = resolveGroup(member))
                group->forEachOfType(objectClass, function, true);
        }
        if (objectClass.isInstance(member.get())) function(member);
    }
}

PixGroup::Basic PixGroup::getFirstAvailable(const PixClass* objectClass, bool force) const {
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (!member || member->exists) continue;
        if (objectClass && !objectClass->isInstance(member.get())) continue;
        // Comparing names rules out subclasses that isInstance accepts. With force but no class
        // every member is passed over, and an unlimited recycle then creates a new one.
        if (force && (!objectClass || member->pixClass().name() != objectClass->name())) continue;
        return member;
    }
    return nullptr;
}

PixGroup::Basic PixGroup::getFirstExisting() const {
    for (int i = 0; i < length; i++)
        if (Basic member = slot(i); member && member->exists) return member;
    return nullptr;
}

PixGroup::Basic PixGroup::getFirstAlive() const {
    for (int i = 0; i < length; i++)
        if (Basic member = slot(i); member && member->exists && member->alive) return member;
    return nullptr;
}

PixGroup::Basic PixGroup::getFirstDead() const {
    for (int i = 0; i < length; i++)
        if (Basic member = slot(i); member && !member->alive) return member;
    return nullptr;
}

PixGroup::Basic PixGroup::getRandom(int startIndex, int Length) const {
    if (startIndex < 0) startIndex = 0;
    // Zero or less means as many slots as the group has, counted from startIndex.
    if (Length <= 0) Length = length;
    if (members.empty() || !PixG::random) return nullptr;
    // Length slots from startIndex: the last one is startIndex + Length - 1,
    // which the generator bounds to the last slot.
    int64_t end = static_cast<int64_t>(startIndex) + Length - 1;
    // The sum is made in 64 bits because a large startIndex plus Length can exceed an int; it is
    // capped before the cast.
    if (end > INT32_MAX) end = INT32_MAX;
    return PixG::random->getObject(members, nullptr, startIndex, static_cast<int>(end));
}

int PixGroup::countLiving() const {
    // Stays -1 until a member is found: two empty slots give -1, a single dead member gives 0.
    int count = -1;
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (!member) continue;
        if (count < 0) count = 0;
        if (member->exists && member->alive) count++;
    }
    return count;
}

int PixGroup::countDead() const {
    int count = -1;
    for (int i = 0; i < length; i++) {
        Basic member = slot(i);
        if (!member) continue;
        if (count < 0) count = 0;
        if (!member->alive) count++;
    }
    return count;
}

int PixGroup::set_maxSize(int value) {
    maxSize = value < 0 ? -value : value;
    // Keeps the ring position inside the new limit; a limit of 0 resets it as well.
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || _destroyed || maxSize >= length) return maxSize;
    int end = length;
    // Unlike remove and clear, lowering the limit destroys what it cuts off. Going from five slots
    // to 3 reports and destroys the members in slots 3 and 4, each signal coming before that
    // member's destroy.
    for (int i = maxSize; i < end; i++) {
        Basic member = slot(i);
        if (!member) continue;
        if (std::shared_ptr<MemberSignal> removed = _memberRemoved) removed->dispatch(member);
        member->destroy();
    }
    if (_callingMembers > 0)
        for (size_t i = static_cast<size_t>(maxSize); i < members.size(); i++) holdWhileCalling(std::move(members[i]));
    PixArrayUtil::setLength(members, maxSize);
    // Taken from the list itself, because listeners may have changed it during the loop.
    length = static_cast<int>(members.size());
    return maxSize;
}

bool PixGroup::overlaps(const OverlapCallback& callback, const std::shared_ptr<PixGroup>& group, double x,
                        double y, bool inScreenSpace, std::shared_ptr<PixCamera> camera) {
    if (!group) return false;
    // The count is fixed up front, so members added by the callback are not tested; if the list
    // shrinks, slot gives null for the missing ones.
    int count = group->length;
    for (int i = 0; i < count; i++) {
        Basic member = group->slot(i);
        if (member && callback(member, x, y, inScreenSpace, camera)) return true;
    }
    return false;
}

std::shared_ptr<PixGroup> PixGroup::resolveGroup(const Basic& object) {
    if (!object) return nullptr;
    if (object->pixType == 2) return std::dynamic_pointer_cast<PixGroup>(object);
    // Kind 4 is reached through the installed function, so this code needs no sprite group type.
    // Until one is installed, such an object resolves to null.
    if (object->pixType == 4 && _innerGroupOfSpriteGroup) return _innerGroupOfSpriteGroup(object);
    return nullptr;
}
