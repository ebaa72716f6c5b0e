// Puts synthetic OS events into SDL's queue, so tests drive the same path as a
// real keyboard, mouse, touch screen or window manager. The next
// `Application::pumpEvents` dispatches them.
#pragma once
#include <cstdint>
#include <string>

namespace windowkit {

class EventInjector {
public:
    enum Mod { SHIFT = 1, CTRL = 2, ALT = 4, CAPS = 8, NUM = 16 };

    // A key by SDL's key name ("A", "Left", "Keypad 0", "F1", "Return", "Space").
    static void key(const std::string& keyName, bool down, int mods = 0, bool repeat = false);
    // The text a key typed, as the system sends it right after the key-down.
    static void text(const std::string& utf8);
    static void focus(bool gained);
    static void resize(int width, int height);
    static void mouseLeave();
    static void close();
    static void quit();
    // button 1 left, 2 middle, 3 right.
    static void mouseButton(int button, bool down, int x, int y, int clicks = 1);
    static void mouseMove(int x, int y);
    static void wheel(int dy);
    // kind 0 down, 1 move, 2 up; x and y as fractions of the window.
    static void finger(int kind, int64_t fingerId, double x, double y, double pressure = 1);

    // A game controller plugged in: a virtual device of the system, with the
    // six axes and the buttons of a recognised controller, under that name
    // (names of Xbox pads make the system lay the controls out otherwise).
    // Returns its handle for the calls below; the system reports it (and its
    // later changes) at the next pump.
    static int attachGamepad(const std::string& name);
    // A joystick the system does not recognise as a game controller, with that
    // many axes and buttons; the calls below drive it by its own axis and
    // button numbers, every axis from -1 to 1.
    static int attachJoystick(const std::string& name, int axes, int buttons);
    // axis 0 left x, 1 left y, 2 right x, 3 right y, 4 left trigger, 5 right
    // trigger; value from -1 to 1 (triggers 0 to 1).
    static void gamepadAxis(int handle, int axis, double value);
    // button 0 A (bottom), 1 B, 2 X, 3 Y, 4 back, 5 guide, 6 start, 7 and 8
    // stick clicks, 9 and 10 shoulders, 11 to 14 d-pad up, down, left, right,
    // 15 capture.
    static void gamepadButton(int handle, int button, bool down);
    // The controller or joystick unplugged.
    static void detachGamepad(int handle);
};

}  // namespace windowkit
