// A value that arrives later: loads of asset libraries and sounds hand one out.
// Listeners added after completion run at once; otherwise they run when the
// promise completes or fails, on the thread that completes it (the kits
// complete their promises on the main thread).
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace windowkit {

template <typename T>
class Promise;

// Copies share one `State`, so a listener added through any copy hears the same result. Apart from
// futures made already settled, only a `Promise` can settle one.
template <typename T>
class Future {
public:
    using ValueListener = std::function<void(const T&)>;
    using ErrorListener = std::function<void(const std::string&)>;
    using ProgressListener = std::function<void(int, int)>;

    // Starts pending; without a `Promise` behind it, it stays so.
    Future() : state_(std::make_shared<State>()) {}

    // No lock is needed, as nobody else can hold the new state yet.
    static Future withValue(T value) {
        Future f;
        f.state_->value = std::move(value);
        f.state_->complete = true;
        return f;
    }
    static Future withError(std::string error) {
        Future f;
        f.state_->error = std::move(error);
        f.state_->failed = true;
        return f;
    }

    bool isComplete() const { return state_->complete; }
    bool isError() const { return state_->failed; }
    // The value once complete (empty before, or after a failure).
    const std::optional<T>& value() const { return state_->value; }
    const std::string& error() const { return state_->error; }

    // Each listener runs at most once. On a future that has already failed it is dropped without a
    // call.
    Future& onComplete(ValueListener listener) {
        std::unique_lock<std::mutex> g(state_->lock);
        if (state_->complete) {
            // Unlocked before the call because the mutex is not recursive: a listener that adds
            // another to this same future would otherwise lock up.
            g.unlock();
            listener(*state_->value);
        } else if (!state_->failed) {
            state_->onValue.push_back(std::move(listener));
        }
        return *this;
    }
    Future& onError(ErrorListener listener) {
        std::unique_lock<std::mutex> g(state_->lock);
        if (state_->failed) {
            g.unlock();
            listener(state_->error);
        } else if (!state_->complete) {
            state_->onError.push_back(std::move(listener));
        }
        return *this;
    }
    // Hears only reports made after it was added; earlier ones are not replayed.
    Future& onProgress(ProgressListener listener) {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->onProgress.push_back(std::move(listener));
        return *this;
    }

    // A future of fn(value), failing when this one fails.
    template <typename F>
    auto then(F fn) -> Future<decltype(fn(std::declval<const T&>()))> {
        using U = decltype(fn(std::declval<const T&>()));
        // The listeners hold copies of this promise, which share its state, so the returned future
        // stays connected after `then` returns. Progress is not passed on, and an `fn` that itself
        // returns a future gives a future of a future, not a flattened one.
        Promise<U> p;
        onComplete([p, fn](const T& v) mutable { p.complete(fn(v)); });
        onError([p](const std::string& e) mutable { p.error(e); });
        return p.future();
    }

private:
    friend class Promise<T>;
    // Pending until exactly one of `complete` and `failed` is set; after that neither flag, nor
    // the value or error, changes again.
    struct State {
        std::mutex lock;
        bool complete = false, failed = false;
        // Optional, so T needs no default constructor while the result is pending.
        std::optional<T> value;
        std::string error;
        std::vector<ValueListener> onValue;
        std::vector<ErrorListener> onError;
        std::vector<ProgressListener> onProgress;
    };
    std::shared_ptr<State> state_;
};

template <typename T>
class Promise {
public:
    Future<T> future() const { return future_; }
    // True after a failure too, unlike `Future::isComplete`.
    bool isComplete() const { return future_.isComplete() || future_.isError(); }

    // The first result wins: once completed or failed, later calls do nothing.
    void complete(T value) {
        std::vector<typename Future<T>::ValueListener> run;
        {
            auto& s = *future_.state_;
            std::lock_guard<std::mutex> g(s.lock);
            if (s.complete || s.failed) return;
            s.value = std::move(value);
            s.complete = true;
            // Taken out under the lock and run after it is released, so listeners can use this
            // future freely.
            run.swap(s.onValue);
            // These can no longer run; clearing them frees whatever they captured.
            s.onError.clear();
        }
        // Read without the lock, as a settled value stays as it is.
        for (auto& l : run) l(*future_.state_->value);
    }
    void error(std::string message) {
        std::vector<typename Future<T>::ErrorListener> run;
        {
            auto& s = *future_.state_;
            std::lock_guard<std::mutex> g(s.lock);
            if (s.complete || s.failed) return;
            s.error = std::move(message);
            s.failed = true;
            run.swap(s.onError);
            s.onValue.clear();
        }
        for (auto& l : run) l(future_.state_->error);
    }
    void progress(int loaded, int total) {
        std::vector<typename Future<T>::ProgressListener> run;
        {
            std::lock_guard<std::mutex> g(future_.state_->lock);
            // Copied rather than swapped out, because the same listeners must hear the next report
            // as well.
            run = future_.state_->onProgress;
        }
        for (auto& l : run) l(loaded, total);
    }

private:
    Future<T> future_;
};

}  // namespace windowkit
