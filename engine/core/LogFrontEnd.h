// The engine's log entry points (PixG::log). There is no log window in this
// build: messages are accepted and dropped. The front end can take over the
// program-wide trace hook, which then swallows trace output.
#pragma once
#include "Dynamic.h"
#include "PixReflectable.h"
#include "PixTrace.h"

class LogFrontEnd : public PixReflectable {
    PIX_CLASS(LogFrontEnd)
public:
    bool redirectTraces = false;
    // The trace hook to restore when redirection is turned off (the default printer).
    PixTrace::Handler _standardTraceFunction;

    LogFrontEnd() = default;

    void add(const Dynamic& data);
    void warn(const Dynamic& data);
    void error(const Dynamic& data);
    void notice(const Dynamic& data);
    void advanced(const Dynamic& data, const Dynamic& style = Dynamic(), bool fireOnce = false);
    void clear();
    bool set_redirectTraces(bool redirect);
    void processTraceData(const Dynamic& data, const PixTracePos& info);
};
