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

}  // namespace windowkit
