// PNG files taken apart and damaged on purpose: the first image-data chunk,
// its compressed stream broken with the chunk's checksum made to match, so
// that only the decode itself can find the damage, and chunks made by hand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platformtest {

inline size_t pngWord(const std::vector<uint8_t>& png, size_t at) {
    return (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3];
}

// The offset of the first IDAT chunk's length field, 0 when there is none.
inline size_t firstDataChunk(const std::vector<uint8_t>& png) {
    for (size_t at = 8; at + 8 <= png.size(); at += 12 + pngWord(png, at))
        if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == "IDAT") return at;
    return 0;
}

// CRC-32 of PNG chunks.
inline uint32_t pngChunkCrc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A chunk of the type and data, its length and CRC as a writer gives them.
inline std::vector<uint8_t> pngChunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> c;
    for (int k = 0; k < 4; ++k) c.push_back(uint8_t(data.size() >> (24 - 8 * k)));
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    const uint32_t crc = pngChunkCrc(&c[4], data.size() + 4);
    for (int k = 0; k < 4; ++k) c.push_back(uint8_t(crc >> (24 - 8 * k)));
    return c;
}

// Overwrites bytes [from, from + count) of the first IDAT chunk's data with
// 0xFF (as many as it has) and gives the chunk its matching CRC again.
inline void breakDataStream(std::vector<uint8_t>& png, size_t from, size_t count) {
    const size_t at = firstDataChunk(png), length = pngWord(png, at);
    for (size_t i = from; i < from + count && i < length; ++i) png[at + 8 + i] = 0xFF;
    const uint32_t c = pngChunkCrc(&png[at + 4], length + 4);
    for (int k = 0; k < 4; ++k) png[at + 8 + length + size_t(k)] = uint8_t(c >> (24 - 8 * k));
}

}  // namespace platformtest
