// The reference decoder (libvorbisfile) reading Ogg Vorbis bytes held in
// memory, which the sound tests and the ogg fuzz target compare the game's
// decoder with.
#pragma once
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace fuzzsupport {

// Where the reference reads in the bytes; the bytes outlive it.
struct VorbisFileInMemory {
    const std::string* bytes = nullptr;
    size_t at = 0;

    // Opens `file` over the bytes, as ov_open_callbacks does: 0 when it opened.
    int open(OggVorbis_File* file) {
        ov_callbacks io{};
        io.read_func = [](void* to, size_t size, size_t count, void* self) -> size_t {
            auto* m = static_cast<VorbisFileInMemory*>(self);
            const size_t n = std::min(size * count, m->bytes->size() - m->at);
            std::memcpy(to, m->bytes->data() + m->at, n);
            m->at += n;
            return size ? n / size : 0;
        };
        io.seek_func = [](void* self, ogg_int64_t offset, int whence) -> int {
            auto* m = static_cast<VorbisFileInMemory*>(self);
            const int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? int64_t(m->at)
                                                      : int64_t(m->bytes->size());
            if (base + offset < 0 || base + offset > int64_t(m->bytes->size())) return -1;
            m->at = size_t(base + offset);
            return 0;
        };
        io.tell_func = [](void* self) -> long { return long(static_cast<VorbisFileInMemory*>(self)->at); };
        return ov_open_callbacks(this, file, nullptr, 0, io);
    }
};

}  // namespace fuzzsupport
