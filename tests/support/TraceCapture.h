// Collects the engine's trace messages while alive (the test programs are
// silent otherwise), for the engine's and the game's tests.
#pragma once
#include <string>
#include <vector>

#include "PixTrace.h"

namespace pixtest {

class TraceCapture {
public:
    std::vector<std::string> messages;
    TraceCapture() : wasSilent_(PixTrace::silent()) {
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& m, const PixTracePos&) { messages.push_back(m); });
    }
    ~TraceCapture() {
        PixTrace::setHandler(nullptr);
        PixTrace::setSilent(wasSilent_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Whether some message holds the text.
    bool any(const std::string& part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    // Whether some message holds both texts.
    bool any(const std::string& a, const std::string& b) const {
        for (const auto& m : messages)
            if (m.find(a) != std::string::npos && m.find(b) != std::string::npos) return true;
        return false;
    }

private:
    bool wasSilent_;
};

}  // namespace pixtest
