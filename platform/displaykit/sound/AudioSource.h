// Decoded and streamed OGG audio as the mixer reads it: stereo float frames at
// the mixer's rate. Effects are decoded once and shared by every channel that
// plays them; music is read from its file by each channel as it plays.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace displaykit {

struct AudioStream;
class VorbisDecoder;

// Tags read from an OGG file's comments.
struct AudioTags {
    std::string songName;
    std::string artist;
};

// One channel's read head over a sound.
class AudioReader {
public:
    virtual ~AudioReader() = default;
    // Writes up to `frames` stereo frames (interleaved L, R) and returns how many
    // were written; fewer than asked means the end of the sound.
    virtual int read(float* out, int frames) = 0;
    // Moves the read head to a frame of the sound (clamped to its length).
    virtual void seek(int64_t frame) = 0;
    // Direct access to decoded frames, or null for a stream.
    virtual const float* direct() const { return nullptr; }
};

// The audio of one sound: either decoded into memory or a file to stream.
class AudioSource : public std::enable_shared_from_this<AudioSource> {
public:
    // Decodes the whole file (effects). Throws KitError naming the file
    // (DecodeError when it is there but does not open as Ogg Vorbis). A file
    // whose sound runs longer than its size can hold is decoded that far.
    static std::shared_ptr<AudioSource> decodeFile(const std::string& path);
    // Decodes OGG Vorbis data held in memory (sounds compiled into the program);
    // `name` stands for the data in errors. Throws KitError.
    static std::shared_ptr<AudioSource> decodeBytes(const uint8_t* bytes, size_t length,
                                                    const std::string& name);
    // Opens the file for streaming (music), whatever its size and rate: its
    // headers, its first pages and its last, in about the same time for any
    // length. The walk of all its pages, for the length and rate of each link,
    // what damage() tells and the pages seeks go through, runs on a worker;
    // a reader that needs it before the worker has ended it (to read or seek
    // past the first pages) walks them itself. Each reader resamples as it
    // plays. Throws KitError naming the file.
    static std::shared_ptr<AudioSource> streamFile(const std::string& path);
    // How far past a stream's first page its open walks the pages (64 KiB
    // unless set, a few seconds of a song): the walk of all of them, on a
    // worker, is for the data past that. Any thread; for streams opened after.
    static void setFirstPagesWalk(int64_t bytes);
    // Decoded audio from frames already at the mixer's rate (interleaved stereo).
    static std::shared_ptr<AudioSource> fromFrames(std::vector<float> stereo);

    // The length at the mixer's rate. A stream's is first what its first
    // and last pages say, then, once the walk of its pages has ended, what
    // the walk says (the same for a file of one link whose pages agree).
    int64_t frames() const;
    // Waits for the walk of a stream's pages to end: frames() and damage()
    // are then final. Decoded sound is final at once.
    void waitForWalk() const;
    bool streamed() const { return streamed_; }
    const AudioTags& tags() const { return tags_; }
    const std::string& path() const { return path_; }
    // What is wrong with the file's data part way ("" when it is whole): a
    // sound cut short or damaged inside still opens and plays what can be
    // read. The text names the file and how far it plays, never past its
    // length. A stream's waits for the walk of its pages.
    const std::string& damage() const;
    // Calls `tell` with damage() when there is damage: at once, or for a
    // stream whose walk has not ended, from MainThreadQueue once it has.
    void tellDamage(std::function<void(const std::string& message)> tell) const;
    std::unique_ptr<AudioReader> openReader() const;

    // The most frames (at the file's rate) a whole decode keeps of `bytes`
    // bytes of data whose granule positions give `granuleFrames` at `rate`.
    static int64_t mostDecodedFrames(int64_t bytes, int64_t granuleFrames, long rate);

    // Encodes interleaved float samples (1 or 2 channels) as an OGG Vorbis file,
    // written whole through SafeFile. Throws KitError naming the file.
    static void writeOggFile(const std::string& path, const std::vector<float>& samples, int channels,
                             int rate, const AudioTags& tags = {}, float quality = 0.5f);

private:
    // Tags, samples (at the mixer's rate), length and damage of opened data.
    void decodeOpened(VorbisDecoder& decoder, const std::string& name);

    std::string path_;
    int64_t frames_ = 0;
    bool streamed_ = false;
    AudioTags tags_;
    std::string damage_;
    std::vector<float> pcm_;               // interleaved stereo at the mixer's rate, when decoded
    std::shared_ptr<AudioStream> stream_;  // when streamed
    friend class DecodedReader;
};

}  // namespace displaykit
