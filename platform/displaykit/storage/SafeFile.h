// Whole-file writes that a crash, a power loss or another process writing the
// same file cannot leave half done or mixed: the bytes go to a temporary file
// of the write's own beside the target, are synced to the disk, and that file
// is renamed over the old one (and the folder synced), so the path holds one
// whole content, never a mix.
#pragma once
#include <string>
#include <string_view>

namespace displaykit {

class SafeFile {
public:
    SafeFile() = delete;
    // Writes the bytes as the file's whole content. Throws KitError naming the
    // path (and the system's reason) when any step fails; the old file is
    // then left as it was and this write's temporary file removed.
    //
    // The temporary file is "<path>.<pid>.<n>.tmp", created new (never opened
    // over another's), so writes of one path by several threads or processes
    // at once each rename a whole content; the last rename wins. Each write
    // also removes its target's temporary files that a process which is gone
    // left behind (killed mid-write) once they are a minute old: the folder is
    // listed for them at the process's first write into it, not at every write,
    // so one left after that is found by a later run.
    static void write(const std::string& path, std::string_view bytes);

    // Whether a file name (no folder) is a write's temporary file, which no
    // listing of saved files should take for one.
    static bool isTemporary(std::string_view fileName);
};

}  // namespace displaykit
