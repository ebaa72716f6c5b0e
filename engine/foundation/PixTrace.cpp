/*
 * Turns a message and its source position into one line on standard output, or hands both to an
 * installed handler. A trace checks the silent flag first, then shortens the position, then picks
 * handler or printer. The handler and the flag are shared by the whole process.
 */
#include "PixTrace.h"

#include <cstdio>

namespace {
// Built on first use, so a trace made during another file's static initialization already finds a
// constructed handler.
PixTrace::Handler& currentHandler() {
    static PixTrace::Handler h;
    return h;
}
bool& silentFlag() {
    static bool s = false;
    return s;
}
}  // namespace

void PixTrace::trace(const std::string& message, const std::source_location& where) {
    if (silentFlag()) return;
    PixTracePos pos = position(where);
    if (auto& h = currentHandler()) {
        h(message, pos);
        return;
    }
    std::string line = format(message, pos) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void PixTrace::setHandler(Handler handler) { currentHandler() = std::move(handler); }
PixTrace::Handler PixTrace::handler() { return currentHandler(); }
void PixTrace::setSilent(bool silent) { silentFlag() = silent; }
bool PixTrace::silent() { return silentFlag(); }

std::string PixTrace::format(const std::string& message, const PixTracePos& pos) {
    return pos.file + ":" + std::to_string(pos.line) + ": " + message;
}

std::string PixTrace::shortFile(const char* path) {
    if (!path) return "";
    std::string p = path;
    // The project root is where this very file sits, two folders up.
    static const std::string root = [] {
        std::string self = __FILE__;
        size_t at = self.rfind("engine/foundation/PixTrace.cpp");
        return at == std::string::npos ? std::string() : self.substr(0, at);
    }();
    // With root "/w/", "/w/source/A.cpp" becomes "source/A.cpp". An empty root, or a path outside
    // it, leaves just the file name.
    if (!root.empty() && p.compare(0, root.size(), root) == 0) return p.substr(root.size());
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

PixTracePos PixTrace::position(const std::source_location& where) {
    return PixTracePos{shortFile(where.file_name()), static_cast<int>(where.line()), where.function_name()};
}
