#include "PixBuiltinClass.h"

#include <algorithm>
#include <cstdint>

#include "PixUnicodeUtil.h"

namespace {

using Args = PixFunction::Args;

const Dynamic& arg(const Args& a, size_t i) {
    static const Dynamic none;
    return i < a.size() ? a[i] : none;
}
// Positions in 64 bits, so that no sum of two of them can overflow.
int64_t intArg(const Args& a, size_t i) { return arg(a, i).asInt(); }

// --- String: positions in code points.

int64_t length(const std::string& s) { return PixUnicodeUtil::uLength(s); }

// Code points [from, to) of s; both within 0..length.
std::string cut(const std::string& s, int64_t from, int64_t to) {
    const size_t a = PixUnicodeUtil::byteOffset(s, static_cast<int>(from));
    const size_t b = PixUnicodeUtil::byteOffset(s, static_cast<int>(to));
    return b > a ? s.substr(a, b - a) : std::string();
}

// The code point index of a byte offset.
int64_t indexAt(const std::string& s, size_t byte) { return PixUnicodeUtil::uLength(std::string_view(s).substr(0, byte)); }

Dynamic stringLength(const Dynamic& self) { return static_cast<int>(length(self.str())); }

// The character at the position; "" outside the string.
Dynamic charAt(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const int64_t i = intArg(a, 0);
    if (i < 0 || i >= length(s)) return std::string();
    return cut(s, i, i + 1);
}

// The code of the character at the position; null outside the string.
Dynamic charCodeAt(const Dynamic& self, const Args& a) {
    auto code = PixUnicodeUtil::uCharCodeAt(self.str(), static_cast<int>(intArg(a, 0)));
    return code ? Dynamic(*code) : Dynamic();
}

// The first position of the text at or after the start (0 by default, a
// negative start counts as 0); -1 when it is not there.
Dynamic indexOf(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const std::string part = PixDynamicConvert<std::string>::from(arg(a, 0));
    const int64_t start = std::max<int64_t>(0, intArg(a, 1));
    if (start > length(s)) return -1;
    const size_t at = s.find(part, PixUnicodeUtil::byteOffset(s, static_cast<int>(start)));
    return at == std::string::npos ? Dynamic(-1) : Dynamic(static_cast<int>(indexAt(s, at)));
}

// The last position of the text at or before the start (the string's end by
// default); -1 when it is not there or the start is negative.
Dynamic lastIndexOf(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const std::string part = PixDynamicConvert<std::string>::from(arg(a, 0));
    const int64_t start = arg(a, 1).isNull() ? length(s) : std::min(intArg(a, 1), length(s));
    if (start < 0) return -1;
    const size_t at = s.rfind(part, PixUnicodeUtil::byteOffset(s, static_cast<int>(start)));
    return at == std::string::npos ? Dynamic(-1) : Dynamic(static_cast<int>(indexAt(s, at)));
}

// The pieces between the delimiters; an empty delimiter gives every character.
Dynamic split(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const std::string delimiter = PixDynamicConvert<std::string>::from(arg(a, 0));
    Dynamic::Array pieces;
    if (delimiter.empty()) {
        const int64_t n = length(s);
        for (int64_t i = 0; i < n; i++) pieces.emplace_back(cut(s, i, i + 1));
        return Dynamic(std::move(pieces));
    }
    size_t from = 0;
    for (size_t at; (at = s.find(delimiter, from)) != std::string::npos; from = at + delimiter.size())
        pieces.emplace_back(s.substr(from, at - from));
    pieces.emplace_back(s.substr(from));
    return Dynamic(std::move(pieces));
}

// At most len characters from pos (the rest by default); a negative pos
// counts from the end, a negative len leaves that many characters off the end.
Dynamic substr(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const int64_t n = length(s);
    int64_t pos = intArg(a, 0);
    int64_t len = arg(a, 1).isNull() ? n : intArg(a, 1);
    if (pos < 0) pos = std::max<int64_t>(0, n + pos);
    if (len < 0) len = n + len - pos;
    if (pos + len > n) len = n - pos;
    if (pos >= n || len <= 0) return std::string();
    return cut(s, pos, pos + len);
}

// The characters from start up to end (the string's end by default); negative
// bounds count as 0, bounds beyond the end as the end, and swapped bounds are
// put in order.
Dynamic substring(const Dynamic& self, const Args& a) {
    const std::string& s = self.str();
    const int64_t n = length(s);
    int64_t start = std::clamp<int64_t>(intArg(a, 0), 0, n);
    int64_t end = arg(a, 1).isNull() ? n : std::clamp<int64_t>(intArg(a, 1), 0, n);
    if (start > end) std::swap(start, end);
    return cut(s, start, end);
}

// ASCII letters change case; every other character stays.
Dynamic toLowerCase(const Dynamic& self, const Args&) {
    std::string s = self.str();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
Dynamic toUpperCase(const Dynamic& self, const Args&) {
    std::string s = self.str();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

Dynamic valueToString(const Dynamic& self, const Args&) { return self.toString(); }

// --- Array: the list itself.

Dynamic::Array& items(const Dynamic& self) { return *self.arrayPtr(); }
int64_t count(const Dynamic& self) { return static_cast<int64_t>(items(self).size()); }

// A position counted from the end when negative, then clamped to 0..length.
int64_t clampFromEnd(int64_t pos, int64_t n) {
    if (pos < 0) pos += n;
    return std::clamp<int64_t>(pos, 0, n);
}

Dynamic arrayLength(const Dynamic& self) { return static_cast<int>(count(self)); }

// Appends the value; answers the new length.
Dynamic push(const Dynamic& self, const Args& a) {
    items(self).push_back(arg(a, 0));
    return static_cast<int>(count(self));
}
// Takes out and answers the last element; null when the list is empty.
Dynamic pop(const Dynamic& self, const Args&) {
    auto& list = items(self);
    if (list.empty()) return Dynamic();
    Dynamic last = list.back();
    list.pop_back();
    return last;
}
// Takes out and answers the first element; null when the list is empty.
Dynamic shift(const Dynamic& self, const Args&) {
    auto& list = items(self);
    if (list.empty()) return Dynamic();
    Dynamic first = list.front();
    list.erase(list.begin());
    return first;
}
Dynamic unshift(const Dynamic& self, const Args& a) {
    auto& list = items(self);
    list.insert(list.begin(), arg(a, 0));
    return Dynamic();
}
// Puts the value at the position (from the end when negative, clamped to the list).
Dynamic insert(const Dynamic& self, const Args& a) {
    auto& list = items(self);
    const int64_t at = clampFromEnd(intArg(a, 0), count(self));
    list.insert(list.begin() + at, arg(a, 1));
    return Dynamic();
}
// Takes out the first element equal to the value; answers whether there was one.
Dynamic removeValue(const Dynamic& self, const Args& a) {
    auto& list = items(self);
    auto it = std::find(list.begin(), list.end(), arg(a, 0));
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
// The first index of the value from fromIndex on (from the end when negative); -1 when absent.
Dynamic arrayIndexOf(const Dynamic& self, const Args& a) {
    const auto& list = items(self);
    for (int64_t i = clampFromEnd(intArg(a, 1), count(self)); i < count(self); i++)
        if (list[static_cast<size_t>(i)] == arg(a, 0)) return static_cast<int>(i);
    return -1;
}
// The last index of the value at or before fromIndex (the last element by
// default, from the end when negative); -1 when absent.
Dynamic arrayLastIndexOf(const Dynamic& self, const Args& a) {
    const auto& list = items(self);
    const int64_t n = count(self);
    int64_t from = arg(a, 1).isNull() ? n - 1 : intArg(a, 1);
    if (from < 0) from += n;
    for (int64_t i = std::min(from, n - 1); i >= 0; i--)
        if (list[static_cast<size_t>(i)] == arg(a, 0)) return static_cast<int>(i);
    return -1;
}
Dynamic contains(const Dynamic& self, const Args& a) {
    const auto& list = items(self);
    return std::find(list.begin(), list.end(), arg(a, 0)) != list.end();
}
// The elements' text forms with the separator between them.
Dynamic join(const Dynamic& self, const Args& a) {
    const std::string separator = PixDynamicConvert<std::string>::from(arg(a, 0));
    std::string text;
    const auto& list = items(self);
    for (size_t i = 0; i < list.size(); i++) text += (i ? separator : std::string()) + list[i].toString();
    return text;
}
// A new list of the same elements.
Dynamic copy(const Dynamic& self, const Args&) { return Dynamic(items(self)); }
// A new list of these elements followed by those of the other list.
Dynamic concat(const Dynamic& self, const Args& a) {
    Dynamic::Array joined = items(self);
    if (auto other = arg(a, 0).arrayPtr()) joined.insert(joined.end(), other->begin(), other->end());
    return Dynamic(std::move(joined));
}
Dynamic reverse(const Dynamic& self, const Args&) {
    std::reverse(items(self).begin(), items(self).end());
    return Dynamic();
}
// A new list of the elements from pos up to end (the list's end by default),
// both counted from the end when negative.
Dynamic slice(const Dynamic& self, const Args& a) {
    const int64_t n = count(self);
    const int64_t from = clampFromEnd(intArg(a, 0), n);
    const int64_t to = arg(a, 1).isNull() ? n : clampFromEnd(intArg(a, 1), n);
    if (from >= to) return Dynamic::array();
    const auto& list = items(self);
    return Dynamic(Dynamic::Array(list.begin() + from, list.begin() + to));
}
// Takes out len elements from pos (from the end when negative) and answers them as a new list.
Dynamic splice(const Dynamic& self, const Args& a) {
    const int64_t n = count(self);
    const int64_t from = clampFromEnd(intArg(a, 0), n);
    const int64_t len = std::min(intArg(a, 1), n - from);
    if (len <= 0) return Dynamic::array();
    auto& list = items(self);
    Dynamic::Array removed(list.begin() + from, list.begin() + from + len);
    list.erase(list.begin() + from, list.begin() + from + len);
    return Dynamic(std::move(removed));
}

}  // namespace

const PixBuiltinClass& PixBuiltinClass::string() {
    static const PixBuiltinClass cls("String", {{"length", stringLength}},
                                     {{"charAt", charAt},
                                      {"charCodeAt", charCodeAt},
                                      {"indexOf", indexOf},
                                      {"lastIndexOf", lastIndexOf},
                                      {"split", split},
                                      {"substr", substr},
                                      {"substring", substring},
                                      {"toLowerCase", toLowerCase},
                                      {"toUpperCase", toUpperCase},
                                      {"toString", valueToString}});
    return cls;
}

const PixBuiltinClass& PixBuiltinClass::array() {
    static const PixBuiltinClass cls("Array", {{"length", arrayLength}},
                                     {{"concat", concat},
                                      {"contains", contains},
                                      {"copy", copy},
                                      {"indexOf", arrayIndexOf},
                                      {"insert", insert},
                                      {"join", join},
                                      {"lastIndexOf", arrayLastIndexOf},
                                      {"pop", pop},
                                      {"push", push},
                                      {"remove", removeValue},
                                      {"reverse", reverse},
                                      {"shift", shift},
                                      {"slice", slice},
                                      {"splice", splice},
                                      {"toString", valueToString},
                                      {"unshift", unshift}});
    return cls;
}

const PixBuiltinClass* PixBuiltinClass::of(const Dynamic& value) {
    if (value.isString()) return &string();
    if (value.isArray()) return &array();
    return nullptr;
}

std::vector<std::string> PixBuiltinClass::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields_) names.push_back(f.name);
    return names;
}

std::vector<std::string> PixBuiltinClass::instanceFieldNames() const {
    std::vector<std::string> names = fieldNames();
    for (const auto& m : methods_) names.push_back(m.name);
    return names;
}

bool PixBuiltinClass::hasField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return true;
    return false;
}

Dynamic PixBuiltinClass::getField(const Dynamic& self, std::string_view name) const {
    if (of(self) != this) return Dynamic();
    for (const auto& f : fields_)
        if (f.name == name) return f.get(self);
    return Dynamic();
}

Dynamic PixBuiltinClass::getProperty(const Dynamic& self, std::string_view name) const {
    if (of(self) != this) return Dynamic();
    for (const auto& f : fields_)
        if (f.name == name) return f.get(self);
    for (const auto& m : methods_) {
        if (m.name != name) continue;
        Method call = m.call;
        // The value is held by the function: a string's text, an array's list itself.
        return PixFunction::value([self, call](const Args& args) { return call(self, args); }, m.name);
    }
    return Dynamic();
}
