// A small list of no-argument listeners keyed by event type, removed by token,
// called over a snapshot in registration order (listeners may remove themselves).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace displaykit {

class ListenerList {
public:
    using Listener = std::function<void()>;

    int add(const std::string& type, Listener listener) {
        int token = ++lastToken_;
        entries_.push_back({type, token, std::move(listener)});
        return token;
    }
    void remove(const std::string& type, int token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->token == token && it->type == type) {
                entries_.erase(it);
                return;
            }
        }
    }
    bool has(const std::string& type) const {
        for (auto& e : entries_)
            if (e.type == type) return true;
        return false;
    }
    void dispatch(const std::string& type) {
        std::vector<Entry> snapshot = entries_;
        for (auto& e : snapshot) {
            if (e.type != type) continue;
            // Skip listeners removed by an earlier one of this dispatch.
            bool still = false;
            for (auto& cur : entries_)
                if (cur.token == e.token) still = true;
            if (still) e.listener();
        }
    }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::string type;
        int token;
        Listener listener;
    };
    std::vector<Entry> entries_;
    int lastToken_ = 0;
};

}  // namespace displaykit
