#include "displaykit/DecodeError.h"

namespace displaykit {

DecodeError::DecodeError(const std::string& message) : KitError(message) {}

DecodeError::~DecodeError() = default;

}  // namespace displaykit
