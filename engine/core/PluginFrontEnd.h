// The engine-wide objects updated and drawn with the game, independently of
// the current state and across state switches (PixG::plugins). It starts with
// the global timer manager and the global tween manager, in that order.
#pragma once
#include <memory>
#include <vector>

#include "PixBasic.h"

class PixClass;

class PluginFrontEnd : public PixReflectable {
    PIX_CLASS(PluginFrontEnd)
public:
    // The plugins in update and draw order; entries are never null.
    std::vector<std::shared_ptr<PixBasic>> list;

    PluginFrontEnd() = default;
    // Creates and adds the global timer manager, then the global tween manager.
    void init();

    // Appends the plugin unless one of the same class name is listed (then
    // returns it unlisted, with a trace). Returns the plugin.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> plugin) {
        addPlugin(plugin);
        return plugin;
    }
    // The first plugin that is an instance of the class (subclasses count), or null.
    std::shared_ptr<PixBasic> get(const PixClass& cls) const;
    template <class T>
    std::shared_ptr<T> get() const {
        return std::static_pointer_cast<T>(get(T::staticClass()));
    }
    // Removes the last entry that is this very plugin. Returns the plugin.
    template <class T>
    std::shared_ptr<T> remove(std::shared_ptr<T> plugin) {
        removePlugin(plugin.get());
        return plugin;
    }
    // Removes every instance of the class; true when any was removed.
    bool removeType(const PixClass& cls);
    void update(double elapsed);
    void draw();

private:
    void addPlugin(const std::shared_ptr<PixBasic>& plugin);
    void removePlugin(const PixBasic* plugin);
};
