// The mods folder as the title finds it at start: a folder built from the
// input (files, folders, fifos, links inside and out of the mods root, links
// that loop or lead nowhere), surveyed and mounted by ModKit::init as the
// title does, twice (the title is made again on every visit). What the
// overlay then gives for each id must be a regular file inside a mounted
// folder, and reading it must end in the asset's text or a reader's error.
//
// The input is a list of steps: a kind byte, then a path (each byte a name
// of the table below; its high bit says another name follows), then for a
// link the text it holds, made the same way. Paths start in the folder
// holding "mods", so a step may also make "Mods" beside it.
#include "modkit/ModSurvey.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "modkit/ModKit.h"
#include "windowkit/Assets.h"

namespace fs = std::filesystem;

namespace {

const char* const kNames[16] = {
    "mods",          "Mods",          "introMod", "IntroMod", "assets",  "Assets",  "data",        "images",
    "introText.txt", "IntroText.TXT", "a.png",    "b.txt",    "caf\xE9", ".hidden", "line\nbreak", "x"};
constexpr size_t kMaxSteps = 48, kMaxDepth = 5;

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
    // Names joined by '/'; `upward` lets the last name of the table stand for "..".
    std::string path(bool upward) {
        std::string out;
        for (size_t depth = 0; depth < kMaxDepth; ++depth) {
            const uint8_t b = next();
            if (!out.empty()) out += '/';
            out += (upward && (b & 15) == 15) ? ".." : kNames[b & 15];
            if (!(b & 0x80)) break;
        }
        return out;
    }
};

// True when no part of `rel` below `top` exists as a link: what a step makes
// stays in the folder however the links made before it lead.
bool noLinkOnTheWay(const fs::path& top, const std::string& rel) {
    fs::path at = top;
    std::error_code ec;
    for (const auto& part : fs::path(rel)) {
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return false;
    }
    return true;
}

void build(Reader& in, const fs::path& top) {
    const fs::path outside[] = {"/", "/dev/null", "/nonexistent/file", top.parent_path(), top / "mods"};
    for (size_t step = 0; step < kMaxSteps && in.more(); ++step) {
        const uint8_t kind = in.next();
        const std::string rel = in.path(false);
        if (!noLinkOnTheWay(top, rel)) continue;
        const fs::path at = top / rel;
        std::error_code ec;
        fs::create_directories(at.parent_path(), ec);
        if (ec) continue;
        switch (kind % 6) {
            case 0:
                // Where a folder or a fifo is already, nothing is written.
                if (!fs::exists(fs::symlink_status(at, ec)))
                    std::ofstream(at) << std::string(in.next() % 8, 'm');
                break;
            case 1:
                fs::create_directories(at, ec);
                break;
            case 2:  // a link by a relative text, which may climb out or loop
                fs::create_symlink(in.path(true), at, ec);
                break;
            case 3:  // a link by an absolute path inside the folder
                fs::create_symlink(top / in.path(false), at, ec);
                break;
            case 4:
                fs::create_symlink(outside[in.next() % std::size(outside)], at, ec);
                break;
            case 5:
                ::mkfifo(at.c_str(), 0600);
                break;
        }
    }
}

void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    static const std::vector<std::string> ids = {"assets/data/introText.txt", "assets/data/b.txt",
                                                 "assets/images/a.png"};
    static const fuzzsupport::AssetFolder assets(ids);
    const fs::path top = fs::path(fuzzsupport::workFolder()) / "modsurvey";
    std::error_code ec;
    fs::remove_all(top, ec);
    fs::create_directories(top, ec);
    Reader in{data, size};
    const uint8_t dirsByte = in.next();
    std::vector<std::string> dirs = {"introMod"};
    if (dirsByte & 1) dirs.push_back("IntroMod");
    if (dirsByte & 2) dirs.push_back("assets");
    build(in, top);

    const fs::path modRoot = top / "mods";
    for (int visit = 0; visit < 2; ++visit) {
        modkit::ModKit::init({modRoot.string(), dirs});
        const fs::path base = fs::canonical(modRoot, ec);
        for (const std::string& root : modkit::ModKit::mounted())
            check(!ec && modkit::ModSurvey::inside(root, base) && root != base.string(),
                  "a mounted folder outside the mods root: " + root);
        for (const std::string& id : ids) {
            const std::string shadow = modkit::ModKit::shadowOf(id);
            if (shadow.empty()) continue;
            check(fs::is_regular_file(shadow, ec) && fs::canonical(shadow, ec) == shadow,
                  "a shadow that is not a regular file at its real path: " + shadow);
            bool inMounted = false;
            for (const std::string& root : modkit::ModKit::mounted())
                inMounted = inMounted || (modkit::ModSurvey::inside(shadow, root) && shadow != root);
            check(inMounted, "a shadow outside every mounted folder: " + shadow);
        }
        for (const std::string& id : {ids[0], ids[1]})
            fuzzsupport::readerErrorsOnly([&] { (void)windowkit::Assets::getText(id).size(); });
        (void)windowkit::Assets::exists(ids[2]);
    }
    modkit::ModKit::reset();
    fs::remove_all(top, ec);
    return 0;
}
