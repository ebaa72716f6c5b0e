#include "displaykit/storage/SharedObject.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "displaykit/KitError.h"
#include "displaykit/storage/SafeFile.h"
#include "windowkit/TextFile.h"

namespace fs = std::filesystem;

namespace displaykit {

namespace {

using Record = SharedObject::Record;

struct Registry {
    std::map<std::string, std::shared_ptr<SharedObject>> objects;
    std::string appFolder = "pixgame";
    bool hooksInstalled = false;
    std::terminate_handler previousTerminate = nullptr;
};

Registry& registry() {
    static Registry* r = new Registry();  // outlives the exit-time write
    return *r;
}

void writeAllAtExit() { SharedObject::flushAll(); }

void terminateWithWrite() {
    SharedObject::flushAll();
    if (registry().previousTerminate) registry().previousTerminate();
    std::abort();
}

// A record-lock on the storage folder, shared by every copy of the program
// that runs on it, marks a copy as running; the folder's flock is held only
// while a copy looks for the others or writes, so that no two of them read
// and write a record at once. (The two kinds of lock do not meet.)
void watchForAnotherCopy() {
    static bool watched = false;
    if (watched) return;
    watched = true;
    const std::string folder = SharedObject::storageFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct flock running {};
    running.l_type = F_WRLCK;
    running.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &running) == 0 && running.l_type != F_UNLCK)
        std::fprintf(stderr,
                     "SharedObject: another copy of the program is using %s; each write keeps what the "
                     "other wrote, and of a value both changed the later change\n",
                     folder.c_str());
    running = {};
    running.l_type = F_RDLCK;
    running.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &running);
    ::flock(fd, LOCK_UN);
    // The descriptor stays open: the record-lock lasts until the process ends.
}

// The storage folder's flock, held for one write of a record: the file read
// again, this copy's changes put into it and the result written. A folder
// that cannot be opened or locked is written without. A write that starts
// while this process holds the lock (the write at a crash, during another)
// goes on under it rather than wait for itself.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        if (held_) return;
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
        held_ = true;
    }
    ~FolderLock() {
        if (fd_ < 0) return;
        ::close(fd_);
        held_ = false;
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    static inline bool held_ = false;
    int fd_ = -1;
};

void installExitHooks() {
    Registry& r = registry();
    if (r.hooksInstalled) return;
    r.hooksInstalled = true;
    std::atexit(writeAllAtExit);
    r.previousTerminate = std::set_terminate(terminateWithWrite);
}

// Levels of nesting a stored record may have.
constexpr int kMaxRecordDepth = 256;

// A name or path component that stays a plain file name.
bool safeComponent(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (unsigned char c : s) {
        if (c < 32 || c == 127) return false;
        if (std::string_view("\\/~%&;:\"',<>?#*|").find(char(c)) != std::string_view::npos) return false;
    }
    return true;
}

using windowkit::TextFile;

// How makeUtf8 finds each key of an object as its writer gave it.
using KeyOf = std::function<TextFile::Key(const std::string& key)>;

// Makes every string and key of the record UTF-8 as text files are read
// (TextFile), writing once, by TextFile's rule, the keys of one object that
// then read the same; each one left out is told with the file. Throws KitError
// for a record nested deeper than a stored file may be.
void makeUtf8(Record& value, const std::string& file, const KeyOf& keyOf, int depth = 0) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (!TextFile::isUtf8(text)) text = TextFile::toUtf8(text);
        return;
    }
    if (!value.is_structured()) return;
    if (depth >= kMaxRecordDepth)
        throw KitError("Error #2130: Unable to flush SharedObject: the record nests deeper than " +
                       std::to_string(kMaxRecordDepth) + " levels, which no run reads back: " + file);
    if (value.is_array()) {
        for (Record& item : value) makeUtf8(item, file, keyOf, depth + 1);
        return;
    }
    std::vector<TextFile::Key> keys;
    bool asTheyAre = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        keys.push_back(keyOf(it.key()));
        asTheyAre = asTheyAre && keys.back().text == it.key();
    }
    const std::vector<size_t> kept = TextFile::keptKeys(keys);
    for (size_t i = 0; i < kept.size(); i++) asTheyAre = asTheyAre && kept[i] == i;
    if (asTheyAre) {
        for (Record& item : value) makeUtf8(item, file, keyOf, depth + 1);
        return;
    }
    Record written = Record::object();
    Record::object_t& entries = written.get_ref<Record::object_t&>();
    entries.reserve(value.size());
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        if (kept[i] != i) {
            TextFile::tellLeftOut(file, keys[i], keys[kept[i]],
                                  it.value().dump(-1, ' ', false, Record::error_handler_t::replace));
            continue;
        }
        makeUtf8(it.value(), file, keyOf, depth + 1);
        // The keys kept read apart: each is appended, not looked up among the others.
        entries.emplace_back(keys[i].text, std::move(it.value()));
    }
    value = std::move(written);
}

// Builds a record from the parser's events as the library's own parse does,
// but appends each key to its object rather than looking it up among the keys
// already there: an ordered record's look-up walks them all, so a parse of an
// object would grow with the square of its keys. The keys an object repeats
// are merged when it ends, into the first one's place with the last one's
// value, as the library's parse leaves them.
class RecordBuilder final : public nlohmann::json_sax<Record> {
public:
    explicit RecordBuilder(Record& root) : root_(root) {}

    // Whether some value lies below more than kMaxRecordDepth levels.
    bool tooDeep() const { return tooDeep_; }
    // The parser's message when the text is not JSON.
    const std::string& error() const { return error_; }

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(Record::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        open_.push_back(&place(Record::object()));
        return true;
    }
    bool key(string_t& k) override {
        noteDepth();
        open_.back()->get_ref<Record::object_t&>().emplace_back(std::move(k), nullptr);
        return true;
    }
    bool end_object() override {
        mergeRepeatedKeys(open_.back()->get_ref<Record::object_t&>());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back(&place(Record::array()));
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = e.what();
        return false;
    }

private:
    Record& root_;
    // The open arrays and objects, outermost first. Only the innermost grows,
    // so the others' elements stay where they are.
    std::vector<Record*> open_;
    bool tooDeep_ = false;
    std::string error_;

    void noteDepth() { tooDeep_ = tooDeep_ || open_.size() > static_cast<size_t>(kMaxRecordDepth); }

    bool put(Record&& value) {
        place(std::move(value));
        return true;
    }
    // Puts the value in the innermost open value (after its last key for an object).
    Record& place(Record&& value) {
        noteDepth();
        if (open_.empty()) return root_ = std::move(value);
        Record& into = *open_.back();
        if (into.is_array()) {
            into.get_ref<Record::array_t&>().push_back(std::move(value));
            return into.back();
        }
        return into.get_ref<Record::object_t&>().back().second = std::move(value);
    }

    static void mergeRepeatedKeys(Record::object_t& entries) {
        if (entries.size() < 2) return;
        std::unordered_set<std::string_view> seen;
        seen.reserve(entries.size());
        bool repeated = false;
        for (const auto& entry : entries) repeated = !seen.insert(entry.first).second || repeated;
        if (!repeated) return;
        // Each key's place among the merged entries.
        std::unordered_map<std::string_view, size_t> at;
        Record::object_t merged;
        for (auto& [key, value] : entries) {
            const auto [found, first] = at.try_emplace(key, merged.size());
            if (first)
                merged.emplace_back(key, std::move(value));
            else
                (merged.begin() + static_cast<std::ptrdiff_t>(found->second))->second = std::move(value);
        }
        entries = std::move(merged);
    }
};

// An owner's JSON text, made UTF-8 as text files are read, with every key as
// its writer gave it: `indexed` holds each key's number in `keys` in its place,
// so that no two keys are taken for one while it is parsed. The keys numbered
// in `escaped` are still JSON strings, escapes and quotes included, to be read
// once the text is known to be JSON.
struct OwnText {
    std::string indexed;
    std::vector<TextFile::Key> keys;
    std::vector<size_t> escaped;
};

// Whether JSON reads the string's inside as it stands: no escape, no control character.
bool plainJsonString(std::string_view inside) {
    return std::none_of(inside.begin(), inside.end(),
                        [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

OwnText readOwnText(std::string_view text) {
    OwnText own;
    own.indexed.reserve(text.size() + text.size() / 8);
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            const size_t next = std::min(text.find('"', i), text.size());
            own.indexed += TextFile::toUtf8(text.substr(i, next - i));
            i = next;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        const bool closed = end < text.size();
        const std::string_view inside = text.substr(i + 1, std::min(end, text.size()) - i - 1);
        size_t after = closed ? end + 1 : text.size();
        while (after < text.size() && isJsonSpace(text[after])) after++;
        if (closed && after < text.size() && text[after] == ':') {
            TextFile::Key key = TextFile::key(inside);
            if (!plainJsonString(inside)) {
                key.text = "\"" + key.text + "\"";
                own.escaped.push_back(own.keys.size());
            }
            own.indexed += '"';
            own.indexed += std::to_string(own.keys.size());
            own.indexed += '"';
            own.keys.push_back(std::move(key));
        } else {
            own.indexed += '"';
            own.indexed += TextFile::toUtf8(inside);
            if (closed) own.indexed += '"';
        }
        i = closed ? end + 1 : text.size();
    }
    return own;
}

// The owner's text as the record it stores; throws KitError naming the file
// when it is not JSON or not an object.
Record parseOwnText(const std::string& text, const std::string& file) {
    OwnText own = readOwnText(text);
    // The reason is the parser's for the owner's text itself, made UTF-8.
    auto notJson = [&](const std::string& why) {
        std::string reason = why;
        try {
            const Record unused = Record::parse(TextFile::toUtf8(text));
        } catch (const Record::exception& e) {
            reason = e.what();
        }
        return KitError("Error #2130: Unable to flush SharedObject: the record's text is not JSON (" +
                        reason + "): " + file);
    };
    Record parsed;
    try {
        for (size_t k : own.escaped) own.keys[k].text = Record::parse(own.keys[k].text).get<std::string>();
    } catch (const Record::exception& e) {
        throw notJson(e.what());
    }
    RecordBuilder builder(parsed);
    if (!Record::sax_parse(own.indexed, &builder)) throw notJson(builder.error());
    if (!parsed.is_object())
        throw KitError("Error #2130: Unable to flush SharedObject: the record is " +
                       std::string(parsed.type_name()) + ", not an object: " + file);
    makeUtf8(parsed, file, [&own](const std::string& index) { return own.keys.at(std::stoul(index)); });
    return parsed;
}

// A flag, or an array of flags, that only ever turns true, as this copy
// changed it to, put over what the file holds: each entry the file holds true
// stays true, and entries past the end of this copy's array stay as the file
// has them.
Record keepTrue(const Record& there, const Record& mine) {
    if (there.is_boolean() && there.get<bool>()) return there;
    if (!there.is_array() || !mine.is_array()) return mine;
    Record merged = mine;
    for (size_t i = 0; i < there.size(); i++) {
        const Record& flag = there[i];
        if (i >= merged.size())
            merged.push_back(flag);
        else if (flag.is_boolean() && flag.get<bool>())
            merged[i] = true;
    }
    return merged;
}

// Puts into `disk` every value that this copy changed from `base` to
// `mine`, at the depth of the object in which it changed, so that what
// another copy wrote to other keys, or to other entries of one map, stays.
// Where both changed a value, this later change wins, except that in an
// object whose numbers only grow (`onlyGrow`) a higher number that another
// copy wrote stays, over a lower one and over its removal, and that a top-level
// value `flags` names keeps every true of the file's (keepTrue) and is never
// removed. `growing` names the top level's maps of such numbers.
void applyChanges(Record& disk, const Record& base, const Record& mine, bool onlyGrow,
                  const std::set<std::string>* growing, const std::set<std::string>* flags = nullptr) {
    static const Record kEmpty = Record::object();
    std::unordered_map<std::string_view, const Record*> before;
    before.reserve(base.size());
    for (auto it = base.begin(); it != base.end(); ++it) before.emplace(it.key(), &it.value());
    std::unordered_set<std::string_view> now;
    now.reserve(mine.size());
    std::vector<std::pair<const std::string*, const Record*>> changed;
    for (auto it = mine.begin(); it != mine.end(); ++it) {
        now.insert(it.key());
        const auto was = before.find(it.key());
        if (was == before.end() || *was->second != it.value()) changed.emplace_back(&it.key(), &it.value());
    }
    std::vector<std::string_view> removed;
    for (auto it = base.begin(); it != base.end(); ++it)
        if (!now.contains(it.key())) removed.push_back(it.key());
    if (changed.empty() && removed.empty()) return;

    Record::object_t& entries = disk.get_ref<Record::object_t&>();
    // The ordered record's own [] looks keys up; these are places.
    auto entry = [&entries](size_t i) -> auto& {
        return *(entries.begin() + static_cast<std::ptrdiff_t>(i));
    };
    std::unordered_map<std::string, size_t> at;
    at.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); i++) at.emplace(entry(i).first, i);
    for (const auto& [key, value] : changed) {
        const auto was = before.find(*key);
        const Record* old = was == before.end() ? nullptr : was->second;
        const auto found = at.find(*key);
        Record* there = found == at.end() ? nullptr : &entry(found->second).second;
        if (value->is_object() && there && there->is_object()) {
            applyChanges(*there, old && old->is_object() ? *old : kEmpty, *value,
                         growing && growing->contains(*key), nullptr);
            continue;
        }
        if (onlyGrow && there && there->is_number() && value->is_number() && *value < *there &&
            (!old || *old != *there))
            continue;
        if (there && flags && flags->contains(*key)) {
            *there = keepTrue(*there, *value);
            continue;
        }
        if (there) {
            *there = *value;
        } else {
            at.emplace(*key, entries.size());
            entries.emplace_back(*key, *value);
        }
    }
    std::vector<bool> gone(entries.size());
    for (std::string_view key : removed) {
        const auto found = at.find(std::string(key));
        if (found == at.end()) continue;
        const Record& there = entry(found->second).second;
        if (onlyGrow && there.is_number() && *before.at(key) != there) continue;
        if (flags && flags->contains(std::string(key))) continue;
        gone[found->second] = true;
    }
    // The keys come in this copy's order, then those only the file holds, as
    // they stand there: a copy alone writes its record as it holds it.
    Record::object_t ordered;
    ordered.reserve(entries.size());
    std::vector<bool> placed(entries.size());
    auto place = [&](size_t i) {
        if (gone[i] || placed[i]) return;
        placed[i] = true;
        ordered.emplace_back(entry(i).first, std::move(entry(i).second));
    };
    for (auto it = mine.begin(); it != mine.end(); ++it)
        if (const auto found = at.find(it.key()); found != at.end()) place(found->second);
    for (size_t i = 0; i < entries.size(); i++) place(i);
    entries = std::move(ordered);
}

// A file the player has made read-only: no write permission for its owner,
// or none for this process.
bool readOnlyFile(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share";
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string file)
    : name_(std::move(name)),
      file_(std::move(file)),
      data_(std::make_shared<Record>(Record::object())),
      base_(std::make_shared<Record>(Record::object())) {}

void SharedObject::setApplicationFolder(const std::string& folder) { registry().appFolder = folder; }

std::string SharedObject::storageFolder() { return dataHome() + "/" + registry().appFolder; }

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name,
                                                     const std::optional<std::string>& localPath, bool) {
    if (name.empty()) throw KitError("Error #2134: Cannot create SharedObject: empty name");
    if (!safeComponent(name))
        throw KitError("Error #2134: Cannot create SharedObject: bad name \"" + name + "\"");
    // The path is a folder below the application's folder, one component at a time.
    std::string sub;
    if (localPath) {
        std::stringstream ss(*localPath);
        std::string part;
        while (std::getline(ss, part, '/')) {
            if (part.empty() || part == ".") continue;
            if (!safeComponent(part))
                throw KitError("Error #2134: Cannot create SharedObject: bad path \"" + *localPath + "\"");
            sub += part + "/";
        }
    }
    std::string key = sub + name;
    Registry& r = registry();
    auto it = r.objects.find(key);
    if (it != r.objects.end()) return it->second;
    watchForAnotherCopy();
    auto so = std::make_shared<SharedObject>(name, storageFolder() + "/" + sub + name + ".json");
    so->lockFolder_ = storageFolder();
    so->read();
    r.objects[key] = so;
    installExitHooks();
    return so;
}

void SharedObject::read() {
    Record stored;
    if (readFile(stored, true) == Stored::READ) *data_ = std::move(stored);
    *base_ = *data_;
}

SharedObject::Stored SharedObject::readFile(Record& into, bool atStart) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return Stored::NONE;
    // At a write, what is not a file it can read is left for the write to report.
    if (!atStart && !fs::is_regular_file(file_, ec)) return Stored::NONE;
    std::ifstream in(file_, std::ios::binary);
    if (!atStart && !in.is_open()) return Stored::NONE;
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = std::move(buf).str();
    // What this object last read or wrote, still there, is not parsed again.
    if (!atStart && !in.bad() && !baseText_.empty() && text == baseText_) return Stored::SAME;
    // A record nested deeper than any save needs is damaged too: the engine's
    // own records refuse such depths, and their writers recurse.
    Record parsed;
    RecordBuilder builder(parsed);
    const bool json = Record::sax_parse(text, &builder);
    if (!in.bad() && json && !builder.tooDeep() && parsed.is_object()) {
        into = std::move(parsed);
        baseText_ = std::move(text);
        return Stored::READ;
    }
    // A damaged file is kept beside the new one under a name no earlier damaged
    // file holds, so no later write and no later damage overwrites it.
    std::string aside = file_ + ".damaged";
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); n++)
        aside = file_ + ".damaged-" + std::to_string(n);
    fs::rename(file_, aside, ec);
    if (ec) {
        // Not set aside: the object never writes over the file.
        keepOff_ = true;
        std::fprintf(
            stderr, "SharedObject: %s is damaged and could not be set aside (%s); %sit will not be written\n",
            file_.c_str(), ec.message().c_str(), atStart ? "starting empty, " : "");
        return Stored::DAMAGED;
    }
    std::fprintf(stderr, "SharedObject: %s is damaged; set aside as %s, %s\n", file_.c_str(), aside.c_str(),
                 atStart ? "starting empty" : "writing this copy's whole record");
    return Stored::DAMAGED;
}

SharedObjectFlushStatus SharedObject::flush(int) {
    if (beforeWrite_) beforeWrite_();
    std::error_code ec;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    // Bytes that are not UTF-8 are taken as text files are read, so no string
    // the owner holds keeps its record from being written, and keys that then
    // read the same are written once.
    if (serializer_)
        *data_ = parseOwnText(serializer_(), file_);
    else
        makeUtf8(*data_, file_, [](const std::string& key) { return TextFile::key(key); });
    auto keptOff = [this] {
        return KitError("Error #2130: Unable to flush SharedObject: " + file_ +
                        " is damaged and was not set aside; it is not overwritten");
    };
    if (keepOff_) throw keptOff();
    // A file the player made read-only stays as it is; the record keeps this
    // copy's changes for a write once the file can be written again.
    if (readOnlyFile(file_)) {
        if (*data_ == *base_) return SharedObjectFlushStatus::FLUSHED;
        if (!toldReadOnly_)
            std::fprintf(
                stderr,
                "SharedObject: %s is read-only; the game's changes are kept in memory and not saved\n",
                file_.c_str());
        toldReadOnly_ = true;
        return SharedObjectFlushStatus::PENDING;
    }
    // Another copy of the program may have written the file since this one
    // last read or wrote it: only what this copy changed since then goes into
    // what the file holds now. A file gone or damaged meanwhile gets this
    // copy's whole record.
    const FolderLock lock(lockFolder_.empty() ? fs::path(file_).parent_path().string() : lockFolder_);
    Record stored;
    const Stored found = readFile(stored, false);
    if (found == Stored::SAME) {
        stored = *base_;
    } else if (found != Stored::READ) {
        if (keepOff_) throw keptOff();
        stored = *base_;
    }
    applyChanges(stored, *base_, *data_, false, &growing_, &flags_);
    std::string text = stored.dump(1, '\t', false, Record::error_handler_t::replace);
    try {
        SafeFile::write(file_, text);
    } catch (const KitError& e) {
        throw KitError(std::string("Error #2130: Unable to flush SharedObject: ") + e.what());
    }
    baseText_ = std::move(text);
    *base_ = stored;
    const bool othersWrote = stored != *data_;
    *data_ = std::move(stored);
    if (othersWrote && afterMerge_) afterMerge_();
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::keepHigherNumbers(const std::string& key) { growing_.insert(key); }

void SharedObject::keepTrueFlags(const std::string& key) { flags_.insert(key); }

std::string SharedObject::dataText() const { return data_->dump(); }

void SharedObject::clear() {
    serializer_ = nullptr;
    keepOff_ = false;
    std::error_code ec;
    fs::remove(file_, ec);
    data_ = std::make_shared<Record>(Record::object());
    *base_ = Record::object();
    baseText_.clear();
}

void SharedObject::resetRegistry() { registry().objects.clear(); }

void SharedObject::flushAll() {
    for (auto& [key, so] : registry().objects) {
        try {
            so->flush();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "SharedObject: %s\n", e.what());
        }
    }
}

}  // namespace displaykit
