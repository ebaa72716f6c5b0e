// The record a window is created from, and its rendering context. Missing
// values (nullopt) let the kit choose.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace windowkit {

struct RenderContextAttributes {
    int antialiasing = 0;
    uint32_t background = 0;
    int colorDepth = 32;
    bool depth = true;
    bool hardware = true;
    bool stencil = true;
    // "opengl" once the window has its context.
    std::optional<std::string> type;
    bool vsync = false;
};

struct WindowAttributes {
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    std::optional<double> frameRate;
    bool fullscreen = false;
    int height = 720;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    std::map<std::string, std::string> parameters;
    bool resizable = true;
    std::string title = "";
    int width = 1280;
    std::optional<int> x;
    std::optional<int> y;
    RenderContextAttributes context;
};

}  // namespace windowkit
