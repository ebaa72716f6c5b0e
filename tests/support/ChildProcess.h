// Child processes for tests that need a second process (a write seen by the
// next run, a writer killed mid-write, an exit on the error path). A child is
// always a fresh run of the test program, started with posix_spawn: a fork of
// a test process that already runs threads (audio, GL) would inherit locks
// that nobody in the child can release.
//
// A test file names each child's part once, at namespace scope:
//   PIX_TEST_CHILD(slot_writer) { ... return 0; }   // args: the child's arguments
// and starts it with runChild("slot_writer", {...}) or startChild(...). The
// child inherits the environment, the working folder and every descriptor not
// marked close-on-exec; it runs the start-up the test program runs before its
// tests, then the part, and exits with the part's result.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace pixtest {

using ChildPart = int (*)(const std::vector<std::string>& args);

// Registers a child part under a name; used by PIX_TEST_CHILD.
bool registerChildPart(const char* name, ChildPart part);

// Registers what a child runs before its part (the engine's start-up).
void setChildStartup(void (*startup)());

// Starts the test program as the named child part; returns its pid, or -1.
pid_t startChild(const std::string& name, const std::vector<std::string>& args = {});

// Runs the named child part to its end; returns its wait status.
int runChild(const std::string& name, const std::vector<std::string>& args = {});

// The wait status of the process once it has ended, or nullopt when it is
// still running after `seconds` (it is left running).
std::optional<int> waitWithin(pid_t pid, double seconds);

// Runs the named child part for `seconds` at most: its wait status, or -1
// when it was still running then (it is killed), so a hang fails the test.
int runChildWithin(int seconds, const std::string& name, const std::vector<std::string>& args = {});

// Called by the test program's main: when its arguments name a child part,
// runs it and returns its result; otherwise returns -1 and does nothing.
int runChildPartIfAsked(int argc, char** argv, bool* wasChild);

}  // namespace pixtest

#define PIX_TEST_CHILD(name)                                                                  \
    static int pixChildPart_##name(const std::vector<std::string>& args);                    \
    [[maybe_unused]] static const bool pixChildRegistered_##name =                            \
        ::pixtest::registerChildPart(#name, &pixChildPart_##name);                            \
    static int pixChildPart_##name([[maybe_unused]] const std::vector<std::string>& args)
