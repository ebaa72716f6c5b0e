// Decoded pixels on pages of their own, mapped from the system for each image:
// freeing them gives the memory back at once, whichever thread made or frees
// them, so a screen's images decoded on workers leave nothing behind in the
// allocator once their textures are made. Those of a huge page or more start
// on a huge page boundary and ask the system for huge pages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace windowkit {

struct PixelBufferFree {
    void operator()(uint32_t* pixels) const;
};

using PixelBuffer = std::unique_ptr<uint32_t[], PixelBufferFree>;

// Room for `count` pixels, not cleared; throws std::bad_alloc when there is none.
PixelBuffer allocatePixels(size_t count);
// Gives the whole pages within `count` pixels from `first`, inside a buffer
// from allocatePixels, back to the system: they read as 0 from then on.
void releasePixelPages(uint32_t* first, size_t count);

// The arithmetic of both, for pages of `page` bytes (a power of two, at most
// a huge page): what is mapped for `count` pixels, and where in a mapping
// made at `base` the buffer lies. The buffer keeps [keptFrom, keptTo): a
// header page at keptFrom, which records the kept length, then the pixels at
// `pixels`; what the mapping holds before and after is given back at once.
struct PixelMapping {
    size_t mapped;
    uintptr_t keptFrom, pixels, keptTo;
    bool huge;
};
// Throws std::bad_alloc when the size cannot be expressed.
PixelMapping pixelMapping(size_t count, uintptr_t page, uintptr_t base);
// The whole pages [from, to) within `count` pixels from `first`; from >= to when there are none.
struct PixelPages {
    uintptr_t from, to;
};
PixelPages wholePixelPages(const uint32_t* first, size_t count, uintptr_t page);
// allocatePixels and the buffer's free, for pages of `page` bytes (a multiple
// of the system's; they use the system's own): the pixels of a new mapping,
// and the mapping they lie in given back whole.
uint32_t* mapPixels(size_t count, uintptr_t page);
void unmapPixels(uint32_t* pixels, uintptr_t page) noexcept;

}  // namespace windowkit
