// BitmapData's decodes: run ahead on the workers as far as the gate lets
// them, or on the main thread that needs the pixels, followed row by row.
#include "displaykit/bitmap/BitmapDataDecode.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "windowkit/Image.h"
#include "windowkit/WorkerPool.h"

namespace displaykit {

// Decodes on workers run ahead of the renderer only this far: a file whose
// decode would take the images decoded and not yet taken beyond it waits (see
// Gate::room) until the renderer takes some or the main thread needs it, so
// decoded images do not pile up in memory while the renderer is busy with another.
constexpr int64_t kDecodeAheadBytes = int64_t(16) << 20;

// Between its bands, the other work is done a piece at a time.
struct BitmapData::Decode::Here {
    // `taken` counts the rows already handed over, so a band is measured from there and not from
    // multiples of `band`.
    int band, height, taken;
    void (*take)(void*, int);
    void* context;
    bool (*idle)(void*);
    void* idleContext;
    static void rowsReady(void* self, int rows) {
        auto* h = static_cast<Here*>(self);
        // The last rows go even when they are fewer than a band: with band 64 and height 100,
        // calls go out at 64 and at 100.
        if (rows - h->taken < h->band && rows < h->height) return;
        h->taken = rows;
        h->take(h->context, rows);
        if (h->idle) h->idle(h->idleContext);
    }
};

BitmapData::Decode::~Decode() { Gate::release(*this); }

// May run more than once for one decode: when the gate has no room the call ends with the decode
// on the waiting list, and `admitWaiting` or `hurry` posts it again.
void BitmapData::Decode::runOnWorker(const std::shared_ptr<Decode>& d) noexcept {
    try {
        if (d->owner.expired() || d->claimed() || !Gate::admit(d)) return;
        {
            std::lock_guard<std::mutex> g(d->lock);
            // Checked again under the lock, since the main thread may have claimed the decode
            // after `claimed()` above; whoever sets `started` is the one that calls `execute`.
            if (d->started) return;
            d->started = true;
        }
        // A follower waiting for a worker to start does other work meanwhile.
        d->progress.notify_all();
        d->execute(&Decode::rowsReady, d.get());
    } catch (...) {
        d->fail();
    }
}

bool BitmapData::Decode::finished() {
    std::lock_guard<std::mutex> g(lock);
    return done;
}

bool BitmapData::Decode::claimed() {
    std::lock_guard<std::mutex> g(lock);
    return started;
}

void BitmapData::Decode::finish() {
    // Called before `lock` is taken: the gate calls `claimed()` and `finished()` on decodes while
    // it is held, so entering it with a decode's lock held could deadlock.
    Gate::take(*this);
    {
        std::unique_lock<std::mutex> g(lock);
        if (started) {
            progress.wait(g, [this] { return done; });
            return;
        }
        started = true;
    }
    execute(nullptr, nullptr);
}

void BitmapData::Decode::follow(const std::shared_ptr<Decode>& self, int band,
                                void (*take)(void* context, int rows), void* context, bool (*idle)(void*),
                                void* idleContext) {
    // Raised before its room is given back, so no file larger than the
    // room starts beside the decode the main thread is busy with.
    struct Following {
        Decode& d;
        explicit Following(Decode& decode) : d(decode) { Gate::following(); }
        ~Following() {
            {
                // `g` below is declared after `following` and so is unlocked first; otherwise this
                // would lock the same mutex twice. With `wanted` at 0, `rowsReady` wakes nobody.
                std::lock_guard<std::mutex> g(d.lock);
                d.wanted = 0;
            }
            Gate::followed();
        }
    } following(*this);
    // A worker has it, or is about to (hurried now, or already let through).
    const bool onWorker = Gate::hurry(self) || ahead;
    Gate::take(*this);
    std::unique_lock<std::mutex> g(lock);
    if (!started && onWorker) {
        wanted = band;
        // Bounded, as every worker may be busy: after 100 ms without a start this thread claims
        // the decode itself, and the worker that gets to it later finds `started` set and returns.
        progress.wait_for(g, std::chrono::milliseconds(100), [&] { return started; });
    }
    if (!started) {
        started = true;
        g.unlock();
        Here here{band, height, 0, take, context, idle, idleContext};
        execute(&Here::rowsReady, &here);
        return;
    }
    for (int taken = 0;;) {
        // With band 64 and height 150 the waits are for 64, 128 and 192 rows; the last is more
        // than the image has, so `done` ends it. If 90 rows are there at the first wake, all 90
        // are taken and the next wait is for 154.
        wanted = taken + band;
        auto ready = [&] { return done || rows >= wanted; };
        while (idle && !ready()) {
            // Unlocked during the other work, so that the worker can publish its rows.
            g.unlock();
            const bool worked = idle(idleContext);
            g.lock();
            if (!worked) break;
        }
        progress.wait(g, ready);
        // `rows` and `done` are read under one lock: were `done` read later, rows published in
        // between would be missed when the loop ends. A failed decode ends it too, with the reason
        // in `failed` and `error`.
        const int now = rows;
        const bool finished = done;
        if (now > taken) {
            g.unlock();
            take(context, now);
            taken = now;
            // As on the thread that decodes it: other work between its bands.
            if (idle) idle(idleContext);
            g.lock();
        }
        if (finished) break;
    }
}

void BitmapData::Decode::rowsReady(void* self, int n) {
    auto* d = static_cast<Decode*>(self);
    bool wake;
    {
        std::lock_guard<std::mutex> g(d->lock);
        d->rows = n;
        // Wakes the follower once its whole band is there, not at each call. The rows were written
        // before this lock, so a thread that reads `n` under it sees them complete.
        wake = d->wanted > 0 && n >= d->wanted;
    }
    if (wake) d->progress.notify_all();
}

void BitmapData::Decode::execute(void (*ready)(void*, int), void* context) {
    std::string why;
    bool broken = false;
    try {
        uint32_t* into;
        {
            std::lock_guard<std::mutex> g(lock);
            // Widened before multiplying: 50000 × 50000 is 2.5 billion, more than an int holds.
            pixels = windowkit::allocatePixels(static_cast<size_t>(width) * height);
            into = pixels.get();
        }
        windowkit::Image::decodePNGPremultipliedInto(source->bytes.data(), source->bytes.size(), source->name,
                                                     width, height, into, ready, context);
    } catch (const std::exception& e) {
        broken = true;
        // Copying the message can itself run out of memory; the decode then still counts as
        // failed, with an empty `error`.
        try {
            why = e.what();
        } catch (...) {
        }
    } catch (...) {
        broken = true;
    }
    {
        std::lock_guard<std::mutex> g(lock);
        // Set together with `done`, so that whoever sees `done` sees the outcome as well.
        failed = broken;
        error = std::move(why);
        done = true;
    }
    progress.notify_all();
}

void BitmapData::Decode::fail() noexcept {
    Gate::release(*this);
    {
        std::lock_guard<std::mutex> g(lock);
        started = true;
        // A decode that had already finished keeps its result.
        if (!done) failed = true;
        done = true;
    }
    progress.notify_all();
}

// Letting go of a `shared_ptr` under the gate can destroy the last reference to a Decode, whose
// destructor calls `release`. Admitting there would lock the gate again on the same thread, so
// `tAdmitLater` puts it off.
thread_local bool BitmapData::Decode::Gate::tLocked = false;
thread_local bool BitmapData::Decode::Gate::tAdmitLater = false;

bool BitmapData::Decode::Gate::admit(const std::shared_ptr<Decode>& d) {
    Gate& gate = get();
    bool start = true;
    {
        // `ahead` is already set when `admitWaiting` posted this decode; counting it again would
        // take its room twice.
        Locked g(gate);
        // The main thread follows an urgent decode as it runs: nothing piles up.
        if (d->ahead || d->urgent) return true;
        if (!gate.room(*d)) {
            if (!d->waiting) gate.waiting_.push_back(d);
            d->waiting = true;
            start = false;
        } else {
            gate.count(d);
        }
    }
    admitLater();
    return start;
}

void BitmapData::Decode::Gate::take(Decode& d) noexcept {
    untake(d);
    admitWaiting();
}

void BitmapData::Decode::Gate::release(Decode& d) noexcept {
    if (!untake(d)) return;
    // Dropped while this thread holds the gate: admitted once it lets go.
    if (tLocked) {
        tAdmitLater = true;
        return;
    }
    admitWaiting();
}

bool BitmapData::Decode::Gate::hurry(const std::shared_ptr<Decode>& d) {
    {
        Gate& gate = get();
        Locked g(gate);
        if (!d->waiting) return false;
        // Its entry stays in `waiting_`; `admitWaiting` drops entries whose flag is cleared.
        d->waiting = false;
        d->urgent = true;
    }
    if (windowkit::WorkerPool::run([d] { runOnWorker(d); })) return true;
    waitOn(d);
    return false;
}

bool BitmapData::Decode::Gate::waiting(Decode& d) {
    Gate& gate = get();
    std::lock_guard<std::mutex> g(gate.lock_);
    return d.waiting;
}

std::shared_ptr<const BitmapData> BitmapData::Decode::Gate::decodedAhead() {
    Gate& gate = get();
    for (;;) {
        std::shared_ptr<Decode> found;
        {
            Locked g(gate);
            for (auto it = gate.ahead_.begin(); it != gate.ahead_.end();) {
                std::shared_ptr<Decode> d = it->lock();
                if (!d || !d->ahead) {
                    it = gate.ahead_.erase(it);
                } else if (d->finished()) {
                    gate.ahead_.erase(it);
                    found = std::move(d);
                    break;
                } else {
                    ++it;
                }
            }
        }
        admitLater();
        if (!found) return nullptr;
        std::shared_ptr<const BitmapData> owner = found->owner.lock();
        // A bitmap that is gone or no longer holds this decode is passed over, and the search goes
        // on.
        if (owner && owner->decode_ == found) return owner;
    }
}

void BitmapData::Decode::Gate::following() noexcept { ++get().following_; }

void BitmapData::Decode::Gate::followed() noexcept {
    --get().following_;
    admitWaiting();
}

bool BitmapData::Decode::Gate::untake(Decode& d) noexcept {
    // The exchange lets a single caller give the bytes back, however often `take` and `release`
    // are called.
    if (!d.ahead.exchange(false)) return false;
    get().bytes_ -= d.bytes();
    return true;
}

void BitmapData::Decode::Gate::admitLater() noexcept {
    if (!tAdmitLater) return;
    tAdmitLater = false;
    admitWaiting();
}

bool BitmapData::Decode::Gate::room(const Decode& d) const {
    // Read once, as `untake` changes it without the gate's lock. With 10 MB counted, a decode of 6
    // MB starts and one of 7 MB waits. One of 40 MB never fits beside others, so it starts when
    // nothing is counted and nobody follows a decode.
    const int64_t now = bytes_;
    if (d.bytes() > kDecodeAheadBytes) return now <= 0 && following_ == 0;
    return now <= 0 || now + d.bytes() <= kDecodeAheadBytes;
}

BitmapData::Decode::Gate& BitmapData::Decode::Gate::get() {
    // Never destroyed, so bitmaps released during program exit still find it.
    static Gate* gate = new Gate;
    return *gate;
}

void BitmapData::Decode::Gate::count(const std::shared_ptr<Decode>& d) {
    std::erase_if(ahead_, [](const std::weak_ptr<Decode>& w) {
        std::shared_ptr<Decode> e = w.lock();
        return !e || !e->ahead;
    });
    // First, because it can throw: the decode is then left uncounted.
    ahead_.push_back(d);
    d->ahead = true;
    d->waiting = false;
    bytes_ += d->bytes();
}

void BitmapData::Decode::Gate::admitWaiting() noexcept {
    Gate& gate = get();
    do {
        std::vector<std::shared_ptr<Decode>> start;
        try {
            Locked g(gate);
            for (auto it = gate.waiting_.begin(); it != gate.waiting_.end();) {
                std::shared_ptr<Decode> d = it->lock();
                if (!d || !d->waiting || d->claimed()) {
                    it = gate.waiting_.erase(it);
                    continue;
                }
                if (!gate.room(*d)) {
                    // Stays listed, while smaller decodes behind it may still start.
                    ++it;
                    continue;
                }
                // Makes the `push_back` below unable to throw; a decode counted but not started
                // would hold its room for nothing.
                start.reserve(start.size() + 1);
                gate.count(d);
                it = gate.waiting_.erase(it);
                start.push_back(std::move(d));
            }
        } catch (...) {
        }
        // Posted after the gate is let go, since `waitOn` locks it again.
        for (auto& d : start) {
            bool run = false;
            try {
                run = windowkit::WorkerPool::run([d] { runOnWorker(d); });
            } catch (...) {
            }
            if (!run) waitOn(d);
        }
    } while (std::exchange(tAdmitLater, false));
}

void BitmapData::Decode::Gate::waitOn(const std::shared_ptr<Decode>& d) noexcept {
    // No worker took it, so its room goes back. It is not retried here but at a later
    // `admitWaiting`, or decoded by the thread that needs it.
    untake(*d);
    Gate& gate = get();
    try {
        Locked g(gate);
        d->urgent = false;
        if (d->waiting || d->claimed()) return;
        gate.waiting_.push_back(d);
        d->waiting = true;
    } catch (...) {
    }
}

}  // namespace displaykit
