// A growable byte buffer with a read/write position, big-endian by default,
// as pixel reads (`BitmapData::getPixels`) and binary assets hand out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace displaykit {

class ByteArray {
public:
    std::vector<uint8_t> data;
    uint32_t position = 0;
    bool bigEndian = true;

    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    uint32_t get_length() const { return static_cast<uint32_t>(data.size()); }
    void set_length(uint32_t n) {
        data.resize(n);
        if (position > n) position = n;
    }
    uint32_t get_bytesAvailable() const {
        return position < data.size() ? static_cast<uint32_t>(data.size()) - position : 0;
    }

    // Reads past the end throw KitError ("End of file was encountered.").
    int readByte();
    int readUnsignedByte();
    uint32_t readUnsignedInt();
    int readInt();
    std::string readUTFBytes(uint32_t length);

    void writeByte(int value);
    void writeUnsignedInt(uint32_t value);
    void writeInt(int value) { writeUnsignedInt(static_cast<uint32_t>(value)); }
    void writeUTFBytes(const std::string& text);
    void clear() {
        data.clear();
        position = 0;
    }
};

}  // namespace displaykit
