#include "displaykit/sound/AudioSource.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <numeric>

#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/OggPageMap.h"
#include "displaykit/sound/OggPageWalk.h"
#include "displaykit/sound/Resampler.h"
#include "displaykit/storage/SafeFile.h"
#include "displaykit/sound/SoundBytes.h"
#include "displaykit/sound/VorbisDecoder.h"
#include "windowkit/WorkerPool.h"

namespace displaykit {

namespace {

constexpr long kMixerRate = Mixer::SAMPLE_RATE;

// Frames of a link at `rate` once resampled to the mixer's rate.
int64_t atMixerRate(int64_t frames, long rate) {
    if (rate == kMixerRate || rate <= 0) return rate > 0 ? frames : 0;
    return int64_t((static_cast<long double>(frames) * kMixerRate + rate / 2) / rate);
}

}  // namespace

// What a walk of a streamed file's pages gives: its map, where each link
// starts in the mixer's frames, the length and, for a walk of every page,
// what is wrong with the data.
struct StreamPages {
    OggPageMap map;
    std::vector<int64_t> mixerStarts;  // by link
    int64_t frames = 0;                // at the mixer's rate
    std::string damage;

    StreamPages(OggPageMap walked, const std::string& path) : map(std::move(walked)) {
        for (const OggPageMap::Link& link : map.links()) {
            mixerStarts.push_back(frames);
            frames += atMixerRate(link.length, link.rate);
        }
        if (map.whole()) damage = map.damage(map.frames(), path);
    }

    // Where to decode from for mixer frame `frame`: a frame of the walk's
    // (each link at its rate), and the mixer frames to drop from there. The
    // frame decoded from is one whose time falls on a mixer frame as well, so
    // that the frames resampled from it are those resampled from the link's
    // start (when that takes no more than a tenth of a second of sound).
    struct Seek {
        int64_t at = 0, drop = 0;
    };
    Seek seekFor(int64_t frame) const {
        const auto& links = map.links();
        if (links.empty()) return {};
        size_t i = 0;
        while (i + 1 < links.size() && mixerStarts[i + 1] <= frame) ++i;
        const OggPageMap::Link& link = links[i];
        if (link.rate <= 0) return {link.start, 0};
        const int64_t into = frame - mixerStarts[i];
        const int64_t common = std::gcd(int64_t(link.rate), int64_t(kMixerRate));
        const int64_t atRate = link.rate / common, atMixer = kMixerRate / common;
        if (atRate <= std::max<int64_t>(1, link.rate / 10)) {
            const int64_t steps = into / atMixer;
            if (steps * atRate >= link.length) return {link.start + link.length, 0};
            return {link.start + steps * atRate, into - steps * atMixer};
        }
        const auto at = int64_t(static_cast<long double>(into) * link.rate / kMixerRate);
        return {link.start + std::min(at, link.length), 0};
    }
};

// A streamed file: what its opening read, the walk of its first pages, and
// the walk of all of them (on a worker, or by the first reader that needs it
// before the worker has ended it).
struct AudioStream {
    std::string path;
    VorbisDecoder::Opened opened;
    // The first pages' walk (every page's, for a short file), and the frames
    // of the first link it places for sure: at the link's rate and at the
    // mixer's.
    std::shared_ptr<const StreamPages> early;
    int64_t earlySure = 0, earlyMixer = 0;
    std::atomic<int64_t> frames{0};  // the length known so far

    std::mutex lock;
    std::shared_ptr<const StreamPages> pages;               // every page's, once walked
    std::function<void(const std::string& message)> tell;  // waiting for the walk

    // The walk of every page, once done.
    std::shared_ptr<const StreamPages> walkedIfDone() {
        std::lock_guard<std::mutex> held(lock);
        return pages;
    }
    // The walk of every page, walking them when it is not done yet. A thread
    // that needs it walks them itself rather than wait for another: the
    // mixer's feeder, which plays at a raised priority, is never held up by
    // a worker that gets no time.
    std::shared_ptr<const StreamPages> walked() {
        if (auto done = walkedIfDone()) return done;
        SoundBytes bytes(path);
        if (!bytes.open()) return publish(early);  // the file went: what its first pages gave
        return publish(std::make_shared<const StreamPages>(OggPageMap::walk(bytes, opened.firstPage), path));
    }
    // The first walk to end is the walk: what waits for it is told, the
    // damage it found going to the main thread before anyone can see it ended.
    std::shared_ptr<const StreamPages> publish(const std::shared_ptr<const StreamPages>& found) {
        std::lock_guard<std::mutex> held(lock);
        if (pages) return pages;
        if (tell && !found->damage.empty())
            MainThreadQueue::post([told = std::move(tell), message = found->damage] { told(message); });
        tell = nullptr;
        pages = found;
        frames.store(found->frames);
        return pages;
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
// nor more than this.
constexpr int64_t kMostDecodedSeconds = 20 * 60;

constexpr int kChunk = 4096;
// No stream plays more than this a byte (see OggPageMap).
constexpr int64_t kMostStreamFramesPerByte = 4096;
// What a stream's open walks of its first pages: a few seconds of sound.
std::atomic<int64_t> earlyWalkBytes{64 * 1024};
// The fewest frames handed to a resampler at once, and the silence that ends a run.
constexpr int kLeastPut = 1024;
constexpr int kRunPadding = 2048;

// Frames of one link after another as a decoder gives them, turned into
// frames at the mixer's rate: those at its rate as they are, others through a
// resampler made for each link's run of frames. The resampler is handed
// whole runs of frames that last a whole number of mixer frames (160 at
// 48 kHz make 147), so that it counts no part of a frame and its frames stay
// on the mixer's, and at least 1,024 at a time: SDL's stream resamples fewer
// in parts of its own size, which are not such runs. A run ends with silence
// handed in after it, to bring out the frames its filter holds back, and
// gives exactly the frames its length makes at the mixer's rate.
class MixerRateFrames {
public:
    // Takes no more than `most` frames from the decoder.
    explicit MixerRateFrames(int64_t most = INT64_MAX) : most_(most) {}
    // Up to `frames` frames at the mixer's rate into `out`: how many, 0 only
    // once the decoder has given all it has (or all it may).
    int read(VorbisDecoder& decoder, float* out, int frames) {
        for (;;) {
            if (ending_ || endingLeft_ > 0) {
                // Exactly the frames the run's length gives: the resampler's last may be more or fewer.
                const int want = int(std::min<int64_t>(frames, endingLeft_));
                int got = ending_ ? ending_->get(out, want) : 0;
                if (got == 0) {
                    ending_.reset();
                    std::fill(out, out + size_t(want) * 2, 0.0f);
                    got = want;
                }
                endingLeft_ -= got;
                if (endingLeft_ == 0) ending_.reset();
                if (got > 0) return got;
            }
            if (resampler_) {
                const int got = resampler_->get(out, frames);
                runOut_ += got;
                if (got > 0) return got;
            } else if (heldAt_ < held_) {
                const int n = std::min(frames, held_ - heldAt_);
                std::memcpy(out, at(heldAt_), size_t(n) * 2 * sizeof(float));
                heldAt_ += n;
                return n;
            }
            if (done_ || paused()) return 0;
            // What is held is less than the resampler's unit: the decoder's next frames go after it.
            const int left = held_ - heldAt_;
            std::memmove(at(0), at(heldAt_), size_t(left) * 2 * sizeof(float));
            heldAt_ = 0;
            held_ = left;
            const int64_t may = std::min({int64_t(kChunk), most_ - taken_, limit_ >= 0 ? limit_ - taken_ : INT64_MAX});
            const int n = may > 0 ? decoder.read(at(left), int(may)) : 0;
            taken_ += n;
            if (n == 0 || decoder.readRate() != rate_ || decoder.readLink() != link_) {
                // The run of this link ends: all it holds goes through.
                if (resampler_) {
                    std::vector<float> last(size_t((left + kRunPadding + unit_ - 1) / unit_ * unit_) * 2,
                                            0.0f);
                    std::copy(at(0), at(left), last.begin());
                    resampler_->put(last.data(), int(last.size() / 2));
                    runIn_ += left;
                    endingLeft_ = std::max<int64_t>(0, atMixerRate(runIn_, rate_) - runOut_);
                    ending_ = std::move(resampler_);
                }
                std::memmove(at(0), at(left), size_t(n) * 2 * sizeof(float));
                held_ = n;
                if (n == 0) {
                    done_ = true;
                    continue;
                }
                rate_ = decoder.readRate();
                link_ = decoder.readLink();
                runIn_ = runOut_ = 0;
                if (rate_ != kMixerRate) {
                    resampler_ = std::make_unique<Resampler>(rate_, kMixerRate);
                    const int whole = int(rate_ / std::gcd(rate_, kMixerRate));
                    unit_ = whole <= kLeastPut ? (kLeastPut + whole - 1) / whole * whole : kLeastPut;
                }
            } else {
                held_ = left + n;
            }
            if (resampler_) {
                heldAt_ = held_ / unit_ * unit_;
                resampler_->put(at(0), heldAt_);
                runIn_ += heldAt_;
            }
        }
    }
    // For a seek: nothing held.
    void clear() {
        resampler_.reset();
        ending_.reset();
        endingLeft_ = 0;
        rate_ = 0;
        link_ = -1;
        held_ = heldAt_ = 0;
        done_ = false;
    }
    // Frames taken from the decoder so far (at their own rates).
    int64_t taken() const { return taken_; }
    // Takes no more than `frames` more from the decoder until resume():
    // read() gives 0 once it has given what they make, and paused() is true.
    void pauseAfter(int64_t frames) { limit_ = taken_ + std::max<int64_t>(0, frames); }
    void resume() { limit_ = -1; }
    bool paused() const { return limit_ >= 0 && taken_ >= limit_; }
    // Frames taken that are not given yet.
    bool holding() const {
        return heldAt_ < held_ || (resampler_ && resampler_->available() > 0) || endingLeft_ > 0;
    }

private:
    float* at(int frame) { return in_.data() + size_t(frame) * 2; }

    int64_t most_;
    int64_t limit_ = -1;
    std::vector<float> in_ = std::vector<float>(size_t(kChunk + 2 * kLeastPut) * 2);
    int held_ = 0, heldAt_ = 0;  // frames in in_, and the first not given yet
    long rate_ = 0;
    int64_t link_ = -1;
    int unit_ = 1;
    bool done_ = false;
    int64_t taken_ = 0;
    std::unique_ptr<Resampler> resampler_;
    std::unique_ptr<Resampler> ending_;  // of the run before, its last frames to give
    int64_t endingLeft_ = 0;             // how many
    int64_t runIn_ = 0, runOut_ = 0;     // frames into and out of the run's resampler
};

}  // namespace

int64_t AudioSource::mostDecodedFrames(int64_t bytes, int64_t granuleFrames, long rate) {
    return std::max<int64_t>(
        1, std::min({bytes * kMostDecodedFramesPerByte, granuleFrames + kSecondsPastGranules * int64_t(rate),
                     kMostDecodedSeconds * int64_t(rate)}));
}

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
// own handle of the file, resampled as it plays; seeks go through the walk's
// map. It gives exactly the stream's length: silence where the data ends
// before its granule positions say, nothing past them. Until it needs more
// than the first pages tell, it reads and seeks by their walk; past that it
// waits for the walk of every page. A seek is made at the next read, so that
// the thread that reads is the one that waits.
class StreamReader : public AudioReader {
public:
    explicit StreamReader(std::shared_ptr<AudioStream> stream) : stream_(std::move(stream)) {
        auto bytes = std::make_unique<SoundBytes>(stream_->path);
        if (bytes->open()) decoder_ = std::make_unique<VorbisDecoder>(std::move(bytes), stream_->opened);
        pages_ = stream_->walkedIfDone();
        early_ = !pages_;
        if (early_) pages_ = stream_->early;
        if (decoder_) decoder_->follow(&pages_->map);
        if (early_) frames_.pauseAfter(stream_->earlySure);
    }
    int read(float* out, int frames) override {
        if (seeking_) seekNow();
        while (drop_ > 0 && decoder_) {
            std::vector<float> dropped(size_t(std::min<int64_t>(drop_, kChunk)) * 2);
            const int got = take(dropped.data(), int(dropped.size() / 2));
            drop_ = got > 0 ? drop_ - got : 0;
        }
        int done = 0;
        while (done < frames) {
            if (early_ && pos_ >= stream_->earlyMixer) walked();
            const int64_t end = early_ ? stream_->earlyMixer : pages_->frames;
            if (pos_ >= end) break;
            const int want = int(std::min<int64_t>(frames - done, end - pos_));
            float* to = out + size_t(done) * 2;
            int got = decoder_ ? take(to, want) : 0;
            if (got == 0) {
                std::fill(to, to + size_t(want) * 2, 0.0f);
                got = want;
            }
            done += got;
            pos_ += got;
        }
        return done;
    }
    void seek(int64_t frame) override {
        seeking_ = true;
        seekTo_ = std::max<int64_t>(0, frame);
    }

private:
    // Frames from the decoder, past a pause at the end of what the first
    // pages tell once the walk of every page is there.
    int take(float* out, int frames) {
        for (;;) {
            const int got = frames_.read(*decoder_, out, frames);
            if (got > 0 || !early_ || !frames_.paused()) return got;
            walked();
        }
    }
    void walked() {
        pages_ = stream_->walked();
        early_ = false;
        frames_.resume();
        if (decoder_) decoder_->follow(&pages_->map);
    }
    void seekNow() {
        seeking_ = false;
        if (early_ && seekTo_ >= stream_->earlyMixer) walked();
        pos_ = std::min(seekTo_, early_ ? stream_->earlyMixer : pages_->frames);
        frames_.clear();
        frames_.resume();
        const StreamPages::Seek to = pages_->seekFor(pos_);
        drop_ = to.drop;
        if (decoder_) decoder_->seek(to.at, &pages_->map);
        if (early_) frames_.pauseAfter(stream_->earlySure - to.at);
    }

    std::shared_ptr<AudioStream> stream_;
    std::shared_ptr<const StreamPages> pages_;
    bool early_ = false;  // pages_ is the walk of the first pages
    std::unique_ptr<VorbisDecoder> decoder_;
    MixerRateFrames frames_;
    int64_t pos_ = 0;
    int64_t drop_ = 0;  // frames resampled past a seek's frame, before it
    bool seeking_ = false;
    int64_t seekTo_ = 0;
};

}  // namespace

void AudioSource::decodeOpened(VorbisDecoder& decoder, const std::string& name) {
    tags_ = {decoder.comment("TITLE"), decoder.comment("ARTIST")};
    const long rate = decoder.rate();
    const SoundBytes& bytes = decoder.bytes();
    const OggPageMap map = OggPageMap::walk(bytes, decoder.firstPage());
    // At the file's rate, and at the mixer's once resampled: what the data
    // can hold, and a few seconds past what its granule positions say.
    const int64_t mostAtRate = mostDecodedFrames(bytes.size(), map.frames(), rate);
    const int64_t most = std::max<int64_t>(1, atMixerRate(mostAtRate, rate));
    // Room for what the granule positions say, as far as real sound of this size goes.
    pcm_.reserve(size_t(atMixerRate(
                     std::min({map.frames(), mostAtRate, bytes.size() * kReservedFramesPerByte}), rate)) *
                 2);
    // Decoded a chunk at a time up to the bounds, resampled as it goes, each
    // link as long as the walk counts it.
    decoder.follow(&map);
    MixerRateFrames frames(mostAtRate);
    std::vector<float> chunk(size_t(kChunk) * 2);
    int64_t made = 0;
    for (;;) {
        const int want = int(std::min<int64_t>(kChunk, most - made));
        const int got = want > 0 ? frames.read(decoder, chunk.data(), want) : 0;
        if (got == 0) break;
        pcm_.insert(pcm_.end(), chunk.begin(), chunk.begin() + ptrdiff_t(got) * 2);
        made += got;
    }
    damage_ = map.damage(frames.taken(), name);
    if ((made >= most || frames.taken() >= mostAtRate) && damage_.empty()) {
        // Sound goes on past what its size can hold: damaged data, cut there.
        float rest[2];
        if (frames.holding() || decoder.read(rest, 1) > 0)
            damage_ = OggPageMap::cutAt(made, kMixerRate, name);
    }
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
    auto stream = std::make_shared<AudioStream>();
    stream->path = path;
    stream->opened = opener.opened();
    const SoundBytes& bytes = opener.bytes();
    // The first pages tell where the sound begins, and where the reads and
    // seeks of its first seconds go.
    const int64_t window = std::max<int64_t>(1, earlyWalkBytes.load());
    auto early =
        std::make_shared<const StreamPages>(OggPageMap::walk(bytes, opener.firstPage(), window), path);
    if (!early->map.whole() && early->map.links().empty()) {
        // Its sound begins past them (after the first pages of other
        // streams): there is no start to play before the walk of every page.
        early = std::make_shared<const StreamPages>(OggPageMap::walk(bytes, opener.firstPage()), path);
    }
    stream->early = early;
    if (early->map.whole() || early->map.links().empty()) {
        stream->pages = early;
        stream->frames.store(early->frames);
    } else {
        const OggPageMap::Link& first = early->map.links().front();
        stream->earlySure = early->map.sure();
        stream->earlyMixer =
            first.rate > 0 ? int64_t(static_cast<long double>(stream->earlySure) * kMixerRate / first.rate) : 0;
        // Until the walk of every page ends, the length its last page gives,
        // or as much as its size holds at the rate of its first pages.
        const int64_t last = OggPageWalk::lastGranule(bytes, opener.firstPage(), opener.serial());
        int64_t atRate = 0;
        if (last >= 0 && first.timed)
            atRate = std::clamp<int64_t>(last - first.begin, 0, bytes.size() * kMostStreamFramesPerByte);
        else
            atRate = int64_t(static_cast<long double>(stream->earlySure) * bytes.size() / window);
        stream->frames.store(std::max(stream->earlyMixer, atMixerRate(atRate, first.rate)));
        std::weak_ptr<AudioStream> weak = stream;
        if (!windowkit::WorkerPool::run([weak] {
                if (auto s = weak.lock()) s->walked();
            }))
            stream->walked();
    }
    auto src = std::make_shared<AudioSource>();
    src->path_ = path;
    src->streamed_ = true;
    src->tags_ = {opener.comment("TITLE"), opener.comment("ARTIST")};
    src->stream_ = std::move(stream);
    return src;
}

void AudioSource::setFirstPagesWalk(int64_t bytes) { earlyWalkBytes.store(std::max<int64_t>(1, bytes)); }

std::shared_ptr<AudioSource> AudioSource::fromFrames(std::vector<float> stereo) {
    auto src = std::make_shared<AudioSource>();
    src->pcm_ = std::move(stereo);
    src->frames_ = int64_t(src->pcm_.size() / 2);
    return src;
}

int64_t AudioSource::frames() const { return stream_ ? stream_->frames.load() : frames_; }

void AudioSource::waitForWalk() const {
    if (stream_) (void)stream_->walked();
}

const std::string& AudioSource::damage() const { return stream_ ? stream_->walked()->damage : damage_; }

void AudioSource::tellDamage(std::function<void(const std::string& message)> tell) const {
    std::shared_ptr<const StreamPages> walked;
    if (stream_) {
        std::lock_guard<std::mutex> held(stream_->lock);
        if (!stream_->pages) {
            stream_->tell = std::move(tell);
            return;
        }
        walked = stream_->pages;
    }
    const std::string& message = walked ? walked->damage : damage_;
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
