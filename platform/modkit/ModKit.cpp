#include "modkit/ModKit.h"

#include <filesystem>

#include "displaykit/display/Assets.h"
#include "modkit/ModSurvey.h"
#include "windowkit/Assets.h"

namespace modkit {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path>& roots() {
    static std::vector<fs::path> r;
    return r;
}

// The file below one of `in` that shadows a library-local id, or "".
std::string findShadow(const std::vector<fs::path>& in, const std::string& id) {
    if (id.empty() || in.empty()) return "";
    fs::path rel(id);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return "";
    for (auto& part : rel)
        if (part == "..") return "";
    for (auto& root : in) {
        std::error_code ec;
        fs::path file = root / rel;
        // Links are followed to where they lead, which must stay inside the folder;
        // only a regular file counts (never a folder, pipe or device). What is
        // left out here was told when the folder was mounted (ModSurvey).
        if (!fs::is_regular_file(file, ec)) continue;
        fs::path real = fs::canonical(file, ec);
        if (ec || !ModSurvey::inside(real, root) || real == root) continue;
        return real.string();
    }
    return "";
}

bool plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// Cached bitmaps, sounds and fonts of ids that are (or were) shadowed must be
// read again from their new file.
void forgetShadowedCache(const std::vector<fs::path>& before) {
    auto shadowedNowOrBefore = [&](const std::string& cacheId) {
        auto colon = cacheId.find(':');
        std::string local = colon == std::string::npos ? cacheId : cacheId.substr(colon + 1);
        return !findShadow(roots(), local).empty() || !findShadow(before, local).empty();
    };
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();)
            it = shadowedNowOrBefore(it->first) ? map.erase(it) : std::next(it);
    };
    auto& cache = displaykit::Assets::cache;
    sweep(cache.bitmaps);
    sweep(cache.sounds);
    sweep(cache.fonts);
}

}  // namespace

std::vector<std::string> ModKit::init(const ModKitParams& params) {
    std::vector<fs::path> before = roots();
    std::vector<fs::path> found;
    std::vector<std::string> names, plainDirs;
    std::vector<ModSurvey::Mounted> mountedNow;
    std::error_code ec;
    fs::path base = params.modRoot.empty() ? fs::path() : fs::canonical(params.modRoot, ec);
    const bool hasBase = !base.empty() && !ec && fs::is_directory(base, ec);
    for (auto& dir : params.dirs) {
        if (!plainName(dir)) {
            if (hasBase) ModSurvey::tellOnce("refused mod folder name \"" + dir + "\"");
            continue;
        }
        plainDirs.push_back(dir);
        if (!hasBase) continue;
        fs::path real = fs::canonical(base / dir, ec);
        if (ec || !fs::is_directory(real, ec)) continue;  // missing: nothing to overlay
        if (!ModSurvey::inside(real, base) || real == base) {
            ModSurvey::tellOnce("refused mod folder \"" + params.modRoot + "/" + dir +
                                "\": it is a link leading outside \"" + params.modRoot +
                                "\"; put the folder itself there");
            continue;
        }
        found.push_back(real);
        names.push_back(dir);
        mountedNow.push_back({dir, real});
    }
    roots() = found;
    if (found.empty())
        windowkit::Assets::setOverlay(nullptr);
    else
        windowkit::Assets::setOverlay([](const std::string& id) { return ModKit::shadowOf(id); });
    if (!before.empty() || !found.empty()) forgetShadowedCache(before);
    // Without a mods root there may still be one whose name is a case apart.
    if (!params.modRoot.empty())
        ModSurvey::survey(params.modRoot, hasBase ? base : fs::path(), plainDirs, mountedNow,
                          [] { return windowkit::Assets::localIds(); });
    return names;
}

std::string ModKit::shadowOf(const std::string& id) { return findShadow(roots(), id); }

std::vector<std::string> ModKit::mounted() {
    std::vector<std::string> out;
    for (auto& r : roots()) out.push_back(r.string());
    return out;
}

void ModKit::reset() {
    ModSurvey::forgetTold();
    std::vector<fs::path> before = roots();
    roots().clear();
    windowkit::Assets::setOverlay(nullptr);
    if (!before.empty()) forgetShadowedCache(before);
}

}  // namespace modkit
