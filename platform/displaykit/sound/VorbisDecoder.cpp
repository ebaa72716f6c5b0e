#include "displaykit/sound/VorbisDecoder.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "displaykit/DecodeError.h"
#include "displaykit/UncoveredLoop.h"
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

// Frames decoded after a seek before a granule position says where they are;
// past this the seek takes them as they come.
constexpr int64_t kMostFramesToPlace = int64_t(1) << 20;

// Frames of two channels one after another, left then right.
PIX_UNCOVERED_LOOP void interleave(float* to, const float* left, const float* right, int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        *to++ = left[i];
        *to++ = right[i];
    }
}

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
    // thousands; above the highest, the resampler would take more memory
    // than any sound. The decoder's state goes before the headers it reads,
    // as in the destructor, which a constructor that throws does not run.
    const long rate = headers_->info.rate;
    if (!OggPageMap::playedRate(rate)) {
        ogg_->clearDecoder();
        const bool low = rate < OggPageMap::kLowestRate;
        throw DecodeError("Sound file has a rate of " + std::to_string(rate) + " Hz, " +
                          (low ? "below the lowest" : "above the highest") + " the game plays (" +
                          std::to_string(low ? OggPageMap::kLowestRate : OggPageMap::kHighestRate) +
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
            linkEnds();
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
    const bool begins = ogg_page_bos(&page) != 0;
    // A link whose page that ends it was lost ends where the next begins, as
    // does a link after the first whose headers were lost with pages of it
    // (once a page past the first pages of its streams came): the walk of
    // the pages (OggPageMap) counts the next link from there.
    if (begins && OggPageWalk::beginsVorbis(page) &&
        (state_ == State::AUDIO || state_ == State::SKIP_LINK ||
         (state_ == State::HEADERS && first_ && linkPast_))) {
        linkEnds();
        state_ = State::AWAIT_LINK;
    }
    if (state_ == State::AWAIT_LINK) {
        // The next link begins with its Vorbis stream's first page.
        if (!begins || !OggPageWalk::beginsVorbis(page)) return;
        serial_ = serial;
        ogg_stream_reset_serialno(&o.stream, int(serial));
        headerPackets_.clear();
        linkAt_ = o.walk.at();
        linkPast_ = false;
        state_ = State::HEADERS;
    }
    if (!begins) linkPast_ = true;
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
        // A packet libvorbis does not take is left out; the next may be
        // whole. Its granule position still tells where decoding is.
        if (vorbis_synthesis(&o.block, &p) == 0 && vorbis_synthesis_blockin(&o.dsp, &o.block) == 0)
            produce(p.granulepos);
        else if (placing_ && p.granulepos >= 0)
            place(p.granulepos);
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
    // A later link at a rate the game does not play is passed over like one
    // that does not decode (the first is refused once its headers are read).
    if ((first_ && !OggPageMap::playedRate(headers->info.rate)) || !makeReady(headers)) {
        state_ = State::SKIP_LINK;  // its pages are passed over up to the link's end
        jumpTo_ = -1;               // a seek into it plays on from the next link
        linkRate_ = headers->broken ? 0 : headers->info.rate;
        linkBegins();
        return;
    }
    state_ = State::AUDIO;
    linkRate_ = headers_->info.rate;
    linkBegins();
    if (jumpTo_ >= 0) {
        // A seek into the link: decoding goes on at its page, placed by the
        // first granule position after it.
        const int64_t to = jumpTo_;
        jumpTo_ = -1;
        restartAt(to);
        placing_ = true;
        fromStart_ = false;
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

void VorbisDecoder::learnLink() {
    length_ = -1;
    const int i = map_ ? map_->linkAt(linkAt_) : -1;
    if (i < 0) return;
    const OggPageMap::Link& link = map_->links()[size_t(i)];
    linkFrom_ = link.start;
    if (link.timed) begin_ = link.begin;
    // The last link of a map that is not whole may go on past its length.
    if ((map_->whole() || size_t(i) + 1 < map_->links().size()) && (link.timed || link.rate == 0))
        length_ = link.length;
    if (linkRate_ == 0) linkRate_ = link.rate;
}

void VorbisDecoder::linkBegins() {
    inLink_ = true;
    ++links_;
    begin_ = -1;
    placing_ = false;
    learnLink();
    want_ = std::max<int64_t>(0, target_ - linkFrom_);
    at_ = 0;
    made_ = 0;
    // Its first frames wait for a granule position to place them.
    placing_ = state_ == State::AUDIO;
    fromStart_ = true;
}

void VorbisDecoder::linkEnds() {
    if (!inLink_) return;
    inLink_ = false;
    if (placing_) placeAsTheyCome();
    if (length_ >= 0) {
        // The frames its map counts that it did not decode are silence.
        const int64_t from = std::max(at_, want_);
        if (from < length_ && linkRate_ > 0) {
            silence_ = length_ - from;
            silenceRate_ = linkRate_;
            silenceLink_ = links_;
        }
        linkFrom_ += length_;
    } else {
        linkFrom_ += std::max<int64_t>(0, at_);
    }
    linkRate_ = 0;
}

void VorbisDecoder::give(const float* left, const float* right, int64_t from, int frames) {
    const int64_t first = std::clamp<int64_t>(want_ - from, 0, frames);
    const int64_t last = length_ >= 0 ? std::clamp<int64_t>(length_ - from, first, frames) : frames;
    if (last <= first) return;
    const size_t at = pending_.size();
    pending_.resize(at + size_t(last - first) * 2);
    interleave(pending_.data() + at, left + first, right + first, last - first);
}

void VorbisDecoder::produce(int64_t granule) {
    Ogg& o = *ogg_;
    const int channels = headers_->info.channels;
    pendingRate_ = headers_->info.rate;
    pendingLink_ = links_;
    float** pcm = nullptr;
    int n = 0;
    while ((n = vorbis_synthesis_pcmout(&o.dsp, &pcm)) > 0) {
        const float* left = pcm[0];
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        if (placing_) {
            // Held as they are until placed.
            const size_t at = pending_.size();
            pending_.resize(at + size_t(n) * 2);
            interleave(pending_.data() + at, left, right, n);
            made_ += n;
        } else {
            give(left, right, at_, n);
            at_ += n;
        }
        vorbis_synthesis_read(&o.dsp, n);
    }
    if (!placing_) return;
    if (granule >= 0)
        place(granule);
    else if (made_ > kMostFramesToPlace)
        placeAsTheyCome();
}

// The frames held end where the granule position says, in the link's
// frames counted from its begin; those before the frame wanted, or past the
// link's length, go.
void VorbisDecoder::place(int64_t granule) {
    // From the link's start: its first frames are those that end at the
    // granule position, or more frames than it says are cut.
    if (begin_ < 0) begin_ = std::max<int64_t>(0, granule - made_);
    const int64_t end = granule - begin_;
    keepHeld(end - made_);
}

// Held frames no granule position places: from the link's start they are its
// first, after a seek they are the frame sought.
void VorbisDecoder::placeAsTheyCome() { keepHeld(fromStart_ ? 0 : want_); }

void VorbisDecoder::keepHeld(int64_t from) {
    // Frames placed far past where decoding is are not believed.
    if (from - want_ > kMostFramesToPlace) from = want_;
    const int64_t held = int64_t(pending_.size() - pendingAt_) / 2;
    // Where they begin past the frame wanted, what did not decode before
    // them is silence.
    if (from > want_ && linkRate_ > 0) {
        lead_ = (length_ >= 0 ? std::min(from, length_) : from) - want_;
        leadRate_ = linkRate_;
        leadLink_ = links_;
    }
    const int64_t first = std::clamp<int64_t>(want_ - from, 0, held);
    const int64_t last = length_ >= 0 ? std::clamp<int64_t>(length_ - from, first, held) : held;
    pending_.resize(pendingAt_ + size_t(last) * 2);
    pendingAt_ += size_t(first) * 2;
    at_ = from + held;
    placing_ = false;
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
    }
}

void VorbisDecoder::follow(const OggPageMap* map) {
    map_ = map;
    if (!inLink_) return;
    const int64_t from = linkFrom_;
    learnLink();
    if (!placing_) want_ = std::max<int64_t>(0, want_ + from - linkFrom_);
    if (placing_ || length_ < 0) return;
    // Frames decoded past the length it now knows go.
    const int64_t held = int64_t(pending_.size() - pendingAt_) / 2;
    const int64_t over = std::clamp<int64_t>(at_ - length_, 0, held);
    pending_.resize(pending_.size() - size_t(over) * 2);
}

void VorbisDecoder::clearPending() {
    pending_.clear();
    pendingAt_ = 0;
    lead_ = 0;
    silence_ = 0;
    placing_ = false;
    made_ = 0;
}

void VorbisDecoder::restartAt(int64_t offset) {
    Ogg& o = *ogg_;
    o.walk.restart(offset);
    ogg_stream_reset_serialno(&o.stream, int(serial_));
    if (o.ready) vorbis_synthesis_restart(&o.dsp);
    pending_.clear();
    pendingAt_ = 0;
    made_ = 0;
    linkEnding_ = false;
}

void VorbisDecoder::beginLinkAt(int64_t offset) {
    ogg_->walk.restart(offset);
    state_ = State::AWAIT_LINK;
    linkEnding_ = false;
    inLink_ = false;
    clearPending();
}

int VorbisDecoder::read(float* out, int frames) {
    int done = 0;
    while (done < frames) {
        if (!placing_ && lead_ > 0) {
            if (done > 0 && (leadRate_ != readRate_ || leadLink_ != readLink_)) break;
            readRate_ = leadRate_;
            readLink_ = leadLink_;
            const int n = int(std::min<int64_t>(frames - done, lead_));
            std::fill(out + size_t(done) * 2, out + size_t(done + n) * 2, 0.0f);
            lead_ -= n;
            done += n;
            continue;
        }
        if (!placing_ && pendingAt_ < pending_.size()) {
            // Frames of another link than those just given wait for the next read.
            if (done > 0 && (pendingRate_ != readRate_ || pendingLink_ != readLink_)) break;
            readRate_ = pendingRate_;
            readLink_ = pendingLink_;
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
        if (!placing_ && silence_ > 0) {
            if (done > 0 && (silenceRate_ != readRate_ || silenceLink_ != readLink_)) break;
            readRate_ = silenceRate_;
            readLink_ = silenceLink_;
            const int n = int(std::min<int64_t>(frames - done, silence_));
            std::fill(out + size_t(done) * 2, out + size_t(done + n) * 2, 0.0f);
            silence_ -= n;
            done += n;
            continue;
        }
        if (atEnd_) break;
        if (!step()) {
            atEnd_ = true;
            linkEnds();  // what was decoded is all there is
        }
    }
    return done;
}

void VorbisDecoder::seek(int64_t frame, const OggPageMap* map) {
    map_ = map;
    clearPending();
    jumpTo_ = -1;
    atEnd_ = false;
    target_ = std::max<int64_t>(0, frame);
    if (frame <= 0 || !map || map->links().empty()) {
        beginLinkAt(firstLinkAt_);
        linkFrom_ = 0;
        return;
    }
    if (frame >= map->frames()) {
        beginLinkAt(firstLinkAt_);
        atEnd_ = true;
        return;
    }
    const OggPageMap::Start start = map->startFor(frame);
    const OggPageMap::Link& link = map->links()[size_t(start.link)];
    if (start.page < 0) {
        beginLinkAt(link.at);
        linkFrom_ = link.start;
        return;
    }
    const int64_t page = map->pages()[size_t(start.page)].at;
    if (state_ == State::AUDIO && linkAt_ == link.at && ogg_->ready) {
        restartAt(page);
        inLink_ = true;
        placing_ = true;
        fromStart_ = false;
        learnLink();
        want_ = target_ - linkFrom_;
    } else {
        beginLinkAt(link.at);
        linkFrom_ = link.start;
        jumpTo_ = page;
    }
}

}  // namespace displaykit
