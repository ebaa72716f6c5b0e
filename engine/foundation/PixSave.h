// A named, persistent key-value slot: binds to a local shared object of the display
// kit, exposes its record as `data` and writes it on `flush`.
//
//   PixSave save;
//   if (save.bind("pix")) { save.data.set("volume", 0.5); save.flush(); }
//
// `data` is a Dynamic record shared by reference: every slot bound to the same name
// and path sees the same record, and what it holds is what a flush writes. Keys
// written and not flushed reach the store when the program exits (the kit writes
// every shared object then, on the error path too), also after the slot was
// rebound to another name. A flush writes only what changed since the store
// was last read or written, into what another copy of the program may have
// written meanwhile, and data then holds what was written, in place. Keys
// that are not UTF-8 are written as windowkit::TextFile reads them; two that
// then read the same are stored once, by the rule TextFile.h gives, and the
// one left out is traced with its value. A store whose file the player made
// read-only is not written: flush returns false (PENDING) and data keeps its
// values for a later flush.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixCallback.h"
#include "PixSaveStatus.h"

namespace displaykit {
class SharedObject;
}

class PixSave : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixSave)

public:
    using Callback = PixCallback<void(bool)>;

    // While bound, the shared object's record; null when unbound.
    Dynamic data;
    // What the last bind was given (a name of "" when never bound).
    std::string name;
    std::optional<std::string> path;

    std::shared_ptr<displaykit::SharedObject> _sharedObject;
    Callback _onComplete;
    bool _closeRequested = false;

    PixSave() = default;

    // Drops any binding without writing it, then binds to name and path. False, and
    // unbound, when the kit refuses them (an empty name, one that leaves the folder).
    bool bind(const std::string& name, const std::optional<std::string>& path = std::nullopt);
    // Writes data now. True exactly when written; the callback hears the same. An
    // unbound slot returns false without calling it.
    bool flush(int minFileSize = 0, const Callback& onComplete = nullptr);
    // The map under `key` holds numbers that only grow: when a flush puts this
    // slot's changes into what another copy of the program wrote, a higher
    // number there stays (for the bound store, and every slot bound to it).
    void keepHigherNumbers(const std::string& key);
    // The value under `key` is a flag, or an array of flags, that only turns
    // true: a flush never puts false over a true another copy of the program
    // wrote there, entry by entry.
    void keepTrueFlags(const std::string& key);
    // Flushes, then drops the binding whatever the outcome.
    bool close(int minFileSize = 0, const Callback& onComplete = nullptr);
    // Deletes what is stored; data becomes a new empty record that later flushes write.
    bool erase();
    // Drops the binding without writing.
    void destroy() override;

    bool checkBinding() const { return _sharedObject != nullptr; }
    bool onDone(PixSaveStatus result);

private:
    void unbind();
};
