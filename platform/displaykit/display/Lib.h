// Program-wide services of the kit: the millisecond timer, the root display
// object and opening web pages.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace displaykit {

class Sprite;
class Stage;

class Lib {
public:
    // Whole milliseconds since the program started; monotonic.
    static int getTimer();
    // Replaces the clock behind getTimer (tests drive time by hand); an empty
    // function restores the real one.
    static void setTimerSource(std::function<int()> source);
    // The clock input events are stamped on and updates are timed by, in ms
    // with fractions: the monotonic clock since the program started, or the
    // source set below (a frame clock), else getTimer's source when one is set.
    static double getTimerPrecise();
    static void setPreciseTimerSource(std::function<double()> source);

    // The root sprite, a child of the main stage. Without a window the stage is a
    // detached 1280 × 720 one, which the first window then shows.
    static std::shared_ptr<Sprite> current();
    static std::shared_ptr<Stage> stage();

    // Opens the address in the system browser (xdg-open with the address as its one
    // argument, never through a shell). Tests may replace the opener.
    static void getURL(const std::string& url, const std::string& target = "_blank");
    static void setURLOpener(std::function<void(const std::string& url, const std::string& target)> opener);

    // Drops the root sprite and stage (used between tests).
    static void resetForTests();
};

}  // namespace displaykit
