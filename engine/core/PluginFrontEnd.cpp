/*
 * Keeps an ordered list of shared engine objects and passes the update and draw calls on to them.
 * Entries get in through addPlugin, which allows one per simple class name. Lookup and bulk
 * removal go by instance test instead, so they match subclasses too.
 */
#include "PluginFrontEnd.h"

#include "PixClass.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTrace.h"
#include "PixTween.h"
#include "PixTweenManager.h"

const PixClass& PluginFrontEnd::staticClass() {
    static const PixClass& cls =
        PixClass::define<PluginFrontEnd>("pix.system.frontEnds.PluginFrontEnd").build();
    return cls;
}
PIX_REGISTER_CLASS(PluginFrontEnd)

void PluginFrontEnd::init() {
    // Clearing comes first: a manager left from an earlier init would make addPlugin turn down the
    // new one, and the global pointer would then name a manager that is not listed.
    list.clear();
    PixTimer::globalManager = make<PixTimerManager>();
    add(PixTimer::globalManager);
    PixTween::globalManager = make<PixTweenManager>();
    add(PixTween::globalManager);
}

// The plugin must not be null. Names are compared without their package, and a subclass under its
// own name counts as different.
void PluginFrontEnd::addPlugin(const std::shared_ptr<PixBasic>& plugin) {
    const std::string name = plugin->pixClass().simpleName();
    for (const auto& listed : list) {
        if (listed->pixClass().simpleName() == name) {
            PIX_TRACE("A plugin of the class " + name + " is already listed; this one is not added.");
            return;
        }
    }
    list.push_back(plugin);
}

std::shared_ptr<PixBasic> PluginFrontEnd::get(const PixClass& cls) const {
    for (const auto& plugin : list)
        if (cls.isInstance(plugin.get())) return plugin;
    return nullptr;
}

void PluginFrontEnd::removePlugin(const PixBasic* plugin) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; i--) {
        if (list[i].get() == plugin) {
            list.erase(list.begin() + i);
            return;
        }
    }
}

bool PluginFrontEnd::removeType(const PixClass& cls) {
    bool removed = false;
    // Going backwards, an erase shifts entries already checked, so none is skipped.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; i--) {
        if (cls.isInstance(list[i].get())) {
            list.erase(list.begin() + i);
            removed = true;
        }
    }
    return removed;
}

void PluginFrontEnd::update(double elapsed) {
    // An index and a fresh size each round let a plugin change the list during its update, which
    // could invalidate an iterator.
    for (size_t i = 0; i < list.size(); i++) {
        // Held for the call: a plugin may remove itself.
        std::shared_ptr<PixBasic> plugin = list[i];
        if (plugin->exists && plugin->active) plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw() {
    for (size_t i = 0; i < list.size(); i++) {
        std::shared_ptr<PixBasic> plugin = list[i];
        if (plugin->exists && plugin->visible) plugin->draw();
    }
}
