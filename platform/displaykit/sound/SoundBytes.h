// The bytes of a sound file as its readers take them: read at any offset, from
// a file each reader opens for itself or from memory the caller keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace displaykit {

class SoundBytes {
public:
    // Opens the file; `open()` is false when it cannot be opened.
    explicit SoundBytes(const std::string& path);
    // Bytes in memory, which must outlive this object (null with length 0: none).
    SoundBytes(const uint8_t* bytes, size_t length);
    ~SoundBytes();
    SoundBytes(const SoundBytes&) = delete;
    SoundBytes& operator=(const SoundBytes&) = delete;

    bool open() const { return file_ != nullptr || !path_; }
    int64_t size() const { return size_; }
    // Copies up to `count` bytes from `offset` into `out`: how many (0 past the end).
    size_t readAt(int64_t offset, void* out, size_t count) const;

private:
    bool path_ = false;  // a file, not memory
    std::FILE* file_ = nullptr;
    mutable int64_t filePosition_ = -1;  // where the file's next read starts, -1 unknown
    const uint8_t* bytes_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace displaykit
