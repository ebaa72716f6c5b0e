// Shared by the loading, update-check and update-notice tests: the trace lines
// written while one scope runs.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PixTrace.h"

// Collects the trace lines of one scope.
class TraceLines {
public:
    TraceLines() {
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& m, const PixTracePos&) { lines.push_back(m); });
    }
    ~TraceLines() {
        PixTrace::setHandler({});
        PixTrace::setSilent(true);
    }
    std::vector<std::string> lines;
};
