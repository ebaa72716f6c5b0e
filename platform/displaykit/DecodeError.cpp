/*
 * Passes the message to KitError and keeps the flag for otherFormat().
 */
#include "displaykit/DecodeError.h"

namespace displaykit {

DecodeError::DecodeError(const std::string& message, bool otherFormat)
    : KitError(message), otherFormat_(otherFormat) {}

DecodeError::~DecodeError() = default;

}  // namespace displaykit
