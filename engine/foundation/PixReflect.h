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
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"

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

    // Resolves every step but the last; nullopt when a step is missing, or
    // when the last one is neither a record key nor a field of the object.
    static std::optional<PixFieldHandle> resolve(const Dynamic& target, std::string_view path);
};
