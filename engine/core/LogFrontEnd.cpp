/*
 * Accepts log and trace messages and shows none of them; its one lasting effect is on the
 * program-wide handler in PixTrace. init saves the handler it finds, set_redirectTraces swaps in a
 * lambda that leads to processTraceData, and switching off puts the saved handler back. init
 * therefore has to run before redirection is first turned off.
 */
#include "LogFrontEnd.h"

#include <memory>

#include "PixClass.h"

const PixClass& LogFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<LogFrontEnd>("pix.system.frontEnds.LogFrontEnd")
            .field("redirectTraces", &LogFrontEnd::redirectTraces, &LogFrontEnd::set_redirectTraces)
            .method("add", &LogFrontEnd::add)
            .method("warn", &LogFrontEnd::warn)
            .method("error", &LogFrontEnd::error)
            .method("notice", &LogFrontEnd::notice)
            .method("advanced", &LogFrontEnd::advanced)
            .method("clear", &LogFrontEnd::clear)
            .method("set_redirectTraces", &LogFrontEnd::set_redirectTraces)
            .method("processTraceData", &LogFrontEnd::processTraceData)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(LogFrontEnd)

void LogFrontEnd::init() { _standardTraceFunction = PixTrace::handler(); }

void LogFrontEnd::add(const Dynamic&) {}
void LogFrontEnd::warn(const Dynamic&) {}
void LogFrontEnd::error(const Dynamic&) {}
void LogFrontEnd::notice(const Dynamic&) {}
void LogFrontEnd::advanced(const Dynamic&, const Dynamic&, bool) {}
void LogFrontEnd::clear() {}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
    if (redirect) {
        // Held weakly: once this front end is gone the hook only swallows.
        std::weak_ptr<LogFrontEnd> self = sharedAs<LogFrontEnd>();
        // The handler is replaced, not chained, so the saved one gets nothing from here while
        // redirection is on. Turning it on twice is harmless to the saved handler, because that
        // was taken in init and not at this point.
        PixTrace::setHandler([self](const std::string& message, const PixTracePos& pos) {
            if (std::shared_ptr<LogFrontEnd> log = self.lock())
                log->processTraceData(message, Dynamic::record({{"methodName", pos.function},
                                                                {"fileName", pos.file},
                                                                {"lineNumber", pos.line}}));
        });
    } else {
        PixTrace::setHandler(_standardTraceFunction);
    }
    redirectTraces = redirect;
    return redirect;
}

void LogFrontEnd::processTraceData(const Dynamic& data, const Dynamic& info) {
    Dynamic::Array message{data};
    if (info.isRecord()) {
        Dynamic params = info.get("customParams");
        // The record made by the redirect lambda has no customParams, so extra values come only
        // from callers that supply them. Data "a" with the list [1, 2] gives ["a", 1, 2]; isArray
        // keeps any other kind of value from being indexed.
        for (size_t i = 0; i < params.size() && params.isArray(); i++) message.push_back(params.at(i));
    }
    // No log window: the message is taken and dropped.
}
