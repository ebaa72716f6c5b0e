#include "windowkit/PixelBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace windowkit {

namespace {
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

PixelMapping pixelMapping(size_t count, uintptr_t page, uintptr_t base) {
    // The length sits in a page of its own just before the pixels, so that
    // every length mapped, kept or given back is a whole number of pages.
    const uintptr_t header = page;
    if (count > (SIZE_MAX - header - 2 * kHugePage) / sizeof(uint32_t)) throw std::bad_alloc();
    PixelMapping m{};
    const size_t bytes = (count * sizeof(uint32_t) + page - 1) & ~(page - 1);
    m.huge = bytes >= kHugePage;
    // A huge buffer maps a huge page more and gives back what lies outside the aligned pixels.
    m.mapped = header + bytes + (m.huge ? kHugePage : 0);
    m.pixels = base + header;
    if (m.huge) m.pixels = (m.pixels + kHugePage - 1) & ~(kHugePage - 1);
    m.keptFrom = m.pixels - header;
    m.keptTo = m.pixels + bytes;
    return m;
}

PixelPages wholePixelPages(const uint32_t* first, size_t count, uintptr_t page) {
    const uintptr_t from = (reinterpret_cast<uintptr_t>(first) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(first + count) & ~(page - 1);
    return PixelPages{from, to};
}

uint32_t* mapPixels(size_t count, uintptr_t page) {
    const size_t mapped = pixelMapping(count, page, 0).mapped;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(base);
    const PixelMapping m = pixelMapping(count, page, start);
    if (m.keptFrom > start) munmap(base, m.keptFrom - start);
    if (start + m.mapped > m.keptTo) munmap(reinterpret_cast<void*>(m.keptTo), start + m.mapped - m.keptTo);
    if (m.huge) madvise(reinterpret_cast<void*>(m.pixels), m.keptTo - m.pixels, MADV_HUGEPAGE);
    *reinterpret_cast<size_t*>(m.keptFrom) = m.keptTo - m.keptFrom;
    return reinterpret_cast<uint32_t*>(m.pixels);
}

void unmapPixels(uint32_t* pixels, uintptr_t page) noexcept {
    if (!pixels) return;
    void* base = reinterpret_cast<uint8_t*>(pixels) - page;
    munmap(base, *static_cast<size_t*>(base));
}

PixelBuffer allocatePixels(size_t count) { return PixelBuffer(mapPixels(count, pageSize())); }

void releasePixelPages(uint32_t* first, size_t count) {
    const PixelPages p = wholePixelPages(first, count, pageSize());
    if (p.to > p.from) madvise(reinterpret_cast<void*>(p.from), p.to - p.from, MADV_DONTNEED);
}

void PixelBufferFree::operator()(uint32_t* pixels) const { unmapPixels(pixels, pageSize()); }

}  // namespace windowkit
