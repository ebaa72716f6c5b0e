// The OGG decoder of the platform layer as sounds and music reach it, each way
// the game uses a sound: the bytes decoded whole (effects,
// AudioSource::decodeBytes) and, written to a file, opened as a stream (music,
// AudioSource::streamFile); each read from the start, seeked to points spread
// over the sound and read there, and played through the mixer from a point
// inside it with loops, as the pause menu's music starts. Every input is read
// twice: as it is, and with each page's checksum set to match the page, so
// that a change inside a page reaches the decoder instead of stopping at the
// page's check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "displaykit/AudioSource.h"
#include "displaykit/Mixer.h"
#include "displaykit/OggChecksums.h"
#include "displaykit/Sound.h"

namespace {

// Reads on from where the reader is, a bounded number of frames: a decoder
// that never reaches the end is a finding for the fuzzer's timeout.
void readOn(displaykit::AudioReader& reader, int chunks) {
    std::vector<float> buffer(2 * 1024);
    for (int i = 0; i < chunks && reader.read(buffer.data(), 1024) == 1024; i++) {
    }
}

void readEveryWay(const std::shared_ptr<displaykit::AudioSource>& source, uint32_t seed) {
    (void)source->damage();
    const int64_t frames = source->frames();
    auto reader = source->openReader();
    readOn(*reader, 64);
    // Points spread over the sound, past its end, and one the input picks.
    const int64_t points[] = {frames / 2, frames - 1, frames / 5, 4 * frames / 5, frames + 4096, 0,
                              frames > 0 ? int64_t(seed % uint64_t(frames)) : 0};
    for (int64_t point : points) {
        reader->seek(point);
        readOn(*reader, 4);
    }
    // Played from a point in its first half, looping, as the pause menu's music.
    auto sound = displaykit::Sound::fromSource(source);
    const double halfMs = double(displaykit::Mixer::framesToMs(frames / 2));
    auto channel = sound->play(halfMs > 0 ? double(seed % 1000) / 1000.0 * halfMs : 0, 2);
    for (int i = 0; channel && i < 16 && displaykit::Mixer::activeChannels() > 0; ++i)
        (void)displaykit::Mixer::advance(8192);
    displaykit::Mixer::stopAll();
}

void readInput(const std::string& bytes) {
    uint32_t seed = 0;
    for (unsigned char c : bytes.substr(0, 8)) seed = seed * 31 + c;
    fuzzsupport::readerErrorsOnly([&] {
        auto source = displaykit::AudioSource::decodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                           bytes.size(), "fuzz.ogg");
        readEveryWay(source, seed);
    });
    const std::string file = fuzzsupport::workFolder() + "/music/fuzz.ogg";
    fuzzsupport::writeFile(file, bytes);
    fuzzsupport::readerErrorsOnly([&] { readEveryWay(displaykit::AudioSource::streamFile(file), seed); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const bool manual = (displaykit::Mixer::setManualClock(true), true);
    (void)manual;
    const std::string input = fuzzsupport::text(data, size);
    readInput(input);
    const std::string fixed = displaykit::OggChecksums::set(input);
    if (fixed != input) readInput(fixed);
    return 0;
}
