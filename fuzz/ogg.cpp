// The OGG decoder of the platform layer as sounds and music reach it: the
// bytes decoded whole (effects, AudioSource::decodeBytes) and, written to a
// file, opened as a stream (music, AudioSource::streamFile) and read through
// to its end as a channel reads it, with a seek back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "displaykit/AudioSource.h"

namespace {
void readThrough(const displaykit::AudioSource& source) {
    auto reader = source.openReader();
    std::vector<float> buffer(2 * 1024);
    // A bound on the reads: a decoder that never reaches the end is a finding
    // for the fuzzer's timeout, not an endless replay.
    for (int i = 0; i < 256 && reader->read(buffer.data(), 1024) == 1024; i++) {
    }
    reader->seek(0);
    (void)reader->read(buffer.data(), 64);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    fuzzsupport::readerErrorsOnly([&] {
        auto source = displaykit::AudioSource::decodeBytes(data, size, "fuzz.ogg");
        if (source) readThrough(*source);
    });
    const std::string file = fuzzsupport::workFolder() + "/music/fuzz.ogg";
    fuzzsupport::writeFile(file, fuzzsupport::text(data, size));
    fuzzsupport::readerErrorsOnly([&] {
        auto source = displaykit::AudioSource::streamFile(file);
        if (source) readThrough(*source);
    });
    return 0;
}
