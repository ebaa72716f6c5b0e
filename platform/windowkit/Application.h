// The application and its frame driver. `exec` runs until the application
// quits: OS events (keys, mouse, wheel, touch, focus, resize, quit, game
// controllers coming and going) are pumped
// and dispatched on the stage between frames; at the stage's frame rate
// "enterFrame" is broadcast, the display list is rendered and the window
// swapped; in between the loop sleeps until the next frame or the next event.
// The steps are public so tests can drive frames by hand.
//
// Looking at frames without a window: PIX_SCREENSHOT=<file.png> writes the
// frame PIX_EXIT_AFTER_FRAMES (3 when not given) and then quits;
// PIX_EXIT_AFTER_FRAMES=<n> alone quits after n frames. PIX_INPUT_SCRIPT=<file>
// plays keys into the program: each line is "<frame> <key name> down|up"
// (blank lines and lines starting with "#" are skipped); the key goes to the
// stage just before that frame (the first frame is 1), through the same path
// as a real key. A frame with a fraction ("259.25") is a key made between two
// frames: it reaches the stage before the next whole frame (260) and is stamped
// that part of a frame period after the one before (259). Key names are
// resolved by the resolver the program installs. Every key event is stamped
// with when it happened on Lib::getTimerPrecise's clock: a system event by
// the age SDL gives it when it is read, a scripted one by its frame.
// PIX_FIXED_CLOCK=1 runs on a frame clock: frame n happens at n frame periods,
// the timer, the event clock and the mixer follow that clock and frames run back to back, so a
// scripted run lands its keys on the same song times on every machine.
// PIX_DRAW_READ_FRAMES_ONLY=1, on the frame clock, draws only the frames whose
// pixels are read back: the PIX_SCREENSHOT frame, and every frame while
// onFrameRendered is set. The others run as any frame (the stage's events, the
// walk of the display list, the textures and programs it needs) but leave the
// window's back buffer undrawn; a drawn frame starts from its own clear, so its
// pixels are those of a run that drew every frame.
// PIX_FRAME_TIMES=<file> writes, when `exec` ends, one line per frame: the
// frame's number, the milliseconds since the previous frame ended (0 for the
// first), the time it ended and the time it began (before the mixer's pump and
// the scripted keys), both on the system's monotonic clock, in ms.
//
// Typed text: while the system's text input is on and the window has the
// keyboard focus, a key-down carries as its charCode the first code point of
// the text event that follows it in the same pump, and 0 when none follows
// (Backspace, arrows, Control combinations); auto-repeats alike. Further code
// points of one text event, and text that comes without a key (compose keys,
// input methods), arrive as one "keyDown" each, with keyCode 0. Without text
// input the charCode is the key's own character on a standard layout.
// Keys and text that come while the window has lost its focus (after the
// system's focus-lost event, before its focus-gained) are dropped.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "windowkit/Preloader.h"
#include "windowkit/WindowAttributes.h"

namespace displaykit {
class KeyboardEvent;
}

namespace windowkit {

class Window;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run (the last one made), null when there is none.
    static Application* current();

    // Metadata of the program ("name", "version", ...).
    std::map<std::string, std::string> meta;

    // The libraries to load before the game starts.
    Preloader preloader;

    // Opens the one window (a second call returns the first window).
    Window& createWindow(const WindowAttributes& attributes);
    Window* window() const { return window_.get(); }

    // Runs frames until `quit`; returns the exit code.
    int exec();
    void quit(int exitCode = 0);
    bool running() const { return running_; }

    // Dispatches every pending OS event.
    void pumpEvents();
    // One frame: the mixer's pump (completed sounds report), the work posted to
    // the main thread, "enterFrame" and
    // "exitFrame" broadcast, then render and swap.
    void frame();
    uint64_t frameCount() const { return frames_; }

    // Called after each frame is rendered and before it is shown (tests and screenshots read it).
    std::function<void()> onFrameRendered;
    // Before exec returns.
    std::function<void()> onExit;

    // Turns a key name of the input script into the kit's key code (none for a
    // name it does not know).
    using KeyNameResolver = std::function<std::optional<uint32_t>(const std::string&)>;
    static void setKeyNameResolver(KeyNameResolver resolver);
    // Reads an input script; throws displaykit::KitError naming the file and line
    // for an unreadable file, a malformed line or an unknown key.
    void loadInputScript(const std::string& file);

private:
    struct KeyPair {
        uint32_t keyCode;
        uint32_t charCode;
    };
    void handleEvent(void* sdlEvent);
    void handleKey(void* sdlEvent, bool down);
    int touchId(int64_t fingerId, bool create);
    void dispatchKey(displaykit::KeyboardEvent& event);
    // True while key-downs take their characters from the system's text events.
    bool joinsText() const;
    void dispatchText(const std::vector<uint32_t>& codePoints, size_t from);
    void playInputScript(uint64_t frame);

    struct ScriptedKey {
        uint64_t frame;
        // How much of a frame period before that frame the key was made.
        double early;
        uint32_t keyCode;
        bool down;
    };
    std::vector<ScriptedKey> script_;
    size_t scriptNext_ = 0;
    std::string scriptPath_;
    bool scriptLoaded_ = false;

    std::unique_ptr<Window> window_;
    bool running_ = false;
    int exitCode_ = 0;
    uint64_t frames_ = 0;
    bool focused_ = true;
    // The window holds the keyboard: known from the system when the window
    // opens, then followed through its focus events.
    bool keyboardFocus_ = false;
    bool buttonDown_[4] = {false, false, false, false};
    std::unordered_map<int, KeyPair> heldKeys_;  // by scancode: the pair its key-down carried
    std::unordered_map<int64_t, int> touchIds_;
    int nextTouchId_ = 0;
    int64_t primaryFinger_ = -1;
    // Screenshot and frame limit asked for through PIX_SCREENSHOT / PIX_EXIT_AFTER_FRAMES.
    std::string screenshotPath_;
    uint64_t exitAfterFrames_ = 0;
    // Frame clock asked for through PIX_FIXED_CLOCK: its time and the mixer's unmixed remainder.
    bool fixedClock_ = false;
    // Frames no one reads are left undrawn, asked for through PIX_DRAW_READ_FRAMES_ONLY.
    bool drawReadFramesOnly_ = false;
    bool frameRead() const;
    double fixedMs_ = 0;
    double fixedMixCarry_ = 0;
    void advanceFixedClock();
    double framePeriod() const;
    // Frame ends and starts on the monotonic clock, asked for through PIX_FRAME_TIMES.
    std::string frameTimesPath_;
    std::vector<double> frameEnds_, frameStarts_;
    void writeFrameTimes() const;
};

}  // namespace windowkit
