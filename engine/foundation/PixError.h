// The engine's exception type: every failure the engine or the game throws as a
// value carries its message text verbatim and is caught as a PixError.
//
// Usage: `throw PixError("Mod by 0 Error.");` and `catch (const PixError& e) { e.message(); }`.
// The platform kit throws its own displaykit::KitError, which is deliberately not
// a PixError, because some callers recover only from kit failures.
// Subsystems may derive more specific types (PixJsonError below is one) so that
// callers can tell failures apart; all of them stay catchable as PixError.
#pragma once
#include <stdexcept>
#include <string>

class PixError : public std::runtime_error {
public:
    explicit PixError(const std::string& message) : std::runtime_error(message) {}
    // The thrown text, exactly as given.
    std::string message() const { return what(); }
};

// A text that is not valid JSON; the message says where the reading stopped.
// Callers that know the file add its name (see Dynamic::parseJson).
class PixJsonError : public PixError {
public:
    explicit PixJsonError(const std::string& message) : PixError(message) {}
};
