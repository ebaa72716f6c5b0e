// Field access by name on any dynamic target: a record (Dynamic::record) or a
// reflectable object (its class's named fields, see PixClass.h). Paths may be
// dotted: "scale.x" reads the field "scale" and then its field "x".
//
// - getField/getPath give null when a step is missing.
// - setField/setPath answer false when the target cannot take the value: no
//   object or record at some step, or a field that is unknown or read-only on
//   an object. Records take any key.
// - PixFieldHandle resolves a path once and then reads and writes it cheaply;
//   tweens use it for every numeric field they animate.
// - getProperty/setProperty/callMethod reach everything a class answers by
//   name: on an object its fields (through their accessors) and its methods
//   (read as bound function values, see PixFunction.h); on a class value
//   (PixClass::value) its statics; on a record its keys.
// - Strings and arrays answer the fields and methods of their built-in
//   classes (PixBuiltinClass.h): `length` as a read-only field, the methods as
//   functions bound to the value.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "PixFunction.h"

class PixClass;
struct PixField;

class PixFieldHandle {
public:
    // The object or record that holds the last step of the path.
    const Dynamic& owner() const { return owner_; }
    const std::string& name() const { return name_; }
    bool canRead() const;
    bool canWrite() const;
    Dynamic get() const;
    bool set(const Dynamic& value) const;

private:
    friend class PixReflect;
    Dynamic owner_;
    std::string name_;
    const PixField* field_ = nullptr;  // null for a record's key
};

class PixReflect {
public:
    PixReflect() = delete;

    static bool hasField(const Dynamic& target, std::string_view name);
    static Dynamic getField(const Dynamic& target, std::string_view name);
    static bool setField(const Dynamic& target, std::string_view name, const Dynamic& value);
    // The readable and writable field names: a record's keys in order, or an
    // object's class fields.
    static std::vector<std::string> fields(const Dynamic& target);

    // The same on an object reached by reference (this, typically).
    static bool hasField(const PixReflectable& target, std::string_view name);
    static Dynamic getField(const PixReflectable& target, std::string_view name);
    static bool setField(PixReflectable& target, std::string_view name, const Dynamic& value);

    static Dynamic getPath(const Dynamic& target, std::string_view path);
    static bool setPath(const Dynamic& target, std::string_view path, const Dynamic& value);

    // Property mode: a field through its getter, else a method as a function
    // bound to the object; a static of a class value; a record's key. Anything
    // else, and a missing name, reads as null.
    static Dynamic getProperty(const Dynamic& target, std::string_view name);
    // A field through its setter, a writable static of a class value, a
    // record's key; false when there is no such writable name.
    static bool setProperty(const Dynamic& target, std::string_view name, const Dynamic& value);
    // Calls the method (or static operation of a class value) of that name;
    // throws PixError when the name does not read as a function.
    static Dynamic callMethod(const Dynamic& target, std::string_view name, const PixFunction::Args& args = {});
    // Every name getProperty answers on an object (fields and methods, base
    // classes first) or on a class value (its statics); a record's keys.
    static std::vector<std::string> propertyNames(const Dynamic& target);
    // A new instance of the class made with the argument list; null for a
    // class that cannot be made.
    static Dynamic createInstance(const PixClass& cls, const PixFunction::Args& args = {});

    // Resolves every step but the last; nullopt when a step is missing, or
    // when the last one is neither a record key nor a field of the object.
    static std::optional<PixFieldHandle> resolve(const Dynamic& target, std::string_view path);
};
