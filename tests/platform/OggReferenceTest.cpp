// Ogg Vorbis files made here (our encoder, then bytes changed by hand with
// the checksums set again) read by the platform's decoder and by the reference
// decoder, libvorbisfile: the same lengths, the same frames after seeks; and
// the bounds of what a whole decode keeps.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VorbisFileInMemory.h"
#include "displaykit/DecodeError.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/OggChecksums.h"
#include "displaykit/sound/OggPageMap.h"
#include "displaykit/sound/SoundBytes.h"
#include "displaykit/sound/VorbisDecoder.h"
#include "windowkit/WorkerPool.h"

using namespace displaykit;

namespace {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The reference decoder over bytes in memory.
class Reference {
public:
    explicit Reference(const std::string& bytes) : bytes_(bytes) { open_ = memory_.open(&file_) == 0; }
    ~Reference() {
        if (open_) ov_clear(&file_);
    }
    bool open() const { return open_; }
    int64_t frames(int link = -1) { return ov_pcm_total(&file_, link); }
    int links() { return int(ov_streams(&file_)); }
    long rate(int link) { return ov_info(&file_, link)->rate; }
    // Up to `count` stereo frames from `frame` (mono given on both sides).
    std::vector<float> at(int64_t frame, int count) {
        if (ov_pcm_seek(&file_, frame) != 0) return {};
        return next(count);
    }
    // Up to `count` frames from where it is (its start, once opened).
    std::vector<float> next(int count) {
        std::vector<float> out;
        while (int(out.size()) < count * 2) {
            float** pcm = nullptr;
            int link = 0;
            const long got = ov_read_float(&file_, &pcm, count - int(out.size() / 2), &link);
            if (got == OV_HOLE) continue;
            if (got <= 0) break;
            const int channels = ov_info(&file_, link)->channels;
            for (long i = 0; i < got; ++i) {
                out.push_back(pcm[0][i]);
                out.push_back(pcm[channels > 1 ? 1 : 0][i]);
            }
        }
        return out;
    }

private:
    std::string bytes_;
    fuzzsupport::VorbisFileInMemory memory_{&bytes_};
    OggVorbis_File file_{};
    bool open_ = false;
};

// Where each page of clean Ogg data starts and how long it is.
struct PageSpan {
    size_t at, length;
};
std::vector<PageSpan> pagesOf(const std::string& bytes) {
    std::vector<PageSpan> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const size_t segments = uint8_t(bytes[at + 26]);
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += uint8_t(bytes[at + 27 + i]);
        pages.push_back({at, length});
        at += length;
    }
    return pages;
}
int64_t granuleOf(const std::string& bytes, const PageSpan& page) {
    uint64_t g = 0;
    for (int i = 7; i >= 0; --i) g = g << 8 | uint8_t(bytes[page.at + 6 + size_t(i)]);
    return int64_t(g);
}
void setGranule(std::string& bytes, const PageSpan& page, int64_t granule) {
    for (int i = 0; i < 8; ++i) bytes[page.at + 6 + size_t(i)] = char(uint64_t(granule) >> (8 * i));
}

// Every granule position of the sound's pages moved on by `by`, as in a
// stream cut out of a longer one.
std::string shifted(std::string bytes, int64_t by) {
    for (const PageSpan& page : pagesOf(bytes))
        if (granuleOf(bytes, page) > 0) setGranule(bytes, page, granuleOf(bytes, page) + by);
    return OggChecksums::set(bytes);
}

// The bytes with every page under another stream number.
std::string reserialed(std::string bytes, uint32_t serial) {
    for (const PageSpan& page : pagesOf(bytes))
        for (int i = 0; i < 4; ++i) bytes[page.at + 14 + size_t(i)] = char(serial >> (8 * i));
    return OggChecksums::set(bytes);
}

// The reference over files played one after another. It takes links that
// reuse one stream number for one link, whose length its last page gives:
// such a chain is given to it a link at a time.
class References {
public:
    explicit References(const std::vector<std::string>& parts) {
        for (const std::string& part : parts) parts_.push_back(std::make_unique<Reference>(part));
    }
    bool open() const {
        return std::all_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->open(); });
    }
    int64_t frames() {
        int64_t n = 0;
        for (auto& p : parts_) n += p->frames();
        return n;
    }
    std::vector<float> at(int64_t frame, int count) {
        std::vector<float> out;
        for (auto& p : parts_) {
            const int64_t n = p->frames();
            if (frame < n && int(out.size()) < count * 2) {
                const std::vector<float> more =
                    p->at(std::max<int64_t>(0, frame), count - int(out.size() / 2));
                out.insert(out.end(), more.begin(), more.end());
            }
            frame -= n;
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<Reference>> parts_;
};

// Noise (uncorrelated, so that a frame off shows) or a tone, mono, encoded by our encoder.
std::string encoded(const fs::path& dir, double seconds, int rate, uint32_t seed, double toneHz = 0) {
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (toneHz > 0) {
            samples[i] = 0.5f * float(std::sin(2 * M_PI * toneHz * double(i) / rate));
        } else {
            seed = seed * 1664525u + 1013904223u;
            samples[i] = float(seed >> 8) / float(1 << 24) - 0.5f;
        }
    }
    const std::string path = (dir / "encoded.ogg").string();
    AudioSource::writeOggFile(path, samples, 1, rate);
    return readBytes(path);
}

class OggReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(PIX_BINARY_DIR) / "test-data" / "ogg-reference";
        fs::create_directories(dir_);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    fs::path dir_;
};

// 50 points spread over `frames`, the same every run.
std::vector<int64_t> seekPoints(int64_t frames) {
    std::vector<int64_t> points;
    uint32_t seed = 12345;
    for (int i = 0; i < 50; ++i) {
        seed = seed * 1664525u + 1013904223u;
        points.push_back(i < 3 ? int64_t(i) * (frames - 1) / 2 : int64_t(seed % uint32_t(frames)));
    }
    return points;
}

// Files at the mixer's rate, as they play, against the reference: the length
// of the stream and of the whole decode, and the frames 50 seeks land on.
TEST_F(OggReferenceTest, LengthsAndSeeksAreTheReferences) {
    const std::string a = encoded(dir_, 4, 44100, 1);
    const std::string b = encoded(dir_, 3, 44100, 2);
    const std::vector<PageSpan> pages = pagesOf(a);
    // The first link's last page lost to one bad byte (its checksum no longer matches).
    std::string lostEnd = a;
    lostEnd[pages.back().at + pages.back().length / 2] ^= 0x40;
    // An ID3v2 tag whose size (syncsafe) says 5,000 bytes where it holds 300.
    std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x27\x08", 10) + std::string(290, 'x');
    ASSERT_GT(a.size(), 6000u);
    const std::string b2 = reserialed(b, 77);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> reference;  // the same sound as the reference reads it
    } cases[] = {
        {"a stream whose first granule position is 153,280", shifted(a, 153280), {}},
        {"one whose first granule position is 10,000,000", shifted(a, 10000000), {}},
        {"two links of one serial number", a + b, {a, b}},
        {"a first link whose last page is damaged", lostEnd + b2, {}},
        {"a damaged last page, then a link of its serial number", lostEnd + b, {lostEnd, b}},
        {"an ID3v2 tag whose size is too large", id3 + a, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("reference.ogg", c.bytes);
        References ref(c.reference.empty() ? std::vector<std::string>{c.bytes} : c.reference);
        ASSERT_TRUE(ref.open());
        const int64_t frames = ref.frames();
        ASSERT_GT(frames, 44100);
        auto stream = AudioSource::streamFile(path);
        stream->waitForWalk();
        EXPECT_EQ(stream->frames(), frames);
        EXPECT_EQ(stream->damage().empty(), std::string(c.name).find("damaged") == std::string::npos)
            << stream->damage();
        // The whole decode is the reference's, frame for frame.
        auto decoded = AudioSource::decodeFile(path);
        ASSERT_EQ(decoded->frames(), frames);
        std::vector<float> whole(size_t(frames) * 2);
        ASSERT_EQ(decoded->openReader()->read(whole.data(), int(frames)), frames);
        const std::vector<float> expected = ref.at(0, int(frames));
        ASSERT_EQ(expected.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(whole[i], expected[i], 1e-6f) << i / 2;
        // Each seek lands on those frames exactly, and on the reference's own
        // seek, but for a few: where the granule positions do not start at 0,
        // the reference's lands up to 25 ms early on a few pages.
        auto reader = stream->openReader();
        int likeReference = 0;
        for (int64_t at : seekPoints(frames)) {
            const int want = int(std::min<int64_t>(300, frames - at));
            std::vector<float> got(size_t(want) * 2);
            reader->seek(at);
            ASSERT_EQ(reader->read(got.data(), want), want) << at;
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_NEAR(got[i], whole[size_t(at) * 2 + i], 1e-6f) << at;
            const std::vector<float> seeked = ref.at(at, want);
            bool same = seeked.size() == got.size();
            for (size_t i = 0; i < got.size() && same; ++i) same = std::fabs(got[i] - seeked[i]) < 1e-6f;
            likeReference += same;
        }
        EXPECT_GE(likeReference, std::string(c.name).find("granule") == std::string::npos ? 50 : 40);
    }
}

// Zero crossings a second of the left side of stereo frames.
double crossingsPerSecond(const std::vector<float>& frames, int rate) {
    int crossings = 0;
    for (size_t i = 2; i < frames.size(); i += 2) crossings += (frames[i - 2] < 0) != (frames[i] < 0);
    return crossings / (double(frames.size() / 2) / rate);
}

// Links at different rates chained (one serial number): each plays at its
// own rate, resampled to the mixer's; the length is each link's at the
// mixer's rate, and seeks land where they are asked, in the mixer's frames.
// Before resampling, the decoder gives the reference's frames after 50 seeks.
TEST_F(OggReferenceTest, LinksAtDifferentRatesEachPlayAtTheirOwnRate) {
    const struct {
        int rate;
        double hz;
    } links[] = {{44100, 441}, {22050, 882}, {48000, 300}};
    // The reference takes links of one stream number for one: it reads them
    // under numbers of their own.
    std::string bytes, numbered;
    uint32_t serial = 100;
    for (const auto& l : links) {
        const std::string link = encoded(dir_, 2, l.rate, 0, l.hz);
        bytes += link;
        numbered += reserialed(link, serial++);
    }
    Reference ref(numbered);
    ASSERT_TRUE(ref.open());
    ASSERT_EQ(ref.links(), 3);
    int64_t expected = 0;
    std::vector<int64_t> starts;
    for (int i = 0; i < 3; ++i) {
        starts.push_back(expected);
        expected += int64_t(std::llround(double(ref.frames(i)) * Mixer::SAMPLE_RATE / ref.rate(i)));
    }
    // Ours plays both alike.
    auto other = AudioSource::streamFile(write("numbered.ogg", numbered));
    const std::string path = write("rates.ogg", bytes);
    auto stream = AudioSource::streamFile(path);
    ASSERT_TRUE(stream->streamed());
    EXPECT_EQ(stream->frames(), expected);
    EXPECT_EQ(other->frames(), expected);
    EXPECT_TRUE(stream->damage().empty()) << stream->damage();

    // Played through: each link's tone at its frequency.
    std::vector<float> all(size_t(stream->frames()) * 2), again(all.size());
    auto reader = stream->openReader();
    ASSERT_EQ(reader->read(all.data(), int(stream->frames())), stream->frames());
    ASSERT_EQ(other->openReader()->read(again.data(), int(stream->frames())), stream->frames());
    EXPECT_EQ(all, again);
    for (int i = 0; i < 3; ++i) {
        const int64_t from = starts[size_t(i)] + 4410, to = starts[size_t(i)] + 4 * 44100 / 2 - 4410;
        const std::vector<float> part(all.begin() + from * 2, all.begin() + to * 2);
        EXPECT_NEAR(crossingsPerSecond(part, Mixer::SAMPLE_RATE), 2 * links[i].hz, 2 * links[i].hz * 0.01)
            << i;
    }
    // Seeks land on the frames played through (past the first few, which the
    // resampler, started afresh, makes from less history).
    for (int64_t at : seekPoints(stream->frames() - 400)) {
        std::vector<float> got(2 * 300);
        reader->seek(at);
        ASSERT_EQ(reader->read(got.data(), 300), 300);
        double error = 0;
        for (size_t i = 2 * 64; i < got.size(); ++i)
            error = std::max(error, double(std::fabs(got[i] - all[size_t(at) * 2 + i])));
        EXPECT_LT(error, 0.02) << at;
    }

    // The decoder's frames at each link's rate, against the reference's.
    VorbisDecoder decoder(std::make_unique<SoundBytes>(path), path);
    const OggPageMap map = OggPageMap::walk(decoder.bytes(), decoder.firstPage());
    ASSERT_EQ(map.frames(), ref.frames());
    for (int64_t at : seekPoints(ref.frames())) {
        const int want = int(std::min<int64_t>(300, ref.frames() - at));
        const std::vector<float> expect = ref.at(at, want);
        std::vector<float> got(size_t(want) * 2);
        decoder.seek(at, &map);
        int n = 0;
        while (n < want) {
            const int step = decoder.read(got.data() + size_t(n) * 2, want - n);
            if (step == 0) break;
            n += step;
        }
        ASSERT_EQ(n, want) << at;
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expect[i], 1e-6f) << at << " + " << i / 2;
    }
}

// Silence made by hand: our encoder's headers (with the long block made 8,192
// frames, so that each packet of one mode byte gives 4,096 frames), then
// `packets` packets of `packetBytes` bytes, with their granule positions or none.
struct Silence {
    long rate = 44100;
    long saysRate = 0;  // the rate the header gives, when not `rate`
    int packets = 100;
    int packetBytes = 1;
    bool granules = true;
};
std::string silence(const Silence& s) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, 1, s.rate, 0.0f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&vd, &vc, &headers[0], &headers[1], &headers[2]);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    std::string out;
    auto pages = [&](bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    };
    std::string identification(reinterpret_cast<const char*>(headers[0].packet), size_t(headers[0].bytes));
    identification[28] = char(13 << 4 | 8);  // blocks of 256 and 8,192 frames
    const long rate = s.saysRate ? s.saysRate : s.rate;
    for (int i = 0; i < 4; ++i) identification[12 + size_t(i)] = char(rate >> (8 * i));
    headers[0].packet = reinterpret_cast<unsigned char*>(identification.data());
    for (ogg_packet& h : headers) ogg_stream_packetin(&os, &h);
    pages(true);
    // Audio, long block (mode 1), each channel's floor unused: silence.
    std::string body(size_t(s.packetBytes), '\0');
    body[0] = 0x02;
    for (int i = 0; i < s.packets; ++i) {
        ogg_packet p{};
        p.packet = reinterpret_cast<unsigned char*>(body.data());
        p.bytes = long(body.size());
        p.e_o_s = i + 1 == s.packets;
        p.granulepos = s.granules ? int64_t(i) * 4096 : -1;
        p.packetno = 3 + i;
        ogg_stream_packetin(&os, &p);
        pages(false);
    }
    pages(true);
    ogg_stream_clear(&os);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// What a whole decode keeps: the least of 1,024 frames a byte, 10 s past
// the granule positions, and 20 minutes, at the file's rate.
TEST_F(OggReferenceTest, AWholeDecodeKeepsNoMoreThanItsBounds) {
    const struct {
        int64_t bytes, granules;
        long rate;
        int64_t most;
    } bounds[] = {
        {1000, 10'000'000, 44100, 1'024'000},             // its size
        {1'000'000, 44100, 44100, 11 * 44100},            // its granule positions
        {100'000'000, 100'000'000, 48000, 1200 * 48000},  // 20 minutes
    };
    for (const auto& b : bounds)
        EXPECT_EQ(AudioSource::mostDecodedFrames(b.bytes, b.granules, b.rate), b.most);

    // Silence that gives more frames a byte than sound can (about 1,900, its
    // granule positions saying as much) is kept to 1,024 a byte; silence
    // whose pages give no granule position, to 10 s. A stream of either plays
    // what its pages say.
    const struct {
        const char* name;
        Silence silence;
        bool bySize;
    } cases[] = {
        {"1,900 frames a byte", {44100, 0, 5100, 1, true}, true},
        {"no granule positions", {44100, 0, 330, 4, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = silence(c.silence);
        const std::string path = write("silence.ogg", bytes);
        Reference ref(bytes);
        ASSERT_TRUE(ref.open());
        const int64_t plays = int64_t(c.silence.packets - 1) * 4096;
        auto decoded = AudioSource::decodeFile(path);
        if (c.bySize) {
            ASSERT_GT(plays, int64_t(bytes.size()) * 1024);
            EXPECT_EQ(decoded->frames(), int64_t(bytes.size()) * 1024);
            EXPECT_EQ(AudioSource::streamFile(path)->frames(), ref.frames());
        } else {
            ASSERT_GT(plays, 10 * 44100 + 4096);
            EXPECT_EQ(decoded->frames(), 10 * 44100);
        }
        EXPECT_NE(decoded->damage().find("where it stops"), std::string::npos) << decoded->damage();
    }
}

// A stream runs as long as its pages say, past the 20 minutes a whole decode
// keeps and at any rate: 21 minutes at 48 kHz, whole, its end there to seek to.
TEST_F(OggReferenceTest, ALongStreamAtAnotherRateIsNeverCut) {
    const int packets = 21 * 60 * 48000 / 4096 + 2;
    const std::string bytes = silence({48000, 0, packets, 4, true});
    const std::string path = write("long.ogg", bytes);
    Reference ref(bytes);
    ASSERT_TRUE(ref.open());
    ASSERT_GT(ref.frames(), 21 * 60 * 48000);
    auto stream = AudioSource::streamFile(path);
    EXPECT_TRUE(stream->streamed());
    EXPECT_EQ(stream->frames(), std::llround(double(ref.frames()) * 44100 / 48000));
    EXPECT_EQ(stream->damage(), "");
    auto reader = stream->openReader();
    reader->seek(stream->frames() - 1000);
    std::vector<float> end(2 * 2000);
    EXPECT_EQ(reader->read(end.data(), 2000), 1000);
}

// Below 8,000 Hz, resampling would make each frame thousands; above
// 768,000 Hz, no sound was ever recorded, and the resampler would take more
// memory than the sound holds (from 4,194,218 Hz it cannot be made at all).
// Such a file is named, decoded or streamed, by its rate; at the bounds it plays.
TEST_F(OggReferenceTest, RatesTheGameDoesNotPlayAreRefused) {
    for (long rate : {7999L, 8000L, 768000L, 768001L, 5000000L, 9000000L}) {
        const std::string path = write("rate.ogg", silence({44100, rate, 20, 1, true}));
        const bool plays = rate == 8000 || rate == 768000;
        for (bool stream : {false, true}) {
            SCOPED_TRACE(std::to_string(rate) + (stream ? " Hz, streamed" : " Hz, decoded"));
            try {
                auto source = stream ? AudioSource::streamFile(path) : AudioSource::decodeFile(path);
                EXPECT_TRUE(plays);
                EXPECT_EQ(source->frames(), std::llround(19.0 * 4096 * 44100 / double(rate)));
                std::vector<float> all(size_t(source->frames()) * 2);
                EXPECT_EQ(source->openReader()->read(all.data(), int(source->frames())), source->frames());
            } catch (const DecodeError& e) {
                EXPECT_FALSE(plays);
                const std::string said = e.what();
                EXPECT_NE(said.find(" " + std::to_string(rate) + " Hz, " + (rate < 8000 ? "below" : "above")),
                          std::string::npos)
                    << said;
                EXPECT_NE(said.find(path), std::string::npos) << said;
            }
        }
    }
}

// Reads all a reader gives, `chunk` frames at a time.
std::vector<float> readThrough(AudioReader& reader, int chunk = 1024) {
    std::vector<float> all, part(size_t(chunk) * 2);
    for (int got; (got = reader.read(part.data(), chunk)) > 0;) all.insert(all.end(), part.begin(), part.begin() + got * 2);
    return all;
}

// A link in the middle of a chain at a rate the game does not play is passed
// over, decoded or streamed: the sound is its other links', each where the
// game counts it, and the decoder gives no frame at that rate.
TEST_F(OggReferenceTest, ALinkAtARateTheGameDoesNotPlayIsPassedOver) {
    const std::string a = encoded(dir_, 1, 44100, 5), c = encoded(dir_, 1, 44100, 6);
    const std::vector<float> first = readThrough(*AudioSource::decodeFile(write("a.ogg", a))->openReader());
    const std::vector<float> last = readThrough(*AudioSource::decodeFile(write("c.ogg", c))->openReader());
    std::vector<float> both = first;
    both.insert(both.end(), last.begin(), last.end());
    for (long rate : {6000L, 5000000L}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz between");
        // Two seconds at its rate, at 44.1 kHz of silence made by hand.
        const int packets = int(2 * rate / 4096) + 2;
        const std::string path = write("between.ogg", a + silence({44100, rate, packets, 1, true}) + c);
        auto decoded = AudioSource::decodeFile(path);
        auto stream = AudioSource::streamFile(path);
        stream->waitForWalk();
        EXPECT_EQ(decoded->frames(), int64_t(both.size() / 2));
        EXPECT_EQ(stream->frames(), int64_t(both.size() / 2));
        EXPECT_EQ(readThrough(*decoded->openReader()), both);
        EXPECT_EQ(readThrough(*stream->openReader()), both);
        VorbisDecoder decoder(std::make_unique<SoundBytes>(path), path);
        int64_t frames = 0;
        std::vector<float> part(2 * 1024);
        for (int got; (got = decoder.read(part.data(), 1024)) > 0; frames += got)
            ASSERT_EQ(decoder.readRate(), 44100) << frames;
        EXPECT_EQ(frames, int64_t(both.size() / 2));
    }
}

// A stream of one page of sound, not its last, whose 23 packets decode 5,632
// frames where its granule position says 2,752 (fuzzing found it): the
// reference, read from its start, cuts the frames before those its granule
// position places, as a stream cut out of a longer one begins. Decoded or
// streamed, the game's sound is that, seeks too.
TEST_F(OggReferenceTest, AFirstPageThatDecodesPastItsGranulePositionIsCutAtItsStart) {
    const std::string bytes = readBytes(
        (fs::path(PIX_SOURCE_DIR) / "fuzz" / "corpus" / "ogg" / "first-page-decodes-past-its-granule.ogg").string());
    Reference ref(bytes);
    ASSERT_TRUE(ref.open());
    ASSERT_EQ(ref.frames(), 2752);
    const std::vector<float> expected = ref.next(10000);
    ASSERT_EQ(expected.size(), 2u * 2752);
    const std::string path = write("past-granule.ogg", bytes);
    auto decoded = AudioSource::decodeFile(path);
    auto stream = AudioSource::streamFile(path);
    EXPECT_EQ(decoded->frames(), 2752);
    EXPECT_EQ(stream->frames(), 2752);
    for (const auto& source : {decoded, stream}) {
        const std::vector<float> got = readThrough(*source->openReader(), 500);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-6f) << i / 2;
    }
    auto reader = stream->openReader();
    for (int64_t at : {int64_t(1000), int64_t(2000), int64_t(0), int64_t(2751)}) {
        const int want = int(std::min<int64_t>(300, 2752 - at));
        std::vector<float> got(size_t(want) * 2);
        reader->seek(at);
        ASSERT_EQ(reader->read(got.data(), want), want) << at;
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[size_t(at) * 2 + i], 1e-6f) << at;
    }
}

// A link in the middle of a chain that does not play is left out of the
// sound and named as damage there: what follows plays where the game counts
// it, read through as seeked to, and the stream and the whole decode are one
// sound. Both found by fuzzing, three links at 44.1 kHz each: the second's
// codebooks do not take; the page of the second's last two headers and its
// last page fail their checksums (its headers never whole, the third link
// begins without a page that ends the second).
TEST_F(OggReferenceTest, ALinkThatMakesNoDecoderIsLeftOutAndTheFileNamed) {
    for (const char* file : {"middle-link-makes-no-decoder.ogg", "middle-link-headers-fail-their-checksums.ogg"}) {
        SCOPED_TRACE(file);
        const std::string bytes = readBytes((fs::path(PIX_SOURCE_DIR) / "fuzz" / "corpus" / "ogg" / file).string());
        const std::string path = write("no-decoder.ogg", bytes);
        VorbisDecoder opener(std::make_unique<SoundBytes>(path), path);
        const OggPageMap map = OggPageMap::walk(opener.bytes(), opener.firstPage());
        ASSERT_EQ(map.links().size(), 3u);
        const int64_t thirdAt = map.links()[2].at;
        // The first and last links alone.
        const std::vector<float> first = readThrough(
            *AudioSource::decodeFile(write("first.ogg", bytes.substr(0, size_t(map.links()[1].at))))->openReader());
        const std::vector<float> third =
            readThrough(*AudioSource::decodeFile(write("third.ogg", bytes.substr(size_t(thirdAt))))->openReader());
        ASSERT_GT(first.size(), 0u);
        ASSERT_GT(third.size(), 0u);
        std::vector<float> both = first;
        both.insert(both.end(), third.begin(), third.end());

        auto stream = AudioSource::streamFile(path);
        auto decoded = AudioSource::decodeFile(path);
        const int64_t frames = int64_t(both.size() / 2);
        EXPECT_EQ(stream->damage(), "Sound file is damaged after 0.0 s, where it skips what cannot be read: " + path);
        EXPECT_EQ(decoded->damage(), stream->damage());
        EXPECT_EQ(stream->frames(), frames);
        EXPECT_EQ(decoded->frames(), frames);
        const std::vector<float> through = readThrough(*stream->openReader(), 700);
        EXPECT_EQ(through, both);
        EXPECT_EQ(readThrough(*decoded->openReader()), both);
        auto reader = stream->openReader();
        for (int64_t at : seekPoints(frames)) {
            const int want = int(std::min<int64_t>(500, frames - at));
            std::vector<float> got(size_t(want) * 2);
            reader->seek(at);
            ASSERT_EQ(reader->read(got.data(), want), want) << at;
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], through[size_t(at) * 2 + i]) << at << " + " << i / 2;
        }
    }
}

// A link's last page whose granule position disagrees with what its packets
// decode: 2,000 frames fewer, or more. Decoded or streamed, alone or before
// another link, it plays as far as both say: as the reference reads it up to
// its length where that is less, as far as it decodes where that is less
// (never with silence the file does not hold); read through as seeked to.
TEST_F(OggReferenceTest, ALastGranulePositionThatDisagreesWithItsPacketsPlaysAsFarAsBoth) {
    const std::string a = encoded(dir_, 4, 44100, 11), b = reserialed(encoded(dir_, 2, 44100, 12), 55);
    const std::vector<PageSpan> pages = pagesOf(a);
    const int64_t granule = granuleOf(a, pages.back());
    Reference whole(a);
    ASSERT_TRUE(whole.open());
    ASSERT_EQ(whole.frames(), granule);
    const std::vector<float> b0 = readThrough(*AudioSource::decodeFile(write("b.ogg", b))->openReader());
    for (int64_t by : {int64_t(-2000), int64_t(2000)}) {
        std::string changed = a;
        setGranule(changed, pages.back(), granule + by);
        changed = OggChecksums::set(changed);
        // What the reference decodes of it, through to its end.
        Reference ref(changed);
        ASSERT_TRUE(ref.open());
        std::vector<float> expected = ref.at(0, int(granule) + 10000);
        if (by < 0) {
            ASSERT_GT(int64_t(expected.size() / 2), granule + by);
            expected.resize(size_t(granule + by) * 2);
        } else {
            ASSERT_LT(int64_t(expected.size() / 2), granule + by);
        }
        for (bool chained : {false, true}) {
            SCOPED_TRACE((by < 0 ? "2,000 frames fewer" : "2,000 frames more") +
                         std::string(chained ? ", then a link" : ""));
            std::vector<float> sound = expected;
            if (chained) sound.insert(sound.end(), b0.begin(), b0.end());
            const int64_t frames = int64_t(sound.size() / 2);
            const std::string path = write("disagrees.ogg", changed + (chained ? b : ""));
            auto decoded = AudioSource::decodeFile(path);
            auto stream = AudioSource::streamFile(path);
            stream->waitForWalk();
            EXPECT_EQ(decoded->frames(), frames);
            EXPECT_EQ(stream->frames(), frames);
            const std::vector<float> through = readThrough(*stream->openReader(), 900);
            ASSERT_EQ(through.size(), sound.size());
            for (size_t i = 0; i < sound.size(); ++i) ASSERT_NEAR(through[i], sound[i], 1e-6f) << i / 2;
            EXPECT_EQ(readThrough(*decoded->openReader()), through);
            auto reader = stream->openReader();
            for (int64_t at : seekPoints(frames)) {
                const int want = int(std::min<int64_t>(300, frames - at));
                std::vector<float> got(size_t(want) * 2);
                reader->seek(at);
                ASSERT_EQ(reader->read(got.data(), want), want) << at;
                for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], through[size_t(at) * 2 + i]) << at;
            }
        }
    }
}

// A stream is open before the walk of its pages ends: every worker is kept
// busy, so the walk waits. Its length is already that of the walk (one
// link), and readers play and seek through its first seconds by the walk of
// its first pages, giving the frames readers opened after the walk give;
// past them, once the workers are free, one plays on into the same frames.
// At 48 kHz, resampled.
TEST_F(OggReferenceTest, AStreamReadBeforeTheWalkOfItsPagesEndsPlaysAsAfter) {
    const std::string path = write("before-walk.ogg", encoded(dir_, 20, 48000, 21));
    ASSERT_GT(fs::file_size(path), 200000u);
    const int64_t points[] = {30000, 441, 0, 20000};
    std::vector<float> after;
    std::vector<std::vector<float>> seeked;
    int64_t length = 0;
    {
        auto walked = AudioSource::streamFile(path);
        walked->waitForWalk();
        length = walked->frames();
        after = readThrough(*walked->openReader(), 1000);
        ASSERT_EQ(int64_t(after.size() / 2), length);
        auto reader = walked->openReader();
        for (int64_t at : points) {
            seeked.emplace_back(2 * 2000);
            reader->seek(at);
            ASSERT_EQ(reader->read(seeked.back().data(), 2000), 2000);
        }
    }
    std::mutex lock;
    std::condition_variable freed;
    bool free = false;
    int waiting = 0;
    const int workers = windowkit::WorkerPool::threadCount();
    for (int i = 0; i < workers; ++i)
        ASSERT_TRUE(windowkit::WorkerPool::run([&] {
            std::unique_lock<std::mutex> held(lock);
            ++waiting;
            freed.notify_all();
            freed.wait(held, [&] { return free; });
            --waiting;
            freed.notify_all();
        }));
    {
        std::unique_lock<std::mutex> held(lock);
        freed.wait(held, [&] { return waiting == workers; });
    }
    auto stream = AudioSource::streamFile(path);
    EXPECT_EQ(stream->frames(), length);
    auto reader = stream->openReader(), seeker = stream->openReader();
    std::vector<float> start(2 * 44100), part(2 * 2000);
    ASSERT_EQ(reader->read(start.data(), 44100), 44100);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), after.begin()));
    for (size_t i = 0; i < std::size(points); ++i) {
        seeker->seek(points[i]);
        ASSERT_EQ(seeker->read(part.data(), 2000), 2000);
        EXPECT_EQ(part, seeked[i]) << points[i];
    }
    {
        std::lock_guard<std::mutex> held(lock);
        free = true;
    }
    freed.notify_all();
    std::vector<float> rest = readThrough(*reader, 1000);
    start.insert(start.end(), rest.begin(), rest.end());
    EXPECT_EQ(start, after);
    stream->waitForWalk();
    EXPECT_EQ(stream->frames(), length);
    std::unique_lock<std::mutex> held(lock);
    freed.wait(held, [&] { return waiting == 0; });
}

// The first page of a stream beside the sound's, of a codec the game does
// not know, before the sound's own first page.
std::string withOtherStreamFirst(const std::string& sound) {
    std::string page("OggS\0\2", 6);
    page.append(8, '\0');                      // granule position
    page.append("\x11\x22\x33\x44", 4);     // stream number
    page.append(8, '\0');                      // page number, checksum
    page.append(1, '\1');                      // one segment
    page.append(1, char(200));
    page.append(200, 'x');
    return OggChecksums::set(page + sound);
}

// However little of a stream its open walks (as the fuzz target sets it),
// the stream plays, read through and seeked to before the walk of every page
// ends, the frames of the whole decode: one link, links at two rates, and a
// sound that begins after the first page of another stream, which a window
// of a few bytes does not reach (the open then walks every page).
TEST_F(OggReferenceTest, AStreamPlaysAsDecodedHoweverFewOfItsFirstPagesItsOpenWalks) {
    struct Restore {
        ~Restore() { AudioSource::setFirstPagesWalk(64 * 1024); }
    } restore;
    const std::string one = encoded(dir_, 3, 44100, 31);
    const std::string two = encoded(dir_, 1, 48000, 32) + reserialed(encoded(dir_, 2, 44100, 33), 77);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"one link", one}, {"two links", two}, {"another stream first", withOtherStreamFirst(one)}};
    for (const Case& c : cases) {
        const std::string path = write("window.ogg", c.bytes);
        const std::vector<float> whole = readThrough(*AudioSource::decodeFile(path)->openReader());
        const int64_t frames = int64_t(whole.size() / 2);
        ASSERT_GT(frames, 44100);
        for (int64_t window : {int64_t(16), int64_t(4096), int64_t(12000), int64_t(64 * 1024)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(window) + " bytes walked at the open");
            AudioSource::setFirstPagesWalk(window);
            auto stream = AudioSource::streamFile(path);
            auto seeker = stream->openReader();
            for (int64_t at : {frames / 3, int64_t(100), frames - 700}) {
                std::vector<float> got(2 * 500);
                seeker->seek(at);
                ASSERT_EQ(seeker->read(got.data(), 500), 500) << at;
                EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + at * 2)) << at;
            }
            EXPECT_EQ(readThrough(*stream->openReader(), 900), whole);
            EXPECT_EQ(stream->frames(), frames);
        }
    }
}

// Readers of one stream, each on a thread of its own as the mixer's voices
// read, share nothing they change: each gives the frames one reader gives alone.
TEST_F(OggReferenceTest, ReadersOfOneStreamOnThreadsOfTheirOwnGiveTheSameFrames) {
    const std::string path = write("threads.ogg", encoded(dir_, 2, 48000, 9) + encoded(dir_, 1, 44100, 10));
    auto stream = AudioSource::streamFile(path);
    const int64_t frames = stream->frames();
    std::vector<float> alone(size_t(frames) * 2);
    ASSERT_EQ(stream->openReader()->read(alone.data(), int(frames)), frames);
    std::vector<std::vector<float>> each(4, std::vector<float>(alone.size()));
    std::vector<std::thread> threads;
    for (auto& out : each)
        threads.emplace_back([&stream, &out, frames] {
            auto reader = stream->openReader();
            reader->seek(frames / 2);
            reader->seek(0);
            for (int64_t at = 0; at < frames; at += 512)
                reader->read(out.data() + at * 2, int(std::min<int64_t>(512, frames - at)));
        });
    for (std::thread& t : threads) t.join();
    for (const auto& got : each) EXPECT_EQ(got, alone);
}

}  // namespace
