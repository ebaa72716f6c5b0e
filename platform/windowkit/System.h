// Process-level services of the windowing kit: SDL start-up (falling back to
// the headless "offscreen" video driver when there is no display), the
// "--window-<attribute>=<value>" command-line overrides, giving freed memory
// back to the system, and the guard that turns an uncaught exception into a
// message box titled "Error" (standard error without a display) and the exit
// code −1. While the box waits for the
// player, SIGTERM and SIGINT still end the program, with that exit code.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "windowkit/WindowAttributes.h"

namespace windowkit {

class System {
public:
    // Starts SDL's video and event subsystems once; throws KitError when neither the
    // default driver nor "offscreen" starts.
    static void initVideo();
    // True when windows appear on a real display (not the offscreen or dummy driver).
    static bool hasDisplay();
    // The video driver in use ("x11", "wayland", "offscreen", ...), empty before initVideo.
    static std::string videoDriver();

    // The program's arguments, as main received them.
    static void setArguments(int argc, char** argv);
    static const std::vector<std::string>& arguments();
    // A run setting from the environment: the variable's value, or "" when it
    // is not set.
    static std::string environment(const std::string& name);

    // Applies every "--window-<name>=<value>" argument to the record. Names are the
    // attribute names (width, height, x, y, title, fullscreen, resizable, borderless,
    // hidden, maximized, minimized, alwaysOnTop, allowHighDPI, frameRate) and the
    // context's (antialiasing, background, colorDepth, depth, hardware, stencil,
    // vsync); booleans read "true"/"false"/"1"/"0". Unknown names and values that do
    // not parse are ignored (and listed in `refused` when given). Returns the
    // arguments that do not begin with "--window-".
    static std::vector<std::string> parseArguments(WindowAttributes& attributes,
                                                   const std::vector<std::string>& args,
                                                   std::vector<std::string>* refused = nullptr);
    // Sets one attribute of the record, or of its context when the record has no
    // such attribute, from its text form (as parseArguments reads it); false when
    // neither has the name or the value does not parse.
    static bool setAttribute(WindowAttributes& attributes, const std::string& name, const std::string& value);

    // Gives back to the system the memory the allocator holds freed: every
    // whole free page of its heaps, also those between blocks still in use,
    // which it never gives back by itself and which later blocks of other
    // sizes seldom fill. A few milliseconds for a hundred megabytes, during
    // which the thread whose heap is walked waits for its allocations: the
    // game has MemoryRelease run it on a thread of its own.
    static void releaseFreeMemory();

    // The program's entry point, recorded under the program's name.
    static void registerEntryPoint(const std::string& name, std::function<void()> entry);
    static const std::string& entryPointName();

    // Runs the program body; an exception escaping it is shown as "Error" with its
    // text and −1 is returned.
    static int runGuarded(const std::function<int()>& body);
    // Shows the error. On a display the message goes to standard error too and
    // a box waits for the player; the program may be ended while it is open,
    // so standard output is flushed and every shared object written first,
    // and a SIGTERM or SIGINT then ends the program at once with `exitCode`
    // (a signal the program was started to ignore stays ignored). The box may
    // be shown by a process of its own, which ends with the program.
    static void showError(const std::string& title, const std::string& message, int exitCode = -1);
    // Where showError writes without a display (standard error unless replaced; tests capture it).
    static void setErrorSink(std::function<void(const std::string& title, const std::string& message)> sink);
};

}  // namespace windowkit
