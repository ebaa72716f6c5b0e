// The program heard through a real sound server of the test's own (a private
// socket and runtime folder, a float null sink recorded from its monitor):
// PulseAudio, and PipeWire with WirePlumber reached through its PulseAudio
// interface and straight (SDL_AUDIODRIVER=pipewire), each with two busy
// processes on the program's two cores, and timed against the recording: what the
// monitor heard is put on the monotonic clock by the times the recorder's
// reads arrived, and compared with the program's own frame times
// (PIX_FRAME_TIMES) and song clock (PIX_SONG_TIMES).
//
// One run of the program serves every check, as the menus take most of a
// minute on busy cores. A mod gives the tutorial a song of clicks: the
// instrumental's on the left, the vocals' at the same times on the right over
// a quiet tone, so that vocals out of step show as clicks apart and a restart
// that is not seamless as a step no tone or click makes. The run goes through
// free play (the scroll sound on thirty rows moved, heard over silence on the
// right), the count-in, three pauses, "Restart Song" with the server frozen
// 150 ms every 210 ms as the song starts again, the server killed and started
// again, stopped for six seconds, and stopped again as the program is asked
// to quit. At every instrumental click heard the notes are where the click is
// in the song.
#include <sched.h>
#include <sys/prctl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "EndToEndSupport.h"
#include "SoundServer.h"
#include "displaykit/sound/AudioSource.h"

// Sanitized code is too slow to keep a device fed: there the runs check only
// the loss of the daemon, heard in the menus, a stopped daemon, and the end.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOUND_SERVER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOUND_SERVER_SANITIZED 1
#endif
#endif
#ifdef SOUND_SERVER_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

using pixtest::MonitorRecording;
using pixtest::SoundServer;

constexpr int RATE = SoundServer::RATE;
// A sound is started at a device buffer's edge: natural gaps of two runs may
// differ by a buffer at each end.
constexpr int64_t SLACK = 2 * 2048;
// Shorter than the count-in's gaps, which are 1216 frames or more.
constexpr int64_t GAP = 512;

struct Silence {
    int64_t at, frames;
};

// Interleaved stereo floats, as written so far.
std::vector<float> samples(const fs::path& file) {
    const std::string bytes = readAll(file);
    std::vector<float> out(bytes.size() / (2 * sizeof(float)) * 2);
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

int64_t frameCount(const std::vector<float>& s) { return int64_t(s.size() / 2); }

bool silentAt(const std::vector<float>& s, int64_t i) {
    return s[size_t(2 * i)] == 0 && s[size_t(2 * i + 1)] == 0;
}

int64_t firstSound(const std::vector<float>& s, int64_t from = 0) {
    for (int64_t i = from; i < frameCount(s); ++i)
        if (!silentAt(s, i)) return i;
    return -1;
}

// The runs of exact silence of at least 16 frames with sound on both sides.
std::vector<Silence> silences(const std::vector<float>& s) {
    std::vector<Silence> runs;
    int64_t start = -1;
    bool heard = false;
    for (int64_t i = 0; i < frameCount(s); ++i) {
        const bool silent = silentAt(s, i);
        if (silent && start < 0) start = i;
        if (!silent) {
            if (heard && start >= 0 && i - start >= 16) runs.push_back({start, i - start});
            start = -1;
            heard = true;
        }
    }
    return runs;
}

std::string describe(const std::vector<Silence>& runs) {
    std::string text;
    for (const Silence& r : runs)
        text += std::to_string(double(r.at) / RATE) + " s: " + std::to_string(r.frames) + " frames\n";
    return text;
}

// How far the song has come in a recording, read as it grows. The song is
// known by its right channel: the scroll sound before it is a burst there,
// the menu theme plays there without end, and the count-in's "3", "2" and "1"
// are three sounds of about 280 ms each, after which the "go" runs into the
// vocals' tone. The menus end where the silence before the count-in starts;
// the song has played for as many frames as the right channel sounded since
// the "go", and its pauses are silences (on both sides) of a fifth of a
// second or more once it has played two seconds.
struct SongProgress {
    int64_t first = -1, menuEnd = -1, songStart = -1, songFrames = 0, sinceLastPause = 0;
    std::array<int64_t, 3> countIn{-1, -1, -1};  // where "3", "2" and "1" start
    int pauses = 0;
    // A sound on the right of a tenth of a second or more since the last
    // pause: a count-in's or the vocals', not a menu's scroll sound.
    bool longOnTheRight = false;

    void add(const std::vector<float>& more) {
        for (int64_t i = 0; i < frameCount(more); ++i, ++at_) {
            const bool silent = silentAt(more, i), rightSilent = more[size_t(2 * i + 1)] == 0;
            if (silent) {
                if (silent_++ == 0) silenceFrom_ = at_;
            } else {
                if (first < 0) first = at_;
                // A pause once the song has played a while: not a silence
                // between the count-in's "go" and a song that starts late.
                if (songStart >= 0 && songFrames >= 2 * RATE && silent_ >= RATE / 5)
                    ++pauses, sinceLastPause = 0, longOnTheRight = false, pausedAt_ = at_;
                if (silent_ >= GAP) lastSilence_ = silenceFrom_;
                silent_ = 0;
            }
            if (rightSilent) {
                if (++rightQuiet_ == GAP && rightFrom_ >= 0)
                    runs_.push_back({rightFrom_, rightTo_ - rightFrom_ + 1, before_});
                continue;
            }
            if (rightQuiet_ >= GAP || rightFrom_ < 0) {
                rightFrom_ = at_, before_ = lastSilence_;
                // The "go", after three sounds as long as the count-in's.
                const size_t n = runs_.size();
                bool counted = songStart < 0 && n >= 3;
                for (size_t k = n - std::min<size_t>(n, 3); k < n; ++k)
                    counted = counted && runs_[k].frames > RATE / 5 && runs_[k].frames < 2 * RATE / 5;
                if (counted) {
                    songStart = at_;
                    for (size_t k = 0; k < 3; ++k) countIn[k] = runs_[n - 3 + k].at;
                    menuEnd = runs_[n - 3].silenceBefore;
                }
            }
            rightQuiet_ = 0;
            rightTo_ = at_;
            if (rightFrom_ >= pausedAt_ && at_ - rightFrom_ >= RATE / 10) longOnTheRight = true;
            if (songStart >= 0) ++songFrames, ++sinceLastPause;
        }
    }
    int64_t scanned() const { return at_; }

private:
    struct Run {
        int64_t at, frames, silenceBefore;
    };
    std::vector<Run> runs_;  // of the right channel, apart by GAP frames of silence there
    int64_t at_ = 0, silent_ = 0, silenceFrom_ = -1, lastSilence_ = -1;
    int64_t rightQuiet_ = 0, rightFrom_ = -1, rightTo_ = -1, before_ = -1, pausedAt_ = 0;
};

// --- The mod's song ---

// Long enough for the slowest runs, whose menus take minutes.
constexpr double kModSongSeconds = 150;
constexpr int kModBpm = 150;
constexpr double kBeatMs = 60000.0 / kModBpm;
// A click: a raised cosine of 8 ms, smooth enough that its own steps are a
// small part of a restart's.
constexpr int kPulseFrames = 353;
constexpr float kClick = 0.6f;
// Steps from one frame to the next within the song: the tone and the clicks,
// through the codec, make at most about 0.007.
constexpr float kJump = 0.03f;

// Clicks 200 to 400 ms apart, in steps of 10 ms, never the same four
// intervals twice: five clicks heard in a row tell their place in the song.
struct ClickTrack {
    std::vector<double> ms;
    std::map<std::array<int, 4>, size_t> byIntervals;

    explicit ClickTrack(double seconds) {
        std::vector<int> steps;
        uint32_t seed = 12345;
        for (double at = 500; at < seconds * 1000 - 500;) {
            ms.push_back(at);
            for (;;) {
                seed = seed * 1664525u + 1013904223u;
                const int step = int((seed >> 8) % 21);
                if (steps.size() >= 3) {
                    const std::array<int, 4> four = {steps[steps.size() - 3], steps[steps.size() - 2],
                                                     steps.back(), step};
                    if (!byIntervals.emplace(four, steps.size() - 3).second) continue;
                }
                steps.push_back(step);
                break;
            }
            at += 200 + 10 * steps.back();
        }
    }
    // The click that starts four intervals heard in a row (frames), or -1.
    long find(const std::array<int64_t, 4>& apart) const {
        std::array<int, 4> four{};
        for (size_t k = 0; k < 4; ++k) {
            const double stepMs = (double(apart[k]) * 1000 / RATE - 200) / 10;
            four[k] = int(std::lround(stepMs));
            if (std::fabs(stepMs - four[k]) > 0.3) return -1;
        }
        const auto found = byIntervals.find(four);
        return found == byIntervals.end() ? -1 : long(found->second);
    }
};

// One stem: on `channel` the clicks over a tone, the other channel silent.
std::vector<float> stem(const ClickTrack& track, int channel, double toneHz, double tone) {
    const int64_t frames = int64_t(kModSongSeconds * RATE);
    std::vector<float> s(size_t(frames) * 2, 0.0f);
    for (int64_t i = 0; i < frames; ++i)
        s[size_t(2 * i + channel)] = float(tone * std::sin(2 * M_PI * toneHz * double(i) / RATE));
    for (double ms : track.ms) {
        const int64_t first = std::llround(ms * RATE / 1000) - kPulseFrames / 2;
        for (int k = 0; k <= kPulseFrames; ++k)
            s[size_t(2 * (first + k) + channel)] +=
                kClick * 0.5f * float(1 - std::cos(2 * M_PI * k / kPulseFrames));
    }
    return s;
}

// The first frame of a decoded sound whose right channel is not silent.
int64_t firstOnTheRight(const fs::path& file) {
    auto source = displaykit::AudioSource::decodeFile(file.string());
    std::vector<float> s(size_t(source->frames()) * 2);
    s.resize(size_t(source->openReader()->read(s.data(), int(source->frames()))) * 2);
    for (int64_t i = 0; i < frameCount(s); ++i)
        if (s[size_t(2 * i + 1)] != 0) return i;
    return -1;
}

// Free play: the tutorial's row, the row below it and back, thirty times
// (each move plays the scroll sound), then the tutorial on normal (its
// count-in starts near frame 1500, its song near 1690 at 120 frames a second,
// sooner on busy cores); three pauses in the song, each left at once; then
// "Restart Song" from a fourth pause.
constexpr int kFirstScroll = 1100, kScrollEvery = 8, kScrolls = 30, kSongChosen = 1360;
constexpr int kPauses[] = {2000, 2150, 2300};
constexpr int kPauseFrames = 30;
constexpr int kRestart = 2450;

std::vector<std::string> throughFreePlay() {
    std::vector<std::string> script =
        keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up"});
    for (int j = 0; j < kScrolls; ++j) {
        const int at = kFirstScroll + kScrollEvery * j;
        const std::string key = j % 2 ? " UP " : " DOWN ";
        script.push_back(std::to_string(at) + key + "down");
        script.push_back(std::to_string(at + 2) + key + "up");
    }
    for (int at : {kSongChosen, kPauses[0], kPauses[0] + kPauseFrames, kPauses[1], kPauses[1] + kPauseFrames,
                   kPauses[2], kPauses[2] + kPauseFrames, kRestart, kRestart + kPauseFrames}) {
        script.push_back(std::to_string(at) + " ENTER down");
        script.push_back(std::to_string(at + 2) + " ENTER up");
    }
    script.push_back(std::to_string(kRestart + kPauseFrames / 2) + " DOWN down");
    script.push_back(std::to_string(kRestart + kPauseFrames / 2 + 2) + " DOWN up");
    return script;
}

// --- What the program wrote ---

struct FrameTime {
    double start = 0, end = 0;
};
std::map<int64_t, FrameTime> frameTimes(const fs::path& file) {
    std::map<int64_t, FrameTime> frames;
    std::istringstream in(readAll(file));
    int64_t frame;
    double sincePrevious, end, start;
    while (in >> frame >> sincePrevious >> end >> start) frames[frame] = {start, end};
    return frames;
}

struct SongLine {
    int64_t frame;
    double at, position, music;
};
std::vector<SongLine> songLines(const fs::path& file) {
    std::vector<SongLine> lines;
    std::istringstream in(readAll(file));
    SongLine l;
    while (in >> l.frame >> l.at >> l.position >> l.music) lines.push_back(l);
    return lines;
}

// Where the notes are at `ms`: the last frame's position, moved on since.
double positionAt(const std::vector<SongLine>& lines, double ms) {
    auto after = std::upper_bound(lines.begin(), lines.end(), ms,
                                  [](double t, const SongLine& l) { return t < l.at; });
    if (after == lines.begin()) return NAN;
    --after;
    return after->position + (ms - after->at);
}

// What is wrong with the song clock between two times: the position standing
// still more than 100 ms or stepping back, or the instrumental's time going
// ahead of the wall clock by more than 100 ms from one frame to the next (its
// time is read earlier in a frame than the frame's time, by as much as the
// play state takes, which a busy core can stretch).
std::string clockFaults(const std::vector<SongLine>& lines, double from, double to) {
    std::ostringstream faults;
    faults.precision(6);
    double stillFrom = NAN, stillPosition = 0;
    const SongLine* previous = nullptr;
    for (const SongLine& l : lines) {
        if (l.at < from || l.at > to) continue;
        if (previous) {
            const double wall = l.at - previous->at;
            if (l.position < previous->position - 0.5)
                faults << "frame " << l.frame << ": the position steps back "
                       << previous->position - l.position << " ms, to " << l.position << "\n";
            if (l.music - previous->music > wall + 100)
                faults << "frame " << l.frame << ": the instrumental jumps " << l.music - previous->music
                       << " ms in " << wall << " ms, to " << l.music << "\n";
        }
        if (std::isnan(stillFrom) || l.position > stillPosition + 0.5) {
            stillFrom = l.at;
            stillPosition = l.position;
        } else if (l.at - stillFrom > 100) {
            faults << "frame " << l.frame << ": the position has not passed " << stillPosition << " for "
                   << l.at - stillFrom << " ms\n";
            stillFrom = l.at;
        }
        previous = &l;
    }
    return faults.str();
}

double percentile(std::vector<double> v, double share) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

// --- The song of clicks, heard ---

// The loudest frame of each stretch of a channel above half its loudest,
// between two frames.
std::vector<int64_t> clickPeaks(const std::vector<float>& s, int channel, int64_t from, int64_t to) {
    to = std::min(to, frameCount(s));
    float loudest = 0;
    for (int64_t i = from; i < to; ++i) loudest = std::max(loudest, std::fabs(s[size_t(2 * i + channel)]));
    std::vector<int64_t> peaks;
    for (int64_t i = from; i < to; ++i) {
        if (std::fabs(s[size_t(2 * i + channel)]) <= loudest / 2) continue;
        int64_t best = i;
        for (; i < to && std::fabs(s[size_t(2 * i + channel)]) > loudest / 2; ++i)
            if (std::fabs(s[size_t(2 * i + channel)]) > std::fabs(s[size_t(2 * best + channel)])) best = i;
        peaks.push_back(best);
    }
    return peaks;
}

// No frame of silence within `reach` of a frame: a click there was heard whole.
bool heardWhole(const std::vector<float>& s, int64_t at, int64_t reach) {
    for (int64_t i = std::max<int64_t>(0, at - reach); i <= at + reach; ++i)
        if (i >= frameCount(s) || silentAt(s, i)) return false;
    return true;
}

// The vocals against the instrumental in part of a recording: each click
// heard whole on one side and its nearest on the other, and each step of the
// right channel between two sounding frames bigger than any the song makes.
struct Stems {
    std::vector<double> lagsMs;  // the vocals' click after the instrumental's
    int apart = 0;               // clicks with none on the other side within 2 ms
    int clicks = 0;
    std::vector<std::pair<double, float>> jumps;  // ms into the recording, step
    int holes = 0;  // frames of silence in the vocals while the instrumental sounds

    void add(const Stems& more) {
        clicks += more.clicks;
        apart += more.apart;
        holes += more.holes;
        lagsMs.insert(lagsMs.end(), more.lagsMs.begin(), more.lagsMs.end());
        jumps.insert(jumps.end(), more.jumps.begin(), more.jumps.end());
    }
};
Stems stems(const std::vector<float>& s, int64_t from, int64_t to) {
    Stems st;
    to = std::min(to, frameCount(s));
    if (from >= to) return st;
    const std::vector<int64_t> left = clickPeaks(s, 0, from, to), right = clickPeaks(s, 1, from, to);
    const int64_t reach = kPulseFrames / 2 + RATE / 500;
    auto nearest = [](const std::vector<int64_t>& peaks, int64_t at) {
        auto it = std::lower_bound(peaks.begin(), peaks.end(), at);
        int64_t best = INT64_MAX / 2;
        if (it != peaks.end()) best = *it;
        if (it != peaks.begin() && std::llabs(*(it - 1) - at) < std::llabs(best - at)) best = *(it - 1);
        return best;
    };
    for (int64_t at : left) {
        if (!heardWhole(s, at, reach)) continue;
        ++st.clicks;
        const int64_t other = nearest(right, at);
        if (std::llabs(other - at) < RATE / 10) st.lagsMs.push_back(double(other - at) * 1000 / RATE);
        if (std::llabs(other - at) > RATE / 500) ++st.apart;
    }
    for (int64_t at : right)
        if (heardWhole(s, at, reach) && std::llabs(nearest(left, at) - at) > RATE / 500) ++st.apart;
    int64_t silentFrom = -1;
    for (int64_t i = from + 1; i < to; ++i) {
        const float a = s[size_t(2 * i - 1)], b = s[size_t(2 * i + 1)];
        if (a != 0 && b != 0 && std::fabs(b - a) > kJump)
            st.jumps.emplace_back(double(i) * 1000 / RATE, b - a);
        if (b == 0 && a != 0) silentFrom = i;
        if (b != 0 && a == 0 && silentFrom >= 0 && i - silentFrom >= 2 &&
            s[size_t(2 * ((silentFrom + i) / 2))] != 0)
            ++st.holes;
    }
    return st;
}

// The instrumental's clicks heard between two times, named by their
// neighbours or, where too few are heard in a row (between two pauses), by
// the song's click nearest the notes' position, when no other is near: when
// each was heard (ms), its place in the song, and where the notes were then
// less that place; and for each two named clicks heard one after the other,
// how far the frames between them are from the song's (ms).
struct HeardClicks {
    struct Click {
        double heardMs, songMs, offset;
    };
    std::vector<Click> clicks;
    std::vector<std::pair<double, double>> intervalErrors;  // heard at (ms), error (ms)

    std::vector<double> offsets() const {
        std::vector<double> v;
        for (const Click& c : clicks) v.push_back(c.offset);
        return v;
    }
    void add(const HeardClicks& more) {
        clicks.insert(clicks.end(), more.clicks.begin(), more.clicks.end());
        intervalErrors.insert(intervalErrors.end(), more.intervalErrors.begin(), more.intervalErrors.end());
    }
};
HeardClicks heardClicks(const std::vector<float>& s, const MonitorRecording::Times& times,
                        const ClickTrack& track, const std::vector<SongLine>& lines, double fromMs,
                        double toMs) {
    HeardClicks heard;
    if (!(fromMs < toMs)) return heard;
    const int64_t from = times.frameAt(fromMs), to = std::min(frameCount(s), times.frameAt(toMs));
    std::vector<int64_t> peaks;
    for (int64_t at : clickPeaks(s, 0, from, to))
        if (heardWhole(s, at, kPulseFrames / 2)) peaks.push_back(at);
    std::map<size_t, size_t> named;  // peak → click
    for (size_t j = 0; j + 4 < peaks.size(); ++j) {
        const long click = track.find({peaks[j + 1] - peaks[j], peaks[j + 2] - peaks[j + 1],
                                       peaks[j + 3] - peaks[j + 2], peaks[j + 4] - peaks[j + 3]});
        if (click < 0) continue;
        for (size_t k = 0; k < 5; ++k) named[j + k] = size_t(click) + k;
    }
    for (size_t j = 0; j < peaks.size(); ++j) {
        const double position = positionAt(lines, times.at(peaks[j]));
        if (named.count(j) || std::isnan(position)) continue;
        const size_t next = size_t(std::lower_bound(track.ms.begin(), track.ms.end(), position) - track.ms.begin());
        for (size_t c = next > 0 ? next - 1 : 0; c <= next && c < track.ms.size(); ++c)
            // Half the shortest interval less a tenth: no other click is as near.
            if (std::fabs(track.ms[c] - position) < 90) named[j] = c;
    }
    for (auto it = named.begin(); it != named.end(); ++it) {
        const auto& [peak, click] = *it;
        const double at = times.at(peaks[peak]);
        const double position = positionAt(lines, at);
        if (!std::isnan(position)) heard.clicks.push_back({at, track.ms[click], position - track.ms[click]});
        const auto next = std::next(it);
        if (next != named.end() && next->first == peak + 1 && next->second == click + 1)
            heard.intervalErrors.emplace_back(at, double(peaks[peak + 1] - peaks[peak]) * 1000 / RATE -
                                                      (track.ms[click + 1] - track.ms[click]));
    }
    return heard;
}

double msNow() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The frames each run may take at most (minutes), so that none outlives a
// test that ends before it ends them; they are ended as soon as they are heard.
constexpr int kFramesAtMost = 20000;
// The restarted song heard after the server's freezes at its start, before
// the server is killed (ms).
constexpr double kAfterFreezesMs = 6000;
// The server frozen at the restarted song's start: 150 ms of every 210, for
// as long as its count-in and the song's first two seconds.
constexpr int kFrozenMs = 150, kGoingMs = 60, kFreezesMs = 3600;

// The bounds on what is heard against the notes: the median click within
// kMedianMs of the notes' position, the 10th and 90th percentiles within
// kSpreadMs; a click interval off by at most kIntervalMs, a frame moving the
// notes at most kStepMs more than its own time, a count-in sound within
// kCountInMs of its beat.
constexpr double kMedianMs = 5, kSpreadMs = 8, kIntervalMs = 2, kStepMs = 2, kCountInMs = 8;

// A sound server and the way the program reaches it (SDL_AUDIODRIVER).
struct SoundPath {
    const char* name;
    SoundServer::Kind kind;
    const char* driver;
};
void PrintTo(const SoundPath& path, std::ostream* out) { *out << path.name; }

class HeardThrough : public EndToEnd, public ::testing::WithParamInterface<SoundPath> {};

}  // namespace

TEST_P(HeardThrough, OnBusyCoresTheNotesAreAtTheMusicHeardWithNoGapsAndTheSoundOutlastsTheServer) {
    const SoundPath& path = GetParam();
    if (const std::string none = SoundServer::missing(path.kind); !none.empty())
        GTEST_SKIP() << none << " not installed (scripts/setup.sh installs them)";
    // The mod: the song of clicks as the tutorial's, a chart of no notes at
    // its tempo, the scroll sound on the right alone (over a quiet tone on the
    // left), and silence for the pause music and the preview of the row below
    // the tutorial's.
    const fs::path mod = folder_ / "mods" / "introMod" / "assets";
    const ClickTrack track(kModSongSeconds);
    fs::create_directories(mod / "songs" / "tutorial");
    fs::create_directories(mod / "songs" / "skiddle");
    fs::create_directories(mod / "sounds");
    fs::create_directories(mod / "music");
    using displaykit::AudioSource;
    AudioSource::writeOggFile((mod / "songs" / "tutorial" / "Inst.ogg").string(), stem(track, 0, 150, 0.02),
                              2, RATE);
    AudioSource::writeOggFile((mod / "songs" / "tutorial" / "Voices.ogg").string(), stem(track, 1, 110, 0.1),
                              2, RATE);
    {
        // Each row moved to stops the preview playing and starts its own,
        // which fades in from silence frame by frame: on busy cores, whose
        // frames are slower, the silence would last longer than in the
        // program's own output. The tone on the left outlasts it.
        std::vector<float> scroll(size_t(RATE * 6 / 10) * 2, 0.0f);
        for (int i = 0; i < RATE * 6 / 10; ++i)
            scroll[size_t(2 * i)] = float(0.05 * std::sin(2 * M_PI * 300 * i / RATE));
        for (int i = RATE / 100; i < RATE / 100 + RATE / 50; ++i)
            scroll[size_t(2 * i + 1)] = float(0.8 * std::cos(2 * M_PI * 1000 * i / RATE));
        AudioSource::writeOggFile((mod / "sounds" / "scrollMenu.ogg").string(), scroll, 2, RATE);
        const std::vector<float> quiet(size_t(2 * RATE) * 2, 0.0f);
        AudioSource::writeOggFile((mod / "music" / "breakfast.ogg").string(), quiet, 2, RATE);
        AudioSource::writeOggFile((mod / "songs" / "skiddle" / "Inst.ogg").string(), quiet, 2, RATE);
    }
    {
        Dynamic chart = Dynamic::parseJson(readAll(bin_ / "assets" / "data" / "tutorial" / "tutorial.json"));
        chart["song"]["bpm"] = kModBpm;
        chart["song"]["needsVoices"] = true;
        for (size_t i = 0; i < chart["song"]["notes"].size(); ++i) {
            chart["song"]["notes"][i]["sectionNotes"] = Dynamic::array();
            chart["song"]["notes"][i]["bpm"] = kModBpm;
        }
        modFile("assets/data/tutorial/tutorial.json", chart.toJson());
    }
    const int64_t scrollLead = firstOnTheRight(mod / "sounds" / "scrollMenu.ogg");
    const std::vector<std::string> script = throughFreePlay();

    // The real clock: the mixer plays to a device, not frame by frame.
    secondsAtMost_ = 0;
    cpu_set_t allowed, two, others;
    sched_getaffinity(0, sizeof(allowed), &allowed);
    CPU_ZERO(&two);
    others = allowed;
    for (int cpu = CPU_SETSIZE - 1, taken = 0; cpu >= 0 && taken < 2; --cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two), CPU_CLR(cpu, &others), ++taken;
    // With cores to spare the program's own output is made beside the run
    // through the daemon, on the other cores; else before it.
    const bool besideTheRun = CPU_COUNT(&others) >= 2;

    // The program's own output: the same run through SDL's disk driver, for
    // the gaps of the menus.
    const fs::path own = dir_ / "own.raw";
    StartedRun reference;
    auto startReference = [&] {
        audioDriver_ = "disk";
        extraEnv_ = {kDrawReadFramesOnly, "SDL_DISKAUDIOFILE=" + own.string()};
        sched_setaffinity(0, sizeof(others), &others);
        reference = start(kFramesAtMost, script, {}, "-disk");
        sched_setaffinity(0, sizeof(allowed), &allowed);
    };
    std::vector<float> mine;
    SongProgress mineSoFar;
    // Until the song has begun.
    auto referenceHeard = [&] {
        mine = samples(own);
        mineSoFar.add(std::vector<float>(mine.begin() + 2 * mineSoFar.scanned(), mine.end()));
        return mineSoFar.songStart >= 0;
    };
    auto endReference = [&] {
        ::kill(reference.pid, SIGKILL);
        finish(reference);
        reference.pid = -1;
    };
    if (!kSanitized && !besideTheRun) {
        startReference();
        for (int waited = 0; waited < 240 && !hasEnded(reference) && !referenceHeard(); ++waited)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        endReference();
        ASSERT_GE(mineSoFar.menuEnd, 0) << "no song in the program's own output\n"
                                        << describe(silences(mine));
    }

    SoundServer server((dir_ / "server").string(), path.kind);
    std::unique_ptr<MonitorRecording> heard1, heard2;
    std::vector<pid_t> busy;
    StartedRun game;
    // Whatever fails, nothing the test started outlives it.
    struct Ends {
        std::function<void()> run;
        ~Ends() { run(); }
    } ends{[&] {
        for (pid_t& child : busy) pixtest::endProcess(child);
        if (game.pid > 0 && !hasEnded(game)) ::kill(game.pid, SIGKILL);
        if (reference.pid > 0) ::kill(reference.pid, SIGKILL), finish(reference);
        heard1.reset();
        heard2.reset();
        server.kill();
    }};
    ASSERT_EQ(server.start("1"), "");
    heard1 = std::make_unique<MonitorRecording>(server, (dir_ / "server" / "heard1.err").string());
    ASSERT_TRUE(heard1->started());

    // Two busy processes and the program on the same two cores.
    sched_setaffinity(0, sizeof(two), &two);
    for (int i = 0; i < 2; ++i)
        if (pid_t child = ::fork(); child == 0) {
            // Ends with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (std::atomic<unsigned> spin{0};; spin.fetch_add(1, std::memory_order_relaxed)) {
            }
        } else {
            busy.push_back(child);
        }
    audioDriver_ = path.driver;
    const fs::path frameFile = dir_ / "frames.txt", songFile = dir_ / "song.txt";
    extraEnv_ = {kDrawReadFramesOnly, "PIX_FRAME_TIMES=" + frameFile.string(),
                 "PIX_SONG_TIMES=" + songFile.string()};
    for (const std::string& e : server.clientEnv()) extraEnv_.push_back(e);
    game = start(kFramesAtMost, script);
    sched_setaffinity(0, sizeof(allowed), &allowed);
    if (!kSanitized && besideTheRun) startReference();

    // Until the song has been restarted and heard a while after the server's
    // freezes at its start: the first long sound after the song's fourth
    // pause is the restarted count-in, and the server is frozen from there.
    SongProgress progress;
    bool referenceDone = kSanitized || !besideTheRun;
    double freezesFrom = NAN, freezesTo = NAN;
    std::string scheduling;
    for (int waited = 0; waited < 12000 && !hasEnded(game); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!referenceDone && waited % 10 == 0 && (hasEnded(reference) || referenceHeard()))
            referenceDone = true, endReference();
        progress.add(heard1->samples(progress.scanned()));
        if (kSanitized && progress.first >= 0 && progress.scanned() > progress.first + 3 * RATE) break;
        // The restart's pause may be heard as two: the pause menu's scroll
        // sound between its silences.
        if (!kSanitized && std::isnan(freezesFrom) && progress.pauses > int(std::size(kPauses)) &&
            progress.longOnTheRight) {
            scheduling = "the program's threads:\n" + pixtest::threadScheduling(game.pid) +
                         "the server's threads:\n" + server.scheduling();
            freezesFrom = msNow();
            while (msNow() - freezesFrom < kFreezesMs) {
                server.freeze();
                std::this_thread::sleep_for(std::chrono::milliseconds(kFrozenMs));
                server.thaw();
                std::this_thread::sleep_for(std::chrono::milliseconds(kGoingMs));
            }
            freezesTo = msNow();
        }
        // A restart that does not come (a key lost) is told below; the
        // server goes in time for what follows to be in the song.
        if (referenceDone && ((!std::isnan(freezesTo) && msNow() - freezesTo >= kAfterFreezesMs) ||
                              progress.songFrames >= (kModSongSeconds - 40) * RATE))
            break;
    }
    if (!referenceDone) endReference();

    // The daemon dies mid-song, and starts again two seconds later.
    const double killedAt = msNow();
    server.kill();
    heard1->end();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double restartedAt = msNow();
    ASSERT_EQ(server.start("2"), "");
    heard2 = std::make_unique<MonitorRecording>(server, (dir_ / "server" / "heard2.err").string());
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const std::string saidByThen = readAll(game.log);
    // Stopped for six seconds, and let go.
    const double stoppedAt = msNow();
    server.freeze();
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const double letGoAt = msNow();
    server.thaw();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // Stopped again, and the program asked to end once a device that does
    // not answer has been taken for lost (after four seconds, or sooner).
    const double stoppedAgainAt = msNow();
    server.freeze();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    // The busy processes end first: the process waits for every thread as it
    // exits, and the sound library's own threads run at the lowest priority,
    // which two busy cores starve for seconds.
    for (pid_t& child : busy) pixtest::endProcess(child);
    const double endAskedAt = msNow();
    ::kill(game.pid, SIGTERM);
    double endedAfter = -1;
    for (double waited = 0; waited < 8000 && endedAfter < 0; waited = msNow() - endAskedAt) {
        if (hasEnded(game)) endedAfter = msNow() - endAskedAt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Let go, the program may end (and leave its times) even when it did not before.
    server.thaw();
    for (int waited = 0; waited < 2000 && !hasEnded(game); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!hasEnded(game)) ::kill(game.pid, SIGKILL);
    heard2->end();
    ProgramRun r = finish(game);
    game.pid = -1;
    for (pid_t& child : busy) pixtest::endProcess(child);
    const std::vector<float> heard = heard1->samples(), after = heard2->samples();
    const MonitorRecording::Times times1 = heard1->times(), times2 = heard2->times();

    // The sound is back within three seconds of the server (five in the
    // sanitizers' slower code), and the loss was said once.
    const int64_t back = firstSound(after);
    EXPECT_GE(back, 0) << "nothing heard after the server started again\n" << r.out;
    EXPECT_LT(back, (kSanitized ? 5 : 3) * RATE)
        << "heard again " << double(back) / RATE << " s after the server started\n"
        << r.out;
    EXPECT_EQ(count(saidByThen, "the audio device was lost"), 1u) << saidByThen;
    // Asked to end while the daemon does not answer, it ends by itself, at
    // the latest once the daemon goes on.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(r.says("Sanitizer")) << r.out;
    if (kSanitized) return;

    // What was measured, told with any failure and printed at the end,
    // however the test ends.
    std::ostringstream figures;
    figures.precision(4);
    struct PrintedAtTheEnd {
        const std::ostringstream& figures;
        ~PrintedAtTheEnd() { std::cout << figures.str(); }
    } printed{figures};
    // Each figure that reaches nine tenths of its bound, said at the end:
    // the bounds have a margin over what the design gives.
    std::ostringstream nearBounds;
    nearBounds.precision(4);
    auto bounded = [&](const std::string& what, double value, double bound) {
        if (!(std::fabs(value) < 0.9 * bound)) nearBounds << "  " << what << ": " << value << " of " << bound << "\n";
    };
    struct NearBoundsSaid {
        std::ostringstream& figures;
        const std::ostringstream& near;
        ~NearBoundsSaid() {
            if (!near.str().empty()) figures << "figures at nine tenths of their bounds or more:\n" << near.str();
        }
    } nearSaid{figures, nearBounds};
    bounded("sound back after the server's restart (s)", double(back) / RATE, 3);
    auto tell = [&](const std::ostringstream& part) {
        figures << part.str();
        return part.str();
    };
    const std::map<int64_t, FrameTime> frames = frameTimes(frameFile);
    const std::vector<SongLine> lines = songLines(songFile);
    ASSERT_FALSE(frames.empty()) << "no frame times written\n" << r.out;
    ASSERT_FALSE(lines.empty()) << "no song times written\n" << r.out;
    auto frameStart = [&](int64_t frame) {
        const auto it = frames.find(frame);
        return it == frames.end() ? NAN : it->second.start;
    };
    tell(std::ostringstream(scheduling));
    {
        std::ostringstream part;
        part.precision(4);
        const double t0 = frames.begin()->second.start;
        part << "the run (s from its first frame): song started "
             << (times1.at(progress.songStart) - t0) / 1000 << ", daemon killed " << (killedAt - t0) / 1000
             << ", run ended " << (endAskedAt - t0) / 1000 << "; " << frames.size() << " frames\n";
        tell(part);
    }

    // Every gap heard is one the program's own output has: in the menus one as
    // long; in the song none but its pauses.
    ASSERT_GE(progress.songStart, 0) << "no song heard\n" << describe(silences(heard)) << r.out;
    ASSERT_GE(mineSoFar.menuEnd, 0) << "no song in the program's own output\n" << describe(silences(mine));
    // From the start of the frame that pauses to the song's first frame after.
    std::vector<std::pair<double, double>> pauses;
    for (size_t i = 1; i < lines.size(); ++i)
        for (int at : kPauses)
            if (lines[i - 1].frame <= at && lines[i].frame > at)
                pauses.emplace_back(frameStart(at), lines[i].at);
    EXPECT_EQ(pauses.size(), std::size(kPauses)) << "the pauses were not all in the song";
    // "Restart Song": from its pause to the restarted song once its
    // count-in's "go" is over, and a second after the server's freezes at its
    // start, which the server fills with silence.
    ASSERT_FALSE(std::isnan(freezesTo)) << "the song was not restarted\n" << describe(silences(heard));
    const double restartAt = frameStart(kRestart);
    ASSERT_FALSE(std::isnan(restartAt)) << "the run ended before its restart";
    // After an event the heard sound is awaited this long (ms).
    constexpr double kSettleMs = 500;
    const int64_t goFrames =
        AudioSource::decodeFile((bin_ / "assets" / "shared" / "sounds" / "introGo.ogg").string())->frames();
    // The restarted song's lines start where the position falls back.
    double restartedSong = NAN;
    bool restarted = false;
    for (size_t i = 1; i < lines.size() && std::isnan(restartedSong); ++i) {
        restarted = restarted || (lines[i].at > restartAt && lines[i].position < lines[i - 1].position - 1000);
        if (restarted && lines[i].position >= -kBeatMs + double(goFrames) * 1000 / RATE)
            restartedSong = std::max(lines[i].at + kSettleMs, freezesTo + 1000);
    }
    ASSERT_FALSE(std::isnan(restartedSong)) << "the restarted song was not played";
    pauses.emplace_back(restartAt, restartedSong);
    const int64_t songFrom = progress.songStart + RATE, songTo = frameCount(heard);
    // The menu theme starts again when it ends, from the frame loop: the gap
    // there lasts as long as the frames do, which the load makes slower.
    const int64_t theme =
        AudioSource::streamFile((bin_ / "assets" / "music" / "menuTheme.ogg").string())->frames();
    const int64_t menuStart = progress.first;
    const std::vector<Silence> heardRuns = silences(heard), mineRuns = silences(mine);
    std::vector<Silence> unexplained;
    for (const Silence& h : heardRuns) {
        if (h.at < progress.menuEnd) {
            const int64_t intoTheme = (h.at - menuStart) % theme;
            if (h.at - menuStart >= theme / 2 && std::min(intoTheme, theme - intoTheme) < 2 * RATE) continue;
            bool found = false;
            for (const Silence& m : mineRuns)
                if (m.at < mineSoFar.menuEnd && std::llabs(m.frames - h.frames) <= SLACK) found = true;
            if (!found) unexplained.push_back(h);
            continue;
        }
        // The song from its first second, where a pause is all that is silent.
        if (h.at < songFrom || h.at + h.frames >= songTo) continue;
        const double from = times1.at(h.at), to = times1.at(h.at + h.frames);
        bool paused = false;
        for (const auto& [a, b] : pauses) paused = paused || (from >= a && to <= b + 300);
        if (!paused) unexplained.push_back(h);
    }
    EXPECT_TRUE(unexplained.empty()) << "gaps heard that the program does not make:\n"
                                     << describe(unexplained) << "heard:\n"
                                     << describe(heardRuns) << "its own:\n"
                                     << describe(mineRuns);

    // The scroll sound heard a short and steady time after its key: the key
    // is played into the frame it is scripted for, and the sound played at
    // that frame's start.
    {
        const double firstKey = frameStart(kFirstScroll),
                     lastKey = frameStart(kFirstScroll + kScrollEvery * (kScrolls - 1));
        std::vector<int64_t> starts;
        int64_t quiet = RATE;
        const int64_t to = std::min(frameCount(heard), times1.frameAt(lastKey + 500));
        for (int64_t i = times1.frameAt(firstKey - 20); i < to; ++i) {
            if (heard[size_t(2 * i + 1)] == 0) {
                ++quiet;
                continue;
            }
            if (quiet >= RATE / 200) starts.push_back(i - scrollLead);
            quiet = 0;
        }
        std::vector<double> latencies;
        for (size_t j = 0; j < starts.size() && j < size_t(kScrolls); ++j)
            latencies.push_back(times1.at(starts[j]) - frameStart(kFirstScroll + kScrollEvery * int(j)));
        const double median = percentile(latencies, 0.5), p10 = percentile(latencies, 0.1),
                     p90 = percentile(latencies, 0.9);
        std::ostringstream part;
        part.precision(4);
        part << "scroll sound heard after its key (ms): median " << median << ", 10th " << p10 << ", 90th "
             << p90 << " (" << starts.size() << " heard for " << kScrolls << " keys):";
        for (double l : latencies) part << " " << l;
        part << "\n";
        const std::string said = tell(part);
        EXPECT_EQ(starts.size(), size_t(kScrolls)) << said;
        EXPECT_LE(median, 25) << said;
        EXPECT_LE(p90 - p10, 10) << said;
        bounded("scroll sound's median", median, 25);
        bounded("scroll sound's 10th to 90th", p90 - p10, 10);
    }

    // The notes at the music heard: at each instrumental click heard, the
    // notes' position is the click's place in the song, from the song's
    // start, after each pause, after "Restart Song", after the server's
    // return and after its stop; each two clicks heard as far apart as in
    // the song. Each part starts once the sound after the event is heard.
    const double songHeard = times1.at(progress.songStart + goFrames);
    const int64_t backHeard = std::max<int64_t>(0, firstSound(after));
    const int64_t goneOnFrame = firstSound(after, times2.frameAt(letGoAt));
    const double goneOnAt = goneOnFrame < 0 ? NAN : times2.at(goneOnFrame);
    HeardClicks fromStart, afterPauses, afterRestart, afterReturn, afterStop;
    fromStart = heardClicks(heard, times1, track, lines, songHeard, frameStart(kPauses[0]));
    for (size_t k = 0; k < std::size(kPauses) && k < pauses.size(); ++k)
        afterPauses.add(heardClicks(heard, times1, track, lines, pauses[k].second + kSettleMs,
                                    k + 1 < pauses.size() ? pauses[k + 1].first : restartAt));
    afterRestart = heardClicks(heard, times1, track, lines, restartedSong, killedAt);
    afterReturn = heardClicks(after, times2, track, lines,
                              std::max(restartedAt, times2.at(backHeard)) + kSettleMs, stoppedAt);
    afterStop = heardClicks(after, times2, track, lines, goneOnAt + kSettleMs, stoppedAgainAt);
    {
        using Part = std::pair<const char*, const HeardClicks*>;
        const Part parts[] = {{"from the song's start", &fromStart},
                              {"after the pauses", &afterPauses},
                              {"after \"Restart Song\"", &afterRestart},
                              {"after the server's restart", &afterReturn},
                              {"after a 6 s stop", &afterStop}};
        std::ostringstream part;
        part.precision(4);
        part << "the notes' position less each click heard (ms), median / 10th / 90th (least, most):\n";
        std::vector<double> errors;
        std::string off;
        for (const auto& [name, clicks] : parts) {
            const std::vector<double> o = clicks->offsets();
            part << "  " << name << ": " << percentile(o, 0.5) << " / " << percentile(o, 0.1) << " / "
                 << percentile(o, 0.9) << " (" << percentile(o, 0) << ", " << percentile(o, 1) << ") over "
                 << o.size() << " clicks\n";
            EXPECT_GE(o.size(), 5u) << name;
            EXPECT_LE(std::fabs(percentile(o, 0.5)), kMedianMs) << name;
            bounded(std::string(name) + ", median", percentile(o, 0.5), kMedianMs);
            bounded(std::string(name) + ", 10th", percentile(o, 0.1), kSpreadMs);
            bounded(std::string(name) + ", 90th", percentile(o, 0.9), kSpreadMs);
            EXPECT_GE(percentile(o, 0.1), -kSpreadMs) << name;
            EXPECT_LE(percentile(o, 0.9), kSpreadMs) << name;
            for (const auto& [at, error] : clicks->intervalErrors) {
                errors.push_back(std::fabs(error));
                if (std::fabs(error) > kIntervalMs)
                    off += " " + std::to_string(error) + " at " + std::to_string((at - killedAt) / 1000) + " s";
            }
        }
        part << "click intervals heard less the song's (ms): most " << percentile(errors, 1) << " over "
             << errors.size() << " intervals; off by more than " << kIntervalMs << " ms (s from the kill):"
             << off << "\n";
        tell(part);
        bounded("click intervals", percentile(errors, 1), kIntervalMs);
        EXPECT_GE(errors.size(), 20u) << "too few click intervals heard";
        EXPECT_TRUE(off.empty()) << "click intervals off by more than " << kIntervalMs << " ms:" << off;
    }

    // No frame moves the notes more than its own time, through the song's
    // start, its pauses and resumes and "Restart Song", but for the restart
    // itself; and with the server frozen at the restarted song's start,
    // neither the notes nor the instrumental step back. Where the server
    // lost time (its freezes, and from its kill on) the sound heard makes up
    // for it, and the notes with it: that move is told apart.
    {
        double most = -INFINITY, mostAt = NAN, mostServer = -INFINITY;
        std::string faults;
        for (size_t i = 1; i < lines.size(); ++i) {
            const SongLine &was = lines[i - 1], &l = lines[i];
            if (was.at < restartAt && l.at >= restartAt) continue;
            const double excess = (l.position - was.position) - (l.at - was.at);
            if ((l.at >= freezesFrom && was.at <= freezesTo + 1000) || l.at >= killedAt) {
                mostServer = std::max(mostServer, excess);
                continue;
            }
            if (excess > most) most = excess, mostAt = l.at;
            if (excess > kStepMs)
                faults += "frame " + std::to_string(l.frame) + ": " + std::to_string(l.position - was.position) +
                          " ms of song in " + std::to_string(l.at - was.at) + " ms\n";
        }
        std::string back;
        size_t seen = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const SongLine &was = lines[i - 1], &l = lines[i];
            if (was.at < freezesFrom || l.at > freezesTo + 1000) continue;
            ++seen;
            if (l.position < was.position - 0.5)
                back += "frame " + std::to_string(l.frame) + ": the notes step back " +
                        std::to_string(was.position - l.position) + " ms, to " + std::to_string(l.position) + "\n";
            if (was.music >= 0 && l.music >= 0 && l.music < was.music - 0.5)
                back += "frame " + std::to_string(l.frame) + ": the instrumental steps back " +
                        std::to_string(was.music - l.music) + " ms, to " + std::to_string(l.music) + "\n";
        }
        std::ostringstream part;
        part.precision(4);
        bounded("a frame's move of the notes less its time", most, kStepMs);
        part << "a frame's move of the notes less its own time: most " << most << " ms ("
             << (mostAt - killedAt) / 1000 << " s from the kill), where the server lost time " << mostServer
             << " ms; with the server frozen " << kFrozenMs
             << " ms every " << kFrozenMs + kGoingMs << " ms at the restarted song's start, over " << seen
             << " frames: " << (back.empty() ? "no step back" : "steps back") << "\n";
        tell(part);
        EXPECT_EQ(faults, "") << "frames moving the notes more than their time and " << kStepMs << " ms";
        EXPECT_GT(seen, 10u) << "too few frames with the server frozen";
        EXPECT_EQ(back, "") << "with the server frozen at the restarted song's start";
    }

    // Each count-in sound heard on its beat: where the song's clicks heard
    // from its start put the beat.
    {
        std::vector<double> songZero;  // when the song's start would be heard
        for (const HeardClicks::Click& c : fromStart.clicks) songZero.push_back(c.heardMs - c.songMs);
        const double zero = percentile(songZero, 0.5);
        std::vector<double> played, heardAt;
        for (int beat = 0; beat < 4; ++beat)
            for (const SongLine& l : lines)
                if (l.position >= (beat - 4) * kBeatMs) {
                    played.push_back(frameStart(l.frame));
                    break;
                }
        const fs::path sounds = bin_ / "assets" / "shared" / "sounds";
        const int64_t starts[4] = {progress.countIn[0], progress.countIn[1], progress.countIn[2],
                                   progress.songStart};
        const char* const names[4] = {"intro3.ogg", "intro2.ogg", "intro1.ogg", "introGo.ogg"};
        for (int k = 0; k < 4; ++k)
            heardAt.push_back(times1.at(starts[k] - firstOnTheRight(sounds / names[k])));
        std::ostringstream part;
        part.precision(4);
        part << "count-in, heard less its beat (ms):";
        double worst = 0;
        for (int k = 0; k < 4; ++k) {
            const double off = heardAt[size_t(k)] - (zero + (k - 4) * kBeatMs);
            worst = std::max(worst, std::fabs(off));
            part << " " << off;
        }
        part << "; heard apart / played apart (ms), the beat " << kBeatMs << ":";
        for (size_t k = 0; k + 1 < played.size() && k + 1 < heardAt.size(); ++k)
            part << " " << heardAt[k + 1] - heardAt[k] << " / " << played[k + 1] - played[k];
        part << "\n";
        const std::string said = tell(part);
        ASSERT_GE(songZero.size(), 5u) << said;
        EXPECT_LE(worst, kCountInMs) << said;
        bounded("count-in", worst, kCountInMs);
    }

    // The vocals in step with the instrumental, and no restart heard as a step
    // or a hole, through the pauses, the daemon's return and its stop.
    {
        // From the end of the count-in's "go", which plays over the song's
        // start; after the server's return, and after it is let go from its
        // stop, once the device has settled: it joins the song where it is
        // heard, which may pass over frames.
        const int64_t back = backHeard;
        const int64_t stopped = times2.frameAt(stoppedAt), goneOn = goneOnFrame;
        // Before the server was killed, but for the restart and the freezes.
        Stems before = stems(heard, progress.songStart + goFrames, times1.frameAt(restartAt));
        before.add(stems(heard, times1.frameAt(restartedSong), frameCount(heard)));
        // A quarter of a second: a new device fills the server's buffer at
        // once, then waits for the clock, and may pass over frames to it.
        const int64_t settle = RATE / 4;
        Stems later = stems(after, back + settle, stopped);
        if (goneOn >= 0) later.add(stems(after, goneOn + settle, frameCount(after)));
        std::ostringstream part;
        part.precision(4);
        for (const Stems* st : {static_cast<const Stems*>(&before), static_cast<const Stems*>(&later)}) {
            part << "vocals after the instrumental "
                 << (st == &before ? "before the daemon died" : "after it came back")
                 << " (ms): " << st->clicks << " clicks, " << st->apart << " apart by more than 2 ms, lags "
                 << percentile(st->lagsMs, 0) << " / " << percentile(st->lagsMs, 0.5) << " / "
                 << percentile(st->lagsMs, 1) << "; " << st->holes << " holes in the vocals, "
                 << st->jumps.size() << " steps over " << kJump << ":";
            for (size_t j = 0; j < st->jumps.size() && j < 10; ++j)
                part << " " << st->jumps[j].second << " at " << st->jumps[j].first / 1000 << " s";
            part << "\n";
        }
        const std::string said = tell(part);
        EXPECT_GT(before.clicks, 20) << said;
        EXPECT_GT(later.clicks, 10) << said;
        // A resume starts the instrumental and then joins its vocals to it:
        // on a loaded machine a device buffer may come between the two, and
        // the vocals then join a few frames late, once at most, which may
        // cut a click of theirs.
        EXPECT_LE(before.apart + later.apart, 1) << said;
        EXPECT_LE(before.holes + later.holes, 1) << said;
        EXPECT_TRUE(before.jumps.empty() && later.jumps.empty()) << said;
    }

    // The server killed and started again: the song clock goes on.
    EXPECT_EQ(clockFaults(lines, killedAt - 500, restartedAt + 6000), "")
        << "the daemon killed at " << killedAt << " ms, started at " << restartedAt;

    // The server stopped: no frame waits for it, the song clock goes on (the
    // music once it is let go is held to the notes above), and the program
    // asked to end while it is stopped again ends soon.
    {
        double longest = 0;
        for (const auto& [frame, t] : frames)
            if (frames.count(frame - 1) && t.end >= stoppedAt - 500 && t.end <= letGoAt + 4000)
                longest = std::max(longest, t.end - frames.at(frame - 1).end);
        std::ostringstream part;
        part.precision(4);
        part << "server stopped: longest frame " << longest << " ms; heard again " << goneOnAt - letGoAt
             << " ms after it was let go; the program ended " << endedAfter << " ms after SIGTERM\n";
        const std::string said = tell(part);
        EXPECT_LT(longest, 1000) << said;
        EXPECT_EQ(clockFaults(lines, stoppedAt - 500, letGoAt + 4000), "")
            << "the server stopped at " << stoppedAt << " ms, let go at " << letGoAt;
        EXPECT_TRUE(endedAfter >= 0 && endedAfter <= 2000) << said;
        bounded("longest frame with the server stopped", longest, 1000);
        bounded("the end after SIGTERM", endedAfter, 2000);
    }
    if (HasFailure() || keepData()) {
        // What was heard stays for a look, with its time base.
        for (const auto& [name, rec, samplesHeard] :
             {std::tuple<const char*, const MonitorRecording::Times*, const std::vector<float>*>{
                  "heard1", &times1, &heard},
              {"heard2", &times2, &after}}) {
            std::ofstream raw(dir_ / (std::string(name) + ".raw"), std::ios::binary);
            raw.write(reinterpret_cast<const char*>(samplesHeard->data()),
                      std::streamsize(samplesHeard->size() * sizeof(float)));
            std::ofstream at(dir_ / (std::string(name) + ".times"));
            at.precision(12);
            for (int64_t f = 0; f < frameCount(*samplesHeard); f += RATE / 10)
                at << f << ' ' << rec->at(f) << '\n';
        }
    }
}

// PulseAudio through the program's PulseAudio output; PipeWire through its
// PulseAudio interface, and through the program's own PipeWire stream.
INSTANTIATE_TEST_SUITE_P(
    SoundServers, HeardThrough,
    ::testing::Values(SoundPath{"PulseAudio", SoundServer::Kind::PulseAudio, "pulseaudio"},
                      SoundPath{"PipeWireThroughItsPulseAudioInterface", SoundServer::Kind::PipeWire, "pulseaudio"},
                      SoundPath{"PipeWire", SoundServer::Kind::PipeWire, "pipewire"}),
    [](const ::testing::TestParamInfo<SoundPath>& info) { return std::string(info.param.name); });

// With no sound server at the start, the game says so once and plays on in
// silence; it looks for a device again only through the sound servers, so no
// driver's own complaints (ALSA's lines about a missing card) follow the
// first try every second and a half.
TEST_F(EndToEnd, StartedWithNoSoundServerItSaysSoOnceAndLooksAgainOnlyForAServer) {
    const fs::path none = dir_ / "no-server";
    fs::create_directories(none / "runtime");
    std::ofstream(none / "client.conf") << "autospawn = no\n";
    audioDriver_ = "";
    extraEnv_ = {kDrawReadFramesOnly,
                 "XDG_RUNTIME_DIR=" + (none / "runtime").string(),
                 "PULSE_RUNTIME_PATH=" + (none / "runtime").string(),
                 "HOME=" + none.string(),
                 "PULSE_CLIENTCONFIG=" + (none / "client.conf").string(),
                 "PULSE_SERVER=unix:" + (none / "socket").string()};
    // About five seconds on the real clock: three tries or more after the first.
    ProgramRun r = run(600, kToMainMenu);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(count(r.out, "Sound: no audio device could be opened"), 1u) << r.out;
    const size_t said = r.out.find("Sound: ");
    ASSERT_NE(said, std::string::npos) << r.out;
    const size_t lineEnd = r.out.find('\n', said);
    EXPECT_EQ(r.out.find("ALSA lib", lineEnd), std::string::npos)
        << "a driver complained after the first try\n"
        << r.out;
}
