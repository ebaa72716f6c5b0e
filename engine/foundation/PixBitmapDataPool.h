// A small store of spare bitmaps for scratch drawing, so code that needs a
// temporary bitmap of some size need not create and discard one each time.
// `get` hands out the newest stored bitmap that fits, or a new one; `put`
// takes one back and, when the pool is full, disposes the oldest to make room.
// The pool owns what it stores; a bitmap handed out belongs to the caller
// until it is put back, and must not be used after that.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace displaykit {
class BitmapData;
class Rectangle;
}  // namespace displaykit

// One entry of the pool's list, from the newest (head) to the oldest (tail).
class PixBitmapDataPoolNode {
public:
    std::shared_ptr<displaykit::BitmapData> bmd;
    // The next newer entry; null at the head.
    std::weak_ptr<PixBitmapDataPoolNode> prev;
    // The next older entry; null at the tail.
    std::shared_ptr<PixBitmapDataPoolNode> next;

    PixBitmapDataPoolNode(std::shared_ptr<displaykit::BitmapData> bmd,
                          const std::shared_ptr<PixBitmapDataPoolNode>& prev,
                          std::shared_ptr<PixBitmapDataPoolNode> next)
        : bmd(std::move(bmd)), prev(prev), next(std::move(next)) {}
};

class PixBitmapDataPool {
public:
    PixBitmapDataPool() = delete;

    // The most bitmaps the pool stores; write it through set_maxLength.
    static int maxLength;
    static int length;
    static std::shared_ptr<PixBitmapDataPoolNode> _head;
    static std::shared_ptr<PixBitmapDataPoolNode> _tail;
    static std::shared_ptr<displaykit::Rectangle> _rect;

    // A bitmap at least width × height (exactly, with exactSize) of the given
    // transparency: the newest stored one that fits, its top-left width × height
    // filled with fillColor when one is given, or a new one filled with
    // fillColor (opaque white when absent).
    static std::shared_ptr<displaykit::BitmapData> get(int width, int height, bool transparent = true,
                                                       std::optional<uint32_t> fillColor = std::nullopt,
                                                       bool exactSize = false);
    // Stores the bitmap as the newest entry, disposing the oldest when full. A
    // null bitmap is ignored; with no room at all (maxLength 0 or less) the
    // bitmap itself is disposed.
    static void put(const std::shared_ptr<displaykit::BitmapData>& bmd);
    // Disposes every stored bitmap and empties the pool.
    static void clear();
    // Disposes the oldest entries beyond the new limit.
    static int set_maxLength(int value);

private:
    static void evictOldest();
};
