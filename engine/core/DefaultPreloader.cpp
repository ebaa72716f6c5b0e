/*
 * Walks a sprite through the preloading protocol by means of event listeners. The init call must
 * come before the sprite is put on the stage, since it is what listens for that moment. From there
 * the overridable hooks run in order: set-up, progress updates, then the loaded step that
 * dispatches "unload".
 */
#include "DefaultPreloader.h"

#include "PixNumber.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/ProgressEvent.h"

DefaultPreloader::~DefaultPreloader() = default;

void DefaultPreloader::init() {
    auto* self = this;
    _addedToken = addEventListener(displaykit::Event::ADDED_TO_STAGE,
                                   [self](displaykit::Event& e) { self->onAddedToStage(e); });
}

void DefaultPreloader::onInit() {}

void DefaultPreloader::onLoaded() { dispatchEvent(displaykit::Event("unload", false, false)); }

void DefaultPreloader::onUpdate(int, int) {}

void DefaultPreloader::onAddedToStage(displaykit::Event&) {
    // Dropped first, so being added to the stage again does not repeat the set-up or register the
    // later listeners twice.
    if (_addedToken) removeEventListener(displaykit::Event::ADDED_TO_STAGE, _addedToken);
    _addedToken = 0;
    onInit();
    // The kit loads the libraries itself and keeps no byte counts on the sprite.
    onUpdate(0, 0);
    auto* self = this;
    _progressToken = addEventListenerAs<displaykit::ProgressEvent>(
        displaykit::ProgressEvent::PROGRESS, [self](displaykit::ProgressEvent& e) { self->onProgress(e); });
    _completeToken =
        addEventListener(displaykit::Event::COMPLETE, [self](displaykit::Event& e) { self->onComplete(e); });
}

void DefaultPreloader::onProgress(displaykit::ProgressEvent& event) {
    onUpdate(PixNumber::toInt(event.bytesLoaded), PixNumber::toInt(event.bytesTotal));
}

void DefaultPreloader::onComplete(displaykit::Event& event) {
    // Cancels the default action of "complete"; the start then waits for "unload" from onLoaded,
    // which an override can delay.
    event.preventDefault();
    if (_progressToken) removeEventListener(displaykit::ProgressEvent::PROGRESS, _progressToken);
    if (_completeToken) removeEventListener(displaykit::Event::COMPLETE, _completeToken);
    _progressToken = _completeToken = 0;
    onLoaded();
}
