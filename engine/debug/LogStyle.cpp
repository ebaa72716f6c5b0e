/*
 * Fills in log styles, exposes their fields by name through the class descriptor, and supplies the
 * five shared styles. A startup entry registers one function that creates them and another that
 * releases them. The statics are null before the first has run and after the second.
 */
#include "LogStyle.h"

#include "PixClass.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<LogStyle> LogStyle::NORMAL;
std::shared_ptr<LogStyle> LogStyle::WARNING;
std::shared_ptr<LogStyle> LogStyle::ERROR;
std::shared_ptr<LogStyle> LogStyle::NOTICE;
std::shared_ptr<LogStyle> LogStyle::CONSOLE;

void LogStyle::init(std::string Prefix, std::string Color, int Size, bool Bold, bool Italic, bool Underlined,
                    std::optional<std::string> ErrorSound, bool OpenConsole,
                    PixCallback<void()> CallbackFunction) {
    prefix = std::move(Prefix);
    color = std::move(Color);
    size = Size;
    bold = Bold;
    italic = Italic;
    underlined = Underlined;
    errorSound = std::move(ErrorSound);
    openConsole = OpenConsole;
    callbackFunction = std::move(CallbackFunction);
}

// The descriptor is built on the first call and reused. The names given here are the keys for
// access by name, so renaming one breaks such lookups.
const PixClass& LogStyle::staticClass() {
    using Callback = PixCallback<void()>;
    static const PixClass& cls =
        PixClass::define<LogStyle>("pix.system.debug.log.LogStyle")
            .field("prefix", &LogStyle::prefix)
            .field("color", &LogStyle::color)
            .field("size", &LogStyle::size)
            .field("bold", &LogStyle::bold)
            .field("italic", &LogStyle::italic)
            .field("underlined", &LogStyle::underlined)
            .field("errorSound", &LogStyle::errorSound)
            .field("openConsole", &LogStyle::openConsole)
            .custom(
                "callbackFunction",
                [](const LogStyle& s) {
                    // An empty callback reads as a null Dynamic; otherwise the reader gets a copy
                    // held in a shared wrapper.
                    return s.callbackFunction
                               ? Dynamic::opaque(std::make_shared<Callback>(s.callbackFunction))
                               : Dynamic();
                },
                [](LogStyle& s, const Dynamic& d) {
                    // Writing a value that holds no Callback clears the function instead of
                    // keeping the old one.
                    auto fn = d.opaqueAs<Callback>();
                    s.callbackFunction = fn ? *fn : Callback();
                })
            .staticField("NORMAL", &LogStyle::NORMAL)
            .staticField("WARNING", &LogStyle::WARNING)
            .staticField("ERROR", &LogStyle::ERROR)
            .staticField("NOTICE", &LogStyle::NOTICE)
            .staticField("CONSOLE", &LogStyle::CONSOLE)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(LogStyle)

namespace {
void initLogStyles() {
    const std::string beep = "pix/sounds/beep";
    // Arguments left out take the defaults of init, so NORMAL has no prefix, colour FFFFFF and
    // size 12.
    LogStyle::NORMAL = make<LogStyle>();
    // Only WARNING and ERROR carry a sound and open the console.
    LogStyle::WARNING = make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, beep, true);
    LogStyle::ERROR = make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, beep, true);
    LogStyle::NOTICE = make<LogStyle>("[NOTICE] ", "5CF878");
    LogStyle::CONSOLE = make<LogStyle>("> ", "5A96FA");
}
void dropLogStyles() {
    // Drops only the references held by the statics; a style still held elsewhere lives on.
    LogStyle::NORMAL = LogStyle::WARNING = LogStyle::ERROR = LogStyle::NOTICE = LogStyle::CONSOLE = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::DEBUG, 10, "LogStyle", initLogStyles, dropLogStyles)
