/*
 * Serves reads at any offset from a file or from memory, with the range checks shared by both.
 */
#include "displaykit/sound/SoundBytes.h"

#include <algorithm>
#include <cstring>

namespace displaykit {

SoundBytes::SoundBytes(const std::string& path) : path_(true) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return;
    if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::max<int64_t>(0, std::ftell(file_));
    // Measuring left the file at its end, so the first read must seek.
    filePosition_ = -1;
}

SoundBytes::SoundBytes(const uint8_t* bytes, size_t length) : bytes_(bytes), size_(bytes ? int64_t(length) : 0) {}

SoundBytes::~SoundBytes() {
    if (file_) std::fclose(file_);
}

size_t SoundBytes::readAt(int64_t offset, void* out, size_t count) const {
    if (offset < 0 || offset >= size_ || count == 0) return 0;
    // With size 100, offset 90 and count 20, 10 bytes are read.
    count = size_t(std::min<int64_t>(int64_t(count), size_ - offset));
    if (!path_) {
        std::memcpy(out, bytes_ + offset, count);
        return count;
    }
    if (!file_) return 0;
    // A read that starts where the last one ended skips the seek.
    if (filePosition_ != offset && std::fseek(file_, long(offset), SEEK_SET) != 0) {
        filePosition_ = -1;
        return 0;
    }
    const size_t n = std::fread(out, 1, count, file_);
    filePosition_ = offset + int64_t(n);
    return n;
}

}  // namespace displaykit
