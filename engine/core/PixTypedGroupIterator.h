// A one-pass walk over a group's member slots that skips empty slots and the
// members a filter rejects. It reads the group's own list (no copy), but only
// up to the length the list had when the iterator was made.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "PixBasic.h"

template <class T = PixBasic>
class PixTypedGroupIterator {
public:
    using Storage = std::vector<std::shared_ptr<PixBasic>>;
    using Filter = std::function<bool(std::shared_ptr<T>)>;

    // The member list; the handle keeps the list's owner (its group) alive.
    std::shared_ptr<const Storage> _groupMembers;
    Filter _filter;
    int _cursor = 0;
    int _length = 0;

    explicit PixTypedGroupIterator(std::shared_ptr<const Storage> groupMembers, Filter filter = nullptr)
        : _groupMembers(std::move(groupMembers)), _filter(std::move(filter)) {
        _length = _groupMembers ? static_cast<int>(_groupMembers->size()) : 0;
    }

    // Moves past empty slots and rejected members; does not step past the one found.
    bool hasNext() {
        while (_cursor < _length) {
            std::shared_ptr<T> member = at(_cursor);
            if (member && (!_filter || _filter(member))) break;
            _cursor++;
        }
        return _cursor < _length;
    }

    // The next member, or null when none is left.
    std::shared_ptr<T> next() {
        if (!hasNext()) return nullptr;
        return at(_cursor++);
    }

private:
    // A slot beyond the list's current end reads as empty.
    std::shared_ptr<T> at(int index) const {
        if (!_groupMembers || index >= static_cast<int>(_groupMembers->size())) return nullptr;
        return std::static_pointer_cast<T>((*_groupMembers)[index]);
    }
};
