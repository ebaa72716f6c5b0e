/*
 * Keeps the spare bitmaps in a doubly linked list: put adds at the head, get searches from the
 * head, and evictions take from the tail. The next links own the entries and the prev links are
 * weak, so neighbours cannot keep each other alive in a cycle. Both ends and length are shared
 * static state, and each change to the list must update them together.
 */
#include "PixBitmapDataPool.h"

#include "PixStartup.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"

using displaykit::BitmapData;

int PixBitmapDataPool::maxLength = 8;
int PixBitmapDataPool::length = 0;
std::shared_ptr<PixBitmapDataPoolNode> PixBitmapDataPool::_head;
std::shared_ptr<PixBitmapDataPoolNode> PixBitmapDataPool::_tail;
std::shared_ptr<displaykit::Rectangle> PixBitmapDataPool::_rect;

namespace {
// Creates _rect, which get writes through without a null test when it refills a stored bitmap, so
// this must run before such a call.
void initPoolStatics() {
    PixBitmapDataPool::maxLength = 8;
    PixBitmapDataPool::length = 0;
    PixBitmapDataPool::_head = nullptr;
    PixBitmapDataPool::_tail = nullptr;
    PixBitmapDataPool::_rect = std::make_shared<displaykit::Rectangle>();
}
void dropPoolStatics() { PixBitmapDataPool::clear(); }
}  // namespace

PIX_STARTUP(PixStartup::FOUNDATION, 55, "PixBitmapDataPool", initPoolStatics, dropPoolStatics)

std::shared_ptr<BitmapData> PixBitmapDataPool::get(int width, int height, bool transparent,
                                                   std::optional<uint32_t> fillColor, bool exactSize) {
    std::shared_ptr<PixBitmapDataPoolNode> node = _head;
    while (node) {
        const auto& bmd = node->bmd;
        // Transparency must match, but size may be larger: a request for 50 × 50 can return a
        // stored 64 × 64 unless exactSize is set.
        if (bmd->get_transparent() == transparent && bmd->get_width() >= width &&
            bmd->get_height() >= height &&
            (!exactSize || (bmd->get_width() == width && bmd->get_height() == height)))
            break;
        node = node->next;
    }

    if (!node)
        return std::make_shared<BitmapData>(width, height, transparent, fillColor.value_or(0xFFFFFFFF));

    // At the head newer is null, so older receives an empty prev and becomes the new head; the
    // tail mirrors this.
    auto newer = node->prev.lock();
    auto older = node->next;
    if (newer) newer->next = older;
    if (older) older->prev = newer;
    if (node == _head) _head = older;
    if (node == _tail) _tail = newer;
    length--;

    auto bmd = node->bmd;
    node->next = nullptr;
    node->bmd = nullptr;
    // Without a fill colour a reused bitmap keeps its former pixels.
    if (fillColor) {
        _rect->setTo(0, 0, width, height);
        bmd->fillRect(*_rect, *fillColor);
    }
    return bmd;
}

void PixBitmapDataPool::evictOldest() {
    auto oldest = _tail;
    if (!oldest) return;
    oldest->bmd->dispose();
    _tail = oldest->prev.lock();
    if (_tail)
        _tail->next = nullptr;
    else
        _head = nullptr;
    length--;
}

void PixBitmapDataPool::put(const std::shared_ptr<BitmapData>& bmd) {
    // The search in get reads every stored bitmap, so none may be null.
    if (!bmd) return;
    // With a limit of 8 and 8 stored, one eviction leaves 7 and the new entry makes 8 again.
    if (length >= maxLength) evictOldest();
    if (length >= maxLength) {
        // No room even after evicting (a limit of 0 or less): the pool owns what
        // it is given, so the bitmap is disposed instead of stored.
        bmd->dispose();
        return;
    }
    auto node = std::make_shared<PixBitmapDataPoolNode>(bmd, nullptr, _head);
    if (_head)
        _head->prev = node;
    else
        _tail = node;
    _head = node;
    length++;
}

void PixBitmapDataPool::clear() {
    for (auto node = _head; node; node = node->next) node->bmd->dispose();
    // Unlinked one by one so a long list is not freed recursively.
    while (_head) _head = std::exchange(_head->next, nullptr);
    length = 0;
    _tail = nullptr;
    _head = nullptr;
}

int PixBitmapDataPool::set_maxLength(int value) {
    // The _tail test ends the loop for a negative limit, where length 0 would still be greater
    // than value.
    if (value != maxLength) {
        while (_tail && length > value) evictOldest();
    }
    maxLength = value;
    return value;
}
