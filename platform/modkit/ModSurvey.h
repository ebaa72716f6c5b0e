// What of a mods folder the game does not read, and why, told once a run on
// standard error: so a modder whose files change nothing learns where they go.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace modkit {

class ModSurvey {
public:
    ModSurvey() = delete;

    struct Mounted {
        std::string name;            // as listed, e.g. "introMod"
        std::filesystem::path real;  // its real folder
    };

    // Tells the entries the game does not read: a folder beside the mods root
    // `modRoot` whose name is only a case apart from it, each entry of the
    // mods root (real folder `base`, empty when there is none) that is not one
    // of `dirs`, and in each mounted folder each file or folder whose path no
    // id of `ids()` (library-local, as the overlay is asked) has or lies
    // below. One line a folder: how many of its entries are not read and the
    // first few of them, each with the path it would need when it is only a
    // case apart from an asset's or lacks the folders in front of one; then,
    // once, where the game reads mods. With no ids (no library loaded) paths
    // are not judged. Links that lead out of their mod folder, or to nothing,
    // are refused with a line each; a file that a link of an asset's path
    // leads to is read. `ids` is called only when a mounted folder is walked
    // or something is not read.
    static void survey(const std::string& modRoot, const std::filesystem::path& base,
                       const std::vector<std::string>& dirs, const std::vector<Mounted>& mounted,
                       const std::function<std::vector<std::string>()>& ids);

    // Prints "ModKit: <message>" on standard error unless it was printed before.
    static void tellOnce(const std::string& message);
    // Forgets what was told (a new start, in tests).
    static void forgetTold();

    // True when `inner` (already canonical) is `outer` itself or lies below it.
    static bool inside(const std::filesystem::path& inner, const std::filesystem::path& outer);

    // A file name as a line shows it: each byte that is not part of valid
    // UTF-8, and each control character, as \xHH.
    static std::string shownName(const std::string& name);
};

}  // namespace modkit
