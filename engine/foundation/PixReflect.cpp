/*
 * Reads, writes and calls members by name on dynamic values. Each lookup picks its branch by the
 * kind of target, testing for a record first and, where handled, then a built-in class, a class
 * value and last an object's registered class. Dotted paths go through resolve(), which walks to
 * the last owner and returns a handle that getPath() and setPath() use once and other callers may
 * keep. Failed reads give null and failed writes give false; only callMethod() throws by itself.
 */
#include "PixReflect.h"

#include "PixBuiltinClass.h"
#include "PixClass.h"
#include "PixError.h"

namespace {
const PixField* fieldOf(const Dynamic& target, std::string_view name) {
    auto obj = target.object();
    return obj ? obj->pixClass().findField(name) : nullptr;
}
}  // namespace

// Without a field_ the handle stands for a record key, which can be both read and written, even if
// the key isn't there yet.
bool PixFieldHandle::canRead() const { return field_ ? static_cast<bool>(field_->get) : owner_.isRecord(); }
bool PixFieldHandle::canWrite() const { return field_ ? static_cast<bool>(field_->set) : owner_.isRecord(); }

Dynamic PixFieldHandle::get() const {
    // field_ is only set by resolve() after the owner answered as an object, so object() can be
    // dereferenced here.
    if (field_) return field_->get ? field_->get(*owner_.object()) : Dynamic();
    return owner_.get(name_);
}

bool PixFieldHandle::set(const Dynamic& value) const {
    if (field_) {
        if (!field_->set) return false;
        field_->set(*owner_.object(), value);
        return true;
    }
    auto rec = owner_.recordPtr();
    if (!rec) return false;
    rec->set(name_, value);
    return true;
}

bool PixReflect::hasField(const Dynamic& target, std::string_view name) {
    if (target.isRecord()) return target.has(name);
    if (const PixBuiltinClass* builtin = PixBuiltinClass::of(target)) return builtin->hasField(name);
    // True for a registered field even when it lacks a getter or setter, so a true answer doesn't
    // promise that getField() or setField() will succeed.
    return fieldOf(target, name) != nullptr;
}

Dynamic PixReflect::getField(const Dynamic& target, std::string_view name) {
    if (target.isRecord()) return target.get(name);
    if (const PixBuiltinClass* builtin = PixBuiltinClass::of(target)) return builtin->getField(target, name);
    const PixField* f = fieldOf(target, name);
    return f && f->get ? f->get(*target.object()) : Dynamic();
}

bool PixReflect::setField(const Dynamic& target, std::string_view name, const Dynamic& value) {
    // Records are written directly and take new keys. Unlike getField(), there is no branch for
    // built-in classes, so their fields can't be written through PixBuiltinClass here.
    if (auto rec = target.recordPtr()) {
        rec->set(name, value);
        return true;
    }
    const PixField* f = fieldOf(target, name);
    if (!f || !f->set) return false;
    f->set(*target.object(), value);
    return true;
}

std::vector<std::string> PixReflect::fields(const Dynamic& target) {
    if (target.isRecord()) return target.keys();
    if (const PixBuiltinClass* builtin = PixBuiltinClass::of(target)) return builtin->fieldNames();
    if (auto obj = target.object()) return obj->pixClass().fieldNames();
    return {};
}

// The overloads by reference go straight to the class, since a PixReflectable is neither a record
// nor a built-in value.
bool PixReflect::hasField(const PixReflectable& target, std::string_view name) {
    return target.pixClass().findField(name) != nullptr;
}

Dynamic PixReflect::getField(const PixReflectable& target, std::string_view name) {
    const PixField* f = target.pixClass().findField(name);
    return f && f->get ? f->get(target) : Dynamic();
}

bool PixReflect::setField(PixReflectable& target, std::string_view name, const Dynamic& value) {
    const PixField* f = target.pixClass().findField(name);
    if (!f || !f->set) return false;
    f->set(target, value);
    return true;
}

// For "scale.x" the first pass finds the dot at 5, reads "scale" and moves start to 6; the second
// finds no dot and makes the handle for "x". The handle keeps the owner found now, so if "scale"
// is later replaced by another object, it still reads and writes the old one.
std::optional<PixFieldHandle> PixReflect::resolve(const Dynamic& target, std::string_view path) {
    Dynamic owner = target;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view step =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (dot == std::string_view::npos) {
            PixFieldHandle h;
            // Copied, because path is only a view and the handle may outlive its text.
            h.name_ = std::string(step);
            // A record's key isn't checked for existence, so setPath() can add it.
            if (owner.isRecord()) {
                h.owner_ = owner;
                return h;
            }
            h.field_ = fieldOf(owner, step);
            if (!h.field_) return std::nullopt;
            h.owner_ = owner;
            return h;
        }
        owner = getField(owner, step);
        // A step that is missing or holds a plain value, such as a number, can't have fields of
        // its own and ends the walk.
        if (!owner.isRecord() && !owner.isObject()) return std::nullopt;
        start = dot + 1;
    }
}

Dynamic PixReflect::getPath(const Dynamic& target, std::string_view path) {
    auto h = resolve(target, path);
    return h ? h->get() : Dynamic();
}

bool PixReflect::setPath(const Dynamic& target, std::string_view path, const Dynamic& value) {
    auto h = resolve(target, path);
    return h && h->set(value);
}

// The order decides which member wins. A class value is tested before an object so that its
// statics are read, and on an object a field hides a method of the same name, even when that field
// has no getter and reads as null.
Dynamic PixReflect::getProperty(const Dynamic& target, std::string_view name) {
    if (target.isRecord()) return target.get(name);
    if (const PixBuiltinClass* builtin = PixBuiltinClass::of(target)) return builtin->getProperty(target, name);
    if (const PixClass* cls = PixClass::fromValue(target)) {
        const PixStatic* st = cls->findStatic(name);
        return st && st->get ? st->get() : Dynamic();
    }
    auto obj = target.object();
    if (!obj) return Dynamic();
    const PixClass& cls = obj->pixClass();
    if (const PixField* f = cls.findField(name)) return f->get ? f->get(*obj) : Dynamic();
    if (const PixMethod* m = cls.findMethod(name)) {
        // The callable is copied into the closure, so the bound function doesn't depend on the
        // PixMethod entry.
        auto call = m->call;
        // A bound method keeps its object, as a function value read from it does.
        return PixFunction::value([obj, call](const PixFunction::Args& args) { return call(*obj, args); },
                                  std::string(name));
    }
    return Dynamic();
}

bool PixReflect::setProperty(const Dynamic& target, std::string_view name, const Dynamic& value) {
    if (const PixClass* cls = PixClass::fromValue(target)) {
        const PixStatic* st = cls->findStatic(name);
        if (!st || !st->set) return false;
        st->set(value);
        return true;
    }
    // setField() looks up fields only, so a method of an object can't be replaced by name.
    return setField(target, name, value);
}

Dynamic PixReflect::callMethod(const Dynamic& target, std::string_view name, const PixFunction::Args& args) {
    // Going through getProperty() means that a function stored in a record key or a field can be
    // called as well as a method. A missing name reads as null and so ends in the throw.
    Dynamic fn = getProperty(target, name);
    if (!PixFunction::isFunction(fn))
        throw PixError("No method " + std::string(name) + " on " + target.toString());
    return PixFunction::call(fn, args);
}

std::vector<std::string> PixReflect::propertyNames(const Dynamic& target) {
    if (target.isRecord()) return target.keys();
    if (const PixBuiltinClass* builtin = PixBuiltinClass::of(target)) return builtin->instanceFieldNames();
    if (const PixClass* cls = PixClass::fromValue(target)) return cls->staticNames();
    if (auto obj = target.object()) return obj->pixClass().instanceFieldNames();
    return {};
}

Dynamic PixReflect::createInstance(const PixClass& cls, const PixFunction::Args& args) {
    return Dynamic(cls.create(args));
}
