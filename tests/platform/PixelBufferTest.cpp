// Where a pixel buffer lies in the pages it maps, for the page sizes kernels
// use (4, 16 and 64 KB): every length mapped, kept, given back or freed is a
// whole number of pages, the header survives the trim, and the pixels fit;
// and buffers mapped and freed for real at those sizes.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "windowkit/PixelBuffer.h"

using windowkit::PixelMapping;

TEST(PixelBuffer, MappingArithmeticHoldsForEveryPageSize) {
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    for (const uintptr_t page : {uintptr_t(4) << 10, uintptr_t(16) << 10, uintptr_t(64) << 10}) {
        // Small; one page; just under, at and over a huge page; no whole number of pages.
        for (const size_t count : {size_t(1), size_t(page / 4), size_t(kHuge / 4 - 1), size_t(kHuge / 4),
                                   size_t(kHuge / 4 + 1), size_t(3001) * 2001}) {
            // Mappings start anywhere on a page: on a huge page boundary, and a few pages past one.
            for (const uintptr_t base : {uintptr_t(0x7f0000000000), uintptr_t(0x7f0000000000) + page,
                                         uintptr_t(0x7f0000000000) + kHuge - page,
                                         uintptr_t(0x7f0000000000) + 5 * page}) {
                SCOPED_TRACE(::testing::Message() << "page " << page << ", " << count << " pixels, base " << std::hex << base);
                const PixelMapping m = windowkit::pixelMapping(count, page, base);
                auto whole = [page](uintptr_t v) { return v % page == 0; };
                EXPECT_TRUE(whole(m.mapped));
                // The parts given back before and after, and the part kept, are whole pages.
                EXPECT_GE(m.keptFrom, base);
                EXPECT_TRUE(whole(m.keptFrom - base));
                EXPECT_LE(m.keptTo, base + m.mapped);
                EXPECT_TRUE(whole(base + m.mapped - m.keptTo));
                // The header page is kept, and is the page just before the pixels.
                EXPECT_TRUE(whole(m.keptFrom));
                EXPECT_EQ(m.pixels - m.keptFrom, page);
                EXPECT_TRUE(whole(m.keptTo - m.keptFrom));
                EXPECT_GE(m.keptTo, m.pixels + count * 4);
                EXPECT_EQ(m.huge, count * 4 >= kHuge - page + 1);
                if (m.huge) {
                    EXPECT_EQ(m.pixels % kHuge, 0u);
                }
                // Giving rows back touches only whole pages within them.
                const auto* first = reinterpret_cast<const uint32_t*>(m.pixels) + count / 3;
                const size_t rows = count - count / 3;
                const windowkit::PixelPages p = windowkit::wholePixelPages(first, rows, page);
                if (p.to > p.from) {
                    EXPECT_TRUE(whole(p.from));
                    EXPECT_TRUE(whole(p.to));
                    EXPECT_GE(p.from, reinterpret_cast<uintptr_t>(first));
                    EXPECT_LE(p.to, reinterpret_cast<uintptr_t>(first + rows));
                }
            }
        }
    }
}

// Made and freed at each of those page sizes that the system's pages divide
// (a kernel of larger pages lays a buffer out the same way): the header and
// the pixels are there, and the free gives back the header page, the pixels
// and the last page the buffer kept.
TEST(PixelBuffer, TheFreeGivesBackTheWholeBufferForEveryPageSize) {
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t system = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto mapped = [system](uintptr_t at) {
        unsigned char resident = 0;
        return mincore(reinterpret_cast<void*>(at & ~(system - 1)), system, &resident) == 0;
    };
    for (const uintptr_t page : {uintptr_t(4) << 10, uintptr_t(16) << 10, uintptr_t(64) << 10}) {
        if (page % system != 0) continue;
        for (const size_t count : {size_t(1), size_t(page / 4 + 1), size_t(kHuge / 4), size_t(3001) * 2001}) {
            SCOPED_TRACE(::testing::Message() << "page " << page << ", " << count << " pixels");
            uint32_t* pixels = windowkit::mapPixels(count, page);
            const uintptr_t at = reinterpret_cast<uintptr_t>(pixels);
            const uintptr_t header = at - page, end = at + ((count * 4 + page - 1) & ~(page - 1));
            pixels[0] = pixels[count - 1] = 0xFF123456u;
            EXPECT_EQ(*reinterpret_cast<const size_t*>(header), end - header);
            windowkit::unmapPixels(pixels, page);
            EXPECT_FALSE(mapped(header));
            EXPECT_FALSE(mapped(at));
            EXPECT_FALSE(mapped(end - system));
        }
    }
}
