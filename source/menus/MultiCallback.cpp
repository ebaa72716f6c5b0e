/*
 * Moves each named part from unfired to fired on its first call and runs the callback when none is
 * outstanding.
 */
#include "MultiCallback.h"

#include <algorithm>

#include "PixTrace.h"

void MultiCallback::init(Callback cb, std::optional<std::string> id) {
    callback = std::move(cb);
    logId = std::move(id);
}

MultiCallback::Callback MultiCallback::add(const std::string& id) {
    // The running count in front keeps ids distinct even when two parts are added under the same
    // name.
    std::string partId = std::to_string(length) + ":" + id;
    length += 1;
    numRemaining += 1;
    std::weak_ptr<MultiCallback> self = weak_from_this();
    Callback part([self, partId] {
        if (auto me = self.lock()) me->fire(partId);
    });
    unfired.emplace_back(partId, part);
    return part;
}

void MultiCallback::fire(const std::string& partId) {
    auto it = std::find_if(unfired.begin(), unfired.end(), [&](const auto& e) { return e.first == partId; });
    // A second call of the same part finds no entry here, so it cannot lower the count twice.
    if (it == unfired.end()) {
        log("already fired " + partId);
        return;
    }
    unfired.erase(it);
    fired.push_back(partId);
    numRemaining -= 1;
    log("fired " + partId + ", " + std::to_string(numRemaining) + " remaining");
    // If a part fires before the next one is added, the count reaches 0 early and the callback
    // runs more than once, so add the parts before any of them can fire.
    if (numRemaining == 0) {
        log("all callbacks fired");
        // A copy: the callback may replace or drop this object's callback.
        Callback cb = callback;
        if (cb) cb();
    }
}

std::vector<std::string> MultiCallback::getUnfired() const {
    std::vector<std::string> out;
    for (auto& e : unfired) out.push_back(e.first);
    return out;
}

void MultiCallback::log(const std::string& message) const {
    if (logId) PIX_TRACE(*logId + ": " + message);
}
