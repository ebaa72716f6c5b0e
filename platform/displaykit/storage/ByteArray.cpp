/*
 * Moves bytes, 32-bit integers and text through a buffer at one position that reads and writes
 * share. Reads check what is left first, so one that throws leaves the position unmoved.
 */
#include "displaykit/storage/ByteArray.h"

#include "displaykit/KitError.h"

namespace displaykit {

namespace {
[[noreturn]] void eof() { throw KitError("End of file was encountered.", 2030); }
}  // namespace

// Byte 0xFF gives -1.
int ByteArray::readByte() { return static_cast<int8_t>(readUnsignedByte()); }

int ByteArray::readUnsignedByte() {
    if (position >= data.size()) eof();
    return data[position++];
}

uint32_t ByteArray::readUnsignedInt() {
    if (get_bytesAvailable() < 4) eof();
    const uint8_t* p = data.data() + position;
    position += 4;
    if (bigEndian) return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

int ByteArray::readInt() { return static_cast<int>(readUnsignedInt()); }

std::string ByteArray::readUTFBytes(uint32_t length) {
    if (get_bytesAvailable() < length) eof();
    std::string s(reinterpret_cast<const char*>(data.data() + position), length);
    position += length;
    // The position is already past all `length` bytes, so a zero-padded field is consumed whole.
    auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

void ByteArray::writeByte(int value) {
    // Writing past the end fills the gap with zeros; before it, the byte there is overwritten.
    if (position >= data.size()) data.resize(position + 1);
    data[position++] = static_cast<uint8_t>(value);
}

void ByteArray::writeUnsignedInt(uint32_t v) {
    if (bigEndian) {
        // `writeByte` keeps the low eight bits, so the shifts need no mask.
        writeByte(v >> 24);
        writeByte(v >> 16);
        writeByte(v >> 8);
        writeByte(v);
    } else {
        writeByte(v);
        writeByte(v >> 8);
        writeByte(v >> 16);
        writeByte(v >> 24);
    }
}

// Writes no length or closing zero: the reader must know the byte count.
void ByteArray::writeUTFBytes(const std::string& text) {
    for (unsigned char ch : text) writeByte(ch);
}

}  // namespace displaykit
