// A loaded sound: decoded once for effects, streamed from its file for music.
// One Sound plays on any number of channels at once (up to the mixer's limit).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "displaykit/events/ListenerList.h"
#include "displaykit/sound/SoundTransform.h"
#include "displaykit/storage/URLRequest.h"

namespace displaykit {

class AudioSource;
class ByteArray;
class SoundChannel;

// The tags of a sound's file.
struct ID3Info {
    std::string songName;
    std::string artist;
};

class Sound : public std::enable_shared_from_this<Sound> {
public:
    static constexpr const char* ID3 = "id3";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* IO_ERROR = "ioError";

    // An empty sound, for `load`.
    Sound();
    ~Sound();

    // Reads an OGG file: decoded (stream false) or streamed (stream true).
    // Throws KitError naming the file when it is missing or not readable. A
    // file damaged or cut short part way plays as far as it can be read, and
    // is reported (see setDamageReport).
    static std::shared_ptr<Sound> fromFile(const std::string& path, bool stream = false);
    static std::shared_ptr<Sound> fromSource(std::shared_ptr<AudioSource> source);

    // Where the sounds that load but are damaged part way go (AudioSource::damage):
    // called on the main thread once per load, by the load itself for decoded
    // sound and, for a stream, from MainThreadQueue once the walk of its pages
    // is done (within the frames after the load). `file` is the file's name,
    // `message` names it too and says how far the sound plays. Standard error
    // while none is set.
    using DamageReport = void (*)(const std::string& file, const std::string& message);
    static void setDamageReport(DamageReport report);

    // Streams the file the request names. "id3" (when the file has tags) and
    // "complete" follow at once; a failure dispatches "ioError" and leaves the
    // sound empty (its text in `lastError`).
    void load(const URLRequest& request);

    // Decodes OGG Vorbis bytes (the first `length` of them) into this sound:
    // "complete" follows at once; damaged data dispatches "ioError" and leaves
    // the sound empty (its text in `lastError`).
    void loadCompressedDataFromByteArray(const ByteArray& bytes, uint32_t length);

    // Length in whole milliseconds; 0 when nothing is loaded.
    int get_length() const;
    const ID3Info& get_id3() const { return id3_; }
    bool loaded() const { return source_ != nullptr; }
    const std::string& lastError() const { return lastError_; }
    const std::shared_ptr<AudioSource>& source() const { return source_; }

    // Starts a new channel at `startTime` ms, playing once and then `loops` more
    // times from `startTime`. Null when nothing is loaded or no channel is free.
    // With `heardInMs` it is heard that long from now (as soon as it can be
    // when that is sooner), at any point of the device's buffers.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const SoundTransform* transform = nullptr, double heardInMs = 0);

    int addEventListener(const std::string& type, ListenerList::Listener listener) {
        return listeners_.add(type, std::move(listener));
    }
    void removeEventListener(const std::string& type, int token) { listeners_.remove(type, token); }

private:
    static void reportDamage(const AudioSource& source);

    std::shared_ptr<AudioSource> source_;
    // The frame the last stopped channel of this sound stopped before: a play
    // from that position, in whole milliseconds (a pause's resume), goes on
    // from that very frame, with none heard twice or left out.
    std::shared_ptr<std::atomic<int64_t>> stoppedAt_ = std::make_shared<std::atomic<int64_t>>(-1);
    ID3Info id3_;
    std::string lastError_;
    ListenerList listeners_;
};

}  // namespace displaykit
