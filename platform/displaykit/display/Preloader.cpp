/*
 * Takes a loading display from the stage to completion: update passes progress to it, start sends
 * the complete event, and finish removes it and calls onComplete. The flags let "unload" arrive
 * before or after start.
 */
#include "displaykit/display/Preloader.h"

#include "displaykit/display/DisplayObject.h"
#include "displaykit/display/DisplayObjectContainer.h"
#include "displaykit/events/Event.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/ProgressEvent.h"
#include "displaykit/display/Stage.h"

namespace displaykit {

Preloader::Preloader(std::shared_ptr<DisplayObject> display) : display_(std::move(display)) {
    if (!display_) return;
    unloadToken_ = display_->addEventListener("unload", [this](Event&) {
        unloaded_ = true;
        if (waiting_) finish();
    });
    Lib::stage()->addChild(display_);
}

Preloader::~Preloader() {
    // The listener captures this, and the display may outlive the preloader.
    if (display_ && unloadToken_) display_->removeEventListener("unload", unloadToken_);
}

void Preloader::update(int loaded, int total) {
    if (!display_ || complete_) return;
    ProgressEvent event(ProgressEvent::PROGRESS, false, false, loaded, total);
    display_->dispatchEvent(event);
}

void Preloader::start() {
    if (started_) return;
    started_ = true;
    if (!display_) {
        finish();
        return;
    }
    Event complete(Event::COMPLETE, false, true);
    display_->dispatchEvent(complete);
    // Also covers an unload heard before start or during the dispatch above, when waiting_ was
    // still false and the listener could not finish.
    if (!complete.isDefaultPrevented() || unloaded_)
        finish();
    else
        waiting_ = true;
}

void Preloader::finish() {
    if (complete_) return;
    // Set before the calls below, so a nested call to finish returns at once.
    complete_ = true;
    waiting_ = false;
    if (display_) {
        if (unloadToken_) display_->removeEventListener("unload", unloadToken_);
        unloadToken_ = 0;
        if (DisplayObjectContainer* parent = display_->get_parent()) parent->removeChild(display_.get());
    }
    if (onComplete) onComplete();
}

}  // namespace displaykit
