// Whole Ogg pages read one after another from a sound's bytes, each with the
// offset it starts at: libogg's sync checks each page's checksum and skips
// bytes that are no page. Where the first page is (past an ID3v2 tag block or
// other bytes before it).
#pragma once
#include <ogg/ogg.h>

#include <cstdint>

namespace displaykit {

class SoundBytes;

class OggPageWalk {
public:
    // Reads from `from` up to `end` (-1: the end of the data).
    OggPageWalk(const SoundBytes& bytes, int64_t from, int64_t end = -1);
    ~OggPageWalk();
    OggPageWalk(const OggPageWalk&) = delete;
    OggPageWalk& operator=(const OggPageWalk&) = delete;

    // Moves on to the next whole page: false at the end of the data.
    bool next();
    // Goes on from `offset` (the start of a page), forgetting what was read.
    void restart(int64_t offset);

    const ogg_page& page() const { return page_; }
    // Where page() starts in the data.
    int64_t at() const { return at_; }
    // Bytes that were no page, skipped just before page() (or before the end).
    int64_t skipped() const { return skipped_; }
    // At the end: bytes were left that begin a page but are not a whole one.
    bool cutShort() const { return cutShort_; }

    // Where the data's first page starts: right past an ID3v2 tag block, else
    // (a tag whose size is wrong, or other bytes before it) the first page from
    // the start, as long as it starts in the first 64 KiB past the tag (as far
    // as libvorbis's own file reader looks). -1: no page there.
    static int64_t firstPage(const SoundBytes& bytes);
    // The granule position of the last page of stream `serial` that has one,
    // among the pages that start in the data's last 64 KiB (and past `from`):
    // -1 when there is none.
    static int64_t lastGranule(const SoundBytes& bytes, int64_t from, long serial);
    // Whether the page begins a Vorbis stream (its identification header).
    static bool beginsVorbis(const ogg_page& page);

private:
    const SoundBytes& bytes_;
    ogg_sync_state sync_{};
    ogg_page page_{};
    int64_t end_ = 0;       // where reading stops
    int64_t read_ = 0;      // where the next bytes handed to the sync come from
    int64_t consumed_ = 0;  // where the sync's next page or skip starts
    int64_t at_ = -1;
    int64_t skipped_ = 0;
    bool cutShort_ = false;
};

}  // namespace displaykit
