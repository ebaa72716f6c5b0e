/*
 * Keeps the stage's size and frame rate in range, clears its descendants' stage pointers on
 * destruction, and deals with errors that escape callbacks.
 */
#include "displaykit/display/Stage.h"

#include <cstdio>

#include "displaykit/events/UncaughtErrorEvent.h"
#include "windowkit/Window.h"

namespace displaykit {

Stage::Stage(int width, int height, uint32_t color)
    : stageWidth_(width < 0 ? 0 : width), stageHeight_(height < 0 ? 0 : height), color_(color & 0xFFFFFF) {
    // A stage is its own stage, so children added to it receive this pointer.
    stage_ = this;
}

Stage::~Stage() {
    // Descendants must not see a dangling stage while they are released.
    std::vector<DisplayObject*> todo;
    for (auto& c : children()) todo.push_back(c.get());
    while (!todo.empty()) {
        DisplayObject* o = todo.back();
        todo.pop_back();
        // Written directly and not through propagateStage, so no listener runs during destruction.
        o->stage_ = nullptr;
        if (o->isContainer())
            for (auto& c : static_cast<DisplayObjectContainer*>(o)->children()) todo.push_back(c.get());
    }
}

double Stage::set_frameRate(double fps) {
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(fps >= 0.01)) fps = 0.01;
    if (fps > 1000) fps = 1000;
    return frameRate_ = fps;
}

StageDisplayState Stage::set_displayState(StageDisplayState s) {
    // With a window only the request is passed on here; displayState_ is left for
    // setDisplayStateFromWindow.
    if (window_)
        window_->setDisplayState(s);
    else
        displayState_ = s;
    return s;
}

void Stage::setSize(int width, int height) {
    stageWidth_ = width < 0 ? 0 : width;
    stageHeight_ = height < 0 ? 0 : height;
}

Rectangle Stage::localBounds() const { return DisplayObjectContainer::localBounds(); }

}  // namespace displaykit

namespace displaykit {

std::string UncaughtErrorEvent::textOf(const std::exception_ptr& error) {
    if (!error) return "null";
    try {
        // Rethrowing is how the type behind an exception_ptr can be matched.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (std::nullptr_t) {
        return "null";
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "null";
    } catch (...) {
        return "Unknown error";
    }
}

void Stage::handleUncaughtError(std::exception_ptr error) {
    UncaughtErrorEvent event(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error,
                             UncaughtErrorEvent::textOf(error));
    dispatchEvent(event);
    if (event.isDefaultPrevented()) return;
    std::printf("Uncaught error: %s\n", event.text.c_str());
    std::fflush(stdout);
    // Keeps the original exception type for the caller. A null pointer must not be rethrown, so a
    // null value is thrown instead.
    if (error) std::rethrow_exception(error);
    throw nullptr;
}

}  // namespace displaykit
