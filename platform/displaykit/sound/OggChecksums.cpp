/*
 * Walks a copy of the bytes once, sizing each Ogg page from its lacing values and having libogg
 * write its checksum in place.
 */
#include "displaykit/sound/OggChecksums.h"

#include <ogg/ogg.h>

#include <cstring>

namespace displaykit {

std::string OggChecksums::set(std::string bytes) {
    auto* b = reinterpret_cast<unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t at = 0;
    while (at + 27 <= size) {
        if (std::memcmp(b + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = b[at + 26];
        size_t length = 27 + segments;
        if (at + length > size) break;
        // Lacing values of 255 and 10 give 27 + 2 + 265 = 294, split below into a 29-byte header
        // and a 265-byte body.
        for (size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
        if (at + length > size) break;
        ogg_page page{};
        page.header = b + at;
        page.header_len = long(27 + segments);
        page.body = b + at + 27 + segments;
        page.body_len = long(length - 27 - segments);
        ogg_page_checksum_set(&page);
        at += length;
    }
    return bytes;
}

}  // namespace displaykit
