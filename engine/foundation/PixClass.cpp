/*
 * Keeps the name-to-class table and answers lookups on the class descriptions that a Builder fills
 * in. A description enters the table through registerClass, which build() calls last, and is read
 * through const pointers after that. Single lookups start at the class itself and climb the base
 * links, while name lists collect that same chain and walk it backwards, so the root's names come
 * first. Statics are searched in the one class only.
 */
#include "PixClass.h"

#include <algorithm>
#include <map>

#include "PixError.h"

namespace {
// The map is built on the first call, so classes registering during static initialization find it
// ready whatever order the source files initialize in. The transparent std::less<> lets find take
// a string_view without making a std::string.
std::map<std::string, const PixClass*, std::less<>>& registry() {
    static std::map<std::string, const PixClass*, std::less<>> classes;
    return classes;
}
}  // namespace

const PixClass& PixClass::registerClass(PixClass* cls) {
    auto& reg = registry();
    auto it = reg.find(cls->name_);
    if (it != reg.end() && it->second != cls) {
        // The name is copied first because deleting cls frees the string the message needs.
        std::string name = cls->name_;
        delete cls;
        throw PixError("Class registered twice: " + name);
    }
    reg[cls->name_] = cls;
    return *cls;
}

std::string PixClass::simpleName() const {
    auto dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

// Climbs bases and interfaces recursively and compares addresses, not names, so each class must
// have a single description.
bool PixClass::is(const PixClass& other) const {
    if (this == &other) return true;
    if (base_ && base_->is(other)) return true;
    for (const PixClass* i : interfaces_)
        if (i->is(other)) return true;
    return false;
}

bool PixClass::isInstance(const PixReflectable* object) const {
    return object != nullptr && object->pixClass().is(*this);
}

std::shared_ptr<PixReflectable> PixClass::create() const {
    // The factory wins here, whereas the overload taking arguments prefers the constructor. A
    // class with only a constructor gets an empty argument list.
    if (factory_) return factory_();
    return constructor_ ? constructor_({}) : nullptr;
}

std::shared_ptr<PixReflectable> PixClass::create(const PixFunction::Args& args) const {
    if (constructor_) return constructor_(args);
    return factory_ ? factory_() : nullptr;
}

const PixField* PixClass::findField(std::string_view name) const {
    for (const PixClass* c = this; c; c = c->base_)
        for (const PixField& f : c->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> PixClass::fieldNames() const {
    std::vector<const PixClass*> chain;
    for (const PixClass* c = this; c; c = c->base_) chain.push_back(c);
    std::vector<std::string> names;
    // With x, y in the base and y, z in the subclass, the result is x, y, z, though findField("y")
    // returns the subclass's entry.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const PixField& f : (*it)->fields_)
            if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
    return names;
}

const PixMethod* PixClass::findMethod(std::string_view name) const {
    for (const PixClass* c = this; c; c = c->base_)
        for (const PixMethod& m : c->methods_)
            if (m.name == name) return &m;
    return nullptr;
}

namespace {
void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}
}  // namespace

std::vector<std::string> PixClass::methodNames() const {
    std::vector<const PixClass*> chain;
    for (const PixClass* c = this; c; c = c->base_) chain.push_back(c);
    std::vector<std::string> names;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const PixMethod& m : (*it)->methods_) addOnce(names, m.name);
    return names;
}

std::vector<std::string> PixClass::instanceFieldNames() const {
    std::vector<const PixClass*> chain;
    for (const PixClass* c = this; c; c = c->base_) chain.push_back(c);
    std::vector<std::string> names;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const PixField& f : (*it)->fields_) addOnce(names, f.name);
        for (const PixMethod& m : (*it)->methods_) addOnce(names, m.name);
    }
    return names;
}

const PixStatic* PixClass::findStatic(std::string_view name) const {
    // If a name was added twice, the first entry is the one found.
    for (const PixStatic& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> PixClass::staticNames() const {
    std::vector<std::string> names;
    for (const PixStatic& s : statics_) addOnce(names, s.name);
    return names;
}

Dynamic PixClass::value(const PixClass* cls) {
    if (!cls) return Dynamic();
    // The registry owns its classes for the whole run: the handle does not.
    return Dynamic::opaque(std::shared_ptr<PixClass>(const_cast<PixClass*>(cls), [](PixClass*) {}));
}

// The temporary shared pointer ends here, but the class survives because value() attached a
// deleter that does nothing.
const PixClass* PixClass::fromValue(const Dynamic& value) { return value.opaqueAs<PixClass>().get(); }

const PixClass* PixClass::byName(std::string_view name) {
    auto& reg = registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second;
}

// The map's ordering makes the list sorted by full dotted name, not by registration order.
std::vector<const PixClass*> PixClass::all() {
    std::vector<const PixClass*> out;
    for (const auto& [name, cls] : registry()) out.push_back(cls);
    return out;
}
