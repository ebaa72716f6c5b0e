#include "modkit/ModSurvey.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace modkit {

namespace fs = std::filesystem;

namespace {

std::set<std::string>& toldMessages() {
    static std::set<std::string> told;
    return told;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The entries of a folder, hidden ones (a system's, not the modder's) left
// out, in name order so that the lines come out the same on every run.
std::vector<fs::directory_entry> visibleEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind('.', 0) != 0) out.push_back(*it);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.path().filename() < b.path().filename(); });
    return out;
}

// The asset paths a mounted folder is judged against: the files (the ids) and
// the folders in front of them, each also by its lower-case spelling.
struct AssetPaths {
    std::unordered_set<std::string> files, folders;
    std::unordered_map<std::string, std::string> filesByLower, foldersByLower;
    std::vector<std::string> tops;  // the first folders of the ids, in order

    explicit AssetPaths(const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            files.insert(id);
            filesByLower.emplace(lowerAscii(id), id);
            for (size_t slash = id.find('/'); slash != std::string::npos; slash = id.find('/', slash + 1)) {
                std::string folder = id.substr(0, slash);
                if (folder.find('/') == std::string::npos &&
                    std::find(tops.begin(), tops.end(), folder) == tops.end())
                    tops.push_back(folder);
                if (folders.insert(folder).second) foldersByLower.emplace(lowerAscii(folder), folder);
            }
        }
        std::sort(tops.begin(), tops.end());
    }

    // The asset path a misplaced one was meant as: the same but for case, or
    // an asset path ending with it (the folders in front left out); "" for none.
    std::string meant(const std::string& rel, bool folder) const {
        const auto& byLower = folder ? foldersByLower : filesByLower;
        const std::string lower = lowerAscii(rel);
        if (auto it = byLower.find(lower); it != byLower.end()) return it->second;
        std::string best;
        for (const auto& [l, path] : byLower)
            if (l.size() > lower.size() && l.compare(l.size() - lower.size(), lower.size(), lower) == 0 &&
                l[l.size() - lower.size() - 1] == '/' && (best.empty() || path < best))
                best = path;
        return best;
    }
};

// The end of each line: where the game reads mods, "mods/introMod/assets/..."
// for each listed folder and each first folder of the asset paths.
std::string readPlaces(const std::string& modRoot, const std::vector<std::string>& dirs,
                       const std::vector<std::string>& tops) {
    std::string out;
    for (const std::string& dir : dirs)
        for (size_t i = 0; i < std::max<size_t>(tops.size(), 1); ++i) {
            if (!out.empty()) out += " or ";
            out += modRoot + "/" + dir + "/" + (tops.empty() ? "" : tops[i] + "/") + "...";
        }
    if (out.empty()) return "; the game reads no mod folder now";
    return "; the game reads mods only from " + out + ", each file at the path of the game's asset it replaces";
}

// One mounted folder, walked along the asset paths: what is not read is kept
// as a candidate until every link of an asset's path is known, since a file
// such a link leads to is read.
class FolderWalk {
public:
    FolderWalk(const ModSurvey::Mounted& mounted, std::string shown, const AssetPaths* paths,
               std::string places)
        : root_(mounted.real), shown_(std::move(shown)), paths_(paths), places_(std::move(places)) {}

    void run() {
        walk(root_, "");
        for (const Unread& u : unread_) {
            const bool reached = std::any_of(reached_.begin(), reached_.end(),
                                             [&](const fs::path& r) { return ModSurvey::inside(r, u.real); });
            if (!reached) ModSurvey::tellOnce(u.message);
        }
    }

private:
    struct Unread {
        fs::path real;
        std::string message;
    };

    void walk(const fs::path& folder, const std::string& rel) {
        for (const fs::directory_entry& entry : visibleEntries(folder)) {
            const std::string path = (rel.empty() ? "" : rel + "/") + entry.path().filename().string();
            const std::string shown = shown_ + "/" + path;
            std::error_code ec;
            fs::path real = entry.path();
            const bool link = entry.is_symlink(ec);
            if (link) {
                real = fs::canonical(entry.path(), ec);
                if (ec) {
                    ModSurvey::tellOnce("refused mod file \"" + shown + "\": it is a link that leads nowhere");
                    continue;
                }
                if (real == root_) {
                    ModSurvey::tellOnce("refused mod file \"" + shown + "\": it is a link to its own mod folder");
                    continue;
                }
                if (!ModSurvey::inside(real, root_)) {
                    const char* what = fs::is_directory(real, ec) ? "folder" : "file";
                    ModSurvey::tellOnce(std::string("refused mod ") + what + " \"" + shown +
                                        "\": it is a link leading outside \"" + shown_ + "\"; put the " + what +
                                        " itself there");
                    continue;
                }
            }
            const fs::file_status status = entry.status(ec);
            const bool folderEntry = fs::is_directory(status);
            if (!folderEntry && !fs::is_regular_file(status)) {
                ModSurvey::tellOnce("refused mod file \"" + shown + "\": it is not a regular file");
                continue;
            }
            if (!paths_) continue;  // nothing to judge paths against
            if (folderEntry ? paths_->folders.count(path) : paths_->files.count(path)) {
                // Files and folders through a link are read; the folders behind
                // it are not walked again (a link may lead back up).
                if (link) reached_.push_back(real);
                else if (folderEntry) walk(entry.path(), path);
                continue;
            }
            unread_.push_back({fs::canonical(entry.path(), ec), notRead(shown, path, folderEntry)});
        }
    }

    std::string notRead(const std::string& shown, const std::string& path, bool folder) const {
        std::string why;
        const std::string meant = paths_->meant(path, folder);
        if (!meant.empty() && lowerAscii(meant) == lowerAscii(path))
            why = "it differs only by case from \"" + shown_ + "/" + meant + "\"";
        else if (!meant.empty())
            why = "it belongs at \"" + shown_ + "/" + meant + "\"";
        else
            why = folder ? "the game has no asset below that folder" : "the game has no asset of that path";
        return "\"" + shown + "\" is not read: " + why + places_;
    }

    fs::path root_;
    std::string shown_;
    const AssetPaths* paths_;
    std::string places_;
    std::vector<Unread> unread_;
    std::vector<fs::path> reached_;
};

}  // namespace

bool ModSurvey::inside(const fs::path& inner, const fs::path& outer) {
    auto rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
}

void ModSurvey::tellOnce(const std::string& message) {
    if (toldMessages().insert(message).second) std::fprintf(stderr, "ModKit: %s\n", message.c_str());
}

void ModSurvey::forgetTold() { toldMessages().clear(); }

void ModSurvey::survey(const std::string& modRoot, const fs::path& base, const std::vector<std::string>& dirs,
                       const std::vector<Mounted>& mounted, const std::vector<std::string>& ids) {
    const AssetPaths paths(ids);
    const std::string places = readPlaces(modRoot, dirs, paths.tops);
    for (const fs::directory_entry& entry : visibleEntries(base)) {
        const std::string name = entry.path().filename().string();
        std::error_code ec;
        if (entry.is_symlink(ec) && !fs::exists(entry.path(), ec)) {
            tellOnce("refused mod folder \"" + modRoot + "/" + name + "\": it is a link that leads nowhere");
            continue;
        }
        if (std::find(dirs.begin(), dirs.end(), name) != dirs.end() && entry.is_directory(ec)) continue;
        std::string why;
        for (const std::string& dir : dirs)
            if (lowerAscii(dir) == lowerAscii(name) && dir != name)
                why = ": it differs only by case from \"" + modRoot + "/" + dir + "\"";
        tellOnce("\"" + modRoot + "/" + name + "\" is not read" + why + places);
    }
    for (const Mounted& m : mounted)
        FolderWalk(m, modRoot + "/" + m.name, ids.empty() ? nullptr : &paths, places).run();
}

}  // namespace modkit
