// What one walk through all of a sound's Ogg pages learns: its links one after
// another (a file may chain whole streams, each at a rate of its own), the
// pages of each link's Vorbis stream with the frame each ends at, to seek
// through, and what is wrong with the data past its headers. Frames are those
// of the links' own rates, one after another.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace displaykit {

class SoundBytes;

class OggPageMap {
public:
    struct Link {
        long serial = -1;   // its Vorbis stream
        int64_t at = 0;     // its first page
        int64_t start = 0;  // frames of the links before it
        // What it plays: as far as its granule positions say, and no further
        // than its packets decode.
        int64_t length = 0;
        // 0: headers that do not read or make no decoder, or a rate the game
        // does not play. Nothing of such a link plays.
        long rate = 0;
        // The granule position of its first frame: not 0 in a stream cut out
        // of a longer one, whose granule positions go on from there.
        int64_t begin = 0;
        // A page of it gave a granule position: its begin and length are
        // known. A link without one has length 0 and is played as it decodes.
        bool timed = false;
    };
    struct Page {
        int64_t at = 0;   // where the page starts
        int64_t end = 0;  // the frame of the whole sound its last finished packet ends at
        int link = 0;
    };

    // Walks the data from its first page (OggPageWalk::firstPage): to its end,
    // or (`most` >= 0) through the pages that start within `most` bytes of the
    // first, which tells where the sound begins and how to seek in it that far.
    static OggPageMap walk(const SoundBytes& bytes, int64_t first, int64_t most = -1);

    const std::vector<Link>& links() const { return links_; }
    const std::vector<Page>& pages() const { return pages_; }
    // The links' lengths added up.
    int64_t frames() const { return links_.empty() ? 0 : links_.back().start + links_.back().length; }
    // The walk went to the end of the data: every link's length is known.
    bool whole() const { return whole_; }
    // The frames of the first link that play as this map says, whatever
    // follows the pages it walked: all of them for a whole map, else those up
    // to the end of the last page but one, which the walk saw followed by
    // more of the link.
    int64_t sure() const { return sure_; }

    // Where decoding starts to reach `frame`: the last page of its link that
    // ends at or before it, else the start of the link (page -1).
    struct Start {
        int link = 0;
        int page = -1;
    };
    Start startFor(int64_t frame) const;
    // The link whose first page starts at `at`, or -1.
    int linkAt(int64_t at) const;

    // What is wrong with the data after its headers, or "" when every page is
    // whole (its checksum matches), follows the one before it in its stream,
    // every link after the first makes a decoder and the last one ends the
    // stream. The message names `name` and how far the sound plays before the
    // damage, never past `length` frames at `rate`.
    std::string damage(int64_t length, const std::string& name) const;
    // The message of sound that stops after `frames` at `rate`.
    static std::string cutAt(int64_t frames, long rate, const std::string& name);

    // The lowest rate the game plays (what the encoders' lowest modes use):
    // below it, resampling would make each frame thousands.
    static constexpr long kLowestRate = 8000;
    // The highest: what the fastest sound hardware plays. Above it no sound
    // was ever recorded, and the resampler would need more memory for one
    // second than the sound holds.
    static constexpr long kHighestRate = 768000;
    static bool playedRate(long rate) { return rate >= kLowestRate && rate <= kHighestRate; }

private:
    // Seconds to `frame`, to a tenth, each link at its rate.
    std::string secondsTo(int64_t frame) const;

    std::vector<Link> links_;
    std::vector<Page> pages_;
    std::optional<int64_t> damagedAt_;  // frames that play before the damage
    bool playsOn_ = false;              // sound follows the damage
    bool whole_ = false;
    int64_t sure_ = 0;
};

}  // namespace displaykit
