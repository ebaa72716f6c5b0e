/*
 * Builds a short text from an event's type and two of its flags.
 */
#include "displaykit/events/Event.h"

namespace displaykit {

std::string Event::toString() const {
    return "[Event type=\"" + type + "\" bubbles=" + (bubbles ? "true" : "false") +
           " cancelable=" + (cancelable ? "true" : "false") + "]";
}

}  // namespace displaykit
