// Ogg Vorbis decoded straight through libogg and libvorbis, for sound files
// from anywhere. Each link's headers are read into a state of their own and
// made ready once: a state whose setup did not take is never used again
// (libvorbis keeps half-made codebooks in it). A seek goes only through pages
// a walk of the data found whole (OggPageMap) and decodes forward from there.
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
    // ("holds Opus, which the game does not play", not damage), damaged headers.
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
    // there) and where a link at another rate begins.
    int read(float* out, int frames);
    // The rate of the frames the last read gave (the first link's before any).
    long readRate() const { return readRate_; }
    // Goes to `frame` of the whole sound (its links' frames one after
    // another, each at its rate, as OggPageMap counts them). Past the start, through `map`'s
    // pages (without one, it decodes from the start); past the end, to the end.
    void seek(int64_t frame, const OggPageMap* map);

private:
    enum class State { AWAIT_LINK, HEADERS, AUDIO, SKIP_LINK };
    // One step of decoding: false at the end of the data.
    bool step();
    void takePage();
    void takePacket();  // the packet just out of the stream
    void headersRead();
    bool makeReady(const std::shared_ptr<VorbisHeaders>& headers);
    void produce(int64_t granule);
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
    std::vector<std::string> headerPackets_;  // of the link being read
    int64_t linkAt_ = -1;                     // the first page of the link being read
    int64_t jumpTo_ = -1;                     // once the headers are read, decoding goes on at this page

    std::vector<float> pending_;  // decoded stereo frames not read yet
    size_t pendingAt_ = 0;
    int64_t drop_ = 0;  // frames to drop before what is read (a seek)
    // After a seek to a page inside a link: the frame sought and the link's
    // start, until a packet's granule position tells where decoding is.
    bool anchoring_ = false;
    int64_t target_ = 0, linkStart_ = 0, linkBegin_ = 0, sinceRestart_ = 0;
    bool atEnd_ = false;
    long pendingRate_ = 0;  // the rate of the frames pending_ holds
    long readRate_ = 0;
};

}  // namespace displaykit
