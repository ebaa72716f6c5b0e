/*
 * Dispatches the event on itself even when the container is null; a shared_ptr must already own
 * the object for shared_from_this.
 */
#include "DocumentClass.h"

#include "displaykit/display/DisplayObjectContainer.h"
#include "displaykit/events/Event.h"

void DocumentClass::init(const std::shared_ptr<displaykit::DisplayObjectContainer>& container) {
    if (container) container->addChild(std::static_pointer_cast<DocumentClass>(shared_from_this()));
    displaykit::Event added(displaykit::Event::ADDED_TO_STAGE, false, false);
    dispatchEvent(added);
}
