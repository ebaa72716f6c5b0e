// The engine's log entry points (PixG::log). There is no log window in this
// build: messages are accepted and dropped. The front end can take over the
// program-wide trace hook, which then swallows trace output; turning that off
// puts back the hook that was in force when the front end was made.
#pragma once
#include "Dynamic.h"
#include "PixReflectable.h"
#include "PixTrace.h"

class LogFrontEnd : public PixReflectable {
    PIX_CLASS(LogFrontEnd)
public:
    // Whether trace output is routed through this front end; written through set_redirectTraces.
    bool redirectTraces = false;
    // The trace hook to restore when redirection is turned off (empty: the default printer).
    PixTrace::Handler _standardTraceFunction;

    LogFrontEnd() = default;
    // The constructor's body: remembers the trace hook in force.
    void init();

    void add(const Dynamic& data);
    void warn(const Dynamic& data);
    void error(const Dynamic& data);
    void notice(const Dynamic& data);
    // style: a debugger log style, passed along only.
    void advanced(const Dynamic& data, const Dynamic& style = Dynamic(), bool fireOnce = false);
    void clear();
    bool set_redirectTraces(bool redirect);
    // Takes one trace message with its position record ("className",
    // "methodName", "fileName", "lineNumber" and an optional "customParams" list).
    void processTraceData(const Dynamic& data, const Dynamic& info);
};
