#include "windowkit/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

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

void releasePixelPages(uint32_t* first, size_t count) {
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(first) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(first + count) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void PixelBufferFree::operator()(uint32_t* pixels) const {
    if (!pixels) return;
    void* base = reinterpret_cast<uint8_t*>(pixels) - kHeader;
    munmap(base, *static_cast<size_t*>(base));
}

}  // namespace windowkit
