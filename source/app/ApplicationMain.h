// The program's start-up: the application's configuration (metadata, the one
// window and its rendering context), the asset libraries and fonts, the
// engine's preloader while the libraries load, and then the root sprite with
// the game.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Dynamic.h"
#include "windowkit/WindowAttributes.h"

namespace displaykit {
class Stage;
}

class ApplicationMain {
public:
    // The application's metadata, in the order written.
    static const std::vector<std::pair<std::string, std::string>>& metadata();
    // The window record of the configuration: 1280 × 720, resizable, titled with
    // the game's name, depth and stencil buffers, no vertical sync.
    static windowkit::WindowAttributes windowAttributes();
    // Copies each field of the configuration record into the window record, or
    // into its context when the window record has no such field; other fields
    // are ignored.
    static void applyConfig(windowkit::WindowAttributes& attributes, const Dynamic& config);

    // The key code of a key name of the input script (the engine's key names),
    // none for a name that is no key.
    static std::optional<uint32_t> scriptKeyCode(const std::string& name);

    // The entry: registers create as the entry point "VsBrontel" and runs it.
    static int main();
    // Builds the application, window and preloader and runs the event loop; the
    // result is the loop's exit code. `config` optionally overrides window and
    // context attributes and gives "rootPath", the folder of the manifests.
    // A library the game cannot start without that does not load throws,
    // naming the library, its manifest and why, and the game does not start.
    static int create(const Dynamic& config = nullptr);
    // Once preloading is complete: the root sprite, then one "resize" on the
    // stage (and "fullScreen" when the window is in full screen). An error goes
    // to the stage's error handler.
    static void start(displaykit::Stage* stage);
};
