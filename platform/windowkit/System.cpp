/*
 * Starts SDL video, turns command-line overrides into window attributes, and reports errors that
 * end the program. An exception caught around the program body becomes a text, which goes to a
 * message box when a display can be had, and otherwise to the error sink or standard error.
 * Arguments, sink and entry point live in file-level variables without a lock. While the box is
 * open, a scoped guard swaps the signal handlers, and a fork hook ties child processes to this
 * one.
 */
#include "windowkit/System.h"

#include <SDL.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "displaykit/KitError.h"
#include "displaykit/storage/SharedObject.h"

namespace windowkit {

namespace {

std::vector<std::string> gArgs;
std::function<void(const std::string&, const std::string&)> gErrorSink;
std::string gEntryName;
std::function<void()> gEntry;

bool parseBool(const std::string& v, bool& out) {
    if (v == "true" || v == "1")
        out = true;
    else if (v == "false" || v == "0")
        out = false;
    else
        return false;
    return true;
}

// Base 0 lets the prefix choose the radix: "0x10" reads as 16 and "010" as 8. The whole text must
// be a number, so "12px" is refused, and `out` is written only on success.
bool parseInt(const std::string& v, int& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 0);
    if (*end != '\0' || n < -1000000 || n > 1000000) return false;
    out = static_cast<int>(n);
    return true;
}

bool parseDouble(const std::string& v, double& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // Trailing text is refused, and so is NaN, the one value that does not equal itself.
    if (*end != '\0' || !(d == d)) return false;
    out = d;
    return true;
}

// While the error box is open: SDL's own handlers only turn SIGTERM and SIGINT
// into a quit event that nothing reads then, so ours end the program. The
// handler does nothing but _exit, which is async-signal-safe.
volatile sig_atomic_t gBoxExitStatus = 0;
bool gBoxOpen = false;
// The process that opened the box, which a forked child compares with its parent.
pid_t gBoxOwner = 0;

extern "C" void endWhileTheBoxIsOpen(int) { _exit(gBoxExitStatus); }

// SDL may show the box from a child it forks: the child is killed when the
// program ends, so no box outlives it. SIGKILL, as the child keeps nothing to
// write, and a handled signal may wait in a forked child for a point its
// runtime finds safe (the thread sanitizer's does, for ever in the box's loop).
extern "C" void boxChildEndsWithTheProgram() {
    // The hook cannot be unregistered, so it runs in the child of every later fork and must do
    // nothing unless a box is open.
    if (!gBoxOpen) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died between the fork and the prctl call, and then no death signal would
    // ever come. A changed parent id shows this, and the child ends itself.
    if (getppid() != gBoxOwner) _exit(gBoxExitStatus);
}

class SignalsEndTheProgram {
public:
    explicit SignalsEndTheProgram(int exitCode) {
        // A static, so the hook is registered once however many boxes are shown.
        static const bool forkHook = pthread_atfork(nullptr, nullptr, boxChildEndsWithTheProgram) == 0;
        (void)forkHook;
        // An exit status has eight bits: −1 becomes 255. It is set before the handlers are
        // installed, because they read it.
        gBoxExitStatus = exitCode & 0xFF;
        gBoxOwner = getpid();
        gBoxOpen = true;
        struct sigaction action = {};
        action.sa_handler = endWhileTheBoxIsOpen;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; i++) {
            // Only reads the current action, which the destructor puts back and the next line
            // tests for an ignored signal.
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~SignalsEndTheProgram() {
        for (int i = 0; i < 2; i++) sigaction(kSignals[i], &previous_[i], nullptr);
        gBoxOpen = false;
    }
    SignalsEndTheProgram(const SignalsEndTheProgram&) = delete;
    SignalsEndTheProgram& operator=(const SignalsEndTheProgram&) = delete;

private:
    static constexpr int kSignals[2] = {SIGTERM, SIGINT};
    struct sigaction previous_[2] = {};
};

}  // namespace

void System::initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) return;
    // Kept now, because the second attempt overwrites SDL's error text and the exception reports
    // both.
    std::string first = SDL_GetError();
    // No display: run headless with a real GL context.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) return;
    throw displaykit::KitError("Could not start the video system: " + first + "; " + SDL_GetError());
}

std::string System::videoDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is initialised, and a std::string must not be built
    // from null.
    return d ? d : "";
}

bool System::hasDisplay() {
    std::string d = videoDriver();
    return !d.empty() && d != "offscreen" && d != "dummy" && d != "evdev";
}

void System::setArguments(int argc, char** argv) {
    gArgs.clear();
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) gArgs.emplace_back(argv[i]);
}

const std::vector<std::string>& System::arguments() { return gArgs; }

std::string System::environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::vector<std::string> System::parseArguments(WindowAttributes& a, const std::vector<std::string>& args,
                                                std::vector<std::string>* refused) {
    std::vector<std::string> rest;
    const std::string prefix = "--window-";
    for (const std::string& arg : args) {
        if (arg.compare(0, prefix.size(), prefix) != 0) {
            rest.push_back(arg);
            continue;
        }
        auto eq = arg.find('=');
        // For "--window-width=800" the prefix is 9 characters and '=' is at 14, so the name is the
        // 5 characters "width" and the value "800". The split is at the first '=', so a title may
        // contain more of them.
        std::string name =
            arg.substr(prefix.size(), eq == std::string::npos ? std::string::npos : eq - prefix.size());
        // A bare "--window-borderless" counts as "true". A bare "--window-width" does too, which
        // does not parse as a number and is refused.
        std::string value = eq == std::string::npos ? "true" : arg.substr(eq + 1);
        if (!setAttribute(a, name, value) && refused) refused->push_back(arg);
    }
    return rest;
}

bool System::setAttribute(WindowAttributes& a, const std::string& name, const std::string& value) {
    int i = 0;
    double d = 0;
    bool b = false;
    RenderContextAttributes& c = a.context;
    // Each branch tests name, parse and range together, so a known name with a bad value falls
    // through to the final else and returns false with the record unchanged. For example, "width"
    // with "0" parses but fails `i > 0`. A new attribute needs its range check in the same
    // condition.
    if (name == "width" && parseInt(value, i) && i > 0)
        a.width = i;
    else if (name == "height" && parseInt(value, i) && i > 0)
        a.height = i;
    else if (name == "x" && parseInt(value, i))
        a.x = i;
    else if (name == "y" && parseInt(value, i))
        a.y = i;
    else if (name == "title")
        a.title = value;
    else if (name == "fullscreen" && parseBool(value, b))
        a.fullscreen = b;
    else if (name == "resizable" && parseBool(value, b))
        a.resizable = b;
    else if (name == "borderless" && parseBool(value, b))
        a.borderless = b;
    else if (name == "hidden" && parseBool(value, b))
        a.hidden = b;
    else if (name == "maximized" && parseBool(value, b))
        a.maximized = b;
    else if (name == "minimized" && parseBool(value, b))
        a.minimized = b;
    else if (name == "alwaysOnTop" && parseBool(value, b))
        a.alwaysOnTop = b;
    else if (name == "allowHighDPI" && parseBool(value, b))
        a.allowHighDPI = b;
    else if (name == "frameRate" && parseDouble(value, d) && d > 0)
        a.frameRate = d;
    else if (name == "antialiasing" && parseInt(value, i) && i >= 0 && i <= 16)
        c.antialiasing = i;
    else if (name == "background" && parseInt(value, i))
        c.background = static_cast<uint32_t>(i);
    else if (name == "colorDepth" && parseInt(value, i) && (i == 16 || i == 24 || i == 32))
        c.colorDepth = i;
    else if (name == "depth" && parseBool(value, b))
        c.depth = b;
    else if (name == "hardware" && parseBool(value, b))
        c.hardware = b;
    else if (name == "stencil" && parseBool(value, b))
        c.stencil = b;
    else if (name == "vsync" && parseBool(value, b))
        c.vsync = b;
    else
        return false;
    return true;
}

void System::releaseFreeMemory() {
#ifdef __GLIBC__
    // An extension of glibc, hence the guard; with other C libraries this function does nothing.
    // The 0 asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
#endif
}

void System::registerEntryPoint(const std::string& name, std::function<void()> entry) {
    gEntryName = name;
    gEntry = std::move(entry);
}

const std::string& System::entryPointName() { return gEntryName; }

void System::setErrorSink(std::function<void(const std::string&, const std::string&)> sink) {
    gErrorSink = std::move(sink);
}

void System::showError(const std::string& title, const std::string& message, int exitCode) {
    bool display = false;
    // The error being shown may be that video cannot start. A second failure here is swallowed,
    // and the message takes the path without a display.
    try {
        initVideo();
        display = hasDisplay();
    } catch (const std::exception&) {
    }
    if (display) {
        // Lives until the return below, so the earlier signal actions come back once the box is
        // closed.
        const SignalsEndTheProgram endOnSignal(exitCode);
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
        // Null flushes every open output stream. This and the shared objects must be done before
        // the box opens, because the signal handler leaves through _exit, which flushes nothing.
        std::fflush(nullptr);
        displaykit::SharedObject::flushAll();
        // Blocks until the box is dismissed.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
        return;
    }
    if (gErrorSink)
        gErrorSink(title, message);
    else
        std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

int System::runGuarded(const std::function<int()>& body) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        // Copied, because the exception object is gone by the time the message is shown.
        message = e.what();
    } catch (std::nullptr_t) {
        // A thrown nullptr would also match the `const char*` handler further down, so this one
        // takes it first.
        message = "null";
    } catch (const std::string& s) {
        message = s;
    } catch (const char* s) {
        // A thrown pointer may itself be null, which std::string cannot be assigned from.
        message = s ? s : "null";
    } catch (...) {
        message = "Unknown error";
    }
    // Called after the handlers, so that every kind of exception shares one way out. The −1
    // matches the value returned below, so a signal during the box gives the same exit status as
    // closing it, if main returns this result.
    showError("Error", message, -1);
    return -1;
}

}  // namespace windowkit
