// The fan-in of several one-shot completions: each `add` hands out a part
// function, and the callback runs once every part added so far has fired.
//
//   auto all = make<MultiCallback>(onAllLoaded);
//   auto part = all->add("song:" + path);   // id "0:song:..."
//   loadSomething().onComplete([part](auto&&) { part(); });
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PixCallback.h"

class MultiCallback : public std::enable_shared_from_this<MultiCallback> {
public:
    using Callback = PixCallback<void()>;

    // Called each time the number of remaining parts falls to 0.
    Callback callback;
    // When set, progress lines go to the trace output, each "<logId>: <message>".
    std::optional<std::string> logId;

    MultiCallback() = default;
    void init(Callback callback, std::optional<std::string> logId = std::nullopt);

    int get_length() const { return length; }
    int get_numRemaining() const { return numRemaining; }

    // A new part "<length>:<id>". Its function holds this object weakly: once
    // the object is gone, calling it does nothing.
    Callback add(const std::string& id = "untitled");

    // The part ids fired so far, in firing order (a copy).
    std::vector<std::string> getFired() const { return fired; }
    // The part ids still waiting, in the order they were added.
    std::vector<std::string> getUnfired() const;

private:
    void fire(const std::string& partId);
    void log(const std::string& message) const;

    int length = 0;
    int numRemaining = 0;
    std::vector<std::pair<std::string, Callback>> unfired;
    std::vector<std::string> fired;
};
