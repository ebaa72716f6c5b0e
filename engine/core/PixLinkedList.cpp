#include "PixLinkedList.h"

#include <vector>

#include "PixClass.h"
#include "PixObject.h"
#include "PixStartup.h"

const PixClass& PixLinkedList::staticClass() {
    static const PixClass& cls = PixClass::define<PixLinkedList>("pix.system.PixLinkedList")
                                     .implements<IPixDestroyable>()
                                     .field("exists", &PixLinkedList::exists)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixLinkedList)

PixLinkedList::Ptr PixLinkedList::_cachedListsHead;
int PixLinkedList::_NUM_CACHED_PIX_LIST = 0;

namespace {
// Unlinked one by one: a long chain released at once would recurse through
// its destructors.
void dropListCache() { PixLinkedList::clearCache(); }
}  // namespace
PIX_STARTUP(PixStartup::CORE, 40, "PixLinkedList", nullptr, dropListCache)

PixLinkedList::Ptr PixLinkedList::recycle() {
    if (Ptr entry = _cachedListsHead) {
        _cachedListsHead = entry->next;
        _NUM_CACHED_PIX_LIST--;
        entry->exists = true;
        entry->next = nullptr;
        return entry;
    }
    return std::make_shared<PixLinkedList>();
}

void PixLinkedList::clearCache() {
    Ptr entry = std::move(_cachedListsHead);
    while (entry) {
        Ptr following = std::move(entry->next);
        entry->object = nullptr;
        entry = std::move(following);
    }
    _NUM_CACHED_PIX_LIST = 0;
}

void PixLinkedList::destroy() {
    // A loop in place of the chain's recursion: the entries after this one go
    // to the cache first, so the chain ends up at its front in its own order.
    std::vector<Ptr> chain;
    for (Ptr entry = sharedAs<PixLinkedList>(); entry && entry->exists; entry = entry->next) {
        entry->exists = false;
        entry->object = nullptr;
        chain.push_back(entry);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->next = _cachedListsHead;
        _cachedListsHead = *it;
        _NUM_CACHED_PIX_LIST++;
    }
}
