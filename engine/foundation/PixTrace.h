// The trace facility: diagnostic messages with their source position.
//
//   PIX_TRACE("loaded " + name);          // prints "engine/core/PixGame.cpp:42: loaded title"
//   PIX_TRACE("pos", x, y);               // values joined by ", ": "...: pos, 1.5, 2"
//
// Each argument is turned into text as Dynamic::toString does (numbers
// "%.15g", null "null"). The message goes to the current handler: by default
// standard output as "file:line: message", the file shown from the project's
// root on (engine/..., source/..., tests/...). The log front
// end takes the handler over with setHandler; setSilent(true) drops every
// message (the test executables do this).
#pragma once
#include <functional>
#include <source_location>
#include <string>

#include "Dynamic.h"

struct PixTracePos {
    std::string file;  // shortened as described above
    int line = 0;
    std::string function;  // the enclosing function's signature
};

class PixTrace {
public:
    PixTrace() = delete;
    using Handler = std::function<void(const std::string& message, const PixTracePos& pos)>;

    static void trace(const std::string& message, const std::source_location& where);
    // Replaces the handler; an empty handler restores the default printer.
    static void setHandler(Handler handler);
    // The handler in force (empty while the default printer is).
    static Handler handler();
    static void setSilent(bool silent);
    static bool silent();

    static std::string format(const std::string& message, const PixTracePos& pos);
    static std::string shortFile(const char* path);
    static PixTracePos position(const std::source_location& where);

    template <class... T>
    static std::string join(const T&... values) {
        std::string out;
        bool first = true;
        ((out += (first ? "" : ", "), out += Dynamic(values).toString(), first = false), ...);
        return out;
    }
};

#define PIX_TRACE(...) ::PixTrace::trace(::PixTrace::join(__VA_ARGS__), std::source_location::current())
