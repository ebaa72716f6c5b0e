#include "displaykit/AudioSource.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/Mixer.h"
#include "displaykit/OggPageMap.h"
#include "displaykit/OggPageWalk.h"
#include "displaykit/SafeFile.h"
#include "displaykit/SoundBytes.h"
#include "displaykit/VorbisDecoder.h"
#include "windowkit/WorkerPool.h"

namespace displaykit {

// A streamed file: what its opening read, and the one walk of its pages (on a
// worker, or on the first seek that needs it before the worker came to it).
struct AudioStream {
    std::string path;
    VorbisDecoder::Opened opened;
    long rate = 0;
    int64_t frames = 0;  // set before the walk (-1: from it)

    std::mutex lock;
    std::condition_variable walkedNow;
    bool walking = false, walked = false;
    std::shared_ptr<const OggPageMap> map;
    std::string damage;
    std::function<void(const std::string&)> tell;  // waiting for the walk

    // The map of the file's pages, walking them first when nobody has.
    std::shared_ptr<const OggPageMap> mapped() {
        std::unique_lock<std::mutex> held(lock);
        if (walking || walked) {
            walkedNow.wait(held, [this] { return walked; });
            return map;
        }
        walking = true;
        held.unlock();
        SoundBytes bytes(path);
        auto walkedMap = std::make_shared<const OggPageMap>(OggPageMap::walk(bytes, opened.firstPage));
        if (frames < 0) frames = walkedMap->frames();  // a length only the walk tells
        std::string found = walkedMap->damage(rate, frames, path);
        held.lock();
        map = std::move(walkedMap);
        damage = std::move(found);
        walked = true;
        if (tell && !damage.empty()) MainThreadQueue::post([tell = std::move(tell), message = damage] { tell(message); });
        tell = nullptr;
        walkedNow.notify_all();
        return map;
    }
};

namespace {

// A file that is not there is a plain kit error; one that is there but does
// not open is a damaged file.
[[noreturn]] void throwUnopened(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw KitError("Sound file not found: " + path);
    throw DecodeError("Sound file cannot be read: " + path);
}

std::unique_ptr<SoundBytes> openBytes(const std::string& path) {
    auto bytes = std::make_unique<SoundBytes>(path);
    if (!bytes->open()) throwUnopened(path);
    return bytes;
}

// Decoded sound holds no more frames (at its file's rate) than this for each
// byte of its data: long near-silence at the lowest quality gives about 900,
// and damaged data may claim any number (the decoder keeps what it gives, so
// memory stays in bounds).
constexpr int64_t kMostDecodedFramesPerByte = 1024;
// Real sound that is not near silence takes no more than about ten.
constexpr int64_t kReservedFramesPerByte = 64;
// Nor more than this past the end its pages' granule positions give,
constexpr int64_t kSecondsPastGranules = 10;
// nor, at the mixer's rate, more than this.
constexpr int64_t kMostDecodedSeconds = 20 * 60;
// A stream's length is never more than its data can hold (see OggPageMap).
constexpr int64_t kMostStreamFramesPerByte = 4096;

std::vector<float> resample(const std::vector<float>& in, long fromRate, long toRate, int64_t mostFrames) {
    if (fromRate == toRate || in.empty()) return in;
    int64_t inFrames = int64_t(in.size() / 2);
    int64_t outFrames = std::min(mostFrames, inFrames * toRate / fromRate);
    std::vector<float> out(size_t(outFrames) * 2);
    double step = double(fromRate) / double(toRate);
    for (int64_t i = 0; i < outFrames; ++i) {
        double p = double(i) * step;
        int64_t a = std::min(int64_t(p), inFrames - 1);
        int64_t b = std::min(a + 1, inFrames - 1);
        float t = float(p - double(a));
        out[2 * i] = in[2 * a] + (in[2 * b] - in[2 * a]) * t;
        out[2 * i + 1] = in[2 * a + 1] + (in[2 * b + 1] - in[2 * a + 1]) * t;
    }
    return out;
}

}  // namespace

class DecodedReader : public AudioReader {
public:
    explicit DecodedReader(std::shared_ptr<const AudioSource> src) : src_(std::move(src)) {}
    int read(float* out, int frames) override {
        int64_t left = src_->frames_ - pos_;
        int n = int(std::min<int64_t>(frames, left));
        if (n > 0) std::memcpy(out, src_->pcm_.data() + pos_ * 2, size_t(n) * 2 * sizeof(float));
        pos_ += n;
        return n;
    }
    void seek(int64_t frame) override { pos_ = std::clamp<int64_t>(frame, 0, src_->frames_); }

private:
    std::shared_ptr<const AudioSource> src_;
    int64_t pos_ = 0;
};

namespace {

// One channel's read head over a streamed file: a decoder of its own over its
// own handle of the file; seeks past the start go through the walk's map.
class StreamReader : public AudioReader {
public:
    explicit StreamReader(std::shared_ptr<AudioStream> stream) : stream_(std::move(stream)) {
        auto bytes = std::make_unique<SoundBytes>(stream_->path);
        if (bytes->open()) decoder_ = std::make_unique<VorbisDecoder>(std::move(bytes), stream_->opened);
    }
    int read(float* out, int frames) override { return decoder_ ? decoder_->read(out, frames) : 0; }
    void seek(int64_t frame) override {
        if (!decoder_) return;
        if (frame > 0 && !map_) map_ = stream_->mapped();
        decoder_->seek(frame, map_.get());
    }

private:
    std::shared_ptr<AudioStream> stream_;
    std::shared_ptr<const OggPageMap> map_;
    std::unique_ptr<VorbisDecoder> decoder_;
};

}  // namespace

void AudioSource::decodeOpened(VorbisDecoder& decoder, const std::string& name) {
    tags_ = {decoder.comment("TITLE"), decoder.comment("ARTIST")};
    const long rate = decoder.rate();
    const SoundBytes& bytes = decoder.bytes();
    const OggPageMap map = OggPageMap::walk(bytes, decoder.firstPage());
    // At the file's rate, and at the mixer's once resampled: what the data
    // can hold, and a few seconds past what its granule positions say.
    const int64_t mostAtRate =
        std::max<int64_t>(1, std::min({bytes.size() * kMostDecodedFramesPerByte,
                                       map.frames() + kSecondsPastGranules * int64_t(rate),
                                       int64_t(double(kMostDecodedSeconds) * double(rate))}));
    const int64_t most = std::max<int64_t>(1, int64_t(double(mostAtRate) * Mixer::SAMPLE_RATE / double(rate)));
    // Room for what the granule positions say, as far as real sound of this size goes.
    pcm_.reserve(size_t(std::min({map.frames(), mostAtRate, bytes.size() * kReservedFramesPerByte})) * 2);
    constexpr int kChunk = 4096;
    int64_t decoded = 0;
    bool more = true;
    while (more && decoded < mostAtRate) {
        const int want = int(std::min<int64_t>(kChunk, mostAtRate - decoded));
        pcm_.resize(size_t(decoded + want) * 2);
        const int got = decoder.read(pcm_.data() + decoded * 2, want);
        decoded += got;
        more = got == want;
    }
    pcm_.resize(size_t(decoded) * 2);
    damage_ = map.damage(rate, decoded, name);
    if (more && damage_.empty()) {
        // Sound goes on past what its size can hold: damaged data, cut there.
        float rest[2];
        if (decoder.read(rest, 1) > 0)
            damage_ = OggPageMap::cutAt(decoded, rate, name);
    }
    if (rate != Mixer::SAMPLE_RATE) pcm_ = resample(pcm_, rate, Mixer::SAMPLE_RATE, most);
    pcm_.shrink_to_fit();
    frames_ = int64_t(pcm_.size() / 2);
}

std::shared_ptr<AudioSource> AudioSource::decodeFile(const std::string& path) {
    VorbisDecoder decoder(openBytes(path), path);
    auto src = std::make_shared<AudioSource>();
    src->path_ = path;
    src->decodeOpened(decoder, path);
    return src;
}

std::shared_ptr<AudioSource> AudioSource::decodeBytes(const uint8_t* bytes, size_t length,
                                                      const std::string& name) {
    VorbisDecoder decoder(std::make_unique<SoundBytes>(bytes, length), name);
    auto src = std::make_shared<AudioSource>();
    src->decodeOpened(decoder, name);
    return src;
}

std::shared_ptr<AudioSource> AudioSource::streamFile(const std::string& path) {
    VorbisDecoder opener(openBytes(path), path);
    const long rate = opener.rate();
    if (rate != Mixer::SAMPLE_RATE) return decodeFile(path);
    auto stream = std::make_shared<AudioStream>();
    stream->path = path;
    stream->opened = opener.opened();
    stream->rate = rate;
    const SoundBytes& bytes = opener.bytes();
    // The length from the last page, when it is one of the first link's sound:
    // the file holds one stream (or links that reuse its number). Else the walk
    // of every page tells, now.
    OggPageWalk::Last last;
    if (OggPageWalk::lastPage(bytes, opener.firstPage(), opener.serial(), last) && last.serial == opener.serial() &&
        last.granule >= 0) {
        stream->frames = std::min(last.granule, bytes.size() * kMostStreamFramesPerByte);
    } else {
        stream->frames = -1;
        stream->mapped();
    }
    auto src = std::make_shared<AudioSource>();
    src->path_ = path;
    src->streamed_ = true;
    src->frames_ = stream->frames;
    src->tags_ = {opener.comment("TITLE"), opener.comment("ARTIST")};
    src->stream_ = stream;
    std::weak_ptr<AudioStream> weak = stream;
    if (!stream->walked && !windowkit::WorkerPool::run([weak] {
            if (auto s = weak.lock()) s->mapped();
        }))
        stream->mapped();
    return src;
}

std::shared_ptr<AudioSource> AudioSource::fromFrames(std::vector<float> stereo) {
    auto src = std::make_shared<AudioSource>();
    src->pcm_ = std::move(stereo);
    src->frames_ = int64_t(src->pcm_.size() / 2);
    return src;
}

const std::string& AudioSource::damage() const {
    if (!stream_) return damage_;
    stream_->mapped();
    return stream_->damage;
}

void AudioSource::tellDamage(std::function<void(const std::string& message)> tell) const {
    if (stream_) {
        std::unique_lock<std::mutex> held(stream_->lock);
        if (!stream_->walked) {
            stream_->tell = std::move(tell);
            return;
        }
    }
    const std::string& message = damage();
    if (!message.empty()) tell(message);
}

std::unique_ptr<AudioReader> AudioSource::openReader() const {
    if (streamed_) return std::make_unique<StreamReader>(stream_);
    // The reader shares ownership of the decoded frames without copying them.
    return std::make_unique<DecodedReader>(shared_from_this());
}

void AudioSource::writeOggFile(const std::string& path, const std::vector<float>& samples, int channels,
                               int rate, const AudioTags& tags, float quality) {
    if (channels < 1 || channels > 2) throw KitError("Sound file needs 1 or 2 channels: " + path);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw KitError("Sound file cannot be encoded: " + path);
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    if (!tags.songName.empty()) vorbis_comment_add_tag(&vc, "TITLE", tags.songName.c_str());
    if (!tags.artist.empty()) vorbis_comment_add_tag(&vc, "ARTIST", tags.artist.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x50495801);
    // The pages are gathered and written whole through SafeFile.
    std::string bytes;
    auto writePage = [&](const ogg_page& og) {
        bytes.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        bytes.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);
    size_t frames = samples.size() / size_t(channels);
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(4096, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    SafeFile::write(path, bytes);
}

}  // namespace displaykit
