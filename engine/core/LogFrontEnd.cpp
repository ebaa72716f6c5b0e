#include "LogFrontEnd.h"

#include "PixClass.h"

const PixClass& LogFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<LogFrontEnd>("pix.system.frontEnds.LogFrontEnd")
            .field("redirectTraces", &LogFrontEnd::redirectTraces, &LogFrontEnd::set_redirectTraces)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(LogFrontEnd)

void LogFrontEnd::add(const Dynamic&) {}
void LogFrontEnd::warn(const Dynamic&) {}
void LogFrontEnd::error(const Dynamic&) {}
void LogFrontEnd::notice(const Dynamic&) {}
void LogFrontEnd::advanced(const Dynamic&, const Dynamic&, bool) {}
void LogFrontEnd::clear() {}

bool LogFrontEnd::set_redirectTraces(bool redirect) {
    if (redirect) {
        PixTrace::setHandler(
            [this](const std::string& message, const PixTracePos& pos) { processTraceData(message, pos); });
    } else {
        PixTrace::setHandler(_standardTraceFunction);
    }
    return redirectTraces = redirect;
}

void LogFrontEnd::processTraceData(const Dynamic& data, const PixTracePos&) {
    // No log window: the message is taken and dropped.
    Dynamic::Array message{data};
    (void)message;
}
