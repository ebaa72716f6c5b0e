// Tells whether a closure still exists while it runs, in any build.
//
// A callback captures token() by value; the watch keeps only a weak reference
// to it, so the token goes when the last closure holding it is freed. A
// callback that destroys its own widget calls check() after the destroy: when
// the destroy freed the running closure (its captures with it), the watch
// records it gone. The watch must be reached without the closure (a static of
// the test), since the closure's own captures may be freed memory by then.
#pragma once
#include <memory>
#include <optional>

class ClosureWatch {
public:
    std::shared_ptr<int> token() {
        auto t = std::make_shared<int>(0);
        weak_ = t;
        seen_.reset();
        return t;
    }
    bool alive() const { return !weak_.expired(); }
    // Records, from inside the callback, whether its closure is still there.
    void check() { seen_ = alive(); }
    // Whether the closure was there at the last check (none when not checked).
    std::optional<bool> aliveAtCheck() const { return seen_; }

private:
    std::weak_ptr<int> weak_;
    std::optional<bool> seen_;
};
