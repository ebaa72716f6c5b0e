#include "displaykit/AudioSource.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "displaykit/DecodeError.h"
#include "displaykit/KitError.h"
#include "displaykit/Mixer.h"
#include "displaykit/SafeFile.h"

namespace displaykit {

namespace {

// A file that is not there is a plain kit error; one that is there but does
// not open as Ogg Vorbis is a damaged file.
[[noreturn]] void throwOpenError(const std::string& path, int code) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw KitError("Sound file not found: " + path);
    switch (code) {
        case OV_ENOTVORBIS:
            throw DecodeError("Sound file is not Ogg Vorbis: " + path);
        case OV_EVERSION:
        case OV_EBADHEADER:
            throw DecodeError("Sound file has a damaged Vorbis header: " + path);
        default:
            throw DecodeError("Sound file cannot be read: " + path);
    }
}

void readTags(OggVorbis_File* vf, AudioTags& tags) {
    vorbis_comment* vc = ov_comment(vf, -1);
    if (!vc) return;
    for (int i = 0; i < vc->comments; ++i) {
        std::string c(vc->user_comments[i], vc->comment_lengths[i]);
        auto eq = c.find('=');
        if (eq == std::string::npos) continue;
        std::string key = c.substr(0, eq);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        if (key == "TITLE") tags.songName = c.substr(eq + 1);
        if (key == "ARTIST") tags.artist = c.substr(eq + 1);
    }
}

// Appends decoded frames of an open file as interleaved stereo.
void decodeAll(OggVorbis_File* vf, const std::string& path, std::vector<float>& out) {
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue;
        if (n < 0) throw DecodeError("Sound file is damaged: " + path);
        vorbis_info* vi = ov_info(vf, section);
        int ch = vi ? vi->channels : 1;
        size_t at = out.size();
        out.resize(at + size_t(n) * 2);
        float* dst = out.data() + at;
        for (long i = 0; i < n; ++i) {
            dst[2 * i] = pcm[0][i];
            dst[2 * i + 1] = ch > 1 ? pcm[1][i] : pcm[0][i];
        }
    }
}

std::vector<float> resample(const std::vector<float>& in, long fromRate, long toRate) {
    if (fromRate == toRate || in.empty()) return in;
    int64_t inFrames = int64_t(in.size() / 2);
    int64_t outFrames = inFrames * toRate / fromRate;
    std::vector<float> out(size_t(outFrames) * 2);
    double step = double(fromRate) / double(toRate);
    for (int64_t i = 0; i < outFrames; ++i) {
        double p = double(i) * step;
        int64_t a = int64_t(p);
        int64_t b = std::min(a + 1, inFrames - 1);
        float t = float(p - double(a));
        out[2 * i] = in[2 * a] + (in[2 * b] - in[2 * a]) * t;
        out[2 * i + 1] = in[2 * a + 1] + (in[2 * b + 1] - in[2 * a + 1]) * t;
    }
    return out;
}

// Reads up to `size` bytes of the data into `out`; 0 at its end.
using ByteReader = std::function<size_t(char* out, size_t size)>;

// Seconds of `samples` at `rate`, to a tenth, written the same in every locale.
std::string seconds(int64_t samples, long rate) {
    const int64_t tenths = rate > 0 ? samples * 10 / rate : 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Walks the Ogg pages of the data and says what is wrong with it after its
// headers, or "" when every page is whole (its checksum matches), follows the
// one before it in its stream and the last one ends the stream. vorbisfile
// plays such data without a word: past bytes it cannot read it goes on at the
// next whole page (OV_HOLE at most), and a file cut short simply ends sooner.
// The position is the end of the last whole page of sound before the damage,
// from its granule position: what plays before it. Bytes after the end of the
// stream are no damage; nothing plays them.
std::string pageDamage(const ByteReader& read, long rate, const std::string& name) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    std::map<long, long> nextPage;       // by stream: the number its next page takes
    long sound = 0;                      // the stream whose granules give the position: a link's first
    int64_t linkStart = 0, granule = 0;  // samples before this link, and in it so far
    bool begun = false, ended = false;   // the sound stream has begun; its last page ended it
    std::optional<int64_t> damagedAt;
    bool playsOn = false;  // sound follows the damage
    size_t unread = 0;     // bytes read that no page or skip has taken yet
    auto damage = [&] {
        if (!damagedAt && !ended) damagedAt = linkStart + granule;
    };
    for (;;) {
        const long got = ogg_sync_pageseek(&sync, &page);
        if (got == 0) {
            constexpr size_t kChunk = 64 * 1024;
            char* buffer = ogg_sync_buffer(&sync, long(kChunk));
            const size_t n = buffer ? read(buffer, kChunk) : 0;
            if (n == 0) break;
            ogg_sync_wrote(&sync, long(n));
            unread += n;
            continue;
        }
        unread -= size_t(std::labs(got));
        if (got < 0) {
            damage();  // bytes that are no page: skipped
            continue;
        }
        const long serial = ogg_page_serialno(&page);
        const long number = ogg_page_pageno(&page);
        if (ogg_page_bos(&page)) {
            // A new link after the one before ended, or another stream beside this link's first.
            if (!begun || ended) {
                linkStart += granule;
                granule = 0;
                sound = serial;
                nextPage.clear();
                begun = true;
                ended = false;
            }
        } else if (auto it = nextPage.find(serial); it == nextPage.end() || it->second != number) {
            damage();  // a page missing, or one of a stream that has not begun
        }
        nextPage[serial] = number + 1;
        if (serial != sound) continue;
        const int64_t pageGranule = ogg_page_granulepos(&page);
        if (pageGranule >= 0) {
            if (damagedAt && linkStart + pageGranule > *damagedAt) playsOn = true;
            granule = pageGranule;
        }
        ended = ogg_page_eos(&page) != 0;
    }
    ogg_sync_clear(&sync);
    // A page begun but not whole at the end, or no page that ends the stream: cut short.
    if (unread > 0 || !ended) damage();
    if (!damagedAt) return "";
    const std::string at = seconds(*damagedAt, rate);
    return playsOn ? "Sound file is damaged after " + at + ", where it skips what cannot be read: " + name
                   : "Sound file is damaged or cut short after " + at + ", where it stops: " + name;
}

std::string fileDamage(const std::string& path, long rate) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "";
    std::string damage =
        pageDamage([file](char* out, size_t size) { return std::fread(out, 1, size, file); }, rate, path);
    std::fclose(file);
    return damage;
}

long rateOf(OggVorbis_File* vf) {
    vorbis_info* vi = ov_info(vf, -1);
    return vi ? vi->rate : 0;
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

class StreamReader : public AudioReader {
public:
    explicit StreamReader(const std::string& path) : path_(path) {
        open_ = ov_fopen(path.c_str(), &vf_) == 0;
        if (open_) {
            vorbis_info* vi = ov_info(&vf_, -1);
            channels_ = vi ? vi->channels : 1;
        }
    }
    ~StreamReader() override {
        if (open_) ov_clear(&vf_);
    }
    int read(float* out, int frames) override {
        if (!open_) return 0;
        int done = 0;
        while (done < frames) {
            float** pcm = nullptr;
            long n = ov_read_float(&vf_, &pcm, frames - done, &section_);
            if (n == OV_HOLE) continue;
            if (n <= 0) break;
            vorbis_info* vi = ov_info(&vf_, section_);
            int ch = vi ? vi->channels : channels_;
            for (long i = 0; i < n; ++i) {
                out[2 * (done + i)] = pcm[0][i];
                out[2 * (done + i) + 1] = ch > 1 ? pcm[1][i] : pcm[0][i];
            }
            done += int(n);
        }
        return done;
    }
    void seek(int64_t frame) override {
        if (open_) ov_pcm_seek(&vf_, std::max<int64_t>(0, frame));
    }

private:
    std::string path_;
    OggVorbis_File vf_{};
    bool open_ = false;
    int channels_ = 1;
    int section_ = 0;
};

}  // namespace

void AudioSource::decodeOpened(OggVorbis_File* vf, const std::string& name) {
    readTags(vf, tags_);
    vorbis_info* vi = ov_info(vf, -1);
    long rate = vi ? vi->rate : Mixer::SAMPLE_RATE;
    try {
        decodeAll(vf, name, pcm_);
    } catch (...) {
        ov_clear(vf);
        throw;
    }
    ov_clear(vf);
    if (rate != Mixer::SAMPLE_RATE) pcm_ = resample(pcm_, rate, Mixer::SAMPLE_RATE);
    frames_ = int64_t(pcm_.size() / 2);
}

std::shared_ptr<AudioSource> AudioSource::decodeFile(const std::string& path) {
    OggVorbis_File vf;
    int rc = ov_fopen(path.c_str(), &vf);
    if (rc != 0) throwOpenError(path, rc);
    auto src = std::make_shared<AudioSource>();
    src->path_ = path;
    src->damage_ = fileDamage(path, rateOf(&vf));
    src->decodeOpened(&vf, path);
    return src;
}

namespace {
// The read head of OGG data in memory, for vorbisfile's callbacks.
struct MemoryOgg {
    const uint8_t* bytes;
    size_t length;
    size_t at = 0;
};

size_t memoryRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryOgg*>(source);
    if (size == 0) return 0;
    size_t n = std::min(count, (m->length - m->at) / size);
    std::memcpy(out, m->bytes + m->at, n * size);
    m->at += n * size;
    return n;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryOgg*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->at)
                                            : ogg_int64_t(m->length);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->length)) return -1;
    m->at = size_t(to);
    return 0;
}

long memoryTell(void* source) { return long(static_cast<MemoryOgg*>(source)->at); }
}  // namespace

std::shared_ptr<AudioSource> AudioSource::decodeBytes(const uint8_t* bytes, size_t length,
                                                      const std::string& name) {
    MemoryOgg memory{bytes, bytes ? length : 0};
    ov_callbacks callbacks{memoryRead, memorySeek, nullptr, memoryTell};
    OggVorbis_File vf;
    int rc = ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks);
    if (rc != 0)
        throw DecodeError(rc == OV_ENOTVORBIS ? "Sound data is not Ogg Vorbis: " + name
                                              : "Sound data cannot be read: " + name);
    auto src = std::make_shared<AudioSource>();
    MemoryOgg walk{bytes, memory.length};
    src->damage_ = pageDamage([&walk](char* out, size_t size) { return memoryRead(out, 1, size, &walk); },
                              rateOf(&vf), name);
    src->decodeOpened(&vf, name);
    return src;
}

std::shared_ptr<AudioSource> AudioSource::streamFile(const std::string& path) {
    OggVorbis_File vf;
    int rc = ov_fopen(path.c_str(), &vf);
    if (rc != 0) throwOpenError(path, rc);
    vorbis_info* vi = ov_info(&vf, -1);
    long rate = vi ? vi->rate : 0;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    bool seekable = ov_seekable(&vf) != 0;
    if (rate != Mixer::SAMPLE_RATE || !seekable || total < 0) {
        ov_clear(&vf);
        return decodeFile(path);
    }
    auto src = std::make_shared<AudioSource>();
    src->path_ = path;
    src->streamed_ = true;
    src->frames_ = total;
    readTags(&vf, src->tags_);
    ov_clear(&vf);
    src->damage_ = fileDamage(path, rate);
    return src;
}

std::shared_ptr<AudioSource> AudioSource::fromFrames(std::vector<float> stereo) {
    auto src = std::make_shared<AudioSource>();
    src->pcm_ = std::move(stereo);
    src->frames_ = int64_t(src->pcm_.size() / 2);
    return src;
}

std::unique_ptr<AudioReader> AudioSource::openReader() const {
    if (streamed_) return std::make_unique<StreamReader>(path_);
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
