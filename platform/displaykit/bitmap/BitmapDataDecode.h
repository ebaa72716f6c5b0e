// BitmapData's own: the PNG a bitmap came from, and its decode, run ahead on
// the workers or on the main thread that needs it, with the gate that lets
// only so many decodes run ahead. Included by BitmapData's files only.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "displaykit/bitmap/BitmapData.h"

namespace displaykit {

// The PNG bytes a bitmap was decoded from, kept to decode its pixels again.
struct BitmapData::Source {
    std::string name;
    std::vector<uint8_t> bytes;
};

// A decode into the premultiplied form, run by a worker or, when none has
// started it yet, by the main thread that needs it. Its rows can be followed
// as they become final. Nothing a worker runs for it throws past the job: a
// failure there fails the decode, as damaged data does.
struct BitmapData::Decode {
    std::shared_ptr<const Source> source;
    // The bitmap it decodes for, offered to the renderer once decoded ahead.
    // A worker does not start a decode whose bitmap is gone.
    std::weak_ptr<const BitmapData> owner;
    // The size the PNG's header gave; the decode fails on another.
    int width = 0, height = 0;
    std::mutex lock;
    std::condition_variable progress;
    bool started = false, done = false;
    // Rows [0, rows) of `pixels` are final.
    int rows = 0;
    // A follower waits for this many rows (0: none waits for rows).
    int wanted = 0;
    windowkit::PixelBuffer pixels;
    // A failed decode: why, when there was room to say it.
    bool failed = false;
    std::string error;
    // Its bytes count among those decoded ahead (a worker took it, the main thread not yet).
    std::atomic<bool> ahead{false};
    // Under the gate's lock: waiting for room ahead; needed now by the main thread.
    bool waiting = false, urgent = false;

    ~Decode();
    int64_t bytes() const { return int64_t(width) * height * 4; }

    // A worker's turn: nothing when the main thread took the decode, when its
    // bitmap is gone, or when it has to wait for room ahead (it is handed to
    // a worker again then).
    static void runOnWorker(const std::shared_ptr<Decode>& d) noexcept;
    bool finished();
    bool claimed();
    // The main thread: the decode itself, or waiting for the worker's.
    void finish();
    // The main thread: `take(context, rows)` each time at least `band` more
    // rows [0, rows) are final (and for the last ones), until the decode ends.
    // `idle(idleContext)` may do other work after each band, and while it waits
    // for rows until it returns false (decoding here: once a band). A decode
    // waiting for room ahead goes to a worker at once; when none starts it
    // soon, or no worker ever had it, it runs here. Whatever `take` or `idle`
    // throw leaves the gate and the decode as they were before.
    void follow(const std::shared_ptr<Decode>& self, int band, void (*take)(void* context, int rows),
                void* context, bool (*idle)(void*), void* idleContext);

    // Which decodes may run ahead on workers: the bytes of those a worker took
    // and the main thread has not, and the decodes waiting for room. Room
    // given back, however (taken, dropped, freed), lets waiting decodes start.
    class Gate {
    public:
        // A worker's decode may start now; if not, it waits for room.
        static bool admit(const std::shared_ptr<Decode>& d);
        // The main thread took the decode: its bytes no longer count, and
        // decodes waiting for the room go to workers.
        static void take(Decode& d) noexcept;
        // The decode no longer needs its room (dropped, or its image cannot
        // be used): decodes waiting for it go to workers.
        static void release(Decode& d) noexcept;
        // A decode waiting for room that the main thread needs now goes to a
        // worker at once; false when it was not waiting, or no worker runs.
        static bool hurry(const std::shared_ptr<Decode>& d);
        static bool waiting(Decode& d);
        // The bitmap of a decode that ran ahead and has finished, each offered
        // once; entries whose bitmap is gone or took its decode are passed over.
        static std::shared_ptr<const BitmapData> decodedAhead();

        // The main thread follows a decode, band by band, from now until
        // `followed`: it has no time for images decoded whole meanwhile.
        static void following() noexcept;
        static void followed() noexcept;
        // Its bytes no longer count; true when they did.
        static bool untake(Decode& d) noexcept;

    private:
        // The gate's lock, held by this thread: a decode dropped meanwhile
        // admits the waiting ones once it is let go.
        static thread_local bool tLocked, tAdmitLater;
        struct Locked {
            std::lock_guard<std::mutex> guard;
            explicit Locked(Gate& gate) : guard(gate.lock_) { tLocked = true; }
            ~Locked() { tLocked = false; }
        };
        static void admitLater() noexcept;
        // Whether the decode fits in the room ahead. One larger than the room
        // runs only when nothing is ahead and the main thread follows no other.
        bool room(const Decode& d) const;
        // Never destroyed: decodes held by other statics may end after it.
        static Gate& get();
        void count(const std::shared_ptr<Decode>& d);
        // Lets through the waiting decodes the room now holds. Never throws:
        // those it cannot hand to a worker wait on, or run when needed.
        static void admitWaiting() noexcept;
        // A decode no worker takes (none could start, or the program is
        // ending): its bytes no longer count and it waits for room again,
        // until the main thread runs it when it needs it. Asks nothing of the
        // pool, so room given back when the pool refuses ends there.
        static void waitOn(const std::shared_ptr<Decode>& d) noexcept;

        std::mutex lock_;
        std::atomic<int64_t> bytes_{0};
        std::atomic<int> following_{0};
        std::vector<std::weak_ptr<Decode>> waiting_, ahead_;
    };

private:
    // Following a decode run on the thread that follows it.
    struct Here;
    static void rowsReady(void* self, int n);
    void execute(void (*ready)(void*, int), void* context);
    // The decode failed outside the decoder (no room to record it, say): it
    // ends, transparent, and its room goes back.
    void fail() noexcept;
};

}  // namespace displaykit
