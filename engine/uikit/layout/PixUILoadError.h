// A layout document that could not be loaded: the message names the file and
// the element being built, then the failure itself.
#pragma once
#include "PixError.h"

class PixUILoadError : public PixError {
public:
    explicit PixUILoadError(const std::string& message) : PixError(message) {}
};
