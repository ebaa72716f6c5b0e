/*
 * Runs the program's main loop over one SDL window: it takes system events, turns them into
 * displaykit events for the stage, and runs a frame whenever one is due. exec() alternates
 * pumpEvents() and frame() until quit() clears running_; frame() moves sound on, runs queued work,
 * plays scripted keys, broadcasts the frame events, then renders and swaps. Environment variables
 * add a fixed clock, which advances one period a frame instead of following real time, a key
 * script, a screenshot, a frame limit and a file of frame times. Real and scripted keys both end
 * in dispatchKey(), which picks the object that receives them.
 */
#include "windowkit/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/input/GameInput.h"
#include "displaykit/display/InteractiveObject.h"
#include "displaykit/KitError.h"
#include "displaykit/display/Lib.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/events/TouchEvent.h"
#include "windowkit/Image.h"
#include "windowkit/KeyMap.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

namespace windowkit {

namespace {

Application* gCurrent = nullptr;
// Shared by all Application objects and needed before a script is loaded: without a resolver every
// key name in it is unknown.
Application::KeyNameResolver gKeyNames;

double nowMs() {
    using namespace std::chrono;
    // Set at the first call, so times count from there.
    static const auto start = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

// The monotonic clock itself, in ms, as other processes read it.
double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Decodes the first code point of UTF-8 text.
uint32_t firstCodePoint(const char* s) {
    // Returns 0 for empty or malformed text. For "é" (C3 A9) `extra` is 1, the lead byte gives C3
    // & 1F = 3, and 3 << 6 | 29 (hex) makes E9.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    if (!p[0]) return 0;
    if (p[0] < 0x80) return p[0];
    int extra = p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : p[0] >= 0xC0 ? 1 : 0;
    if (!extra) return 0;
    uint32_t cp = p[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // The closing zero byte fails this test too, so a sequence cut short is never read past
        // the end of the text.
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp;
}

// Decodes every code point of UTF-8 text (a malformed sequence ends it).
std::vector<uint32_t> codePoints(const char* s) {
    std::vector<uint32_t> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        // -1 marks a stray continuation byte, which cannot start a character.
        int extra = p[0] < 0x80 ? 0 : p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : p[0] >= 0xC0 ? 1 : -1;
        if (extra < 0) break;
        uint32_t cp = extra ? p[0] & (0x3F >> extra) : p[0];
        int i = 1;
        for (; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The loop above stopped early: the broken sequence is dropped, while the characters
        // before it are kept.
        if (i <= extra) break;
        out.push_back(cp);
        p += extra + 1;
    }
    return out;
}

}  // namespace

Application::Application() {
    gCurrent = this;
    if (const char* shot = std::getenv("PIX_SCREENSHOT")) screenshotPath_ = shot;
    // Text that is not a number gives 0, which stands for no limit.
    if (const char* n = std::getenv("PIX_EXIT_AFTER_FRAMES"))
        exitAfterFrames_ = std::strtoull(n, nullptr, 10);
    // A screenshot is taken on the last frame, so asking for one without a frame count needs a
    // limit of its own.
    if (!screenshotPath_.empty() && exitAfterFrames_ == 0) exitAfterFrames_ = 3;
    if (const char* script = std::getenv("PIX_INPUT_SCRIPT")) scriptPath_ = script;
    if (const char* times = std::getenv("PIX_FRAME_TIMES")) frameTimesPath_ = times;
    // Unset, empty and "0" all leave the real clock in use.
    if (const char* fixed = std::getenv("PIX_FIXED_CLOCK"); fixed && *fixed && std::string(fixed) != "0") {
        fixedClock_ = true;
        // Both timers now read fixedMs_ through `this`, so the destructor has to unhook them.
        displaykit::Lib::setTimerSource([this] { return static_cast<int>(fixedMs_); });
        displaykit::Lib::setPreciseTimerSource([this] { return fixedMs_; });
        displaykit::Mixer::setManualClock(true);
    }
    if (const char* read = std::getenv("PIX_DRAW_READ_FRAMES_ONLY");
        read && *read && std::string(read) != "0")
        drawReadFramesOnly_ = fixedClock_;
}

// Tells frame() whether anyone will look at the coming picture. A set onFrameRendered counts as a
// reader of every frame.
bool Application::frameRead() const {
    if (!drawReadFramesOnly_ || onFrameRendered) return true;
    // Asked before frames_ is raised, hence the + 1: with a limit of 3 this is true while frames_
    // is 2, on the third frame.
    return !screenshotPath_.empty() && frames_ + 1 == exitAfterFrames_;
}

double Application::framePeriod() const {
    return 1000.0 / (window_ ? window_->stage().get_frameRate() : 60.0);
}

// Moves time by one frame period and mixes the sound belonging to it. Samples are whole, so the
// fraction is carried over: if 533.4 are wanted, 533 are mixed and 0.4 is added to the next
// frame's share, which keeps sound and clock from drifting apart.
void Application::advanceFixedClock() {
    double period = framePeriod();
    fixedMs_ += period;
    double want = period * displaykit::Mixer::SAMPLE_RATE / 1000.0 + fixedMixCarry_;
    int frames = static_cast<int>(want);
    fixedMixCarry_ = want - frames;
    displaykit::Mixer::advance(frames);
}

void Application::setKeyNameResolver(KeyNameResolver resolver) { gKeyNames = std::move(resolver); }

// Reads lines of the form "<frame> <key name> down|up". The script in use is replaced only after
// the whole file has parsed, so an error, thrown as KitError with its line number, leaves the
// former one in place.
void Application::loadInputScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw displaykit::KitError("Cannot read the input script \"" + file + "\"");
    std::vector<ScriptedKey> keys;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string frameText, name, action, extra;
        // Blank lines and lines starting with "#" are skipped, though they still count in the line
        // numbers of errors.
        if (!(words >> frameText) || frameText[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw displaykit::KitError("Input script \"" + file + "\" line " + std::to_string(number) + ": " +
                                       why + " in \"" + line + "\"");
        };
        char* end = nullptr;
        const double at = std::strtod(frameText.c_str(), &end);
        // strtod would also take signs, exponents, hex and "inf"; only digits and points are let
        // through. Text such as "1.2.3" fails because strtod stops before its end.
        const bool digits = frameText.find_first_not_of("0123456789.") == std::string::npos;
        // The upper bound keeps the value exact as a double and within the integer it is converted
        // to.
        if (*end != '\0' || !digits || !(at > 0) || at > 1e15)
            fail("the frame is not a number above 0");
        // A fraction places the key between two frames: 2.25 plays on frame 3 with `early` 0.75,
        // so its time stamp lies three quarters of a period before that frame's time.
        const auto frame = static_cast<unsigned long long>(std::ceil(at));
        // A fourth word is an error, so a comment cannot follow an entry on its line.
        if (!(words >> name >> action) || (words >> extra))
            fail("expected \"<frame> <key name> down|up\"");
        if (action != "down" && action != "up") fail("the action is neither \"down\" nor \"up\"");
        std::optional<uint32_t> code = gKeyNames ? gKeyNames(name) : std::nullopt;
        if (!code) fail("unknown key \"" + name + "\"");
        keys.push_back({frame, static_cast<double>(frame) - at, *code, action == "down"});
    }
    // Lines in any order; keys of one frame keep the file's order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
    script_ = std::move(keys);
    scriptNext_ = 0;
    scriptLoaded_ = true;
}

// Plays the keys due up to and including `frame`, which counts from 1. They go straight to
// dispatchKey(), so neither window focus nor the table of held keys affects them.
void Application::playInputScript(uint64_t frame) {
    // exec() loads the script before its first frame; this covers a frame that runs without it.
    if (!scriptLoaded_ && !scriptPath_.empty()) loadInputScript(scriptPath_);
    while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame) {
        const ScriptedKey& k = script_[scriptNext_++];
        // A key that falls due while there is no window is used up, not kept for later.
        if (!window_) continue;
        displaykit::KeyboardEvent ke(k.down ? displaykit::KeyboardEvent::KEY_DOWN
                                            : displaykit::KeyboardEvent::KEY_UP,
                                     true, false, 0, k.keyCode);
        ke.timeStamp = displaykit::Lib::getTimerPrecise() - k.early * framePeriod();
        dispatchKey(ke);
    }
}

// Sends a key to the focused object, or to the stage when nothing has focus or the focused object
// is no longer on this stage. The window must exist.
void Application::dispatchKey(displaykit::KeyboardEvent& ke) {
    displaykit::Stage& stage = window_->stage();
    if (displaykit::InteractiveObject* focus = stage.get_focus(); focus && focus->get_stage() == &stage)
        focus->dispatchEvent(ke);
    else
        stage.dispatchEvent(ke);
}

Application::~Application() {
    // The timer functions hold `this` and must not be called once the object is gone.
    if (fixedClock_) {
        displaykit::Lib::setTimerSource(nullptr);
        displaykit::Lib::setPreciseTimerSource(nullptr);
    }
    window_.reset();
    // A later Application may have taken this place; its pointer is left alone.
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() { return gCurrent; }

// There is one window at most: a second call returns the existing one and ignores its attributes.
Window& Application::createWindow(const WindowAttributes& attributes) {
    if (!window_) {
        window_ = std::make_unique<Window>(attributes);
        SDL_Window* own = SDL_GetWindowFromID(window_->id());
        // The new window may already have the keyboard, so SDL is asked once here; focus events
        // keep the flag up to date afterwards.
        keyboardFocus_ = own && SDL_GetKeyboardFocus() == own;
    }
    return *window_;
}

// Only clears the flag: a frame in progress runs to its end, then exec() leaves its loop and
// returns the code.
void Application::quit(int exitCode) {
    exitCode_ = exitCode;
    running_ = false;
}

// On the real clock `next` is the time the next frame is due, and the loop sleeps in between. On
// the fixed clock frames follow one another without waiting, with events still taken before each.
int Application::exec() {
    // Loading here makes a bad script fail before the first frame runs.
    if (!scriptLoaded_ && !scriptPath_.empty()) loadInputScript(scriptPath_);
    running_ = true;
    double next = nowMs();
    while (running_) {
        pumpEvents();
        if (!running_) break;
        if (fixedClock_) {
            frame();
            continue;
        }
        // Without a window a frame runs once a second.
        double period = 1000.0;
        if (window_) period = 1000.0 / window_->stage().get_frameRate();
        double t = nowMs();
        if (t >= next) {
            frame();
            // Counts from the due time, not from now, so small delays do not add up. With a period
            // of 20, a frame due at 100 and run at 103 puts the next at 120; one run at 150 is
            // more than a period late, so counting restarts from 150.
            next += period;
            // Far behind (a long frame, a stall): start counting again from now.
            if (next < t - period) next = t;
            continue;
        }
        double wait = next - t;
        // The null argument leaves the event in the queue for pumpEvents(), and input ends the
        // sleep early. Sleeping stops about 1 ms short, since a sleep may overrun, and yielding
        // fills the rest: a wait of 7.6 sleeps 6 ms.
        if (wait >= 2.0)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait - 1.0));
        else
            std::this_thread::yield();
    }
    if (onExit) onExit();
    writeFrameTimes();
    return exitCode_;
}

void Application::writeFrameTimes() const {
    if (frameTimesPath_.empty()) return;
    std::ofstream out(frameTimesPath_, std::ios::trunc);
    // The clock's values in ms are long, and the default of six digits would round away the
    // differences between frames.
    out.precision(12);
    // Each line holds the frame's number, the time since the previous frame's end (0 for the
    // first), its end and its start, in ms.
    for (size_t i = 0; i < frameEnds_.size(); ++i)
        out << i + 1 << ' ' << (i ? frameEnds_[i] - frameEnds_[i - 1] : 0.0) << ' ' << frameEnds_[i] << ' '
            << frameStarts_[i] << '\n';
}

// Runs one frame in a fixed order: sound and queued results come first, then scripted keys, so the
// ENTER_FRAME handlers already see their effects. Drawing follows both broadcasts and shows what
// the handlers changed.
void Application::frame() {
    const double startMs = frameTimesPath_.empty() ? 0 : monotonicMs();
    // The mixer's clock moves on and finished sounds report, between frames.
    if (fixedClock_)
        advanceFixedClock();
    else
        displaykit::Mixer::pump();
    // Workers' results (a save dialog's answer, ...) reach the program between frames.
    displaykit::MainThreadQueue::runPending();
    // frames_ counts finished frames, so the one under way is one more.
    playInputScript(frames_ + 1);
    displaykit::EventDispatcher::broadcast(displaykit::Event::ENTER_FRAME);
    displaykit::EventDispatcher::broadcast(displaykit::Event::EXIT_FRAME);
    // frames_ counts rendered frames only and stands still without a window.
    if (!window_) return;
    window_->render(frameRead());
    ++frames_;
    if (onFrameRendered) onFrameRendered();
    // Pixels are read before the swap, because the back buffer's contents are undefined after it.
    if (!screenshotPath_.empty() && frames_ == exitAfterFrames_) {
        auto shot = window_->readPixels();
        windowkit::Image img(
            shot->get_width(), shot->get_height(),
            std::vector<uint32_t>(shot->pixels(),
                                  shot->pixels() + size_t(shot->get_width()) * shot->get_height()));
        for (auto& p : img.pixels) p |= 0xFF000000u;
        img.saveToFile(screenshotPath_);
    }
    window_->swap();
    // Nothing else waits for GL: without this, frames queue up without bound on
    // the frame clock, and on the wall clock a slow rasteriser falls frames
    // behind, so that any upload into a texture they draw waits for them all.
    window_->renderer().fenceFrame();
    if (!frameTimesPath_.empty()) {
        // Taken after the fence, so the measured time includes waiting for GL.
        frameEnds_.push_back(monotonicMs());
        frameStarts_.push_back(startMs);
    }
    if (exitAfterFrames_ && frames_ >= exitAfterFrames_) quit(0);
}

void Application::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
}

// Gives each finger that touches down a small number in place of the system's 64-bit id. Numbers
// go up and are not reused; -1 means the finger is unknown and `create` is false.
int Application::touchId(int64_t fingerId, bool create) {
    auto it = touchIds_.find(fingerId);
    if (it != touchIds_.end()) return it->second;
    if (!create) return -1;
    int id = nextTouchId_++;
    touchIds_[fingerId] = id;
    return id;
}

// When true, a key's character comes from the system's text events; otherwise KeyMap supplies it
// and text may correct it.
bool Application::joinsText() const { return keyboardFocus_ && SDL_IsTextInputActive(); }

// Sends characters from index `from` on, each as a KEY_DOWN with key code 0 and no KEY_UP, since
// no key of their own stands behind them.
void Application::dispatchText(const std::vector<uint32_t>& cps, size_t from) {
    for (size_t i = from; i < cps.size() && window_; ++i) {
        displaykit::KeyboardEvent ke(displaykit::KeyboardEvent::KEY_DOWN, true, false, cps[i], 0);
        dispatchKey(ke);
    }
}

// Works out the key and character codes, remembers them by scancode in heldKeys_, and sends one
// event, followed by any further characters of the same text.
void Application::handleKey(void* ev, bool down) {
    SDL_Event& e = *static_cast<SDL_Event*>(ev);
    if (!window_) return;
    const SDL_Keysym& ks = e.key.keysym;
    uint32_t keyCode, charCode;
    std::vector<uint32_t> typed;
    auto held = heldKeys_.find(ks.scancode);
    // A release repeats the codes of its press, even if the modifiers have changed since: "A"
    // typed with Shift still ends as 65 when Shift is let go first. Erasing the entry ends the
    // hold.
    if (!down && held != heldKeys_.end()) {
        keyCode = held->second.keyCode;
        charCode = held->second.charCode;
        heldKeys_.erase(held);
    } else if (down && joinsText()) {
        // The key's character is the text the system sends right after it, or none.
        keyCode = e.key.repeat && held != heldKeys_.end() ? held->second.keyCode
                                                          : KeyMap::keyCode(ks.sym, ks.scancode, ks.mod);
        charCode = 0;
        SDL_Event next;
        // Only the very next event is looked at, without removing it. Text that comes after some
        // other event may belong to another key and stays in the queue.
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            // One key can yield several characters: for "^x" the event carries 94, and
            // dispatchText() sends 120 after it.
            typed = codePoints(next.text.text);
            if (!typed.empty()) charCode = typed[0];
        }
        heldKeys_[ks.scancode] = KeyPair{keyCode, charCode};
    } else if (down && e.key.repeat && held != heldKeys_.end()) {
        // A repeat without text input keeps the codes of the first press.
        keyCode = held->second.keyCode;
        charCode = held->second.charCode;
    } else {
        keyCode = KeyMap::keyCode(ks.sym, ks.scancode, ks.mod);
        charCode = KeyMap::charCode(ks.sym, ks.scancode, ks.mod);
        if (down) {
            // The system's text for this key, when it follows at once, knows the layout best.
            SDL_Event next;
            // A key whose symbol is plain ASCII and that has no character by the map does not take
            // the text.
            if ((charCode != 0 || ks.sym >= 128) &&
                SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_TEXTINPUT) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
                // Malformed or empty text gives 0 and leaves the map's character in place.
                if (uint32_t cp = firstCodePoint(next.text.text)) charCode = cp;
            }
            heldKeys_[ks.scancode] = KeyPair{keyCode, charCode};
        }
    }
    displaykit::KeyboardEvent ke(
        down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false, charCode,
        keyCode, KeyMap::location(ks.sym), (ks.mod & KMOD_CTRL) != 0, (ks.mod & KMOD_ALT) != 0,
        (ks.mod & KMOD_SHIFT) != 0);
    ke.repeat = down && e.key.repeat != 0;
    ke.timeStamp = displaykit::Lib::getTimerPrecise();
    // SDL stamps an event when it takes it from the system: one that waited in
    // its queue happened that much earlier (on the frame clock time is the frame's).
    if (!fixedClock_) {
        // Unsigned subtraction stays right when SDL's tick counter wraps. A key that waited 12 ms
        // is stamped 12 ms back; an age of a second or more, as from a stamp ahead of the counter,
        // is ignored.
        const Uint32 age = SDL_GetTicks() - e.key.timestamp;
        if (age < 1000) ke.timeStamp -= age;
    }
    dispatchKey(ke);
    dispatchText(typed, 1);
}

// The first switch takes events that must work without a window or do their own check; the second,
// after the test for a window, needs the stage.
void Application::handleEvent(void* ev) {
    SDL_Event& e = *static_cast<SDL_Event*>(ev);
    using namespace displaykit;
    switch (e.type) {
        case SDL_QUIT:
            quit(0);
            return;
        // Between the window's focus loss and its return the keyboard belongs
        // to another window: the system has let go of every key before the
        // loss, and any key or text that still comes is not the player's.
        case SDL_KEYDOWN:
            if (focused_) handleKey(ev, true);
            return;
        case SDL_KEYUP:
            if (focused_) handleKey(ev, false);
            return;
        case SDL_TEXTINPUT:
            // Text no key-down took: a compose key or an input method.
            if (window_ && focused_ && joinsText()) dispatchText(codePoints(e.text.text), 0);
            return;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            displaykit::GameInput::handleSystemEvent(ev);
            return;
        default:
            break;
    }
    if (!window_) return;
    Stage& stage = window_->stage();
    SDL_Keymod mods = SDL_GetModState();
    bool ctrl = (mods & KMOD_CTRL) != 0, alt = (mods & KMOD_ALT) != 0, shift = (mods & KMOD_SHIFT) != 0;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL reports size changes made by the program too; when the stage already has
                    // the size there is no second RESIZE.
                    if (e.window.data1 != stage.get_stageWidth() ||
                        e.window.data2 != stage.get_stageHeight()) {
                        window_->onSystemResize(e.window.data1, e.window.data2);
                        Event resize(Event::RESIZE);
                        stage.dispatchEvent(resize);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    keyboardFocus_ = true;
                    // ACTIVATE goes out only when the state changes, so a repeated focus event is
                    // not reported twice.
                    if (!focused_) {
                        focused_ = true;
                        EventDispatcher::broadcast(Event::ACTIVATE);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    keyboardFocus_ = false;
                    // Codes of keys held before the loss must not be reused for a press or release
                    // after the return.
                    heldKeys_.clear();
                    if (focused_) {
                        focused_ = false;
                        EventDispatcher::broadcast(Event::DEACTIVATE);
                    }
                    break;
                case SDL_WINDOWEVENT_LEAVE: {
                    Event leave(Event::MOUSE_LEAVE);
                    stage.dispatchEvent(leave);
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    quit(0);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION: {
            // The stage's position is set before the event goes out, so a handler that asks the
            // stage sees the same point.
            stage.setMousePosition(e.motion.x, e.motion.y);
            MouseEvent me(MouseEvent::MOUSE_MOVE, true, false, e.motion.x, e.motion.y, ctrl, alt, shift,
                          (e.motion.state & SDL_BUTTON_LMASK) != 0);
            stage.dispatchEvent(me);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The number indexes the three name tables below and buttonDown_; other buttons give 0
            // and are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                    : e.button.button == SDL_BUTTON_RIGHT  ? 3
                                                           : 0;
            if (!b) break;
            stage.setMousePosition(e.button.x, e.button.y);
            static const char* const downs[] = {"", MouseEvent::MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_DOWN,
                                                MouseEvent::RIGHT_MOUSE_DOWN};
            static const char* const ups[] = {"", MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP,
                                              MouseEvent::RIGHT_MOUSE_UP};
            static const char* const clicks[] = {"", MouseEvent::CLICK, MouseEvent::MIDDLE_CLICK,
                                                 MouseEvent::RIGHT_CLICK};
            MouseEvent me(down ? downs[b] : ups[b], true, false, e.button.x, e.button.y, ctrl, alt, shift,
                          down && b == 1);
            me.clickCount = e.button.clicks;
            stage.dispatchEvent(me);
            // A click follows the release, and only when the press of the same button was seen
            // here. buttonDown_ is updated after both, because this test needs the old state.
            if (!down && buttonDown_[b]) {
                MouseEvent click(clicks[b], true, false, e.button.x, e.button.y, ctrl, alt, shift, false);
                click.clickCount = e.button.clicks;
                stage.dispatchEvent(click);
            }
            buttonDown_[b] = down;
            break;
        }
        case SDL_MOUSEWHEEL: {
            int dy = e.wheel.y;
            // A flipped wheel reports the opposite sign; turning it back gives handlers one
            // meaning for up and down. Purely sideways scrolling has no vertical part and sends
            // nothing.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy == 0) break;
            MouseEvent me(MouseEvent::MOUSE_WHEEL, true, false, stage.get_mouseX_stage(),
                          stage.get_mouseY_stage(), ctrl, alt, shift, buttonDown_[1], dy);
            stage.dispatchEvent(me);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool begin = e.type == SDL_FINGERDOWN, end = e.type == SDL_FINGERUP;
            int id = touchId(e.tfinger.fingerId, begin);
            // A move or release of a finger whose touch-down was not seen is dropped.
            if (id < 0) break;
            // A finger is primary only if no other was down when it landed. Once it lifts, a
            // finger that lands while others remain does not take its place.
            if (begin && touchIds_.size() == 1) primaryFinger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window: 0.25 on a stage 800 wide is
            // 200.
            double x = e.tfinger.x * stage.get_stageWidth(), y = e.tfinger.y * stage.get_stageHeight();
            const char* type = begin ? TouchEvent::TOUCH_BEGIN
                               : end ? TouchEvent::TOUCH_END
                                     : TouchEvent::TOUCH_MOVE;
            TouchEvent te(type, true, false, id, e.tfinger.fingerId == primaryFinger_, x, y, 0, 0,
                          e.tfinger.pressure);
            stage.dispatchEvent(te);
            if (end) {
                // Forgotten only after TOUCH_END has gone out with the finger's number and primary
                // flag.
                touchIds_.erase(e.tfinger.fingerId);
                if (e.tfinger.fingerId == primaryFinger_) primaryFinger_ = -1;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace windowkit
