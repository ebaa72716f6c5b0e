#include "displaykit/OggPageWalk.h"

#include <algorithm>
#include <cstring>

#include "displaykit/SoundBytes.h"

namespace displaykit {

namespace {
// How much the walk hands the sync at a time, and how far before the first
// page other bytes may run.
constexpr int64_t kWalkChunk = 64 * 1024;
// The longest a page can be: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr int64_t kLongestPage = 27 + 255 + 255 * 255;
// How much of the end is read at a time for its last page: a few pages.
constexpr int64_t kTailChunk = 16 * 1024;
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
    int64_t from = 0;
    unsigned char tag[10];
    // An ID3v2 tag block: "ID3", version, flags, and its size in four 7-bit bytes
    // (a footer of 10 more bytes when flag 0x10 is set).
    if (bytes.readAt(0, tag, sizeof tag) == sizeof tag && std::memcmp(tag, "ID3", 3) == 0 &&
        tag[3] != 0xFF && tag[4] != 0xFF && (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80) {
        const int64_t size = (int64_t(tag[6]) << 21) | (int64_t(tag[7]) << 14) | (int64_t(tag[8]) << 7) | tag[9];
        from = 10 + size + ((tag[5] & 0x10) ? 10 : 0);
    }
    // Past the tag, else (a tag whose size is wrong) from the start.
    for (const int64_t start : {from, int64_t(0)}) {
        OggPageWalk walk(bytes, start, start + kWalkChunk + kLongestPage);
        if (walk.next() && walk.at() < start + kWalkChunk) return walk.at();
        if (start == 0) break;
    }
    return -1;
}

bool OggPageWalk::lastPage(const SoundBytes& bytes, int64_t from, long serial, Last& last) {
    int64_t covered = bytes.size();  // pages starting here or later have been looked at
    while (covered > from) {
        const int64_t begin = std::max(from, covered - kTailChunk);
        OggPageWalk walk(bytes, begin, covered + kLongestPage);
        bool found = false;
        while (walk.next()) {
            if (walk.at() >= covered) break;
            found = true;
            last.at = walk.at();
            last.serial = ogg_page_serialno(&walk.page());
            const int64_t granule = ogg_page_granulepos(&walk.page());
            if (last.serial == serial && granule >= 0) last.granule = granule;
        }
        if (found) return true;
        covered = begin;
    }
    return false;
}

}  // namespace displaykit
