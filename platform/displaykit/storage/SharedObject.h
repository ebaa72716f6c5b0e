// Local shared objects: named records kept between runs. Each is stored as a
// JSON file under $XDG_DATA_HOME (else ~/.local/share), in the application's
// own folder; writes go through SafeFile, so a crash never leaves a
// half-written file. A file that is not a JSON object (or nests deeper than
// 256 levels) is reported on standard error and set aside as "<file>.damaged"
// (or "-1", "-2", ... after it), and the object starts empty. Every shared
// object handed out is written again when the process exits, on the error
// path too. A second copy of the program on the same folder is told about the
// first on standard error and goes on: each write puts only what this copy
// changed since it last read or wrote the record into what the file holds
// then, so neither copy undoes the other's values. A file the player made
// read-only is told about once on standard error and never written: the
// record keeps what changed, and writes it once the file can be written.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>

namespace displaykit {

enum class SharedObjectFlushStatus { FLUSHED = 0, PENDING = 1 };

class SharedObject {
public:
    using Record = nlohmann::ordered_json;

    // The shared object stored under `name` and `localPath` (null and "/" are the
    // same place), read from its file or created empty; the same object again for
    // the same name and path within one run. Throws KitError for an empty name,
    // a name or path with characters a file name cannot hold, or one that would
    // leave the storage folder ("..").
    static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                  const std::optional<std::string>& localPath = std::nullopt,
                                                  bool secure = false);

    // The data record: the same object until `clear`.
    const std::shared_ptr<Record>& get_data() const { return data_; }

    // Writes the record now: what the file holds at this moment (read again
    // under the storage folder's lock), with every value this object's record
    // changed since it was last read or written put in, each at the depth of
    // the object it changed in (one entry of a map is one change). Of a value
    // that another copy of the program changed too, this later change wins
    // (see keepHigherNumbers). The record then is what was written, the other
    // copy's values included. What it writes is always JSON the next run reads
    // back (text that is not UTF-8 is made UTF-8 first, see setSerializer).
    // Throws KitError naming the file and the cause when it cannot: a
    // serialiser whose text is not JSON or not an object, a record nested
    // deeper than 256 levels, a damaged file that could not be set aside, or
    // the write itself. A read-only file is left as it is: PENDING while this
    // object holds changes the file lacks (told once), FLUSHED when it holds none.
    SharedObjectFlushStatus flush(int minDiskSpace = 0);
    // Deletes the stored file and gives the object a new empty record.
    void clear();

    // Runs before every write (flush and the write at exit): an owner that keeps
    // its own copy of the record puts it into `get_data()` here.
    void setBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }
    // Runs after a write that took in values another copy wrote: an owner that
    // keeps its own copy of the record takes `dataText()` into it here.
    void setAfterMerge(std::function<void()> hook) { afterMerge_ = std::move(hook); }

    // The map under the top-level `key` holds numbers that only grow: where a
    // write finds a higher number for an entry in the file than this object
    // changed it to (or removed it from), the file's stays.
    void keepHigherNumbers(const std::string& key);
    // The top-level `key` holds a flag, or an array of flags, that only turns
    // true (an unlock): where a write finds true in the file, for the flag or
    // for an entry of the array, that this object changed to false or left
    // out, true stays; the key is never removed from the file.
    void keepTrueFlags(const std::string& key);

    // For owners that keep the record in a type of their own: the stored record
    // as JSON text, and a serialiser whose JSON text every write stores instead
    // of `get_data()` (it must give a JSON object; `clear` drops it).
    //
    // Bytes of that text, and of strings and keys put into `get_data()`, that
    // are not UTF-8 are read as Windows-1252 characters, as windowkit::TextFile
    // reads text files, and the record stored becomes `get_data()`. Keys of one
    // object that then read the same (or that the text repeats) are stored
    // once, by the rule TextFile.h gives; each left out is told to TextFile's
    // key notice with this file and its value.
    std::string dataText() const;
    void setSerializer(std::function<std::string()> serializer) { serializer_ = std::move(serializer); }

    const std::string& name() const { return name_; }
    const std::string& filePath() const { return file_; }

    // The application's folder under the data directory (set from the
    // application's metadata at start-up; "pixgame" until then).
    static void setApplicationFolder(const std::string& folder);
    static std::string storageFolder();
    // Writes every shared object handed out (at exit). Errors are reported on
    // standard error and do not stop the others.
    static void flushAll();
    // Forgets every shared object handed out, without writing them; the next
    // getLocal reads its file again (tests and fuzzing).
    static void resetRegistry();

    SharedObject(std::string name, std::string file);

private:
    // What a read found: no file, a record, the text last read or written, a damaged file.
    enum class Stored { NONE, READ, SAME, DAMAGED };

    void read();
    // Reads the file into `into`; a damaged one is set aside (or, when it
    // cannot be, keepOff_ set) and told on standard error, as found when the
    // object is made or when it writes.
    Stored readFile(Record& into, bool atStart);

    std::string name_;
    std::string file_;
    // The folder whose lock a write holds: the storage folder.
    std::string lockFolder_;
    std::shared_ptr<Record> data_;
    // What the file held when this object last read or wrote it, as a record and as text.
    std::shared_ptr<Record> base_;
    std::string baseText_;
    std::set<std::string> growing_;
    std::set<std::string> flags_;
    std::function<void()> beforeWrite_;
    std::function<void()> afterMerge_;
    std::function<std::string()> serializer_;
    // Set when a damaged file could not be set aside: flush refuses to write over it.
    bool keepOff_ = false;
    // Set once a write has told that the file is read-only.
    bool toldReadOnly_ = false;
};

}  // namespace displaykit
