/*
 * Passes the message to std::runtime_error and stores the error number.
 */
#include "displaykit/KitError.h"

namespace displaykit {

KitError::KitError(const std::string& message, int errorID)
    : std::runtime_error(message), errorID_(errorID) {}

}  // namespace displaykit
