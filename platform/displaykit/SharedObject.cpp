#include "displaykit/SharedObject.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "displaykit/KitError.h"
#include "displaykit/SafeFile.h"
#include "windowkit/TextFile.h"

namespace fs = std::filesystem;

namespace displaykit {

namespace {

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
    if (serializer_) {
        // Bytes that are not UTF-8 are taken as text files are read, so no
        // string the owner holds keeps its record from being written.
        std::string text = serializer_();
        if (!windowkit::TextFile::isUtf8(text)) text = windowkit::TextFile::toUtf8(text);
        Record parsed;
        try {
            parsed = Record::parse(text);
        } catch (const Record::exception& e) {
            throw KitError("Error #2130: Unable to flush SharedObject: the record's text is not JSON (" +
                           std::string(e.what()) + "): " + file_);
        }
        if (!parsed.is_object())
            throw KitError("Error #2130: Unable to flush SharedObject: the record is " +
                           std::string(parsed.type_name()) + ", not an object: " + file_);
        *data_ = std::move(parsed);
    }
    if (keepOff_)
        throw KitError("Error #2130: Unable to flush SharedObject: " + file_ +
                       " is damaged and was not set aside; it is not overwritten");
    try {
        // A string put into the record itself that is not UTF-8 is written
        // with U+FFFD in place of each bad sequence, never refused.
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
