// Ogg Vorbis decoded straight through libogg and libvorbis, for sound files
// from anywhere. Each link's headers are read into a state of their own and
// made ready once: a state whose setup did not take is never used again
// (libvorbis keeps half-made codebooks in it). A seek goes only through pages
// a walk of the data found whole (OggPageMap) and decodes forward from there.
//
// Each link gives the frames from its start as its granule positions place
// them: where its first pages decode more frames than their granule position
// says, the first are cut, as in any Vorbis stream cut out of a longer one.
// Following a walk's map, each link gives exactly the frames the map counts:
// no more where its packets decode past its last granule position, silence
// where they decode fewer, so reading through lands where seeks land.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace displaykit {

class OggPageMap;
class SoundBytes;
struct VorbisHeaders;

class VorbisDecoder {
public:
    // Opens the data: its first page (OggPageWalk::firstPage), the Vorbis
    // stream among its first link's and that stream's three headers, ready to
    // decode. Throws DecodeError naming `name`: no Ogg page, another codec
    // ("holds Opus, which the game does not play", not damage), damaged
    // headers, a rate the game does not play (OggPageMap::playedRate).
    VorbisDecoder(std::unique_ptr<SoundBytes> bytes, const std::string& name);
    // What another read head over the same data takes from an opened one: the
    // first link's headers, ready, and where the data begins.
    struct Opened {
        std::shared_ptr<VorbisHeaders> first;
        int64_t firstPage = 0, firstLinkAt = 0;
        long serial = 0;
    };
    Opened opened() const { return {first_, firstPage_, firstLinkAt_, firstSerial_}; }
    VorbisDecoder(std::unique_ptr<SoundBytes> bytes, const Opened& opened);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    long rate() const;
    int channels() const;
    // The first link's Vorbis stream and where the data's first page starts.
    long serial() const { return firstSerial_; }
    int64_t firstPage() const { return firstPage_; }
    const SoundBytes& bytes() const { return *bytes_; }
    // The first value of a comment of the first link ("TITLE"; any case), or "".
    std::string comment(const std::string& key) const;

    // Writes up to `frames` stereo frames (interleaved L, R), all at one rate
    // (readRate()): how many. Fewer than asked at the end of the data (0 once
    // there) and where another link begins.
    int read(float* out, int frames);
    // The rate of the frames the last read gave (the first link's before any).
    long readRate() const { return readRate_; }
    // Which link, counted as the decoder begins them, the frames the last
    // read gave come from: a read gives the frames of one link only.
    int64_t readLink() const { return readLink_; }
    // Goes to `frame` of the whole sound (its links' frames one after
    // another, each at its rate, as OggPageMap counts them). Past the start, through `map`'s
    // pages (without one, it decodes from the start); past the end, to the end.
    // It follows `map` from then on.
    void seek(int64_t frame, const OggPageMap* map);
    // Gives each link the length `map` counts, from the frame it is at on
    // (null: as they decode). A map that is not whole (OggPageMap::whole)
    // tells the lengths of the links before its last. The map outlives the
    // decoder or the next call.
    void follow(const OggPageMap* map);

private:
    enum class State { AWAIT_LINK, HEADERS, AUDIO, SKIP_LINK };
    // One step of decoding: false at the end of the data.
    bool step();
    void takePage();
    void takePacket();  // the packet just out of the stream
    void headersRead();
    bool makeReady(const std::shared_ptr<VorbisHeaders>& headers);
    void produce(int64_t granule);
    // Frames of the link at positions `from`... of it, decoded: those from
    // the frame wanted on and within its length are given.
    void give(const float* left, const float* right, int64_t from, int frames);
    void place(int64_t granule);
    void placeAsTheyCome();
    void keepHeld(int64_t from);
    void linkBegins();
    void linkEnds();
    void learnLink();
    void restartAt(int64_t offset);
    void beginLinkAt(int64_t offset);
    void clearPending();

    std::unique_ptr<SoundBytes> bytes_;
    struct Ogg;  // libogg's and libvorbis's states
    std::unique_ptr<Ogg> ogg_;
    std::shared_ptr<VorbisHeaders> first_;    // the first link's
    std::shared_ptr<VorbisHeaders> headers_;  // the link being decoded
    int64_t firstPage_ = 0;
    int64_t firstLinkAt_ = 0;  // the first link's Vorbis page
    long firstSerial_ = 0;
    State state_ = State::AWAIT_LINK;
    long serial_ = 0;
    bool linkEnding_ = false;                 // the page that ends the stream is in
    bool linkPast_ = false;                   // a page past the first pages of the link's streams came
    std::vector<std::string> headerPackets_;  // of the link being read
    int64_t linkAt_ = -1;                     // the first page of the link being read
    int64_t jumpTo_ = -1;                     // once the headers are read, decoding goes on at this page

    int64_t lead_ = 0;  // frames of silence to give before them, of one link
    long leadRate_ = 0;
    int64_t leadLink_ = 0;
    std::vector<float> pending_;  // decoded stereo frames not read yet
    size_t pendingAt_ = 0;
    long pendingRate_ = 0;  // the rate of the frames pending_ holds, and their link
    int64_t pendingLink_ = 0;
    int64_t silence_ = 0;  // frames of silence to give after them, of the same link
    long silenceRate_ = 0;
    int64_t silenceLink_ = 0;
    long readRate_ = 0;
    int64_t readLink_ = 0;
    int64_t links_ = 0;  // links begun
    bool atEnd_ = false;

    // Where decoding is. The link decoded begins at frame `linkFrom_` of the
    // whole sound and gives the frames of it from `want_` on, `length_` at
    // most (-1: as many as it decodes); `at_` is the position in it of the
    // next frame decoded. `begin_` is the granule position of its first
    // frame, -1 until known.
    const OggPageMap* map_ = nullptr;
    bool inLink_ = false;  // the link's headers are read
    long linkRate_ = 0;
    int64_t target_ = 0;   // the frame of the whole sound to give from
    int64_t linkFrom_ = 0, want_ = 0, length_ = -1, at_ = 0, begin_ = -1;
    // Until a packet's granule position tells where decoding is (from the
    // link's start, or from a page a seek went to), the frames decoded are
    // held: `made_` of them since decoding began there.
    bool placing_ = false;
    bool fromStart_ = true;
    int64_t made_ = 0;
};

}  // namespace displaykit
