// Whole-file writes that a crash or a power loss cannot leave half done: the
// bytes go to "<path>.tmp" beside the file, are synced to the disk, and the
// temporary file is renamed over the old one (and the folder synced), so the
// path holds either the old content or the new, never a mix.
#pragma once
#include <string>
#include <string_view>

namespace displaykit {

class SafeFile {
public:
    SafeFile() = delete;
    // Writes the bytes as the file's whole content. Throws KitError naming the
    // path (and the system's reason) when any step fails; the old file is
    // then left as it was and the temporary file removed.
    static void write(const std::string& path, std::string_view bytes);
};

}  // namespace displaykit
