// Dynamic: the one value type for records the engine and game treat
// dynamically (charts, replays, save data, action sets, tween options, event
// parameters): null, Bool, Int, Float, String, array, ordered record, object
// reference, or an opaque shared handle of any C++ type.
//
// Semantics, as the records are used:
// - Arrays and records are shared by reference: copying a Dynamic copies the
//   handle, so a change made through one copy is seen through every other, as
//   with the objects of a garbage-collected runtime. clone() makes a deep copy.
// - Records keep their keys in insertion order (JSON in and out included);
//   setting an existing key keeps its place.
// - Null, absent and "" stay distinct: find()/has() tell absent keys apart from
//   keys holding null; get() of an absent key gives null.
// - Int and Float are distinct kinds; isNumber() is true for both and
//   asFloat() reads either. asInt() of a Float truncates (PixNumber::toInt).
// - toString() is the standard text conversion: null "null", Bool
//   "true"/"false", Int decimal, Float "%.15g", arrays "[a,b]", records
//   "{ a : 1, b : 2 }", objects their toString().
// - operator== compares numbers by value (Int 1 equals Float 1.0), strings by
//   content and arrays, records, objects and opaque handles by identity.
// - toJson() writes compact JSON (or indented with the given indent string):
//   Ints in decimal, Floats as "%.15g", non-finite numbers as null, objects as
//   a record of their readable named fields, strings that are not UTF-8 with
//   each stray byte as its Windows-1252 character (windowkit::TextFile), so
//   the text is always JSON that parseJson() reads back. Keys of a record
//   that so read as the same text are written once, by TextFile's rule, each
//   left out one traced with the file the text is for. parseJson() reads
//   any JSON value (integers that fit 32 bits become Int, other numbers
//   Float) and throws PixJsonError with the line and column where reading
//   stopped, or when arrays and records nest deeper than 512 levels.
// The JSON library stays inside Dynamic.cpp.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "PixReflectable.h"

class DynamicRecord;

class Dynamic {
public:
    enum class Type { Null, Bool, Int, Float, String, Array, Record, Object, Opaque };
    using Array = std::vector<Dynamic>;

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool v) : v_(v) {}
    Dynamic(int v) : v_(v) {}
    Dynamic(double v) : v_(v) {}
    Dynamic(float v) : v_(static_cast<double>(v)) {}
    // Other integer types: Int when the value fits 32 bits, else Float.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int>) Dynamic(I v) {
        if (static_cast<long double>(v) >= -2147483648.0L && static_cast<long double>(v) <= 2147483647.0L)
            v_ = static_cast<int>(v);
        else
            v_ = static_cast<double>(v);
    }
    Dynamic(const char* s) : v_(std::string(s)) {}
    Dynamic(char* s) : v_(std::string(s)) {}
    Dynamic(std::string s) : v_(std::move(s)) {}
    Dynamic(std::string_view s) : v_(std::string(s)) {}
    // Raw pointers are not values (they would turn into Bools).
    template <class T>
    Dynamic(T*) = delete;
    template <class T>
    requires std::is_base_of_v<PixReflectable, T> Dynamic(std::shared_ptr<T> object)
        : v_(objectStorage(std::shared_ptr<PixReflectable>(std::move(object)))) {}
    Dynamic(Array items) : v_(std::make_shared<Array>(std::move(items))) {}
    Dynamic(std::shared_ptr<Array> items) {
        if (items) v_ = std::move(items);
    }
    Dynamic(std::shared_ptr<DynamicRecord> record) {
        if (record) v_ = std::move(record);
    }

    // A new empty array or record, or one filled from a list.
    static Dynamic array(std::initializer_list<Dynamic> items = {});
    static Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> entries = {});
    // An opaque handle to any shared C++ object (callbacks, sounds, ...).
    template <class T>
    static Dynamic opaque(std::shared_ptr<T> p) {
        Dynamic d;
        if (p) d.v_ = OpaqueRef{std::shared_ptr<void>(std::move(p)), &typeid(T)};
        return d;
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isFloat() const { return type() == Type::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isRecord() const { return type() == Type::Record; }
    bool isObject() const { return type() == Type::Object; }
    bool isOpaque() const { return type() == Type::Opaque; }

    // Bool: the Bool itself; null false; numbers non-zero; anything else true.
    bool asBool() const;
    // Int: the Int; a Float truncated; a Bool 1 or 0; anything else 0.
    int asInt() const;
    // Float: either number; a Bool 1 or 0; null 0; anything else NaN.
    double asFloat() const;
    // The String's text; "" for anything that is not a String.
    const std::string& str() const;

    // The container or object; null when the value is not one.
    std::shared_ptr<Array> arrayPtr() const;
    std::shared_ptr<DynamicRecord> recordPtr() const;
    std::shared_ptr<PixReflectable> object() const;
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(object());
    }
    template <class T>
    std::shared_ptr<T> opaqueAs() const {
        auto* o = std::get_if<OpaqueRef>(&v_);
        if (!o || *o->type != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(o->ptr);
    }

    // Arrays. size() is the element count of an array or the key count of a
    // record (0 otherwise). at() of a missing index gives null; operator[]
    // grows the array to reach the index. push() appends; both throw PixError
    // on a value that is not an array.
    size_t size() const;
    Dynamic at(size_t index) const;
    Dynamic& operator[](size_t index);
    Dynamic& operator[](int index) { return (*this)[static_cast<size_t>(index)]; }
    void push(Dynamic value);

    // Records. operator[] inserts null for a missing key; set() adds or
    // replaces; remove() answers whether the key was there. These throw
    // PixError on a value that is not a record; the reading ones answer
    // absent/null instead.
    bool has(std::string_view key) const;
    const Dynamic* find(std::string_view key) const;
    Dynamic* find(std::string_view key);
    Dynamic get(std::string_view key) const;
    Dynamic& operator[](std::string_view key);
    Dynamic& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    Dynamic& operator[](const std::string& key) { return (*this)[std::string_view(key)]; }
    void set(std::string_view key, Dynamic value);
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;

    std::string toString() const;
    // `file` names what the text is written to, in the trace of a key left out.
    std::string toJson(std::string_view indent = "", std::string_view file = "") const;
    // The same with every Float in the shortest text that reads back as the
    // same double (PixNumber::toExactString), for files read back to judge by.
    std::string toExactJson(std::string_view file = "") const;
    static Dynamic parseJson(std::string_view text);

    Dynamic clone() const;

    bool operator==(const Dynamic& other) const;

private:
    struct OpaqueRef {
        std::shared_ptr<void> ptr;
        const std::type_info* type;
    };
    using Storage = std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<Array>,
                                 std::shared_ptr<DynamicRecord>, std::shared_ptr<PixReflectable>, OpaqueRef>;
    Storage v_;

    static Storage objectStorage(std::shared_ptr<PixReflectable> object) {
        if (!object) return Storage();
        return Storage(std::in_place_index<7>, std::move(object));
    }

    DynamicRecord& recordOrThrow(const char* operation);
};

// The ordered record behind Dynamic::record(): keys in insertion order, lookup
// by key. Reached through Dynamic; usable on its own where a typed record is
// clearer.
class DynamicRecord {
public:
    bool has(std::string_view key) const { return indexOf(key) >= 0; }
    const Dynamic* find(std::string_view key) const;
    Dynamic* find(std::string_view key);
    Dynamic& operator[](std::string_view key);
    void set(std::string_view key, Dynamic value) { (*this)[key] = std::move(value); }
    bool remove(std::string_view key);
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, Dynamic>>& entries() const { return entries_; }
    std::vector<std::string> keys() const;

private:
    std::vector<std::pair<std::string, Dynamic>> entries_;
    std::map<std::string, size_t, std::less<>> index_;  // built once the record grows past a few keys

    long indexOf(std::string_view key) const;
    void rebuildIndex();
};

// Conversion between C++ field types and Dynamic, used by the reflection
// facility: bool, integers, floating point, std::string, Dynamic, enums (as
// their ordinal), std::optional<V> (nullopt is null), std::vector<V> (an array
// copy), shared_ptr<T> of reflectable classes (null when of another class) and
// of any other type (an opaque handle).
template <class V, class = void>
struct PixDynamicConvert;

template <>
struct PixDynamicConvert<Dynamic> {
    static Dynamic to(const Dynamic& v) { return v; }
    static Dynamic from(const Dynamic& d) { return d; }
};
template <>
struct PixDynamicConvert<bool> {
    static Dynamic to(bool v) { return v; }
    static bool from(const Dynamic& d) { return d.asBool(); }
};
template <class V>
struct PixDynamicConvert<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static Dynamic to(V v) { return Dynamic(v); }
    static V from(const Dynamic& d) {
        if (d.isFloat() && sizeof(V) > 4) return static_cast<V>(d.asFloat());
        return static_cast<V>(d.asInt());
    }
};
template <class V>
struct PixDynamicConvert<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static Dynamic to(V v) { return Dynamic(static_cast<double>(v)); }
    static V from(const Dynamic& d) { return static_cast<V>(d.asFloat()); }
};
template <class V>
struct PixDynamicConvert<V, std::enable_if_t<std::is_enum_v<V>>> {
    static Dynamic to(V v) { return Dynamic(static_cast<int>(v)); }
    static V from(const Dynamic& d) { return static_cast<V>(d.asInt()); }
};
template <>
struct PixDynamicConvert<std::string> {
    static Dynamic to(const std::string& v) { return v; }
    static std::string from(const Dynamic& d) {
        return d.isString() ? d.str() : d.isNull() ? "" : d.toString();
    }
};
template <class V>
struct PixDynamicConvert<std::optional<V>> {
    static Dynamic to(const std::optional<V>& v) { return v ? PixDynamicConvert<V>::to(*v) : Dynamic(); }
    static std::optional<V> from(const Dynamic& d) {
        if (d.isNull()) return std::nullopt;
        return PixDynamicConvert<V>::from(d);
    }
};
template <class V>
struct PixDynamicConvert<std::vector<V>> {
    static Dynamic to(const std::vector<V>& v) {
        Dynamic::Array a;
        a.reserve(v.size());
        for (const auto& e : v) a.push_back(PixDynamicConvert<V>::to(e));
        return Dynamic(std::move(a));
    }
    static std::vector<V> from(const Dynamic& d) {
        std::vector<V> out;
        if (auto a = d.arrayPtr())
            for (const auto& e : *a) out.push_back(PixDynamicConvert<V>::from(e));
        return out;
    }
};
template <class T>
struct PixDynamicConvert<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<PixReflectable, T>>> {
    static Dynamic to(const std::shared_ptr<T>& v) { return Dynamic(v); }
    static std::shared_ptr<T> from(const Dynamic& d) { return d.as<T>(); }
};
// Other shared objects (display-kit objects, say) travel as opaque handles and
// come back only as the same type.
template <class T>
struct PixDynamicConvert<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<PixReflectable, T>>> {
    static Dynamic to(const std::shared_ptr<T>& v) { return Dynamic::opaque(v); }
    static std::shared_ptr<T> from(const Dynamic& d) { return d.opaqueAs<T>(); }
};
