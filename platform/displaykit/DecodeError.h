// A file that is there but cannot be read as what it is taken for: an image
// that is not a PNG, a cut or damaged sound, a font file the font library
// does not take. Callers that treat such a file as a missing asset catch this
// one; a file that is not there at all stays a plain KitError.
#pragma once
#include <string>

#include "displaykit/KitError.h"

namespace displaykit {

class DecodeError : public KitError {
public:
    // `otherFormat`: the file is whole, but in a form the game does not read
    // (a sound in a codec it does not play), so it is not called damaged.
    explicit DecodeError(const std::string& message, bool otherFormat = false);
    ~DecodeError() override;
    bool otherFormat() const { return otherFormat_; }

private:
    bool otherFormat_;
};

}  // namespace displaykit
