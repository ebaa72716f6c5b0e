#include "modkit/ModSurvey.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "displaykit/TellOnce.h"
#include "windowkit/TextFile.h"

namespace modkit {

namespace fs = std::filesystem;

namespace {

// How many entries of a folder a line names; the rest are counted.
constexpr size_t kNamesShown = 3;

displaykit::TellOnce& toldMessages() {
    static displaykit::TellOnce told;
    return told;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// An entry of a folder with the types its listing gave: only a link costs
// a look at where it leads.
struct Entry {
    std::string name;
    bool link = false, folder = false, regular = false;
};

// The entries of a folder, hidden ones (a system's, not the modder's) left
// out, in name order so that the lines come out the same on every run.
std::vector<Entry> visibleEntries(const fs::path& folder) {
    std::vector<Entry> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // The name from the path's text: a path of its own for each entry would cost more than the rest.
        const std::string& full = it->path().native();
        const size_t slash = full.rfind('/');
        if (slash + 1 >= full.size() || full[slash + 1] == '.') continue;
        std::string name = full.substr(slash + 1);
        std::error_code typeError;
        out.push_back({std::move(name), it->is_symlink(typeError), it->is_directory(typeError),
                       it->is_regular_file(typeError)});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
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
    // an asset path ending with it (the folders in front left out, the least
    // such path when several end alike); "" for none.
    std::string meant(const std::string& rel, bool folder) const {
        const auto& byLower = folder ? foldersByLower : filesByLower;
        const std::string lower = lowerAscii(rel);
        if (auto it = byLower.find(lower); it != byLower.end()) return it->second;
        if (!endsMade_) makeEnds();
        const auto& byEnd = folder ? foldersByEnd_ : filesByEnd_;
        if (auto it = byEnd.find(lower); it != byEnd.end()) return it->second;
        return "";
    }

private:
    // Every end of a lower-case path that follows one of its '/', made when a
    // first entry is not read: a lookup each, however many assets there are.
    void makeEnds() const {
        const auto add = [](std::unordered_map<std::string, std::string>& byEnd,
                            const std::unordered_map<std::string, std::string>& byLower) {
            for (const auto& [lower, path] : byLower)
                for (size_t slash = lower.find('/'); slash != std::string::npos;
                     slash = lower.find('/', slash + 1)) {
                    auto [it, fresh] = byEnd.emplace(lower.substr(slash + 1), path);
                    if (!fresh && path < it->second) it->second = path;
                }
        };
        add(filesByEnd_, filesByLower);
        add(foldersByEnd_, foldersByLower);
        endsMade_ = true;
    }
    mutable std::unordered_map<std::string, std::string> filesByEnd_, foldersByEnd_;
    mutable bool endsMade_ = false;
};

// Where the game reads mods, "mods/introMod/assets/..." for each listed
// folder and each first folder of the asset paths.
std::string readPlaces(const std::string& modRoot, const std::vector<std::string>& dirs,
                       const std::vector<std::string>& tops) {
    std::string out;
    for (const std::string& dir : dirs)
        for (size_t i = 0; i < std::max<size_t>(tops.size(), 1); ++i) {
            if (!out.empty()) out += " or ";
            out +=
                modRoot + "/" + ModSurvey::shownName(dir) + "/" + (tops.empty() ? "" : tops[i] + "/") + "...";
        }
    if (out.empty()) return "the game reads no mod folder now";
    return "the game reads mods only from " + out + ", each file at the path of the game's asset it replaces";
}

// An entry that is not read, and why when there is more to say than that it
// is not read: the path it was meant as, or a reason of its own.
struct Unread {
    explicit Unread(std::string name, std::string hint = "", const char* why = nullptr)
        : name(std::move(name)), hint(std::move(hint)), why(why) {}
    std::string name;  // as the folder lists it
    std::string hint;
    const char* why;
    fs::path real;  // where it leads, for a link (what a link of an asset's path may lead into)

    std::string reason() const { return !hint.empty() ? hint : why ? why : ""; }
};

// The entries of one folder that are not read, told on one line.
struct UnreadFolder {
    std::string folder;  // as shown; "" for the working folder
    fs::path real;       // the folder itself, when links may lead into its entries
    std::vector<Unread> entries;

    std::string line() {
        if (entries.size() == 1) {
            const Unread& u = entries.front();
            const std::string name = ModSurvey::shownName(u.name);
            const std::string reason = u.reason();
            return "\"" + (folder.empty() ? name : folder + "/" + name) + "\" is not read" +
                   (reason.empty() ? "" : ": " + reason);
        }
        // What is a case or a folder away from an asset is most likely a slip: named first.
        std::stable_partition(entries.begin(), entries.end(),
                              [](const Unread& u) { return !u.hint.empty(); });
        std::string out = std::to_string(entries.size()) + " entries of \"" +
                          (folder.empty() ? "." : folder) + "\" are not read: ";
        for (size_t i = 0; i < std::min(entries.size(), kNamesShown); ++i) {
            if (i > 0) out += ", ";
            out += "\"" + ModSurvey::shownName(entries[i].name) + "\"";
            const std::string reason = entries[i].reason();
            if (!reason.empty()) out += " (" + reason + ")";
        }
        if (entries.size() > kNamesShown)
            out += " and " + std::to_string(entries.size() - kNamesShown) + " more";
        return out;
    }
};

// One mounted folder, walked along the asset paths: what is not read is kept
// as a candidate until every link of an asset's path is known, since a file
// such a link leads to is read. Links are refused as they are met.
class FolderWalk {
public:
    FolderWalk(const ModSurvey::Mounted& mounted, std::string shown, const AssetPaths* paths)
        : root_(mounted.real), shown_(std::move(shown)), paths_(paths) {}

    void run(std::vector<UnreadFolder>& out) {
        walk(root_, "", shown_);
        for (UnreadFolder& folder : folders_) {
            if (!reached_.empty())
                std::erase_if(folder.entries, [&](const Unread& u) {
                    const fs::path real = u.real.empty() ? folder.real / u.name : u.real;
                    return std::any_of(reached_.begin(), reached_.end(),
                                       [&](const fs::path& r) { return ModSurvey::inside(r, real); });
                });
            if (!folder.entries.empty()) out.push_back(std::move(folder));
        }
    }

private:
    // `folder` is a real path (the walk enters no link), so are its entries'.
    void walk(const fs::path& folder, const std::string& rel, const std::string& shownFolder) {
        const size_t at = folders_.size();
        folders_.push_back({shownFolder, folder, {}});
        for (Entry& e : visibleEntries(folder)) {
            const std::string path = rel.empty() ? e.name : rel + "/" + e.name;
            const auto shown = [&] { return shownFolder + "/" + ModSurvey::shownName(e.name); };
            std::error_code ec;
            fs::path real;
            if (e.link) {
                real = fs::canonical(folder / e.name, ec);
                if (ec) {
                    ModSurvey::tellOnce("refused mod file \"" + shown() +
                                        "\": it is a link that leads nowhere");
                    continue;
                }
                if (real == root_) {
                    ModSurvey::tellOnce("refused mod file \"" + shown() +
                                        "\": it is a link to its own mod folder");
                    continue;
                }
                if (!ModSurvey::inside(real, root_)) {
                    const char* what = fs::is_directory(real, ec) ? "folder" : "file";
                    ModSurvey::tellOnce(std::string("refused mod ") + what + " \"" + shown() +
                                        "\": it is a link leading outside \"" + shown_ + "\"; put the " +
                                        what + " itself there");
                    continue;
                }
            }
            if (!e.folder && !e.regular) {
                ModSurvey::tellOnce("refused mod file \"" + shown() + "\": it is not a regular file");
                continue;
            }
            if (!paths_) continue;  // nothing to judge paths against
            if (e.folder ? paths_->folders.count(path) : paths_->files.count(path)) {
                // Files and folders through a link are read; the folders behind
                // it are not walked again (a link may lead back up).
                if (e.link)
                    reached_.push_back(std::move(real));
                else if (e.folder)
                    walk(folder / e.name, path, shown());
                continue;
            }
            Unread u = notRead(std::move(e.name), path, e.folder);
            u.real = std::move(real);
            folders_[at].entries.push_back(std::move(u));
        }
    }

    Unread notRead(std::string name, const std::string& path, bool folder) const {
        const std::string meant = paths_->meant(path, folder);
        if (meant.empty())
            return Unread(
                std::move(name), "",
                folder ? "the game has no asset below that folder" : "the game has no asset of that path");
        const std::string there = "\"" + shown_ + "/" + ModSurvey::shownName(meant) + "\"";
        if (lowerAscii(meant) == lowerAscii(path))
            return Unread(std::move(name), "it differs only by case from " + there);
        return Unread(std::move(name), "it belongs at " + there);
    }

    fs::path root_;
    std::string shown_;
    const AssetPaths* paths_;
    std::vector<UnreadFolder> folders_;  // each folder walked, in the order met
    std::vector<fs::path> reached_;
};

}  // namespace

bool ModSurvey::inside(const fs::path& inner, const fs::path& outer) {
    auto rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != "..";
}

std::string ModSurvey::shownName(const std::string& name) {
    const auto plain = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
    if (std::all_of(name.begin(), name.end(), plain)) return name;
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : windowkit::TextFile::key(name).given) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

void ModSurvey::tellOnce(const std::string& message) {
    if (toldMessages().first(message)) std::fprintf(stderr, "ModKit: %s\n", message.c_str());
}

void ModSurvey::forgetTold() { toldMessages().forget(); }

void ModSurvey::survey(const std::string& modRoot, const fs::path& base, const std::vector<std::string>& dirs,
                       const std::vector<Mounted>& mounted,
                       const std::function<std::vector<std::string>()>& ids) {
    std::optional<AssetPaths> paths;
    const auto assetPaths = [&]() -> const AssetPaths& {
        if (!paths) paths.emplace(ids());
        return *paths;
    };
    const std::string shownRoot = shownName(modRoot);
    std::vector<UnreadFolder> unread;

    // A folder beside the mods root, named as it is but for case.
    const fs::path rootPath(modRoot);
    const std::string rootName = rootPath.filename().string();
    if (!rootName.empty() && rootName != "." && rootName != "..") {
        const fs::path parent = rootPath.parent_path();
        UnreadFolder beside{parent.empty() ? "" : shownName(parent.string()), {}, {}};
        for (const Entry& e : visibleEntries(parent.empty() ? fs::path(".") : parent))
            if (e.name != rootName && lowerAscii(e.name) == lowerAscii(rootName))
                beside.entries.emplace_back(e.name, "it differs only by case from \"" + shownRoot + "\"");
        if (!beside.entries.empty()) unread.push_back(std::move(beside));
    }

    if (!base.empty()) {
        UnreadFolder inRoot{shownRoot, base, {}};
        for (Entry& e : visibleEntries(base)) {
            std::error_code ec;
            if (e.link && !fs::exists(base / e.name, ec)) {
                tellOnce("refused mod folder \"" + shownRoot + "/" + shownName(e.name) +
                         "\": it is a link that leads nowhere");
                continue;
            }
            if (e.folder && std::find(dirs.begin(), dirs.end(), e.name) != dirs.end()) continue;
            Unread u(std::move(e.name));
            for (const std::string& dir : dirs)
                if (lowerAscii(dir) == lowerAscii(u.name) && dir != u.name)
                    u.hint = "it differs only by case from \"" + shownRoot + "/" + shownName(dir) + "\"";
            inRoot.entries.push_back(std::move(u));
        }
        if (!inRoot.entries.empty()) unread.push_back(std::move(inRoot));
        for (const Mounted& m : mounted) {
            const AssetPaths& judged = assetPaths();
            FolderWalk(m, shownRoot + "/" + shownName(m.name), judged.files.empty() ? nullptr : &judged)
                .run(unread);
        }
    }

    if (unread.empty()) return;
    for (UnreadFolder& folder : unread) tellOnce(folder.line());
    tellOnce(readPlaces(shownRoot, dirs, assetPaths().tops));
}

}  // namespace modkit
