// Notices told once each in a run: a file that does not read, a key left out,
// a mod entry refused. What identifies each notice told is kept, and nothing
// more, however long the run; any thread may ask.
#pragma once
#include <mutex>
#include <set>
#include <string>

namespace displaykit {

class TellOnce {
public:
    // Whether the notice `identity` names has not been told yet; it counts as
    // told from now on, so the caller tells it when this is true.
    bool first(std::string identity);
    // Every notice may be told again (a new run of the same program, in tests).
    void forget();

private:
    std::mutex mutex_;
    std::set<std::string> told_;
};

}  // namespace displaykit
