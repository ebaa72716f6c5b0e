#include "displaykit/sound/VorbisDecoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "displaykit/DecodeError.h"
#include "displaykit/sound/OggPageMap.h"
#include "displaykit/sound/OggPageWalk.h"
#include "displaykit/sound/SoundBytes.h"

namespace displaykit {

// A link's three header packets and the state libvorbis reads from them.
// `broken` once libvorbis failed to make a decoder of it: it is not tried again.
struct VorbisHeaders {
    std::vector<std::string> packets;
    vorbis_info info{};
    vorbis_comment comment{};
    bool broken = false;

    VorbisHeaders() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisHeaders() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisHeaders(const VorbisHeaders&) = delete;
    VorbisHeaders& operator=(const VorbisHeaders&) = delete;
};

struct VorbisDecoder::Ogg {
    explicit Ogg(const SoundBytes& bytes) : walk(bytes, 0) { ogg_stream_init(&stream, 0); }
    ~Ogg() {
        clearDecoder();
        ogg_stream_clear(&stream);
    }
    void clearDecoder() {
        if (!ready) return;
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        ready = false;
    }
    OggPageWalk walk;
    ogg_stream_state stream{};
    ogg_packet packet{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    bool ready = false;  // dsp and block are made
};

namespace {

constexpr long kLowestRate = OggPageMap::kLowestRate;
// Frames decoded after a seek before a granule position says where they are;
// past this the seek takes them as they come.
constexpr int64_t kMostFramesToPlace = int64_t(1) << 20;

// The codec a stream's first page begins, when it is one the game does not play: "" otherwise.
std::string otherCodec(const ogg_page& page) {
    struct Codec {
        const char* magic;
        size_t length;
        const char* name;
    };
    static const Codec codecs[] = {
        {"OpusHead", 8, "Opus"},
        {"\x7f"
         "FLAC",
         5, "FLAC"},
        {"Speex   ", 8, "Speex"},
        {"\x80theora", 7, "Theora video"},
        {"CELT    ", 8, "CELT"},
        {"PCM     ", 8, "raw PCM"},
    };
    for (const Codec& c : codecs)
        if (size_t(page.body_len) >= c.length && std::memcmp(page.body, c.magic, c.length) == 0)
            return c.name;
    return "";
}

}  // namespace

VorbisDecoder::VorbisDecoder(std::unique_ptr<SoundBytes> bytes, const std::string& name)
    : bytes_(std::move(bytes)), ogg_(std::make_unique<Ogg>(*bytes_)) {
    firstPage_ = OggPageWalk::firstPage(*bytes_);
    if (firstPage_ < 0) throw DecodeError("Sound file is not Ogg Vorbis: " + name);
    // The streams of a link begin with a page each; the first Vorbis one is the sound.
    OggPageWalk& walk = ogg_->walk;
    walk.restart(firstPage_);
    std::string other;
    bool found = false;
    while (!found && walk.next() && ogg_page_bos(&walk.page())) {
        found = OggPageWalk::beginsVorbis(walk.page());
        if (!found && other.empty()) other = otherCodec(walk.page());
    }
    if (!found) {
        if (!other.empty())
            throw DecodeError("Sound file holds " + other + ", which the game does not play: " + name, true);
        throw DecodeError("Sound file is not Ogg Vorbis: " + name);
    }
    state_ = State::AWAIT_LINK;
    takePage();
    while (state_ == State::HEADERS && step()) {
    }
    if (state_ != State::AUDIO) throw DecodeError("Sound file has a damaged Vorbis header: " + name);
    // Below the lowest rate encoders make, resampling would make each frame
    // thousands. The decoder's state goes before the headers it reads, as in
    // the destructor, which a constructor that throws does not run.
    if (headers_->info.rate < kLowestRate) {
        ogg_->clearDecoder();
        throw DecodeError("Sound file has a rate of " + std::to_string(headers_->info.rate) +
                          " Hz, below the lowest the game plays (" + std::to_string(kLowestRate) +
                          " Hz): " + name);
    }
    first_ = headers_;
    firstSerial_ = serial_;
    firstLinkAt_ = linkAt_;
    readRate_ = first_->info.rate;
}

VorbisDecoder::VorbisDecoder(std::unique_ptr<SoundBytes> bytes, const Opened& opened)
    : bytes_(std::move(bytes)),
      ogg_(std::make_unique<Ogg>(*bytes_)),
      first_(opened.first),
      firstPage_(opened.firstPage),
      firstLinkAt_(opened.firstLinkAt),
      firstSerial_(opened.serial) {
    readRate_ = first_->info.rate;
    beginLinkAt(firstLinkAt_);
}

// The decoder's state reads its headers as it is cleared: it goes first.
VorbisDecoder::~VorbisDecoder() { ogg_.reset(); }

long VorbisDecoder::rate() const { return first_->info.rate; }

int VorbisDecoder::channels() const { return first_->info.channels; }

std::string VorbisDecoder::comment(const std::string& key) const {
    const vorbis_comment& vc = first_->comment;
    for (int i = 0; i < vc.comments; ++i) {
        if (!vc.user_comments[i] || vc.comment_lengths[i] < 0) continue;
        const std::string c(vc.user_comments[i], size_t(vc.comment_lengths[i]));
        const size_t eq = c.find('=');
        if (eq != key.size()) continue;
        bool same = true;
        for (size_t k = 0; k < eq && same; ++k)
            same = std::toupper(static_cast<unsigned char>(c[k])) ==
                   std::toupper(static_cast<unsigned char>(key[k]));
        if (same) return c.substr(eq + 1);
    }
    return "";
}

bool VorbisDecoder::step() {
    Ogg& o = *ogg_;
    if (state_ != State::AWAIT_LINK) {
        const int got = ogg_stream_packetout(&o.stream, &o.packet);
        if (got > 0) takePacket();
        if (got != 0) return true;  // a packet, or a hole before the next
        if (linkEnding_) {
            linkEnding_ = false;
            state_ = State::AWAIT_LINK;
            return true;
        }
    }
    if (!o.walk.next()) return false;
    takePage();
    return true;
}

void VorbisDecoder::takePage() {
    Ogg& o = *ogg_;
    const ogg_page& page = o.walk.page();
    const long serial = ogg_page_serialno(&page);
    // A link whose page that ends it was lost ends where the next begins.
    if ((state_ == State::AUDIO || state_ == State::SKIP_LINK) && ogg_page_bos(&page) &&
        OggPageWalk::beginsVorbis(page))
        state_ = State::AWAIT_LINK;
    if (state_ == State::AWAIT_LINK) {
        // The next link begins with its Vorbis stream's first page.
        if (!ogg_page_bos(&page) || !OggPageWalk::beginsVorbis(page)) return;
        serial_ = serial;
        ogg_stream_reset_serialno(&o.stream, int(serial));
        headerPackets_.clear();
        linkAt_ = o.walk.at();
        state_ = State::HEADERS;
    }
    if (serial != serial_ || ogg_stream_pagein(&o.stream, const_cast<ogg_page*>(&page)) != 0) return;
    if (ogg_page_eos(&page)) linkEnding_ = true;
}

void VorbisDecoder::takePacket() {
    Ogg& o = *ogg_;
    ogg_packet& p = o.packet;
    if (state_ == State::HEADERS) {
        headerPackets_.emplace_back(reinterpret_cast<const char*>(p.packet),
                                    size_t(std::max<long>(0, p.bytes)));
        if (headerPackets_.size() == 3) headersRead();
    } else if (state_ == State::AUDIO) {
        // A packet libvorbis does not take is left out; the next may be whole.
        if (vorbis_synthesis(&o.block, &p) == 0 && vorbis_synthesis_blockin(&o.dsp, &o.block) == 0)
            produce(p.granulepos);
    }
}

void VorbisDecoder::headersRead() {
    std::shared_ptr<VorbisHeaders> headers;
    if (headers_ && headers_->packets == headerPackets_)
        headers = headers_;
    else if (first_ && first_->packets == headerPackets_)
        headers = first_;
    else {
        headers = std::make_shared<VorbisHeaders>();
        headers->packets = headerPackets_;
        for (size_t i = 0; i < 3 && !headers->broken; ++i) {
            ogg_packet p{};
            p.packet = reinterpret_cast<unsigned char*>(headers->packets[i].data());
            p.bytes = long(headers->packets[i].size());
            p.b_o_s = i == 0;
            p.packetno = ogg_int64_t(i);
            headers->broken = vorbis_synthesis_headerin(&headers->info, &headers->comment, &p) != 0;
        }
    }
    // A later link below the lowest rate is passed over like one that does not
    // decode (the first is refused once its headers are read).
    if ((first_ && headers->info.rate < kLowestRate) || !makeReady(headers)) {
        state_ = State::SKIP_LINK;  // its pages are passed over up to the link's end
        jumpTo_ = -1;               // a seek into it plays on from the next link
        anchoring_ = false;
        return;
    }
    state_ = State::AUDIO;
    if (jumpTo_ >= 0) {
        const int64_t to = jumpTo_;
        jumpTo_ = -1;
        restartAt(to);
    }
}

bool VorbisDecoder::makeReady(const std::shared_ptr<VorbisHeaders>& headers) {
    Ogg& o = *ogg_;
    if (headers == headers_ && o.ready) {
        vorbis_synthesis_restart(&o.dsp);
        return true;
    }
    o.clearDecoder();
    headers_.reset();
    if (headers->broken) return false;
    // libvorbis clears only a state it made; this one starts empty.
    std::memset(&o.dsp, 0, sizeof o.dsp);
    std::memset(&o.block, 0, sizeof o.block);
    if (vorbis_synthesis_init(&o.dsp, &headers->info) != 0) {
        // Its codebooks are left half made: never again.
        headers->broken = true;
        return false;
    }
    vorbis_block_init(&o.dsp, &o.block);
    o.ready = true;
    headers_ = headers;
    return true;
}

void VorbisDecoder::produce(int64_t granule) {
    Ogg& o = *ogg_;
    const int channels = headers_->info.channels;
    pendingRate_ = headers_->info.rate;
    float** pcm = nullptr;
    int n = 0;
    int64_t made = 0;
    while ((n = vorbis_synthesis_pcmout(&o.dsp, &pcm)) > 0) {
        int from = 0;
        if (!anchoring_ && drop_ > 0) {
            from = int(std::min<int64_t>(drop_, n));
            drop_ -= from;
        }
        const size_t at = pending_.size();
        pending_.resize(at + size_t(n - from) * 2);
        float* to = pending_.data() + at;
        const float* left = pcm[0];
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        for (int i = from; i < n; ++i) {
            *to++ = left[i];
            *to++ = right[i];
        }
        made += n;
        vorbis_synthesis_read(&o.dsp, n);
    }
    if (!anchoring_) return;
    sinceRestart_ += made;
    if (granule >= 0) {
        // Where the frames decoded since the seek began, in the whole sound.
        const int64_t begun = linkStart_ + granule - linkBegin_ - sinceRestart_;
        int64_t drop = std::max<int64_t>(0, target_ - begun);
        const int64_t held = int64_t(pending_.size() - pendingAt_) / 2;
        const int64_t now = std::min(drop, held);
        pendingAt_ += size_t(now) * 2;
        drop_ = drop - now;
        anchoring_ = false;
    } else if (sinceRestart_ > kMostFramesToPlace) {
        anchoring_ = false;
    }
}

void VorbisDecoder::clearPending() {
    pending_.clear();
    pendingAt_ = 0;
    drop_ = 0;
    anchoring_ = false;
    sinceRestart_ = 0;
}

void VorbisDecoder::restartAt(int64_t offset) {
    Ogg& o = *ogg_;
    o.walk.restart(offset);
    ogg_stream_reset_serialno(&o.stream, int(serial_));
    if (o.ready) vorbis_synthesis_restart(&o.dsp);
    pending_.clear();
    pendingAt_ = 0;
    sinceRestart_ = 0;
    linkEnding_ = false;
}

void VorbisDecoder::beginLinkAt(int64_t offset) {
    ogg_->walk.restart(offset);
    state_ = State::AWAIT_LINK;
    linkEnding_ = false;
    pending_.clear();
    pendingAt_ = 0;
}

int VorbisDecoder::read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        if (!anchoring_ && pendingAt_ < pending_.size()) {
            // Frames of another link than those just given wait for the next read.
            if (done > 0 && pendingRate_ != readRate_) break;
            readRate_ = pendingRate_;
            const int n = int(std::min<size_t>(size_t(frames - done), (pending_.size() - pendingAt_) / 2));
            std::memcpy(out + size_t(done) * 2, pending_.data() + pendingAt_, size_t(n) * 2 * sizeof(float));
            pendingAt_ += size_t(n) * 2;
            done += n;
            if (pendingAt_ == pending_.size()) {
                pending_.clear();
                pendingAt_ = 0;
            }
            continue;
        }
        if (atEnd_) break;
        if (!step()) {
            atEnd_ = true;
            anchoring_ = false;  // what was decoded is all there is
        }
    }
    return done;
}

void VorbisDecoder::seek(int64_t frame, const OggPageMap* map) {
    clearPending();
    jumpTo_ = -1;
    atEnd_ = false;
    if (frame <= 0 || !map || map->links().empty()) {
        beginLinkAt(firstLinkAt_);
        drop_ = std::max<int64_t>(0, frame);
        return;
    }
    if (frame >= map->frames()) {
        atEnd_ = true;
        return;
    }
    const OggPageMap::Start start = map->startFor(frame);
    const OggPageMap::Link& link = map->links()[size_t(start.link)];
    if (start.page < 0) {
        beginLinkAt(link.at);
        drop_ = frame - link.start;
        return;
    }
    anchoring_ = true;
    target_ = frame;
    linkStart_ = link.start;
    linkBegin_ = link.begin;
    const int64_t page = map->pages()[size_t(start.page)].at;
    if (state_ == State::AUDIO && linkAt_ == link.at && ogg_->ready) {
        restartAt(page);
    } else {
        beginLinkAt(link.at);
        jumpTo_ = page;
    }
}

}  // namespace displaykit
