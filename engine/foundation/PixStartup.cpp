/*
 * Collects initialiser functions in one list and runs those not yet done in sorted batches. add()
 * appends, run() repeats passes until nothing is pending and logs the sequence, and shutdown()
 * walks that log backwards and clears the marks so that run() can start over.
 */
#include "PixStartup.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {
struct Entry {
    int stage;
    int order;
    std::string name;
    PixStartup::Function init;
    PixStartup::Function shutdown;
    bool done = false;
};

struct State {
    std::vector<Entry> entries;
    std::vector<size_t> doneOrder;  // indices of run initialisers, in the order they ran
    bool hasRun = false;
};

State& state() {
    // Built on first use, so registrations made while other files' statics are being initialised
    // find a live list.
    static State s;
    return s;
}
}  // namespace

bool PixStartup::add(int stage, int order, const char* name, Function init, Function shutdownFn) {
    state().entries.push_back(Entry{stage, order, name ? name : "", init, shutdownFn});
    return true;
}

void PixStartup::run() {
    State& s = state();
    // An initialiser may register further ones; loop until none is pending.
    for (;;) {
        std::vector<size_t> pending;
        for (size_t i = 0; i < s.entries.size(); i++)
            if (!s.entries[i].done) pending.push_back(i);
        if (pending.empty()) break;
        std::stable_sort(pending.begin(), pending.end(), [&](size_t a, size_t b) {
            const Entry& x = s.entries[a];
            const Entry& y = s.entries[b];
            return std::tie(x.stage, x.order, x.name) < std::tie(y.stage, y.order, y.name);
        });
        for (size_t i : pending) {
            // Marked before the call, and reached by index afresh, since init() may call add() and
            // make the vector reallocate.
            s.entries[i].done = true;
            s.doneOrder.push_back(i);
            if (s.entries[i].init) s.entries[i].init();
        }
    }
    s.hasRun = true;
}

void PixStartup::shutdown() {
    State& s = state();
    for (auto it = s.doneOrder.rbegin(); it != s.doneOrder.rend(); ++it) {
        Entry& e = s.entries[*it];
        if (e.shutdown) e.shutdown();
        e.done = false;
    }
    s.doneOrder.clear();
    s.hasRun = false;
}

bool PixStartup::hasRun() { return state().hasRun; }
