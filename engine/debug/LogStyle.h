// How one kind of log entry is presented: prefix, colour (six hex digits
// RRGGBB), font size and style, a sound, whether the console opens, and a
// function to call. The five built-in styles are made at start-up; they are
// statics of the class, read and replaced by name too.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixCallback.h"
#include "PixReflectable.h"

class LogStyle : public PixReflectable {
    PIX_CLASS(LogStyle)
public:
    std::string prefix;
    std::string color = "FFFFFF";
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    std::optional<std::string> errorSound;
    bool openConsole = false;
    PixCallback<void()> callbackFunction;

    static std::shared_ptr<LogStyle> NORMAL;
    static std::shared_ptr<LogStyle> WARNING;
    static std::shared_ptr<LogStyle> ERROR;
    static std::shared_ptr<LogStyle> NOTICE;
    static std::shared_ptr<LogStyle> CONSOLE;

    LogStyle() = default;
    void init(std::string Prefix = "", std::string Color = "FFFFFF", int Size = 12, bool Bold = false,
              bool Italic = false, bool Underlined = false,
              std::optional<std::string> ErrorSound = std::nullopt, bool OpenConsole = false,
              PixCallback<void()> CallbackFunction = nullptr);
};
