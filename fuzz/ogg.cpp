// The OGG decoder of the platform layer as sounds and music reach it, each way
// the game uses a sound: the bytes decoded whole (effects,
// AudioSource::decodeBytes) and, written to a file, opened as a stream (music,
// AudioSource::streamFile); each read from the start, seeked to points spread
// over the sound and read there, and played through the mixer from a point
// inside it with loops, as the pause menu's music starts. A stream's open
// walks its first pages only as far as the input sets (2 to 32 KiB, as a
// song's first 64 KiB), so that its reads and seeks, made before anything
// waits for the walk of every page, race the worker that walks them. The
// stream read through gives the frames of the whole decode, wherever that is
// not cut by its bounds: an effect and music are one sound. Every input is read
// twice: as it is, and with each page's checksum set to match the page, so
// that a change inside a page reaches the decoder instead of stopping at the
// page's check.
//
// Wherever the reference decoder, libvorbisfile, reads the input without a
// hole and gives sound of the length it tells, the decoder's frames are its
// frames: the length, every frame of the whole decode and the frames after
// seeks. They are compared at the file's own rates, as the decoder gives them
// before they are resampled for the mixer: the reference does not resample,
// and the resampler's frames are no one decoder's. Left out: links that reuse
// one stream number, or pages of a link's number after the next link began
// (the reference takes them for one link, its length the last page's granule
// position), links at rates the game does not play (which it refuses or
// passes over), and inputs that play longer than two million frames.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "displaykit/UncoveredLoop.h"
#include "VorbisFileInMemory.h"
#include "displaykit/DecodeError.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/OggChecksums.h"
#include "displaykit/sound/OggPageMap.h"
#include "displaykit/sound/OggPageWalk.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/sound/SoundBytes.h"
#include "displaykit/sound/VorbisDecoder.h"

namespace {

// The leak checker's, when the program has it.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

// Frames of two channels one after another, left then right.
PIX_UNCOVERED_LOOP void interleave(float* to, const float* left, const float* right, long frames) {
    for (long i = 0; i < frames; ++i) {
        *to++ = left[i];
        *to++ = right[i];
    }
}

// The reference's whole decode of bytes in memory, when it reads them without a hole.
struct ReferenceDecode {
    bool valid = false;
    int64_t frames = 0;
    std::vector<float> stereo;
};

ReferenceDecode referenceDecodeUnchecked(const std::string& bytes) {
    constexpr int64_t kMostFrames = 2'000'000;
    ReferenceDecode out;
    fuzzsupport::VorbisFileInMemory memory{&bytes};
    OggVorbis_File file;
    if (memory.open(&file) != 0) return out;
    out.frames = ov_pcm_total(&file, -1);
    bool valid = out.frames >= 0 && out.frames <= kMostFrames;
    std::set<long> serials;
    for (int i = 0; valid && i < ov_streams(&file); ++i) {
        valid = displaykit::OggPageMap::playedRate(ov_info(&file, i)->rate) &&
                serials.insert(ov_serialnumber(&file, i)).second;
    }
    while (valid) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &link);
        if (got == 0) break;
        if (got < 0 || int64_t(out.stereo.size() / 2) + got > kMostFrames) {
            valid = false;
            break;
        }
        const int channels = ov_info(&file, link)->channels;
        const size_t at = out.stereo.size();
        out.stereo.resize(at + size_t(got) * 2);
        interleave(&out.stereo[at], pcm[0], pcm[channels > 1 ? 1 : 0], got);
    }
    ov_clear(&file);
    // A length the reference's own decode does not give is no reading of it,
    // nor is no sound at all (where the game names the file as damaged).
    out.valid = valid && out.frames > 0 && int64_t(out.stereo.size() / 2) == out.frames;
    return out;
}

// The reference loses memory of its own opening some damaged inputs: what
// it takes is left out of the leak check, which is for the game's reader.
ReferenceDecode referenceDecode(const std::string& bytes) {
    if (__lsan_disable) __lsan_disable();
    ReferenceDecode decoded = referenceDecodeUnchecked(bytes);
    if (__lsan_enable) __lsan_enable();
    return decoded;
}

[[noreturn]] void differs(const std::string& what, int64_t a, int64_t b) {
    std::fprintf(stderr, "ogg: the decoder differs from the reference: %s (%lld against %lld)\n",
                 what.c_str(), static_cast<long long>(a), static_cast<long long>(b));
    std::abort();
}

// The first of `frames` stereo frames where a and b differ, or `frames`.
PIX_UNCOVERED_LOOP int64_t firstDifferent(const float* a, const float* b, int64_t frames) {
    for (int64_t i = 0; i < frames * 2; ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-6f)) return i / 2;
    return frames;
}

// All the decoder gives from where it is.
std::vector<float> readAll(displaykit::VorbisDecoder& decoder, int64_t most) {
    std::vector<float> out;
    std::vector<float> chunk(2 * 4096);
    while (int64_t(out.size() / 2) < most) {
        const int got =
            decoder.read(chunk.data(), int(std::min<int64_t>(4096, most - int64_t(out.size() / 2))));
        if (got == 0) break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * 2);
    }
    return out;
}

void compareWithReference(const std::string& bytes, uint32_t seed) {
    const ReferenceDecode ref = referenceDecode(bytes);
    if (!ref.valid) return;
    std::unique_ptr<displaykit::VorbisDecoder> decoder;
    try {
        decoder = std::make_unique<displaykit::VorbisDecoder>(
            std::make_unique<displaykit::SoundBytes>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     bytes.size()),
            "fuzz.ogg");
    } catch (const displaykit::DecodeError&) {
        differs("the reference reads it, the decoder does not open it", 0, ref.frames);
    }
    const displaykit::OggPageMap map = displaykit::OggPageMap::walk(decoder->bytes(), decoder->firstPage());
    // Links the reference takes for fewer: one whose stream number an earlier
    // link had, or pages of an earlier link's number after a later link began.
    std::set<long> serials;
    size_t link = 0;
    displaykit::OggPageWalk walk(decoder->bytes(), decoder->firstPage());
    while (walk.next()) {
        while (link < map.links().size() && map.links()[link].at <= walk.at()) {
            if (!serials.insert(map.links()[link].serial).second) return;
            ++link;
        }
        const long serial = ogg_page_serialno(&walk.page());
        if (link > 1 && serials.count(serial) && serial != map.links()[link - 1].serial) return;
    }
    if (map.frames() != ref.frames) differs("length", map.frames(), ref.frames);
    // Read as the whole decode reads it, following the map.
    decoder->follow(&map);
    const int64_t refFrames = int64_t(ref.stereo.size() / 2);
    const std::vector<float> whole = readAll(*decoder, refFrames + 1);
    if (int64_t(whole.size() / 2) != refFrames)
        differs("frames decoded", int64_t(whole.size() / 2), refFrames);
    if (const int64_t i = firstDifferent(whole.data(), ref.stereo.data(), refFrames); i < refFrames)
        differs("frame of the whole decode", i, refFrames);
    const int64_t points[] = {refFrames / 2, refFrames - 1, refFrames / 7,
                              int64_t(seed % uint64_t(refFrames)), 0};
    for (int64_t point : points) {
        decoder->seek(point, &map);
        const int64_t want = std::min<int64_t>(512, refFrames - point);
        const std::vector<float> got = readAll(*decoder, want);
        if (int64_t(got.size() / 2) != want)
            differs("frames read after a seek to " + std::to_string(point), int64_t(got.size() / 2), want);
        if (firstDifferent(got.data(), &ref.stereo[size_t(point) * 2], want) < want)
            differs("frames after a seek", point, refFrames);
    }
}

// Reads on from where the reader is, a bounded number of frames: a decoder
// that never reaches the end is a finding for the fuzzer's timeout.
void readOn(displaykit::AudioReader& reader, int chunks) {
    std::vector<float> buffer(2 * 1024);
    for (int i = 0; i < chunks && reader.read(buffer.data(), 1024) == 1024; i++) {
    }
}

// A stream's length is what its first and last pages say until the walk of
// its pages ends: the points are spread over that. What is wrong with the
// data, which waits for the walk, is asked last.
void readEveryWay(const std::shared_ptr<displaykit::AudioSource>& source, uint32_t seed) {
    const int64_t frames = source->frames();
    auto reader = source->openReader();
    readOn(*reader, 64);
    // Points spread over the sound, past its end, and one the input picks.
    const int64_t points[] = {frames / 2,
                              frames - 1,
                              frames / 5,
                              4 * frames / 5,
                              frames + 4096,
                              0,
                              frames > 0 ? int64_t(seed % uint64_t(frames)) : 0};
    for (int64_t point : points) {
        reader->seek(point);
        readOn(*reader, 4);
    }
    // Played from a point in its first half, looping, as the pause menu's music.
    auto sound = displaykit::Sound::fromSource(source);
    const double halfMs = double(displaykit::Mixer::framesToMs(frames / 2));
    auto channel = sound->play(halfMs > 0 ? double((seed >> 16) & 1023) / 1023.0 * halfMs : 0, 2);
    for (int i = 0; channel && i < 16 && displaykit::Mixer::activeChannels() > 0; ++i)
        (void)displaykit::Mixer::advance(8192);
    displaykit::Mixer::stopAll();
    (void)source->damage();
}

// Every byte of the input counts: in a well-formed file the first are the
// same in every input.
uint32_t seedOf(const std::string& bytes) {
    uint32_t seed = 2166136261u;
    for (unsigned char c : bytes) seed = (seed ^ c) * 16777619u;
    return seed;
}

// The stream read through against the whole decode, where every link gives
// its map's frames (a link without granule positions decodes as far as the
// whole decode's bounds go) and those bounds do not cut it.
void compareDecodedWithStreamed(const std::string& bytes, const displaykit::AudioSource& decoded,
                                const displaykit::AudioSource& streamed) {
    streamed.waitForWalk();
    std::unique_ptr<displaykit::VorbisDecoder> decoder;
    try {
        decoder = std::make_unique<displaykit::VorbisDecoder>(
            std::make_unique<displaykit::SoundBytes>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     bytes.size()),
            "fuzz.ogg");
    } catch (const displaykit::DecodeError&) {
        differs("the whole decode opens it, the decoder does not", 0, 0);
    }
    const displaykit::OggPageMap map = displaykit::OggPageMap::walk(decoder->bytes(), decoder->firstPage());
    for (const auto& link : map.links())
        if (!link.timed && link.rate > 0) return;
    const long rate = decoder->rate();
    const int64_t most = displaykit::AudioSource::mostDecodedFrames(int64_t(bytes.size()), map.frames(), rate);
    if (most <= map.frames() ||
        static_cast<long double>(most) * displaykit::Mixer::SAMPLE_RATE / rate <= streamed.frames() + 1)
        return;
    if (decoded.frames() != streamed.frames())
        differs("frames of the whole decode and of the stream", decoded.frames(), streamed.frames());
    const int64_t frames = decoded.frames();
    std::vector<float> whole(size_t(frames) * 2);
    decoded.openReader()->read(whole.data(), int(frames));
    auto reader = streamed.openReader();
    std::vector<float> chunk(2 * 4096);
    for (int64_t at = 0; at < frames;) {
        const int want = int(std::min<int64_t>(4096, frames - at));
        if (reader->read(chunk.data(), want) != want) differs("frames the stream gives", at, frames);
        if (const int64_t i = firstDifferent(chunk.data(), &whole[size_t(at) * 2], want); i < want)
            differs("frame of the stream against the whole decode", at + i, frames);
        at += want;
    }
}

void readInput(const std::string& bytes) {
    const uint32_t seed = seedOf(bytes);
    std::shared_ptr<displaykit::AudioSource> decoded, streamed;
    fuzzsupport::readerErrorsOnly([&] {
        decoded = displaykit::AudioSource::decodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                       bytes.size(), "fuzz.ogg");
        readEveryWay(decoded, seed);
    });
    const std::string file = fuzzsupport::workFolder() + "/music/fuzz.ogg";
    fuzzsupport::writeFile(file, bytes);
    displaykit::AudioSource::setFirstPagesWalk(int64_t(2048) << ((seed >> 28) % 5));
    fuzzsupport::readerErrorsOnly([&] {
        streamed = displaykit::AudioSource::streamFile(file);
        // Its start, read as the walk of its pages may still be going on.
        std::vector<float> start(2 * 4096);
        streamed->openReader()->read(start.data(), 4096);
        readEveryWay(streamed, seed);
    });
    if (decoded && streamed) compareDecodedWithStreamed(bytes, *decoded, *streamed);
    compareWithReference(bytes, seed);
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
