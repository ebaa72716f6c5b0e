// One entry of the quad tree's object lists: an object and the entry after it.
// Entries come from and go back to a class-wide cache, so the lists built by
// every overlap test allocate nothing once the cache is warm.
#pragma once
#include <memory>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixObject;

class PixLinkedList : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixLinkedList)
public:
    using Ptr = std::shared_ptr<PixLinkedList>;

    std::shared_ptr<PixObject> object;
    Ptr next;
    // In use; false while the entry sits in the cache.
    bool exists = true;

    // The cache of free entries, chained through next.
    static Ptr _cachedListsHead;
    static int _NUM_CACHED_PIX_LIST;

    PixLinkedList() = default;

    // The most recently cached entry (exists set, next cleared), or a new one.
    static Ptr recycle();
    // Empties the cache, unlinking every entry in it.
    static void clearCache();

    // Returns this entry and every entry after it to the cache, in chain order
    // at its front; an entry already cached is left alone.
    void destroy() override;
};
