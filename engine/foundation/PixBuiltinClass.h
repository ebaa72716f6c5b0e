// The reflective classes of the two built-in value kinds, "String" and
// "Array": the instance fields and methods that a string or an array answers
// by name, as a class instance answers those of its class (PixReflect.h
// reaches them through getProperty, getField and propertyNames).
//
// - The one field is `length`: a string's length in Unicode code points
//   (PixUnicodeUtil), an array's element count. It is read-only.
// - A method reads as a function value bound to the value it was read from:
//   a string's methods work on its text (strings are values and never change),
//   an array's on that very list, so push, pop, insert and the others change
//   the list every holder of it sees.
// - String positions count code points. Arguments convert as the reflection's
//   do (a missing one is null); out-of-range positions are clamped the way the
//   methods' descriptions below say, never an error.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "PixFunction.h"

class PixBuiltinClass {
public:
    using Field = Dynamic (*)(const Dynamic& self);
    using Method = Dynamic (*)(const Dynamic& self, const PixFunction::Args& args);

    // The class of a String or an Array value; null for any other value.
    static const PixBuiltinClass* of(const Dynamic& value);
    static const PixBuiltinClass& string();
    static const PixBuiltinClass& array();

    const std::string& name() const { return name_; }
    // The fields ("length").
    std::vector<std::string> fieldNames() const;
    // The instance field list as reflection lists it: the fields, then the methods.
    std::vector<std::string> instanceFieldNames() const;
    bool hasField(std::string_view name) const;
    // The field's value on self, or null when the class has no such field.
    Dynamic getField(const Dynamic& self, std::string_view name) const;
    // A field's value, or a method bound to self; null for any other name.
    Dynamic getProperty(const Dynamic& self, std::string_view name) const;

private:
    struct FieldEntry {
        std::string name;
        Field get;
    };
    struct MethodEntry {
        std::string name;
        Method call;
    };
    std::string name_;
    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry> methods_;

    PixBuiltinClass(std::string name, std::vector<FieldEntry> fields, std::vector<MethodEntry> methods)
        : name_(std::move(name)), fields_(std::move(fields)), methods_(std::move(methods)) {}
};
