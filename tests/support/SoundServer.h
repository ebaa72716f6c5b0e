// A real sound server for tests that hear what the program plays, of the
// test's own (a private socket and runtime folder, a float null sink): a
// PulseAudio daemon, or PipeWire with WirePlumber and its PulseAudio
// interface; and a recording of the sink's monitor, read through a pipe as
// `parec` writes it, each read stamped with its arrival on the monotonic clock. The
// arrivals give the time base the program's own times (PIX_FRAME_TIMES,
// PIX_SONG_TIMES, the mixer's positions) are compared with: a frame reaches
// the recorder after the server plays it, never before, so the earliest
// arrivals tell when each frame was played.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pixtest {

// The full path of a program found on PATH, "" when there is none.
std::string onPath(const std::string& name);

// Starts a program with the test's environment and `env` on top; its standard
// output goes to `stdoutFd` when given (else to `log`), its standard error to
// `log` (".err" added when the output goes there too). -1 when it did not start.
pid_t spawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& log, int stdoutFd = -1);

// Kills a started process and waits for it; the pid becomes -1.
void endProcess(pid_t& pid);

// Sets this process's environment ("NAME=value" each) for as long as it
// lives, and puts back what was there before (a client reaching a test's
// server through its clientEnv()).
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::string>& settings);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

class SoundServer {
public:
    static constexpr int RATE = 44100;

    enum class Kind { PulseAudio, PipeWire };

    // A server's files in `folder`, made now; nothing runs yet. PipeWire's
    // graph runs at RATE, so nothing between the program and the monitor
    // resamples.
    SoundServer(const std::string& folder, Kind kind = Kind::PulseAudio);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // The server's programs and parec are installed; else what is missing.
    static std::string missing(Kind kind);
    static bool installed(Kind kind = Kind::PulseAudio) { return missing(kind).empty(); }

    // What a client needs to reach this server and only it, through libpulse
    // (no autospawn) or libpipewire.
    std::vector<std::string> clientEnv() const;
    // Starts the server's processes (their logs "<process><tag>.log") and
    // waits for its sockets: "" when it answers, else what it logged.
    std::string start(const std::string& tag);
    // Kills the server's processes, as a crash would.
    void kill();
    // Stops the server's processes where they are (SIGSTOP), and lets them go on (SIGCONT).
    void freeze();
    void thaw();
    bool running() const { return !pids_.empty(); }
    const std::string& folder() const { return folder_; }
    Kind kind() const { return kind_; }
    // Each of the server's processes' threads: its name, scheduling policy,
    // real-time priority and nice level, and the cores it may run on.
    std::string scheduling() const;

private:
    std::string startPulseAudio(const std::vector<std::string>& env, const std::string& tag);
    std::string startPipeWire(const std::vector<std::string>& env, const std::string& tag);

    std::string folder_, socket_;
    Kind kind_;
    std::vector<pid_t> pids_;
    bool frozen_ = false;
};

// The threads of a process as scheduling() tells them.
std::string threadScheduling(pid_t pid);
// Whether this process may raise a thread to a realtime priority at all.
bool realtimeAllowed();

// The monitor of the daemon's sink from now on, in 32-bit float stereo.
class MonitorRecording {
public:
    MonitorRecording(const SoundServer& server, const std::string& errorLog);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    bool started() const { return pid_ > 0; }
    // Ends the recorder; what it wrote stays.
    void end();
    int64_t frames() const;
    // Interleaved stereo frames from `from` on.
    std::vector<float> samples(int64_t from = 0) const;

    // Frame index to the monotonic time (ms) at which the server played it:
    // the lower envelope of the arrivals over half-second windows (a low
    // percentile, so one read that came early does not pull a window down),
    // joined linearly. Windows of few reads (the burst that follows a stopped
    // server) take their time from their neighbours.
    class Times {
    public:
        double at(int64_t frame) const;
        // The first frame played at or after `ms`.
        int64_t frameAt(double ms) const;
        bool empty() const { return centres_.empty(); }

    private:
        friend class MonitorRecording;
        std::vector<double> centres_, offsets_;
    };
    Times times() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    pid_t pid_ = -1;
};

}  // namespace pixtest
