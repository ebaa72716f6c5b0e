#include "windowkit/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace windowkit {

namespace {
// The mapping's length sits in a page of its own just before the pixels.
constexpr size_t kHeader = 4096;
// Pixels of at least a huge page start on a huge page boundary and ask for
// huge pages: the system then maps a large image in a few hundred faults
// rather than in a fault for every 4 KB, which costs the decode more than
// its own work where faults are dear (a virtual machine).
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t pageSize() {
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return page;
}
}  // namespace

PixelBuffer allocatePixels(size_t count) {
    if (count > (SIZE_MAX - kHeader - kHugePage) / sizeof(uint32_t)) throw std::bad_alloc();
    const uintptr_t page = pageSize();
    const size_t bytes = (count * sizeof(uint32_t) + page - 1) & ~(page - 1);
    const bool huge = bytes >= kHugePage;
    // A huge buffer maps a huge page more and gives back what lies outside the aligned pixels.
    const size_t mapped = kHeader + bytes + (huge ? kHugePage : 0);
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    uintptr_t pixels = start + kHeader;
    if (huge) {
        pixels = (pixels + kHugePage - 1) & ~(kHugePage - 1);
        if (pixels - kHeader > start) munmap(base, pixels - kHeader - start);
        const uintptr_t end = pixels + bytes;
        if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
        madvise(reinterpret_cast<void*>(pixels), bytes, MADV_HUGEPAGE);
    }
    *reinterpret_cast<size_t*>(pixels - kHeader) = kHeader + bytes;
    return PixelBuffer(reinterpret_cast<uint32_t*>(pixels));
}

void releasePixelPages(uint32_t* first, size_t count) {
    const uintptr_t page = pageSize();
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
