#include "displaykit/sound/OggPageWalk.h"

#include <algorithm>
#include <cstring>

#include "displaykit/sound/SoundBytes.h"

namespace displaykit {

namespace {
// How much the walk hands the sync at a time, and how far before the first
// page other bytes may run.
constexpr int64_t kWalkChunk = 64 * 1024;
// The longest a page can be: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr int64_t kLongestPage = 27 + 255 + 255 * 255;
}  // namespace

OggPageWalk::OggPageWalk(const SoundBytes& bytes, int64_t from, int64_t end)
    : bytes_(bytes), end_(end < 0 ? bytes.size() : std::min(end, bytes.size())) {
    ogg_sync_init(&sync_);
    restart(from);
}

OggPageWalk::~OggPageWalk() { ogg_sync_clear(&sync_); }

void OggPageWalk::restart(int64_t offset) {
    ogg_sync_reset(&sync_);
    read_ = consumed_ = std::max<int64_t>(0, offset);
    at_ = -1;
    skipped_ = 0;
    cutShort_ = false;
}

bool OggPageWalk::next() {
    skipped_ = 0;
    for (;;) {
        const long got = ogg_sync_pageseek(&sync_, &page_);
        if (got > 0) {
            at_ = consumed_;
            consumed_ += got;
            return true;
        }
        if (got < 0) {
            skipped_ += -got;
            consumed_ += -got;
            continue;
        }
        const int64_t want = std::min(kWalkChunk, end_ - read_);
        char* buffer = want > 0 ? ogg_sync_buffer(&sync_, long(want)) : nullptr;
        const size_t n = buffer ? bytes_.readAt(read_, buffer, size_t(want)) : 0;
        if (n == 0) {
            // What the sync holds still is the start of a page that never ends.
            cutShort_ = read_ > consumed_;
            at_ = -1;
            return false;
        }
        ogg_sync_wrote(&sync_, long(n));
        read_ += int64_t(n);
    }
}

int64_t OggPageWalk::firstPage(const SoundBytes& bytes) {
    int64_t tagEnd = 0;
    unsigned char tag[10];
    // An ID3v2 tag block: "ID3", version, flags, and its size in four 7-bit bytes
    // (a footer of 10 more bytes when flag 0x10 is set).
    if (bytes.readAt(0, tag, sizeof tag) == sizeof tag && std::memcmp(tag, "ID3", 3) == 0 && tag[3] != 0xFF &&
        tag[4] != 0xFF && (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80) {
        const int64_t size =
            (int64_t(tag[6]) << 21) | (int64_t(tag[7]) << 14) | (int64_t(tag[8]) << 7) | tag[9];
        tagEnd = 10 + size + ((tag[5] & 0x10) ? 10 : 0);
    }
    // A page right where the tag ends; else the first page from the start
    // (a tag whose size says more than it holds ends before its page), as
    // long as it starts before 64 KiB past the tag.
    if (tagEnd > 0) {
        OggPageWalk walk(bytes, tagEnd, tagEnd + kLongestPage);
        if (walk.next() && walk.at() == tagEnd) return tagEnd;
    }
    OggPageWalk walk(bytes, 0, tagEnd + kWalkChunk + kLongestPage);
    if (walk.next() && walk.at() < tagEnd + kWalkChunk) return walk.at();
    return -1;
}

int64_t OggPageWalk::lastGranule(const SoundBytes& bytes, int64_t from, long serial) {
    OggPageWalk walk(bytes, std::max(from, bytes.size() - kWalkChunk));
    int64_t granule = -1;
    while (walk.next()) {
        const int64_t g = ogg_page_granulepos(&walk.page());
        if (ogg_page_serialno(&walk.page()) == serial && g >= 0) granule = g;
    }
    return granule;
}

bool OggPageWalk::beginsVorbis(const ogg_page& page) {
    return page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
}

}  // namespace displaykit
