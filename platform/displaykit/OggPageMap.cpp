#include "displaykit/OggPageMap.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "displaykit/OggPageWalk.h"
#include "displaykit/SoundBytes.h"

namespace displaykit {

namespace {
// No Vorbis packet gives more than 4096 frames (half its longest block), and
// each takes at least a byte: a granule position past that is damage.
constexpr int64_t kMostFramesPerByte = 4096;

bool opensVorbis(const ogg_page& page) {
    return page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
}

// Seconds of `samples` at `rate`, to a tenth, written the same in every locale.
std::string tenthsOfSeconds(int64_t samples, long rate) {
    const int64_t tenths = rate > 0 ? samples / rate * 10 + samples % rate * 10 / rate : 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}
}  // namespace

// The decoder plays damaged data without a word: past bytes it cannot read it
// goes on at the next whole page, and a file cut short simply ends sooner. The
// position of damage is the end of the last whole page of sound before it,
// from its granule position: what plays before it. Bytes after the end of the
// stream are no damage; nothing plays them, nor those before the first page.
OggPageMap OggPageMap::walk(const SoundBytes& bytes, int64_t first) {
    OggPageMap map;
    const int64_t mostFrames = bytes.size() * kMostFramesPerByte;
    OggPageWalk walk(bytes, first);
    std::map<long, long> nextPage;      // by stream: the number its next page takes
    long sound = -1;                    // the Vorbis stream of the link
    int64_t linkStart = 0, granule = 0; // frames before this link, and in it so far
    bool begun = false, ended = false;  // a link has begun; its sound stream ended
    auto damage = [&] {
        if (!map.damagedAt_ && !ended) map.damagedAt_ = linkStart + granule;
    };
    for (;;) {
        const bool more = walk.next();
        if (walk.skipped() > 0) damage();  // bytes that are no page: skipped
        if (!more) break;
        const ogg_page& page = walk.page();
        const long serial = ogg_page_serialno(&page);
        const long number = ogg_page_pageno(&page);
        if (ogg_page_bos(&page)) {
            // A new link after the one before ended, or another stream beside this link's first.
            if (!begun || ended) {
                linkStart = map.frames();
                granule = 0;
                sound = -1;
                nextPage.clear();
                begun = true;
                ended = false;
            }
            if (sound < 0 && opensVorbis(page)) {
                sound = serial;
                map.links_.push_back({serial, walk.at(), linkStart, 0});
            }
        } else if (auto it = nextPage.find(serial); it == nextPage.end() || it->second != number) {
            damage();  // a page missing, or one of a stream that has not begun
        }
        nextPage[serial] = number + 1;
        if (serial != sound) continue;
        const int64_t pageGranule = ogg_page_granulepos(&page);
        if (pageGranule > mostFrames - linkStart) {
            damage();  // more than the data can hold
        } else if (pageGranule >= 0) {
            if (map.damagedAt_ && linkStart + pageGranule > *map.damagedAt_) map.playsOn_ = true;
            granule = pageGranule;
            Link& link = map.links_.back();
            link.length = std::max(link.length, granule);
            // Seeks go through pages in the order of their frames; one that goes back is not one of them.
            if (map.pages_.empty() || map.pages_.back().end <= linkStart + granule)
                map.pages_.push_back({walk.at(), linkStart + granule, int(map.links_.size()) - 1});
        }
        ended = ogg_page_eos(&page) != 0;
    }
    // A page begun but not whole at the end, or no page that ends the stream: cut short.
    if (walk.cutShort() || !ended) damage();
    return map;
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

std::string OggPageMap::damage(long rate, int64_t length, const std::string& name) const {
    if (!damagedAt_) return "";
    const int64_t at = std::clamp<int64_t>(*damagedAt_, 0, std::max<int64_t>(0, length));
    if (!playsOn_) return cutAt(at, rate, name);
    return "Sound file is damaged after " + tenthsOfSeconds(at, rate) + ", where it skips what cannot be read: " + name;
}

std::string OggPageMap::cutAt(int64_t frames, long rate, const std::string& name) {
    return "Sound file is damaged or cut short after " + tenthsOfSeconds(frames, rate) + ", where it stops: " + name;
}

}  // namespace displaykit
