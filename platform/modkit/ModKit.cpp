#include "modkit/ModKit.h"

#include <cstdio>
#include <filesystem>

#include "displaykit/Assets.h"
#include "windowkit/Assets.h"

namespace modkit {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path>& roots() {
    static std::vector<fs::path> r;
    return r;
}

// True when `inner` (already canonical) is `outer` itself or lies below it.
bool inside(const fs::path& inner, const fs::path& outer) {
    auto rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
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
        // only a regular file counts (never a folder, pipe or device).
        if (!fs::is_regular_file(file, ec)) continue;
        fs::path real = fs::canonical(file, ec);
        if (ec || !inside(real, root) || real == root) continue;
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
    std::vector<std::string> names;
    std::error_code ec;
    fs::path base = params.modRoot.empty() ? fs::path() : fs::canonical(params.modRoot, ec);
    if (!base.empty() && !ec && fs::is_directory(base, ec)) {
        for (auto& dir : params.dirs) {
            if (!plainName(dir)) {
                std::fprintf(stderr, "ModKit: refused mod folder name \"%s\"\n", dir.c_str());
                continue;
            }
            fs::path real = fs::canonical(base / dir, ec);
            if (ec || !fs::is_directory(real, ec)) continue;  // missing: nothing to overlay
            if (!inside(real, base) || real == base) {
                std::fprintf(stderr, "ModKit: refused mod folder \"%s\": it leads outside \"%s\"\n",
                             dir.c_str(), params.modRoot.c_str());
                continue;
            }
            found.push_back(real);
            names.push_back(dir);
        }
    }
    roots() = found;
    if (found.empty())
        windowkit::Assets::setOverlay(nullptr);
    else
        windowkit::Assets::setOverlay([](const std::string& id) { return ModKit::shadowOf(id); });
    if (!before.empty() || !found.empty()) forgetShadowedCache(before);
    return names;
}

std::string ModKit::shadowOf(const std::string& id) { return findShadow(roots(), id); }

std::vector<std::string> ModKit::mounted() {
    std::vector<std::string> out;
    for (auto& r : roots()) out.push_back(r.string());
    return out;
}

void ModKit::reset() {
    std::vector<fs::path> before = roots();
    roots().clear();
    windowkit::Assets::setOverlay(nullptr);
    if (!before.empty()) forgetShadowedCache(before);
}

}  // namespace modkit
