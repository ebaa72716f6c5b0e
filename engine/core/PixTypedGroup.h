// The engine's container of basic objects: an ordered list of member slots
// (a removed member may leave a null slot that a later add fills), passed the
// group's update, draw, kill, revive and destroy. One run-time class serves
// every member type; the member type is the using code's promise.
#pragma once
#include <memory>
#include <vector>

#include "PixBasic.h"
#include "PixCamera.h"

class PixClass;
// The run-time class shared by every PixTypedGroup<T>.
const PixClass& pixTypedGroupClass();

template <class T = PixBasic>
class PixTypedGroup : public PixBasic {
public:
    static const PixClass& staticClass() { return pixTypedGroupClass(); }
    const PixClass& pixClass() const override { return staticClass(); }

    using Member = std::shared_ptr<T>;

    // The member slots in order; entries may be null.
    std::vector<Member> members;
    // 0: no limit; otherwise the most slots that adding may reach.
    int maxSize = 0;
    // Slots in use, null slots included; equal to the size of members.
    int length = 0;
    // Set once destroy has run: the group is not used again.
    bool _destroyed = false;

    PixTypedGroup() = default;
    // The constructor's body.
    void init(int MaxSize = 0) {
        _destroyed = false;
        length = 0;
        members.clear();
        set_maxSize(MaxSize < 0 ? -MaxSize : MaxSize);
        pixType = 2;
    }

    virtual int set_maxSize(int value) {
        maxSize = value < 0 ? -value : value;
        if (maxSize == 0 || _destroyed || maxSize >= length) return maxSize;
        for (int i = maxSize; i < length; i++) {
            if (Member m = members[i]) m->destroy();
        }
        members.resize(maxSize);
        length = static_cast<int>(members.size());
        return maxSize;
    }

    // Index of the first null slot below length, else -1.
    int getFirstNull() const {
        for (int i = 0; i < length && i < static_cast<int>(members.size()); i++)
            if (!members[i]) return i;
        return -1;
    }

    // Adds the object (never twice): into the first null slot, else appended
    // unless the group is full. Returns the object, or null for null.
    virtual Member add(Member object) {
        if (!object) return nullptr;
        for (const Member& m : members)
            if (m == object) return object;
        int index = getFirstNull();
        if (index != -1) {
            members[index] = object;
            if (index >= length) length = index + 1;
            return object;
        }
        if (maxSize > 0 && length >= maxSize) return object;
        members.push_back(object);
        length++;
        return object;
    }

    // Empties the object's slot, or takes the slot out when splice is true.
    virtual Member remove(Member object, bool splice = false) {
        if (_destroyed) return nullptr;
        int index = -1;
        for (int i = 0; i < static_cast<int>(members.size()); i++) {
            if (members[i] == object) {
                index = i;
                break;
            }
        }
        if (index < 0) return nullptr;
        if (splice) {
            members.erase(members.begin() + index);
            length--;
        } else {
            members[index] = nullptr;
        }
        return object;
    }

    // Empties the group without destroying the members.
    virtual void clear() {
        length = 0;
        members.clear();
    }

    void destroy() override {
        PixBasic::destroy();
        if (!_destroyed) {
            for (int i = 0; i < length && i < static_cast<int>(members.size()); i++) {
                if (Member m = members[i]) m->destroy();
            }
            members.clear();
            length = 0;
            _destroyed = true;
        }
    }

    void update(double elapsed) override {
        for (int i = 0; i < length; i++) {
            const Member& m = members[i];
            if (m && m->exists && m->active) members[i]->update(elapsed);
        }
    }

    void draw() override {
        auto oldDefaults = PixCamera::defaultCameras;
        if (auto own = get_cameras()) PixCamera::defaultCameras = own;
        for (int i = 0; i < length; i++) {
            const Member& m = members[i];
            if (m && m->exists && m->visible) members[i]->draw();
        }
        PixCamera::defaultCameras = oldDefaults;
    }

    void kill() override {
        for (int i = 0; i < length; i++) {
            const Member& m = members[i];
            if (m && m->exists) members[i]->kill();
        }
        PixBasic::kill();
    }

    void revive() override {
        for (int i = 0; i < length; i++) {
            const Member& m = members[i];
            if (m && !m->exists) members[i]->revive();
        }
        PixBasic::revive();
    }
};

using PixGroup = PixTypedGroup<PixBasic>;
