/*
 * Holds process-wide state in file-level variables: two replaceable clocks, a stage and root
 * sprite made on first use, and a replaceable opener for addresses. Asking for the root sprite
 * also creates the stage, since the sprite is added to it at once.
 */
#include "displaykit/display/Lib.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

extern char** environ;

namespace displaykit {

namespace {

// Both real clocks count from this point, set during static initialisation.
const auto kStart = std::chrono::steady_clock::now();
std::function<int()> gTimer;
std::function<double()> gPreciseTimer;
std::shared_ptr<Stage> gStage;
std::shared_ptr<Sprite> gCurrent;
std::function<void(const std::string&, const std::string&)> gOpener;

void openWithSystem(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        // Reap the opener off the main thread.
        std::thread([pid] {
            // An exited child process stays a zombie until its parent waits for it.
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    }
}

}  // namespace

int Lib::getTimer() {
    if (gTimer) return gTimer();
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart);
    return static_cast<int>(ms.count());
}

void Lib::setTimerSource(std::function<int()> source) { gTimer = std::move(source); }

double Lib::getTimerPrecise() {
    if (gPreciseTimer) return gPreciseTimer();
    // A replaced millisecond clock drives this one too, so both timers agree when only that source
    // is set.
    if (gTimer) return gTimer();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
}

void Lib::setPreciseTimerSource(std::function<double()> source) { gPreciseTimer = std::move(source); }

std::shared_ptr<Stage> Lib::stage() {
    if (!gStage) gStage = std::make_shared<Stage>(1280, 720);
    return gStage;
}

std::shared_ptr<Sprite> Lib::current() {
    if (!gCurrent) {
        gCurrent = std::make_shared<Sprite>();
        stage()->addChild(gCurrent);
    }
    return gCurrent;
}

void Lib::getURL(const std::string& url, const std::string& target) {
    if (gOpener)
        gOpener(url, target);
    else
        openWithSystem(url);
}

void Lib::setURLOpener(std::function<void(const std::string&, const std::string&)> opener) {
    // An empty function brings back the system opener.
    gOpener = std::move(opener);
}

void Lib::resetForTests() {
    // The sprite is removed while the stage still exists; the next call to current or stage builds
    // new ones.
    if (gCurrent && gCurrent->get_parent()) gCurrent->get_parent()->removeChild(gCurrent.get());
    gCurrent.reset();
    gStage.reset();
    gTimer = nullptr;
    gPreciseTimer = nullptr;
}

}  // namespace displaykit
