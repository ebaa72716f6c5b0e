#include "windowkit/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace windowkit {

namespace {
// The mapping's length sits in a page of its own just before the pixels.
constexpr size_t kHeader = 4096;
}  // namespace

PixelBuffer allocatePixels(size_t count) {
    if (count > (SIZE_MAX - kHeader) / sizeof(uint32_t)) throw std::bad_alloc();
    const size_t length = kHeader + count * sizeof(uint32_t);
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    *static_cast<size_t*>(base) = length;
    return PixelBuffer(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(base) + kHeader));
}

void PixelBufferFree::operator()(uint32_t* pixels) const {
    if (!pixels) return;
    void* base = reinterpret_cast<uint8_t*>(pixels) - kHeader;
    munmap(base, *static_cast<size_t*>(base));
}

}  // namespace windowkit
