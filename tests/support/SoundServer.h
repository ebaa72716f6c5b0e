// A real sound server for tests that hear what the program plays: a PulseAudio
// daemon of the test's own (a private socket and runtime folder, a float null
// sink) and a recording of the sink's monitor, read through a pipe as `parec`
// writes it, each read stamped with its arrival on the monotonic clock. The
// arrivals give the time base the program's own times (PIX_FRAME_TIMES,
// PIX_SONG_TIMES, the mixer's positions) are compared with: a frame reaches
// the recorder after the server plays it, never before, so the earliest
// arrivals tell when each frame was played.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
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

class SoundServer {
public:
    static constexpr int RATE = 44100;

    // A daemon's files in `folder`, made now; nothing runs yet.
    explicit SoundServer(const std::string& folder);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // pulseaudio and parec are installed.
    static bool installed();

    // What a client needs to reach this daemon and only it (no autospawn).
    std::vector<std::string> clientEnv() const;
    // Starts the daemon (its log "daemon<tag>.log") and waits for its socket:
    // "" when it answers, else what it logged.
    std::string start(const std::string& tag);
    // Kills the daemon, as a crash would.
    void kill();
    // Stops the daemon where it is (SIGSTOP), and lets it go on (SIGCONT).
    void freeze();
    void thaw();
    bool running() const { return pid_ > 0; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_, socket_;
    pid_t pid_ = -1;
    bool frozen_ = false;
};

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
