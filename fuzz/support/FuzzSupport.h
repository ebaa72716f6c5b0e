// What every fuzz target shares: the one-time start-up the program runs
// (statics, silent trace, headless drivers, a working and a data folder of
// the target's own), a folder asset library whose files a target rewrites
// with each input, and the check that a reader fails only with an error of
// its own.
//
// A target calls fuzzsupport::setUp() first in LLVMFuzzerTestOneInput. Inside
// `readerErrorsOnly`, an error the engine or the kit throws as a value
// (PixError, KitError) is the reader's answer to bad input; any other
// exception escaping the reader (an unchecked index, a failed conversion of
// the standard library, ...) is a finding and aborts, as a crash would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// Runs once per process: the start-up initialisation, trace silenced, the
// offscreen video and dummy audio drivers, a fresh folder of the process's own
// (pixfuzz-<pid> in workFoldersRoot()) as the working folder, and
// XDG_DATA_HOME inside it. The folders of processes that have ended are removed.
void setUp();
// Where the work folders are made: in memory (/dev/shm) where the machine has it.
std::string workFoldersRoot();
// The working folder setUp made.
const std::string& workFolder();

// Runs the reader; returns true when it finished, false when it threw a
// PixError or a KitError (whose message must not be empty). Anything else
// escaping it aborts the process with the exception's type and message.
bool readerErrorsOnly(const std::function<void()>& reader);

// The input as text.
inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes bytes to a file (folders made), truncating it first.
void writeFile(const std::string& path, std::string_view bytes);

// A folder below the working folder registered as the "default" asset library,
// holding the ids given (each an empty file at first). Set the content of an
// id with put() before calling the reader; the library reads files on use.
class AssetFolder {
public:
    explicit AssetFolder(const std::vector<std::string>& ids);
    void put(const std::string& id, std::string_view bytes) const;
    std::string path(const std::string& id) const;

private:
    std::string root_;
};

}  // namespace fuzzsupport
