// The display-list kit's own error type: thrown by the kit's operations, and
// caught on its own by callers that recover only from kit failures.
#pragma once
#include <stdexcept>
#include <string>

namespace displaykit {

class KitError : public std::runtime_error {
public:
    explicit KitError(const std::string& message, int errorID = 0);
    int errorID() const { return errorID_; }

private:
    int errorID_;
};

}  // namespace displaykit
