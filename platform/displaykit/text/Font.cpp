#include "displaykit/text/Font.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "displaykit/DecodeError.h"
#include "displaykit/text/FontFace.h"
#include "displaykit/text/FontFileKind.h"
#include "displaykit/KitError.h"
#include "displaykit/text/StrikeShrink.h"
#include "displaykit/TellOnce.h"
#include "windowkit/Assets.h"

namespace fs = std::filesystem;

namespace displaykit {

namespace {

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/freefont/"};

std::string systemFontFile(const std::string& file) {
    std::error_code ec;
    for (const char* d : kFontDirs)
        if (fs::exists(std::string(d) + file, ec)) return std::string(d) + file;
    return "";
}

// Faces the kit provides by itself: its default families and the engine's
// built-in fonts, each from the free fonts of the system (regular, bold,
// italic, bold italic files).
struct BuiltinFamily {
    const char* name;
    const char* id;  // the engine asset id that names it, or null
    const char* files[4];
};
const BuiltinFamily kBuiltins[] = {
    {"_sans",
     nullptr,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"_serif",
     nullptr,
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"_typewriter",
     nullptr,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
    {"Nokia Cellphone FC Small",
     "pix/fonts/nokiafc22.ttf",
     {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed-Oblique.ttf",
      "DejaVuSansCondensed-BoldOblique.ttf"}},
    {"Monsterrat",
     "pix/fonts/monsterrat.ttf",
     {"FreeSans.ttf", "FreeSansBold.ttf", "FreeSansOblique.ttf", "FreeSansBoldOblique.ttf"}},
};
const char* const kStyles[] = {"regular", "bold", "italic", "boldItalic"};

struct Registry {
    std::map<std::string, std::vector<std::shared_ptr<Font>>> byName;
    std::vector<std::pair<std::string, std::string>> pending;  // id, name
    std::map<std::string, std::shared_ptr<FontFace>> faces;    // by path
    std::map<std::string, std::shared_ptr<Font>> byId;
    // Files told about (one that does not open or draw, a face with glyphs
    // drawn as missing or lacking a character), once each: a damaged font is
    // asked for again by every text that names it, and again after every
    // overlay change.
    TellOnce told;
    bool builtinsDone = false;
    uint64_t assetsSeen = 0;    // the asset generation the fonts of ids were read under
    bool pendingFresh = false;  // registrations by id not tried since they came or the libraries changed
    // Files of the overlay opened: read again under a new overlay, as a mod's
    // other files are, since a mod folder mounted again may hold other bytes.
    std::set<std::string> overlayFiles;
    Font::FailureReport report = nullptr;
};

uint64_t gFontGeneration = 1;

Registry& reg() {
    static Registry r;
    return r;
}

void addFont(const std::shared_ptr<Font>& font) {
    auto& list = reg().byName[font->fontName];
    for (auto& f : list)
        if (f->path() == font->path()) return;
    list.push_back(font);
    ++gFontGeneration;
}

// Tells once that a font file does not read, with what is drawn instead.
void reportUnreadable(const std::string& file, const std::string& error, const std::string& instead) {
    reportFontFailure(file, error + "; " + instead);
}

// After the libraries or the overlay changed, every font registered from an
// id is read again from the id's file now, and replaces the one it was in its
// family; the registrations still waiting are tried again.
void followAssets() {
    Registry& r = reg();
    const uint64_t now = windowkit::Assets::generation();
    if (now == r.assetsSeen) return;
    r.assetsSeen = now;
    r.pendingFresh = true;
    r.byId.clear();
    for (const std::string& file : r.overlayFiles) r.faces.erase(file);
    r.overlayFiles.clear();
    for (auto& [name, list] : r.byName)
        for (auto& f : list) {
            if (f->assetId().empty()) continue;
            auto current = Font::fromAsset(f->assetId());
            if (!current || current->path() == f->path()) continue;
            auto replacing = std::make_shared<Font>(*current);
            replacing->fontName = f->fontName;
            f = replacing;
            ++gFontGeneration;
        }
}

void registerBuiltins() {
    Registry& r = reg();
    if (r.builtinsDone) return;
    r.builtinsDone = true;
    for (auto& fam : kBuiltins) {
        for (int s = 0; s < 4; ++s) {
            std::string file = systemFontFile(fam.files[s]);
            if (file.empty()) continue;
            try {
                auto f = Font::fromFile(file, fam.name);
                f->fontStyle = kStyles[s];
                addFont(f);
            } catch (const KitError&) {
            }
        }
    }
    // A machine without the DejaVu files still draws with FreeSans.
    if (r.byName["_sans"].empty()) {
        std::string file = systemFontFile("FreeSans.ttf");
        if (!file.empty()) addFont(Font::fromFile(file, "_sans"));
    }
}

// Registrations by id take the font once a library lists the id (or it is a
// built-in engine font), under the name the library gives it: a file of the
// same path in the working folder, found before the libraries load, would
// register under its file's family name. Tried again when the libraries change.
void processPending() {
    Registry& r = reg();
    if (r.pending.empty() || !r.pendingFresh) return;
    r.pendingFresh = false;
    auto pending = std::move(r.pending);
    r.pending.clear();
    for (auto& entry : pending) {
        // Named, not bound: a lambda below takes the id.
        const std::string& id = entry.first;
        const std::string& name = entry.second;
        auto res = windowkit::Assets::resolve(id, windowkit::AssetType::FONT);
        const bool builtin = std::any_of(std::begin(kBuiltins), std::end(kBuiltins),
                                         [&](const BuiltinFamily& fam) { return fam.id && id == fam.id; });
        if (!res.library && !builtin) {
            // Not available yet (its library may load later).
            r.pending.emplace_back(id, name);
            continue;
        }
        auto f = Font::fromAsset(id);
        if (!f) {
            // Listed, and its file does not read: told once, never opened again for every text.
            const std::string file = res.library ? res.library->getOwnPath(res.id) : "";
            try {
                if (!file.empty()) Font::fromFile(file);
            } catch (const KitError& e) {
                reportUnreadable(file, e.what(), "texts of its name draw with the default font");
            }
            continue;
        }
        if (!name.empty() && name != f->fontName) {
            auto renamed = std::make_shared<Font>(*f);
            renamed->fontName = name;
            f = renamed;
        }
        addFont(f);
    }
}

// What every lookup by name sees first: the kit's own faces, the fonts of ids
// as the libraries and the overlay give them now, and registrations whose
// library has loaded since.
void refreshFonts() {
    registerBuiltins();
    followAssets();
    processPending();
}

bool styleBold(const std::string& s) { return s == "bold" || s == "boldItalic"; }
bool styleItalic(const std::string& s) { return s == "italic" || s == "boldItalic"; }

const std::vector<std::shared_ptr<Font>>* findFamily(const std::string& name) {
    auto& byName = reg().byName;
    auto it = byName.find(name);
    if (it != byName.end() && !it->second.empty()) return &it->second;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, list] : byName) {
        std::string l = n;
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
        if (l == lower && !list.empty()) return &list;
    }
    return nullptr;
}

}  // namespace

// Tells the message about a file, unless the file was told about before.
void reportFontFailure(const std::string& file, const std::string& message) {
    if (!reg().told.first(file)) return;
    if (auto to = reg().report)
        to(file, message);
    else
        std::fprintf(stderr, "Font: %s\n", message.c_str());
}

std::shared_ptr<Font> Font::fromFile(const std::string& path, const std::string& name) {
    auto& faces = reg().faces;
    auto known = faces.find(path);
    std::shared_ptr<FontFace> face = known != faces.end() ? known->second : nullptr;
    if (!face) {
        std::string why;
        face = FontFace::open(path, &why);
        if (!face) {
            std::error_code ec;
            if (!fs::exists(path, ec)) throw KitError("Font file not found: " + path);
            throw DecodeError("Font file " + path + " " + why);
        }
        faces[path] = face;
    }
    auto f = std::make_shared<Font>();
    f->path_ = path;
    f->face_ = face;
    f->fontName = name.empty() ? face->familyName() : name;
    f->fontStyle = face->isBold() ? (face->isItalic() ? "boldItalic" : "bold")
                                  : (face->isItalic() ? "italic" : "regular");
    return f;
}

void Font::registerFont(const std::shared_ptr<Font>& font) {
    if (font) addFont(font);
}

void Font::registerFont(const std::string& id, const std::string& name) {
    reg().pending.emplace_back(id, name);
    reg().pendingFresh = true;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts(bool) {
    refreshFonts();
    std::vector<std::shared_ptr<Font>> out;
    for (auto& [n, list] : reg().byName)
        if (n.empty() || n[0] != '_') out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::shared_ptr<Font> Font::fromAsset(const std::string& id) {
    Registry& r = reg();
    followAssets();
    auto cached = r.byId.find(id);
    if (cached != r.byId.end()) return cached->second;
    std::shared_ptr<Font> font;
    auto res = windowkit::Assets::resolve(id, windowkit::AssetType::FONT);
    if (res.library) {
        // A built-in engine font keeps the family name the engine knows it by,
        // whatever family its file declares.
        std::string name = res.library->fontNameOf(res.id);
        for (auto& fam : kBuiltins)
            if (name.empty() && fam.id && id == fam.id) name = fam.name;
        const std::string own = res.library->getOwnPath(res.id);
        const std::string file = res.library->getPath(res.id);
        // A mod's file that does not read leaves the library's own in its
        // place, and is told here, since no caller sees it fail. The library's
        // own file failing answers null: the caller says so.
        std::string modError;
        if (!file.empty() && file != own) {
            r.overlayFiles.insert(file);
            try {
                font = fromFile(file, name);
            } catch (const KitError& e) {
                modError = e.what();
            }
            // The characters the mod's file lacks are drawn with the game's.
            if (font && !own.empty()) {
                try {
                    font->fallback_ = fromFile(own, name)->face();
                } catch (const KitError&) {
                }
            }
        }
        if (!font && !own.empty()) {
            try {
                font = fromFile(own, name);
            } catch (const KitError&) {
            }
        }
        if (!modError.empty())
            reportUnreadable(
                file, modError,
                font ? "the game's own font is drawn in its place" : "the text draws with the default font");
    }
    if (!font) {
        for (auto& fam : kBuiltins) {
            if (fam.id && id == fam.id) {
                std::string file = systemFontFile(fam.files[0]);
                if (!file.empty()) font = fromFile(file, fam.name);
            }
        }
    }
    if (!font) {
        // A font file of the program's own folders ("assets/fonts/vcr.ttf"), never outside them.
        fs::path p(id);
        bool safe = !id.empty() && p.is_relative();
        for (auto& part : p)
            if (part == "..") safe = false;
        std::error_code ec;
        if (safe) {
            for (const std::string& base :
                 {fs::current_path(ec).string(), windowkit::Assets::embeddedRoot()}) {
                if (base.empty()) continue;
                fs::path file = fs::path(base) / p;
                if (fs::is_regular_file(file, ec)) {
                    try {
                        font = fromFile(file.string());
                    } catch (const KitError&) {
                    }
                    break;
                }
            }
        }
    }
    if (font) {
        font->assetId_ = id;
        r.byId[id] = font;
    }
    return font;
}

Font::Resolved Font::resolve(const std::string& name, bool bold, bool italic) {
    refreshFonts();
    const auto* family = findFamily(name);
    if (!family) family = findFamily(DEFAULT_FONT_NAME);
    Resolved out;
    if (!family) return out;
    std::shared_ptr<Font> exact, regular;
    for (auto& f : *family) {
        if (styleBold(f->fontStyle) == bold && styleItalic(f->fontStyle) == italic && !exact) exact = f;
        if (f->fontStyle == "regular" && !regular) regular = f;
    }
    if (exact) {
        out.face = exact->face();
        out.fallback = exact->fallback();
        return out;
    }
    auto base = regular ? regular : family->front();
    out.face = base->face();
    out.fallback = base->fallback();
    out.synthBold = bold && !styleBold(base->fontStyle);
    out.synthItalic = italic && !styleItalic(base->fontStyle);
    return out;
}

const std::shared_ptr<FontFace>& Font::Resolved::faceOf(char32_t cp) const {
    // Without a fallback a face draws its missing glyph, which FontFace::glyph
    // tells of when it is empty.
    if (!face || face->hasCharacter(cp)) return face;
    const bool drawnByFallback = fallback && fallback->hasCharacter(cp);
    if (fallback)
        reportFontFailure(face->path(),
                          "Font file " + face->path() + " has no glyph of " + characterName(cp) +
                              ", the first character of a text it lacks; " +
                              (drawnByFallback ? "the characters it lacks draw with the game's own font"
                                               : "the characters it lacks draw as its missing glyph"));
    return drawnByFallback ? fallback : face;
}

uint64_t Font::generation() {
    refreshFonts();
    return gFontGeneration;
}

void Font::setFailureReport(FailureReport report) { reg().report = report; }

void Font::resetRegistry() {
    Registry& r = reg();
    r.byName.clear();
    r.pending.clear();
    r.byId.clear();
    r.told.forget();
    r.faces.clear();
    r.overlayFiles.clear();
    r.builtinsDone = false;
    r.assetsSeen = windowkit::Assets::generation();
    r.pendingFresh = false;
    ++gFontGeneration;
}

}  // namespace displaykit
