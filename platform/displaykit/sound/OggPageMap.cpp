#include "displaykit/sound/OggPageMap.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "displaykit/sound/OggPageWalk.h"
#include "displaykit/sound/SoundBytes.h"

namespace displaykit {

namespace {
// No Vorbis packet gives more than 4096 frames (half its longest block), and
// each takes at least a byte: a granule position past that is damage.
constexpr int64_t kMostFramesPerByte = 4096;

// Tenths of seconds written the same in every locale.
std::string tenthsText(int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// The setups of links already made into a decoder, and whether they made
// one: links chained from one encoder share theirs.
class SetupChecks {
public:
    // Whether libvorbis makes a decoder of `info`, whose identification and
    // setup headers are `headers`.
    bool makes(vorbis_info& info, const std::string& headers) {
        for (const auto& [known, made] : checked_)
            if (known == headers) return made;
        vorbis_dsp_state dsp;
        std::memset(&dsp, 0, sizeof dsp);
        const bool made = vorbis_synthesis_init(&dsp, &info) == 0;
        // A setup that did not take is cleared by libvorbis itself.
        if (made) vorbis_dsp_clear(&dsp);
        checked_.emplace_back(headers, made);
        return made;
    }

private:
    std::vector<std::pair<std::string, bool>> checked_;
};

// The pages of a link's Vorbis stream, read packet by packet: its headers
// (for its rate and the size of each packet's block), whether they make a
// decoder, and the frames its packets decode to, counted from their blocks'
// sizes as the decoder makes them (the first packet only primes it).
class LinkFrames {
public:
    LinkFrames() {
        ogg_stream_init(&stream_, 0);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~LinkFrames() {
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        ogg_stream_clear(&stream_);
    }
    LinkFrames(const LinkFrames&) = delete;
    LinkFrames& operator=(const LinkFrames&) = delete;

    // A new link's stream. The first link's setup is taken as made: the
    // decoder that opened the data made it. Those of the links after it are
    // tried through `checks`.
    void restart(long serial, SetupChecks* checks) {
        ogg_stream_reset_serialno(&stream_, int(serial));
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        checks_ = checks;
        headerBytes_.clear();
        headers_ = 0;
        broken_ = false;
        rate_ = 0;
        lastBlock_ = -1;
        frames_ = 0;
        audio_ = 0;
    }
    void take(ogg_page& page) {
        if (broken_ || ogg_stream_pagein(&stream_, &page) != 0) return;
        ogg_packet packet;
        int got;
        while ((got = ogg_stream_packetout(&stream_, &packet)) != 0) {
            if (got < 0) continue;  // a hole: the packets after it still count
            if (headers_ < 3) {
                packet.b_o_s = headers_ == 0;
                if (vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) {
                    broken_ = true;
                    return;
                }
                if (headers_ != 1) headerBytes_.append(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
                if (++headers_ == 3) {
                    if (checks_ && !checks_->makes(info_, headerBytes_)) broken_ = true;
                    else if (OggPageMap::playedRate(info_.rate)) rate_ = info_.rate;
                }
                continue;
            }
            const long block = vorbis_packet_blocksize(&info_, &packet);
            if (block < 0) continue;
            if (lastBlock_ >= 0) frames_ += (lastBlock_ + block) / 4;
            lastBlock_ = block;
            ++audio_;
        }
    }
    // The headers are all read (and make a decoder).
    bool read() const { return headers_ == 3 && !broken_; }
    // The headers do not read, or make no decoder.
    bool broken() const { return broken_; }
    // The rate, once read, when the game plays it; else 0.
    long rate() const { return rate_; }
    // Packets of sound taken, and the frames they decode to.
    int64_t audio() const { return audio_; }
    int64_t frames() const { return frames_; }

private:
    ogg_stream_state stream_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    SetupChecks* checks_ = nullptr;
    std::string headerBytes_;  // the identification and setup headers
    int headers_ = 0;
    bool broken_ = false;
    long rate_ = 0;
    long lastBlock_ = -1;
    int64_t frames_ = 0;
    int64_t audio_ = 0;
};
}  // namespace

// The decoder plays damaged data without a word: past bytes it cannot read it
// goes on at the next whole page, and a file cut short simply ends sooner. The
// position of damage is the end of the last whole page of sound before it,
// from its granule position: what plays before it. Bytes after the end of the
// stream are no damage; nothing plays them, nor those before the first page.
// A link after the first whose headers do not read or make no decoder is
// damage where it begins; nothing of it plays.
OggPageMap OggPageMap::walk(const SoundBytes& bytes, int64_t first, int64_t most) {
    OggPageMap map;
    const int64_t mostFrames = bytes.size() * kMostFramesPerByte;
    OggPageWalk walk(bytes, first);
    LinkFrames frames;
    SetupChecks checks;
    std::map<long, long> nextPage;       // by stream: the number its next page takes
    long sound = -1;                     // the Vorbis stream of the link
    int64_t linkStart = 0, granule = 0;  // frames before this link, and in it so far
    bool begun = false, ended = false;   // a link has begun; its sound stream ended
    bool opened = false;                 // the link's begin is known
    bool past = false;                   // pages past the link's first ones came
    bool unplayable = false;             // the link's headers are known not to play
    int64_t early = 0;                   // frames its first pages decode before its start
    auto damage = [&] {
        if (!map.damagedAt_ && !ended) map.damagedAt_ = linkStart + granule;
    };
    // The link plays no further than its packets decode: a last page whose
    // granule position says more ends where they do.
    auto endLink = [&] {
        if (map.links_.empty()) return;
        Link& link = map.links_.back();
        if (!link.timed || link.rate == 0) return;
        const int64_t decoded = std::max<int64_t>(0, frames.frames() - early);
        if (decoded >= link.length) return;
        link.length = decoded;
        while (!map.pages_.empty() && map.pages_.back().link == int(map.links_.size()) - 1 &&
               map.pages_.back().end > link.start + decoded)
            map.pages_.pop_back();
    };
    bool stopped = false;
    for (;;) {
        const bool more = walk.next();
        if (walk.skipped() > 0) damage();  // bytes that are no page: skipped
        if (!more) break;
        if (most >= 0 && walk.at() - first >= most) {
            stopped = true;
            break;
        }
        ogg_page& page = const_cast<ogg_page&>(walk.page());
        const long serial = ogg_page_serialno(&page);
        const long number = ogg_page_pageno(&page);
        if (ogg_page_bos(&page)) {
            // A new link after the one before ended (or, a Vorbis stream
            // beginning after pages of the link's, lost the page that ends
            // it), or another stream beside this link's first.
            if (!begun || ended || (past && OggPageWalk::beginsVorbis(page))) {
                endLink();
                linkStart = map.frames();
                granule = 0;
                sound = -1;
                nextPage.clear();
                begun = true;
                ended = past = opened = unplayable = false;
                early = 0;
            }
            if (sound < 0 && OggPageWalk::beginsVorbis(page)) {
                sound = serial;
                map.links_.push_back({serial, walk.at(), linkStart, 0, 0, 0, false});
                frames.restart(serial, map.links_.size() > 1 ? &checks : nullptr);
            }
        } else {
            past = true;
            if (auto it = nextPage.find(serial); it == nextPage.end() || it->second != number)
                damage();  // a page missing, or one of a stream that has not begun
        }
        nextPage[serial] = number + 1;
        if (serial != sound) continue;
        Link& link = map.links_.back();
        frames.take(page);
        link.rate = frames.rate();
        if (frames.broken() && !unplayable) {
            unplayable = true;
            damage();
        }
        const int64_t pageGranule = ogg_page_granulepos(&page);
        if (!opened && frames.read() && frames.audio() > 0 && pageGranule >= 0) {
            // Sound whose granule positions say less than its first page
            // gives begins at 0: the frames decoded before that are cut.
            opened = true;
            link.begin = std::max<int64_t>(0, pageGranule - frames.frames());
            early = std::max<int64_t>(0, frames.frames() - pageGranule);
        }
        if (link.rate == 0) {
            // Nothing of it plays.
        } else if (pageGranule >= 0 && (!opened || pageGranule - link.begin > mostFrames - linkStart)) {
            if (opened) damage();  // more than the data can hold
        } else if (pageGranule >= 0) {
            const int64_t at = std::max<int64_t>(0, pageGranule - link.begin);
            if (map.damagedAt_ && linkStart + at > *map.damagedAt_) map.playsOn_ = true;
            granule = at;
            link.length = std::max(link.length, granule);
            link.timed = true;
            // Seeks go through pages in the order of their frames; one that goes back is not one of them.
            if (map.pages_.empty() || map.pages_.back().end <= linkStart + granule)
                map.pages_.push_back({walk.at(), linkStart + granule, int(map.links_.size()) - 1});
        }
        ended = ogg_page_eos(&page) != 0;
    }
    if (stopped) {
        // The first link's frames up to its last page but one, as far as its packets decode.
        const size_t n = map.pages_.size();
        if (map.links_.size() == 1 && n >= 2)
            map.sure_ = std::min(map.pages_[n - 2].end, std::max<int64_t>(0, frames.frames() - early));
        return map;
    }
    endLink();
    // A page begun but not whole at the end, or no page that ends the stream: cut short.
    if (walk.cutShort() || !ended) damage();
    map.whole_ = true;
    map.sure_ = map.frames();
    return map;
}

int OggPageMap::linkAt(int64_t at) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i].at == at) return int(i);
    return -1;
}

OggPageMap::Start OggPageMap::startFor(int64_t frame) const {
    Start start;
    for (size_t i = 1; i < links_.size() && links_[i].start <= frame; ++i) start.link = int(i);
    // The last page of the link that ends at or before the frame.
    auto after = std::upper_bound(pages_.begin(), pages_.end(), frame,
                                  [](int64_t f, const Page& p) { return f < p.end; });
    while (after != pages_.begin()) {
        --after;
        if (after->link < start.link) break;
        if (after->link == start.link && after->end <= frame) {
            start.page = int(after - pages_.begin());
            break;
        }
    }
    return start;
}

std::string OggPageMap::secondsTo(int64_t frame) const {
    long double seconds = 0;
    for (const Link& link : links_) {
        if (link.rate <= 0) continue;
        const int64_t in = std::clamp<int64_t>(frame - link.start, 0, link.length);
        seconds += static_cast<long double>(in) / static_cast<long double>(link.rate);
    }
    return tenthsText(int64_t(seconds * 10));
}

std::string OggPageMap::damage(int64_t length, const std::string& name) const {
    if (!damagedAt_) return "";
    const int64_t at = std::clamp<int64_t>(*damagedAt_, 0, std::max<int64_t>(0, length));
    const std::string when = secondsTo(at);
    if (!playsOn_) return "Sound file is damaged or cut short after " + when + ", where it stops: " + name;
    return "Sound file is damaged after " + when + ", where it skips what cannot be read: " + name;
}

std::string OggPageMap::cutAt(int64_t frames, long rate, const std::string& name) {
    const int64_t tenths = rate > 0 ? frames / rate * 10 + frames % rate * 10 / rate : 0;
    return "Sound file is damaged or cut short after " + tenthsText(tenths) + ", where it stops: " + name;
}

}  // namespace displaykit
