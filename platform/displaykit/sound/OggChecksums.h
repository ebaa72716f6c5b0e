// Ogg pages made to pass their check: each whole page of some bytes gets the
// checksum of its own content. For fuzzing, so that a change inside a page
// reaches the decoder instead of stopping at the check, and for tests that
// write pages by hand.
#pragma once
#include <string>

namespace displaykit {

class OggChecksums {
public:
    OggChecksums() = delete;
    // The bytes with the checksum of every whole page set ("OggS", a complete
    // header and lacing values, and the body they give); other bytes as they are.
    static std::string set(std::string bytes);
};

}  // namespace displaykit
