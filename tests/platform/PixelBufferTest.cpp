// Where a pixel buffer lies in the pages it maps, for the page sizes kernels
// use (4, 16 and 64 KB): every length mapped, kept, given back or freed is a
// whole number of pages, the header survives the trim, and the pixels fit.
#include <gtest/gtest.h>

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
