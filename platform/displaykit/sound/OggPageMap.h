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
        int64_t length = 0;
        long rate = 0;  // 0: headers that do not read, or a rate the game does not play
        // The granule position of its first frame: not 0 in a stream cut out
        // of a longer one, whose granule positions go on from there.
        int64_t begin = 0;
    };
    struct Page {
        int64_t at = 0;   // where the page starts
        int64_t end = 0;  // the frame of the whole sound its last finished packet ends at
        int link = 0;
    };

    // Walks the data from its first page (OggPageWalk::firstPage).
    static OggPageMap walk(const SoundBytes& bytes, int64_t first);

    const std::vector<Link>& links() const { return links_; }
    const std::vector<Page>& pages() const { return pages_; }
    // The links' lengths added up.
    int64_t frames() const { return links_.empty() ? 0 : links_.back().start + links_.back().length; }

    // Where decoding starts to reach `frame`: the last page of its link that
    // ends at or before it, else the start of the link (page -1).
    struct Start {
        int link = 0;
        int page = -1;
    };
    Start startFor(int64_t frame) const;

    // What is wrong with the data after its headers, or "" when every page is
    // whole (its checksum matches), follows the one before it in its stream and
    // the last one ends the stream. The message names `name` and how far the
    // sound plays before the damage, never past `length` frames at `rate`.
    std::string damage(int64_t length, const std::string& name) const;
    // The message of sound that stops after `frames` at `rate`.
    static std::string cutAt(int64_t frames, long rate, const std::string& name);

    // The lowest rate the game plays (what the encoders' lowest modes use):
    // below it, resampling would make each frame thousands.
    static constexpr long kLowestRate = 8000;

private:
    // Seconds to `frame`, to a tenth, each link at its rate.
    std::string secondsTo(int64_t frame) const;

    std::vector<Link> links_;
    std::vector<Page> pages_;
    std::optional<int64_t> damagedAt_;  // frames that play before the damage
    bool playsOn_ = false;              // sound follows the damage
};

}  // namespace displaykit
