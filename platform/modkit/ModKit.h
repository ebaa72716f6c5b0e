// Our own small mod overlay: folders under a mods root whose files replace the
// game's assets of the same id. "mods/introMod/assets/data/introText.txt"
// shadows the asset "assets/data/introText.txt" of whichever library lists it.
//
// It overlays data only: a mounted folder never adds an asset, registers a
// library or runs anything; it only replaces the bytes an existing id reads,
// and only with regular files. Nothing it reads lies outside a mounted folder:
// ids with "..", absolute ids and links that lead out of the folder are refused.
#pragma once
#include <string>
#include <vector>

namespace modkit {

struct ModKitParams {
    // The folder holding the mod folders, relative to the working folder or absolute.
    std::string modRoot = "mods";
    // Mod folder names inside modRoot, each a single plain name; on a clash the
    // folder listed first wins.
    std::vector<std::string> dirs;
};

class ModKit {
public:
    ModKit() = delete;

    // Replaces whatever was mounted before with the folders of params that exist.
    // A missing folder (or a missing modRoot) is left out and changes nothing;
    // a name that is not plain or a folder whose real place is outside modRoot is
    // refused with a message on standard error. Then each entry of modRoot and
    // of the mounted folders that is not read, a folder beside modRoot named
    // as it is but for case, and each link refused, is told there once a run
    // (ModSurvey), judged by the ids of the libraries loaded now. Returns the
    // mounted names, in order.
    static std::vector<std::string> init(const ModKitParams& params);

    // The file of a mounted folder that shadows a library-local asset id, or "".
    static std::string shadowOf(const std::string& id);

    // The real folders mounted now, in priority order.
    static std::vector<std::string> mounted();

    // Unmounts everything and forgets what was told (tests).
    static void reset();
};

}  // namespace modkit
