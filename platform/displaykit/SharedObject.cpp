#include "displaykit/SharedObject.h"

#include <fcntl.h>
#include <sys/file.h>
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
#include <sstream>
#include <string_view>
#include <vector>

#include "displaykit/KitError.h"
#include "displaykit/SafeFile.h"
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

// Holds a lock on the storage folder for as long as the process runs, so that
// a second copy of the program started on the same folder is told about the
// first. Both go on: every write is whole (SafeFile), and of two copies writing
// one record the last to write keeps it.
void watchForAnotherCopy() {
    static bool watched = false;
    if (watched) return;
    watched = true;
    const std::string folder = SharedObject::storageFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        std::fprintf(stderr,
                     "SharedObject: another copy of the program is using %s; each record is written whole, "
                     "and the copy that writes a record last keeps it\n",
                     folder.c_str());
    // The descriptor stays open: the lock lasts until the process ends.
}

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
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        if (kept[i] != i) {
            TextFile::tellLeftOut(file, keys[i], keys[kept[i]],
                                  it.value().dump(-1, ' ', false, Record::error_handler_t::replace));
            continue;
        }
        makeUtf8(it.value(), file, keyOf, depth + 1);
        written[keys[i].text] = std::move(it.value());
    }
    value = std::move(written);
}

// An owner's JSON text, made UTF-8 as text files are read, with every key as
// its writer gave it: `indexed` holds each key's number in `keys` in its place,
// so that no two keys are taken for one while it is parsed; `plain` is the
// text itself, for the reason it is not JSON.
struct OwnText {
    std::string indexed;
    std::string plain;
    std::vector<TextFile::Key> keys;
};

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

OwnText readOwnText(std::string_view text) {
    OwnText own;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            const size_t next = std::min(text.find('"', i), text.size());
            const std::string between = TextFile::toUtf8(text.substr(i, next - i));
            own.indexed += between;
            own.plain += between;
            i = next;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        const bool closed = end < text.size();
        const std::string_view inside = text.substr(i + 1, std::min(end, text.size()) - i - 1);
        size_t after = closed ? end + 1 : text.size();
        while (after < text.size() && isJsonSpace(text[after])) after++;
        const std::string token = "\"" + TextFile::toUtf8(inside) + (closed ? "\"" : "");
        own.plain += token;
        if (closed && after < text.size() && text[after] == ':') {
            TextFile::Key key = TextFile::key(inside);
            key.text = token;  // still escaped; read once the text is known to be JSON
            own.indexed += "\"" + std::to_string(own.keys.size()) + "\"";
            own.keys.push_back(std::move(key));
        } else {
            own.indexed += token;
        }
        i = closed ? end + 1 : text.size();
    }
    return own;
}

// The owner's text as the record it stores; throws KitError naming the file
// when it is not JSON or not an object.
Record parseOwnText(const std::string& text, const std::string& file) {
    OwnText own = readOwnText(text);
    auto notJson = [&](const std::string& why) {
        std::string reason = why;
        try {
            const Record unused = Record::parse(own.plain);
        } catch (const Record::exception& e) {
            reason = e.what();
        }
        return KitError("Error #2130: Unable to flush SharedObject: the record's text is not JSON (" +
                        reason + "): " + file);
    };
    Record parsed;
    try {
        for (TextFile::Key& key : own.keys) key.text = Record::parse(key.text).get<std::string>();
        parsed = Record::parse(own.indexed);
    } catch (const Record::exception& e) {
        throw notJson(e.what());
    }
    if (!parsed.is_object())
        throw KitError("Error #2130: Unable to flush SharedObject: the record is " +
                       std::string(parsed.type_name()) + ", not an object: " + file);
    makeUtf8(parsed, file, [&own](const std::string& index) { return own.keys.at(std::stoul(index)); });
    return parsed;
}

std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share";
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string file)
    : name_(std::move(name)), file_(std::move(file)), data_(std::make_shared<Record>(Record::object())) {}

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
    so->read();
    r.objects[key] = so;
    installExitHooks();
    return so;
}

void SharedObject::read() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // A record nested deeper than any save needs is damaged too: the engine's
    // own records refuse such depths, and their writers recurse.
    bool tooDeep = false;
    Record parsed = Record::parse(
        buf.str(),
        [&tooDeep](int depth, Record::parse_event_t, Record&) {
            if (depth > kMaxRecordDepth) tooDeep = true;
            return true;
        },
        false);
    if (!in.bad() && !tooDeep && !parsed.is_discarded() && parsed.is_object()) {
        *data_ = std::move(parsed);
        return;
    }
    // A damaged file is kept beside the new one under a name no earlier damaged
    // file holds, so no later write and no later damage overwrites it.
    std::string aside = file_ + ".damaged";
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); n++)
        aside = file_ + ".damaged-" + std::to_string(n);
    fs::rename(file_, aside, ec);
    if (ec) {
        // Not set aside: the object starts empty but never writes over the file.
        keepOff_ = true;
        std::fprintf(stderr,
                     "SharedObject: %s is damaged and could not be set aside (%s); starting empty, "
                     "it will not be written\n",
                     file_.c_str(), ec.message().c_str());
        return;
    }
    std::fprintf(stderr, "SharedObject: %s is damaged; set aside as %s, starting empty\n", file_.c_str(),
                 aside.c_str());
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
    if (keepOff_)
        throw KitError("Error #2130: Unable to flush SharedObject: " + file_ +
                       " is damaged and was not set aside; it is not overwritten");
    try {
        SafeFile::write(file_, data_->dump(1, '\t', false, Record::error_handler_t::replace));
    } catch (const KitError& e) {
        throw KitError(std::string("Error #2130: Unable to flush SharedObject: ") + e.what());
    }
    return SharedObjectFlushStatus::FLUSHED;
}

std::string SharedObject::dataText() const { return data_->dump(); }

void SharedObject::clear() {
    serializer_ = nullptr;
    keepOff_ = false;
    std::error_code ec;
    fs::remove(file_, ec);
    data_ = std::make_shared<Record>(Record::object());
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
