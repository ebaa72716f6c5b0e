/*
 * Implements a value whose type is known only at run time, the insertion-ordered record it can
 * hold, and their conversion to and from JSON. Arrays, records and objects sit behind shared
 * pointers, so copying a Dynamic shares them and a change through one copy shows in the others;
 * clone separates arrays and records. Reading a value of the wrong type gives a neutral result,
 * while modifying one throws PixError. JSON output comes from a recursive writer, and input is
 * built from parser events with a stack of open containers.
 */
#include "Dynamic.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "PixClass.h"
#include "PixError.h"
#include "PixNumber.h"
#include "windowkit/TextFile.h"

namespace {
// str returns a reference, so its fallback has to be an object that outlives the call.
const std::string kEmpty;
// Records with up to this many entries are searched by scanning; only larger ones keep an index.
constexpr size_t kIndexThreshold = 8;
// Nesting limit shared by the JSON writer and reader.
constexpr size_t kMaxDepth = 512;
}  // namespace

// ---- DynamicRecord -------------------------------------------------------

long DynamicRecord::indexOf(std::string_view key) const {
    // A filled index covers all entries, so a miss there is final. An empty one means the record
    // is small enough to scan.
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<long>(it->second);
    }
    for (size_t i = 0; i < entries_.size(); i++)
        if (entries_[i].first == key) return static_cast<long>(i);
    return -1;
}

// Must run whenever positions shift, since the index stores places in entries_. It leaves the
// index empty at or below the threshold, which is what sends indexOf to the scan.
void DynamicRecord::rebuildIndex() {
    index_.clear();
    if (entries_.size() <= kIndexThreshold) return;
    for (size_t i = 0; i < entries_.size(); i++) index_.emplace(entries_[i].first, i);
}

const Dynamic* DynamicRecord::find(std::string_view key) const {
    long i = indexOf(key);
    return i < 0 ? nullptr : &entries_[i].second;
}

Dynamic* DynamicRecord::find(std::string_view key) {
    long i = indexOf(key);
    return i < 0 ? nullptr : &entries_[i].second;
}

// Appends a null entry for an unknown key, so merely reading through this operator can grow the
// record; find does not. The returned reference is good only until an entry is added or removed.
Dynamic& DynamicRecord::operator[](std::string_view key) {
    long i = indexOf(key);
    if (i >= 0) return entries_[i].second;
    entries_.emplace_back(std::string(key), Dynamic());
    // An existing index just gains the new entry. Without one, the ninth entry crosses the
    // threshold of 8 and the index is built for all nine.
    if (!index_.empty())
        index_.emplace(entries_.back().first, entries_.size() - 1);
    else if (entries_.size() > kIndexThreshold)
        rebuildIndex();
    return entries_.back().second;
}

bool DynamicRecord::remove(std::string_view key) {
    long i = indexOf(key);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    // Erasing moves each later entry down one place, so stored positions are stale. Dropping from
    // 9 entries to 8 also empties the index and returns the record to scanning.
    rebuildIndex();
    return true;
}

std::vector<std::string> DynamicRecord::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

// ---- Dynamic ---------------------------------------------------------------

Dynamic Dynamic::array(std::initializer_list<Dynamic> items) { return Dynamic(Array(items)); }

Dynamic Dynamic::record(std::initializer_list<std::pair<std::string, Dynamic>> entries) {
    auto r = std::make_shared<DynamicRecord>();
    for (const auto& e : entries) r->set(e.first, e.second);
    return Dynamic(std::move(r));
}

// Only null, false, zero and NaN count as false. Strings and containers are true even when empty.
bool Dynamic::asBool() const {
    switch (type()) {
        case Type::Null:
            return false;
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Int:
            return std::get<int>(v_) != 0;
        case Type::Float:
            // NaN compares unequal to 0, so without its own test it would count as true.
            return std::get<double>(v_) != 0 && !std::isnan(std::get<double>(v_));
        default:
            return true;
    }
}

// Null, strings and containers give 0; text is not parsed, so the string "12" gives 0 too.
int Dynamic::asInt() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Int:
            return std::get<int>(v_);
        case Type::Float:
            return PixNumber::toInt(std::get<double>(v_));
        default:
            return 0;
    }
}

double Dynamic::asFloat() const {
    switch (type()) {
        case Type::Null:
            return 0;
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Int:
            return std::get<int>(v_);
        case Type::Float:
            return std::get<double>(v_);
        // Unlike asInt, which gives 0, a string or container has no numeric value here, while null
        // still reads as 0.
        default:
            return NAN;
    }
}

// Converts nothing: a value that is not a string gives the empty string. toString is the one that
// turns other types into text.
const std::string& Dynamic::str() const {
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : kEmpty;
}

// Hands out the shared array itself, so changes made through the pointer show in each Dynamic that
// holds it. Null for any other type.
std::shared_ptr<Dynamic::Array> Dynamic::arrayPtr() const {
    auto* a = std::get_if<std::shared_ptr<Array>>(&v_);
    return a ? *a : nullptr;
}

std::shared_ptr<DynamicRecord> Dynamic::recordPtr() const {
    auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_);
    return r ? *r : nullptr;
}

std::shared_ptr<PixReflectable> Dynamic::object() const {
    auto* o = std::get_if<std::shared_ptr<PixReflectable>>(&v_);
    return o ? *o : nullptr;
}

// Counts array elements or record entries; everything else, strings included, has size 0.
size_t Dynamic::size() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return (*a)->size();
    if (auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_)) return (*r)->size();
    return 0;
}

// Returns null beyond the end and for a value that is not an array, without growing anything.
Dynamic Dynamic::at(size_t index) const {
    auto* a = std::get_if<std::shared_ptr<Array>>(&v_);
    if (!a || index >= (*a)->size()) return Dynamic();
    return (**a)[index];
}

Dynamic& Dynamic::operator[](size_t index) {
    auto* a = std::get_if<std::shared_ptr<Array>>(&v_);
    if (!a) throw PixError("Cannot index a " + std::string(isNull() ? "null" : "non-array") + " value");
    // Writing past the end fills the gap with nulls: index 5 on an array of 2 makes it 6 long,
    // with 2 to 4 null. Growing may move the elements, so references taken earlier must not be
    // kept.
    if (index >= (*a)->size()) (*a)->resize(index + 1);
    return (**a)[index];
}

void Dynamic::push(Dynamic value) {
    auto* a = std::get_if<std::shared_ptr<Array>>(&v_);
    if (!a) throw PixError("Cannot push onto a non-array value");
    (*a)->push_back(std::move(value));
}

// Guards the modifying calls; the operation is the verb in the message, as in "Cannot set a field
// of a non-record value". A null value is rejected as well, not turned into a record.
DynamicRecord& Dynamic::recordOrThrow(const char* operation) {
    auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_);
    if (!r) throw PixError(std::string("Cannot ") + operation + " a field of a non-record value");
    return **r;
}

// True for a key that is present with a null value, which get cannot tell from a missing key.
bool Dynamic::has(std::string_view key) const { return find(key) != nullptr; }

// A missing key and a value that is not a record both give null. The pointer is good only until
// the record gains or loses an entry.
const Dynamic* Dynamic::find(std::string_view key) const {
    auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_);
    return r ? (*r)->find(key) : nullptr;
}

Dynamic* Dynamic::find(std::string_view key) {
    auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_);
    return r ? (*r)->find(key) : nullptr;
}

Dynamic Dynamic::get(std::string_view key) const {
    const Dynamic* d = find(key);
    return d ? *d : Dynamic();
}

Dynamic& Dynamic::operator[](std::string_view key) { return recordOrThrow("set")[key]; }

void Dynamic::set(std::string_view key, Dynamic value) { recordOrThrow("set").set(key, std::move(value)); }

bool Dynamic::remove(std::string_view key) { return recordOrThrow("remove").remove(key); }

std::vector<std::string> Dynamic::keys() const {
    auto* r = std::get_if<std::shared_ptr<DynamicRecord>>(&v_);
    return r ? (*r)->keys() : std::vector<std::string>{};
}

// Text for people, not JSON: strings appear without quotes and records have spaces around the
// colon, as in { a : 1, b : x }. Use toJson for output that must be read back.
std::string Dynamic::toString() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int>(v_));
        case Type::Float:
            return PixNumber::toString(std::get<double>(v_));
        case Type::String:
            return std::get<std::string>(v_);
        case Type::Array: {
            std::string s = "[";
            const auto& a = *std::get<std::shared_ptr<Array>>(v_);
            for (size_t i = 0; i < a.size(); i++) {
                if (i) s += ",";
                s += a[i].toString();
            }
            return s + "]";
        }
        case Type::Record: {
            const auto& r = *std::get<std::shared_ptr<DynamicRecord>>(v_);
            if (r.size() == 0) return "{}";
            std::string s = "{ ";
            bool first = true;
            for (const auto& [k, v] : r.entries()) {
                if (!first) s += ", ";
                first = false;
                s += k + " : " + v.toString();
            }
            return s + " }";
        }
        case Type::Object:
            return std::get<std::shared_ptr<PixReflectable>>(v_)->toString();
        case Type::Opaque:
            return "#opaque";
    }
    return "null";
}

// Copies arrays and records at all depths, but objects and opaque pointers inside them stay shared
// with the source. An array referenced twice becomes two separate arrays in the copy.
Dynamic Dynamic::clone() const {
    if (auto a = arrayPtr()) {
        Array copy;
        copy.reserve(a->size());
        for (const auto& e : *a) copy.push_back(e.clone());
        return Dynamic(std::move(copy));
    }
    if (auto r = recordPtr()) {
        auto copy = std::make_shared<DynamicRecord>();
        for (const auto& [k, v] : r->entries()) copy->set(k, v.clone());
        return Dynamic(std::move(copy));
    }
    return *this;
}

bool Dynamic::operator==(const Dynamic& o) const {
    // Numbers compare by value across Int and Float, so 1 equals 1.0; this has to come before the
    // type check, which would reject the pair.
    if (isNumber() && o.isNumber()) {
        if (isInt() && o.isInt()) return std::get<int>(v_) == std::get<int>(o.v_);
        return asFloat() == o.asFloat();
    }
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(v_) == std::get<bool>(o.v_);
        case Type::String:
            return std::get<std::string>(v_) == std::get<std::string>(o.v_);
        case Type::Array:
            // Containers are equal only when they are the same instance. Two arrays with equal
            // elements differ, and so does a clone from its source.
            return arrayPtr() == o.arrayPtr();
        case Type::Record:
            return recordPtr() == o.recordPtr();
        case Type::Object:
            return object() == o.object();
        case Type::Opaque:
            return std::get<OpaqueRef>(v_).ptr == std::get<OpaqueRef>(o.v_).ptr;
        default:
            return false;
    }
}

// ---- JSON ------------------------------------------------------------------

namespace {

void writeString(std::string& out, const std::string& raw) {
    // JSON is UTF-8: a string holding other bytes is written with each of them
    // as its Windows-1252 character, as text files are read (TextFile), so the
    // text reads back and matches the same name read from a file.
    std::string repaired;
    const bool valid = windowkit::TextFile::isUtf8(raw);
    if (!valid) repaired = windowkit::TextFile::toUtf8(raw);
    const std::string& s = valid ? raw : repaired;
    out += '"';
    // The bytes are read as unsigned so that those of multi-byte UTF-8 characters are 128 or more
    // and pass through; as negative values they would fall into the control-character branch
    // below.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Appends the JSON of one value to out by walking it recursively. Instances are filled by
// position, so reordering these fields would silently change what the callers set.
struct JsonWriter {
    std::string_view indent;
    std::string out;
    int depth = 0;
    std::string_view file;  // named when keys are left out
    bool tell = true;       // false while writing a left-out value for its message
    bool exact = false;     // Floats to the last bit

    void newline(int level) {
        // An empty indent selects compact output, without any line breaks.
        if (indent.empty()) return;
        out += '\n';
        for (int i = 0; i < level; i++) out += indent;
    }

    void write(const Dynamic& d, int level) {
        // The top value is level 0, so level 512 is still written and 513 throws. This is what
        // stops a record or object that contains itself.
        if (level > static_cast<int>(kMaxDepth))
            throw PixError("JSON writing: value nested too deeply (cyclic reference?)");
        switch (d.type()) {
            case Dynamic::Type::Null:
            case Dynamic::Type::Opaque:
                out += "null";
                break;
            case Dynamic::Type::Bool:
                out += d.asBool() ? "true" : "false";
                break;
            case Dynamic::Type::Int:
                out += std::to_string(d.asInt());
                break;
            case Dynamic::Type::Float: {
                double v = d.asFloat();
                // JSON has no notation for NaN or infinity.
                if (!std::isfinite(v))
                    out += "null";
                else if (!exact)
                    out += PixNumber::toString(v);
                else
                    // "-0" would read back as the Int 0: the sign of a zero takes a fraction.
                    out += v == 0 && std::signbit(v) ? "-0.0" : PixNumber::toExactString(v);
                break;
            }
            case Dynamic::Type::String:
                writeString(out, d.str());
                break;
            case Dynamic::Type::Array: {
                const auto& a = *d.arrayPtr();
                out += '[';
                for (size_t i = 0; i < a.size(); i++) {
                    if (i) out += ',';
                    newline(level + 1);
                    write(a[i], level + 1);
                }
                // An empty array stays [] even in indented output.
                if (!a.empty()) newline(level);
                out += ']';
                break;
            }
            case Dynamic::Type::Record:
                writeEntries(d.recordPtr()->entries(), level);
                break;
            // An object is written like a record of its reflected fields; fields without a getter
            // are passed over.
            case Dynamic::Type::Object: {
                auto obj = d.object();
                std::vector<std::pair<std::string, Dynamic>> fields;
                const PixClass& cls = obj->pixClass();
                for (const auto& name : cls.fieldNames()) {
                    const PixField* f = cls.findField(name);
                    if (f && f->get) fields.emplace_back(name, f->get(*obj));
                }
                writeEntries(fields, level);
                break;
            }
        }
    }

    void writeEntries(const std::vector<std::pair<std::string, Dynamic>>& entries, int level) {
        // Keys that are not UTF-8 may read as another key does: one of them is
        // written, by TextFile's rule.
        std::vector<windowkit::TextFile::Key> keys;
        // Both lists stay empty when all keys are UTF-8. Otherwise they run parallel to entries,
        // and kept[i] is the index of the entry written for key i, equal to i when that entry
        // itself is written.
        std::vector<size_t> kept;
        for (const auto& entry : entries) {
            if (windowkit::TextFile::isUtf8(entry.first)) continue;
            // One bad key is enough to need the readings of all keys, since it may clash with a
            // valid one. The lists are built once and the search stops.
            for (const auto& [k, v] : entries) keys.push_back(windowkit::TextFile::key(k));
            kept = windowkit::TextFile::keptKeys(keys);
            break;
        }
        out += '{';
        // Tracked apart from i because entry 0 may be left out, and a comma must not follow the
        // opening brace.
        bool first = true;
        for (size_t i = 0; i < entries.size(); i++) {
            const auto& [k, v] = entries[i];
            if (!kept.empty() && kept[i] != i) {
                if (tell) {
                    // The dropped value is rendered compactly by a second writer for the message.
                    // With tell off, keys dropped inside it are not reported separately.
                    JsonWriter value{"", {}, 0, file, false};
                    value.write(v, level + 1);
                    windowkit::TextFile::tellLeftOut(file, keys[i], keys[kept[i]], value.out);
                }
                continue;
            }
            if (!first) out += ',';
            first = false;
            newline(level + 1);
            writeString(out, kept.empty() ? k : keys[i].text);
            out += indent.empty() ? ":" : ": ";
            write(v, level + 1);
        }
        if (!entries.empty()) newline(level);
        out += '}';
    }
};

// Builds Dynamic values straight from the parser's events, so key order and
// the Int/Float distinction survive.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Set by the first event that arrives with no container open, and complete once parsing
    // succeeds.
    Dynamic root;
    std::string error;

    bool null() override { return put(Dynamic()); }
    bool boolean(bool v) override { return put(Dynamic(v)); }
    bool number_integer(number_integer_t v) override { return put(Dynamic(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Dynamic(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Dynamic(v)); }
    bool string(string_t& v) override { return put(Dynamic(std::move(v))); }
    // JSON text has no binary values, but the parser interface requires the handler.
    bool binary(binary_t&) override { return put(Dynamic()); }
    bool start_object(std::size_t) override { return open(Dynamic::record()); }
    bool key(string_t& k) override {
        // The value's event comes after its key. One slot is enough despite nesting: in
        // {"a":{"b":1}} the inner record is stored under a before b replaces it.
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Dynamic::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        // The library starts its messages with a bracketed exception name and number; only the
        // readable part after it is kept.
        auto p = error.find("] ");
        if (error.rfind("[json.exception", 0) == 0 && p != std::string::npos) error = error.substr(p + 2);
        return false;
    }

private:
    // The open containers, outermost first. Each entry shares its container with the copy already
    // placed in the tree, so filling the top one fills the result.
    std::vector<Dynamic> stack_;
    std::string pendingKey_;

    // Places a value where the parser currently is: as the root, at the end of the open array, or
    // under the pending key of the open record.
    bool put(Dynamic v) {
        if (stack_.empty()) {
            root = std::move(v);
        } else if (stack_.back().isArray()) {
            stack_.back().push(std::move(v));
        } else {
            stack_.back().set(pendingKey_, std::move(v));
        }
        return true;
    }
    // Puts the container into its parent first and only then makes it the current one; the other
    // way round it would be inserted into itself. With 512 containers already open the next one is
    // refused, and returning false stops the parser.
    bool open(Dynamic container) {
        // Deeper records would make the value's own destruction recurse too far.
        if (stack_.size() >= kMaxDepth) {
            error = "value nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        put(container);
        stack_.push_back(std::move(container));
        return true;
    }
    // Nothing needs storing here, because open already attached the container to its parent.
    bool close() {
        stack_.pop_back();
        return true;
    }
};

}  // namespace

// The file name does not affect the output; it only identifies the source when keys are reported
// as left out.
std::string Dynamic::toJson(std::string_view indent, std::string_view file) const {
    JsonWriter w{indent, {}, 0, file};
    w.write(*this, 0);
    return std::move(w.out);
}

// Compact output in which finite Floats keep their full precision, where toJson uses the ordinary
// number text.
std::string Dynamic::toExactJson(std::string_view file) const {
    JsonWriter w{"", {}, 0, file};
    w.exact = true;
    w.write(*this, 0);
    return std::move(w.out);
}

// Failure is reported only by PixJsonError, so a null result means the text was the JSON value
// null. Empty text and anything after the first value are errors too.
Dynamic Dynamic::parseJson(std::string_view text) {
    JsonBuilder builder;
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    // The builder sets its own message for excessive nesting; the fixed text covers a stop that
    // left none.
    if (!ok) throw PixJsonError(builder.error.empty() ? "invalid JSON" : builder.error);
    return builder.root;
}
