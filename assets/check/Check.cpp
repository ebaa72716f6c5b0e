// Walks the generated asset tree against the table of Expected.cpp:
//   assetcheck <asset-root>
// Every manifest entry must name a file that exists, every file must be
// listed, every named asset must resolve by the game's path rules for every
// level library it can be asked from, atlases must hold every prefix and
// numbered frame, charts must parse by the chart reader's rules and fit their
// songs, and a song's instrumental and vocal track must be equally long.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "Expected.h"

namespace fs = std::filesystem;
using namespace check;

namespace {

// Run totals for the whole process. Only gFailures sets the exit code; gChecks counts calls of
// ok(), which the steps below also make after a failure, so it tells how far the run got and not
// how many checks passed.
int gFailures = 0, gChecks = 0;
// Records a failure and carries on, so one run can report many problems. Printing stops after 200
// lines, but the count goes on, which keeps the summary and the exit code right for a badly broken
// tree.
void fail(const std::string& what) {
    ++gFailures;
    if (gFailures <= 200) std::printf("FAIL: %s\n", what.c_str());
}
void ok() { ++gChecks; }

std::string root;
struct Entry {
    std::string path, type;
};
// Filled by loadManifests and read by exists and need. A library whose manifest is missing or does
// not parse has no key here, so lookups treat it as holding nothing.
std::map<std::string, std::map<std::string, Entry>> libs;  // library -> id -> entry

// Binary mode keeps the bytes as they are on every platform, which PNG headers need. A file that
// cannot be opened gives an empty string, and pngSize and readChart turn that into a failure of
// their own.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each name serves three times: as the manifest's file name, as the value its "name" field must
// have and as the key in libs. There is no week0 here, although levelsFor asks for it, so that
// level can only be served from shared or default.
const char* kLibs[] = {"songs", "shared", "tutorial", "week1", "week2", "week3",
                       "week4", "week5",  "week6",    "week7", "week8", "default"};

// Works in both directions: the first loop goes from manifest entries to files and fills libs, the
// second goes from files under assets to the set of listed paths. The second needs the set
// complete, so a library that failed to load also makes its files show up as unlisted.
void loadManifests() {
    std::set<std::string> listed;
    for (const char* lib : kLibs) {
        fs::path m = fs::path(root) / "manifest" / (std::string(lib) + ".json");
        if (!fs::exists(m)) {
            fail("missing manifest " + m.string());
            continue;
        }
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(readFile(m));
        } catch (const std::exception& e) {
            fail(m.string() + ": " + e.what());
            continue;
        }
        if (j.value("name", "") != lib) fail(m.string() + ": wrong name");
        std::string rootPath = j.value("rootPath", ".");
        for (const auto& a : j["assets"]) {
            std::string id = a.value("id", ""), type = a.value("type", ""), path = a.value("path", id);
            static const std::set<std::string> types = {"IMAGE", "SOUND", "MUSIC", "FONT", "TEXT", "BINARY"};
            if (!types.count(type)) fail(m.string() + ": bad type for " + id);
            // Tests the entry's own path and not the manifest's rootPath. For example "../a.png"
            // and "/a.png" fail, while "assets/a.png" passes.
            if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/'))
                fail(m.string() + ": path leaves the root: " + path);
            fs::path file = fs::path(root) / "manifest" / rootPath / path;
            if (!fs::exists(file)) fail(m.string() + ": missing file " + path);
            // Looked up before the store below, because that assignment replaces an earlier entry
            // with the same id; of duplicates, the last one stays.
            if (libs[lib].count(id)) fail(m.string() + ": id listed twice: " + id);
            libs[lib][id] = {path, type};
            // Canonical form makes the two directions comparable: "manifest/../assets/a.png" and
            // "assets/a.png" become the same string. The weak variant also accepts a path whose
            // file is missing, which has been reported just above.
            listed.insert(fs::weakly_canonical(file).string());
            ok();
        }
    }
    for (auto& f : fs::recursive_directory_iterator(fs::path(root) / "assets")) {
        if (!f.is_regular_file()) continue;
        if (!listed.count(fs::weakly_canonical(f.path()).string()))
            fail("file in no manifest: " + fs::relative(f.path(), root).string());
    }
}

// The type is part of the match, so an id listed as SOUND is not found when MUSIC is asked for.
bool exists(const std::string& lib, const std::string& id, const std::string& type) {
    auto l = libs.find(lib);
    if (l == libs.end()) return false;
    auto e = l->second.find(id);
    return e != l->second.end() && e->second.type == type;
}

// The game's lookup: level library, then "shared", then the default library.
// Returns the library and id found, or an empty library when nothing holds it.
std::pair<std::string, std::string> resolve(const std::string& file, const std::string& type,
                                            const std::string& level) {
    // Traced for images/a.png at week1: assets/week1/images/a.png in week1, then
    // assets/shared/images/a.png in shared, then assets/images/a.png in default. Without a level
    // the first two are skipped, so such a lookup can only succeed in default.
    if (!level.empty()) {
        std::string id = "assets/" + level + "/" + file;
        if (exists(level, id, type)) return {level, id};
        id = "assets/shared/" + file;
        if (exists("shared", id, type)) return {"shared", id};
    }
    std::string id = "assets/" + file;
    if (exists("default", id, type)) return {"default", id};
    return {"", id};
}

// Menu gives ten levels, the empty one and week0 to week8; any other scope gives the nine weeks.
// As Menu includes the empty level, an asset of that scope must sit in the default library.
std::vector<std::string> levelsFor(Scope s) {
    std::vector<std::string> v;
    if (s == Scope::Menu) v.push_back("");
    for (int w = 0; w <= 8; ++w) v.push_back("week" + std::to_string(w));
    return v;
}

// Returns the file on disk of an asset that must resolve from every level of its scope.
std::string need(const std::string& file, const std::string& type, Scope scope) {
    // Stops at the first level that fails, so a missing asset gives one message and not one per
    // level. Levels may resolve to different files; the path returned is that of the last level,
    // week8. An empty result means the failure is already reported, so callers just skip their own
    // checks.
    std::string found;
    for (const auto& level : levelsFor(scope)) {
        auto r = resolve(file, type, level);
        if (r.first.empty()) {
            fail("not found: " + file + " (" + type + ") with level " + (level.empty() ? "none" : level));
            return "";
        }
        found = (fs::path(root) / libs[r.first][r.second].path).string();
        ok();
    }
    return found;
}

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// The number in the middle of a frame name after the prefix, as the index lookup reads it.
bool middleNumber(const std::string& name, const std::string& prefix, int& out) {
    // With the prefix "PAL Dancing Beat", "PAL Dancing Beat0007" gives 7, while "PAL Dancing Beat
    // Hair blowing0003" gives false: after the blank comes a letter and not a digit. Text after
    // the digits is ignored, and out stays unset on false.
    if (!startsWith(name, prefix)) return false;
    std::string mid = name.substr(prefix.size());
    size_t i = 0;
    while (i < mid.size() && std::isspace(static_cast<unsigned char>(mid[i]))) ++i;
    size_t j = i;
    if (j < mid.size() && (mid[j] == '-' || mid[j] == '+')) ++j;
    size_t d = j;
    while (d < mid.size() && std::isdigit(static_cast<unsigned char>(mid[d]))) ++d;
    if (d == j) return false;
    out = std::stoi(mid.substr(i, d - i));
    return true;
}

void checkAtlas(const AtlasSpec& a) {
    std::string png = need("images/" + a.key + ".png", "IMAGE", a.scope);
    std::string desc = need("images/" + a.key + (a.packer ? ".txt" : ".xml"), "TEXT", a.scope);
    if (png.empty() || desc.empty()) return;
    std::vector<std::string> names;
    if (a.packer) {
        std::stringstream ss(readFile(desc));
        std::string line;
        while (std::getline(ss, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) {
                if (!line.empty()) fail(desc + ": line without '=': " + line);
                continue;
            }
            std::string n = line.substr(0, eq);
            // When the name is blank throughout, find_last_not_of gives npos, and adding 1 wraps
            // to 0, so the whole name is erased.
            n.erase(n.find_last_not_of(" \t\r") + 1);
            int x, y, w, h;
            if (std::sscanf(line.c_str() + eq + 1, "%d %d %d %d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
                fail(desc + ": bad frame " + line);
            names.push_back(n);
        }
    } else {
        pugi::xml_document doc;
        if (!doc.load_file(desc.c_str())) {
            fail(desc + ": not XML");
            return;
        }
        for (auto st : doc.first_child().children("SubTexture")) {
            names.push_back(st.attribute("name").as_string());
            if (st.attribute("width").as_int() <= 0 || st.attribute("height").as_int() <= 0)
                fail(desc + ": empty frame " + names.back());
        }
    }
    if (static_cast<int>(names.size()) < a.minFrames) fail(desc + ": too few frames");
    for (const auto& an : a.anims) {
        // An empty number list means the animation takes frames by prefix, and one match is
        // enough. Otherwise each listed number must be found on its own, since a gap would pass
        // unnoticed in a prefix count.
        if (an.numbers.empty()) {
            int n = 0;
            for (auto& nm : names) n += startsWith(nm, an.prefix);
            if (n == 0) fail(a.key + ": no frame for \"" + an.prefix + "\" (" + an.name + ")");
        } else {
            for (int k : an.numbers) {
                bool found = false;
                for (auto& nm : names) {
                    int v;
                    if (middleNumber(nm, an.prefix, v) && v == k) {
                        found = true;
                        break;
                    }
                }
                if (!found) fail(a.key + ": no frame \"" + an.prefix + "\" number " + std::to_string(k));
            }
        }
        ok();
    }
    // A prefix collects every frame that starts with it: no animation's
    // prefix may also take the frames of another animation.
    for (const auto& x : a.anims) {
        if (!x.numbers.empty()) continue;
        for (const auto& y : a.anims) {
            // Sharing one prefix is allowed, as "normalOpen" and "normal" of the dialogue boxes
            // do. The case caught is a true extension: "HERO NOTE UP" would also take "HERO NOTE
            // UP MISS0000", and the 0 at the end of "HERO NOTE UP0" prevents it.
            if (&x == &y || x.prefix == y.prefix) continue;
            if (!startsWith(y.prefix, x.prefix)) continue;
            for (auto& nm : names)
                if (startsWith(nm, y.prefix)) {
                    fail(a.key + ": prefix \"" + x.prefix + "\" also takes the frames of \"" + y.prefix +
                         "\"");
                    break;
                }
        }
        ok();
    }
}

// Reads the header alone: width is at byte 16 and height at byte 20, both big-endian. The bytes 00
// 00 01 2C give 256 + 44 = 300. The casts to unsigned char keep bytes above 127 from becoming
// negative. w and h stay unset on false.
bool pngSize(const std::string& f, int& w, int& h) {
    std::string s = readFile(f);
    if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return false;
    auto rd = [&](int o) {
        return (static_cast<unsigned char>(s[o]) << 24) | (static_cast<unsigned char>(s[o + 1]) << 16) |
               (static_cast<unsigned char>(s[o + 2]) << 8) | static_cast<unsigned char>(s[o + 3]);
    };
    w = rd(16), h = rd(20);
    return true;
}

// On a failed open both results are -1, which fails the length tests in main and the sample test
// in checkSongs without a separate error path. The index -1 asks libvorbisfile for totals over the
// whole file.
double oggSeconds(const std::string& f, long& samples) {
    OggVorbis_File vf;
    samples = -1;
    if (ov_fopen(f.c_str(), &vf) != 0) return -1;
    samples = static_cast<long>(ov_pcm_total(&vf, -1));
    double s = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return s;
}

// The decoded samples of the first channel of an Ogg Vorbis file.
std::vector<float> decodeMono(const std::string& f, int& rate) {
    std::vector<float> out;
    OggVorbis_File vf;
    rate = 0;
    if (ov_fopen(f.c_str(), &vf) != 0) return out;
    rate = static_cast<int>(ov_info(&vf, -1)->rate);
    // The buffers belong to the decoder, so the samples are copied out before the next read. A
    // return of 0 is the end and a negative one an error; either ends the loop with what was
    // decoded so far.
    float** pcm;
    int section;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) out.insert(out.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return out;
}

// Loudness over the half-open range a to b, cut to the samples there are. A range wholly past the
// end gives 0, so a note beyond the vocals counts as silent.
double rms(const std::vector<float>& v, long a, long b) {
    a = std::max(0L, a), b = std::min(static_cast<long>(v.size()), b);
    if (b <= a) return 0;
    double s = 0;
    for (long i = a; i < b; ++i) s += v[i] * v[i];
    return std::sqrt(s / (b - a));
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads a chart the way the game's chart reader does.
bool readChart(const std::string& file, nlohmann::json& song, std::string& err) {
    std::string t = readFile(file);
    auto a = t.find_first_not_of(" \t\r\n\v\f");
    auto b = t.find_last_not_of(" \t\r\n\v\f");
    if (a == std::string::npos) return err = "empty", false;
    t = t.substr(a, b - a + 1);
    auto brace = t.find_last_of('}');
    if (brace == std::string::npos) return err = "no closing brace", false;
    // Anything after the last closing brace is dropped before parsing, so {"song":{}}xyz is read
    // as {"song":{}}.
    t.resize(brace + 1);
    try {
        nlohmann::json j = nlohmann::json::parse(t);
        if (!j.contains("song") || !j["song"].is_object()) return err = "no \"song\" object", false;
        song = j["song"];
    } catch (const std::exception& e) {
        return err = e.what(), false;
    }
    return true;
}

// Goes song by song: audio lengths first, then the three charts against that audio. The three
// flags gather over the whole set, because a tempo change, an alternate section or notes of the
// other side need to occur in some chart and not in each.
void checkSongs() {
    const char* suffix[3] = {"-easy", "", "-hard"};
    bool anyTempoChange = false, anyAlt = false, anyOtherSide = false;
    for (const auto& s : songs()) {
        std::string f = lower(s.name);
        long instN = 0, vocN = 0;
        std::string inst = (fs::path(root) / "assets/songs" / f / "Inst.ogg").string();
        std::string voc = (fs::path(root) / "assets/songs" / f / "Voices.ogg").string();
        if (!exists("songs", "assets/songs/" + f + "/Inst.ogg", "MUSIC"))
            fail("songs library lacks " + f + "/Inst.ogg");
        if (!exists("songs", "assets/songs/" + f + "/Voices.ogg", "MUSIC"))
            fail("songs library lacks " + f + "/Voices.ogg");
        double secs = oggSeconds(inst, instN);
        oggSeconds(voc, vocN);
        if (instN <= 0 || vocN <= 0)
            fail(f + ": audio does not decode");
        else if (instN != vocN)
            fail(f + ": instrumental " + std::to_string(instN) + " and vocals " + std::to_string(vocN) +
                 " samples differ");
        ok();
        // Every note of the hardest chart is sung where it must be hit.
        int vrate = 0;
        std::vector<float> vocals = decodeMono(voc, vrate);
        size_t counts[3] = {0, 0, 0};
        for (int d = 0; d < 3; ++d) {
            std::string name = "data/" + f + "/" + f + suffix[d] + ".json";
            std::string path = need(name, "TEXT", Scope::Menu);
            if (path.empty()) continue;
            nlohmann::json song;
            std::string err;
            if (!readChart(path, song, err)) {
                fail(name + ": " + err);
                continue;
            }
            if (!song.contains("notes") || !song["notes"].is_array()) {
                fail(name + ": \"notes\" is not an array");
                continue;
            }
            if (lower(song.value("song", "")) != f) fail(name + ": \"song\" is " + song.value("song", ""));
            for (const char* k : {"bpm", "speed"})
                if (!song.contains(k) || !song[k].is_number())
                    fail(name + ": no number \"" + std::string(k) + "\"");
            for (const char* k : {"player1", "player2"}) {
                std::string v = song.value(k, "");
                if (std::find(rosterKeys().begin(), rosterKeys().end(), v) == rosterKeys().end())
                    fail(name + ": " + k + " \"" + v + "\" is no roster key");
            }
            if (!song.value("needsVoices", false)) fail(name + ": needsVoices is not true");
            // Timing as the conductor maps it.
            int bpm = song["bpm"].get<int>();
            double pos = 0;
            int steps = 0;
            for (const auto& sec : song["notes"]) {
                // A section skipped here moves neither pos nor steps, so later sections are
                // measured from an earlier time and may report failures that follow from this one.
                if (!sec.contains("sectionNotes") || !sec["sectionNotes"].is_array()) {
                    fail(name + ": a section without \"sectionNotes\"");
                    continue;
                }
                // The change is applied before end is computed, since the new tempo already holds
                // for this section.
                if (sec.value("changeBPM", false) && sec.contains("bpm") && sec["bpm"].get<double>() != bpm) {
                    bpm = static_cast<int>(sec["bpm"].get<double>());
                    anyTempoChange = true;
                }
                anyAlt = anyAlt || sec.value("altAnim", false);
                int len = sec.value("lengthInSteps", 0);
                if (len != 16) fail(name + ": a section of " + std::to_string(len) + " steps");
                // Length in ms: at 100 bpm a beat is 600 and a step 150, so 16 steps take 2400 and
                // a section starting at 2400 ends at 4800.
                double end = pos + (60.0 / bpm) * 1000.0 * 0.25 * len;
                for (const auto& n : sec["sectionNotes"]) {
                    if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number() ||
                        !n[2].is_number()) {
                        fail(name + ": a note that is not three numbers");
                        continue;
                    }
                    double t = n[0].get<double>(), sus = n[2].get<double>();
                    int code = n[1].get<int>();
                    if (code < 0 || code > 7) fail(name + ": note code " + std::to_string(code));
                    if (code > 3) anyOtherSide = true;
                    if (t < pos - 0.01 || t > end + 0.01)
                        fail(name + ": note at " + std::to_string(t) + " outside its section");
                    if (t + sus > secs * 1000.0)
                        fail(name + ": note at " + std::to_string(t) + " after the song's end");
                    if (d == 2 && vrate > 0) {
                        // Sound in the 50 ms from the note's time on.
                        long at = static_cast<long>(t / 1000.0 * vrate);
                        // At 44100 Hz a note at 2000 ms covers samples 88200 up to 90405. The
                        // limit of 0.02 is on a scale where full amplitude is 1.
                        double heard = rms(vocals, at, at + vrate / 20);
                        if (heard < 0.02)
                            fail(name + ": the note at " + std::to_string(t) +
                                 " ms is not heard in the vocals");
                    }
                    ++counts[d];
                }
                pos = end;
                steps += len;
            }
            // Four steps make a beat. With 16-step sections, 28 sections are 112 beats and fail a
            // minimum of 113; 29 give 116 and pass.
            if (steps / 4 < s.minBeats)
                fail(name + ": " + std::to_string(steps / 4) + " beats, needs " + std::to_string(s.minBeats));
            if (pos > secs * 1000.0) fail(name + ": chart is longer than its audio");
            ok();
        }
        // Growth must be strict. A normal or hard chart that could not be read leaves its count at
        // 0 and so fails here too.
        if (!(counts[0] < counts[1] && counts[1] < counts[2]))
            fail(f + ": note counts do not grow from easy to hard (" + std::to_string(counts[0]) + ", " +
                 std::to_string(counts[1]) + ", " + std::to_string(counts[2]) + ")");
    }
    if (!anyTempoChange) fail("no chart changes tempo");
    if (!anyAlt) fail("no chart has an alt-animation section");
    if (!anyOtherSide) fail("no chart has notes of the other side (codes 4-7)");
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::stringstream ss(text);
    std::string l;
    while (std::getline(ss, l)) v.push_back(l);
    return v;
}

void checkText() {
    std::string intro = need("data/introText.txt", "TEXT", Scope::Menu);
    if (!intro.empty())
        for (auto& l : lines(readFile(intro)))
            if (l.find("--") == std::string::npos) fail("introText: line without \"--\": " + l);
    std::string chars = need("data/characterList.txt", "TEXT", Scope::Menu);
    if (!chars.empty()) {
        auto ls = lines(readFile(chars));
        // One direction only: each roster key must be listed, while extra lines are accepted.
        for (auto& k : rosterKeys())
            if (std::find(ls.begin(), ls.end(), k) == ls.end()) fail("characterList lacks " + k);
    }
    std::string list = need("data/freeplaySonglist.txt", "TEXT", Scope::Menu);
    if (!list.empty())
        for (auto& l : lines(readFile(list))) {
            std::string f = lower(l);
            if (!exists("default", "assets/data/" + f + "/" + f + ".json", "TEXT"))
                fail("freeplaySonglist: no chart for " + l);
        }
    for (auto& s : dialogueSongs()) {
        std::string p = need("data/" + s + "/" + s + "Dialogue.txt", "TEXT", Scope::Play);
        if (p.empty()) continue;
        for (auto& l : lines(readFile(p))) {
            // The search starts at 1 to pass over the leading colon: ":pap:Hi" gives 4, and ":Hi"
            // gives npos and fails.
            auto second = l.find(':', 1);
            if (l.empty() || l[0] != ':' || second == std::string::npos) fail(s + " dialogue: bad line " + l);
        }
    }
    for (auto [file, name] : {std::pair<const char*, const char*>{"assets/fonts/vcr.ttf", "VCR OSD Mono"},
                              {"assets/fonts/pixel.otf", "Pixel Arial 11 Bold"},
                              {"assets/fonts/vera.ttf", "Vera Sans"},
                              {"assets/fonts/verab.ttf", "Vera Sans Bold"}}) {
        if (!exists("default", file, "FONT")) fail(std::string("missing font ") + file);
        // The name is sought as plain text anywhere in the manifest, so it is not tied to the
        // entry of its font file.
        std::ifstream m(fs::path(root) / "manifest/default.json");
        std::stringstream ss;
        ss << m.rdbuf();
        if (ss.str().find(name) == std::string::npos) fail(std::string("font name not registered: ") + name);
        ok();
    }
}

}  // namespace

// Exit code 2 is wrong usage, 1 at least one failure and 0 none. loadManifests must come first:
// need and exists look in the tables it fills, and would report each asset as missing otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetcheck <asset-root>\n");
        return 2;
    }
    root = argv[1];
    loadManifests();
    for (const auto& a : atlases()) checkAtlas(a);
    for (const auto& s : sheets()) {
        std::string p = need("images/" + s.key + ".png", "IMAGE", s.scope);
        int w, h;
        // The order of the conditions matters, as w and h are set just when pngSize returns true.
        // Whole cells count: an image of 1500 by 620 with cells of 150 by 150 has 10 * 4 = 40.
        if (!p.empty() && (!pngSize(p, w, h) || (w / s.cellW) * (h / s.cellH) < s.minCells))
            fail(s.key + ": fewer than " + std::to_string(s.minCells) + " cells");
        ok();
    }
    for (const auto& f : files()) {
        std::string p = need(f.file, f.type, f.scope);
        if (!p.empty() && f.file.find("music/menuTheme") == 0) {
            long n;
            double secs = oggSeconds(p, n);
            if (secs <= 9.5) fail("menuTheme is not longer than 9.5 s");
        }
        if (!p.empty() && f.file.find("sounds/train_passes") == 0) {
            long n;
            if (oggSeconds(p, n) <= 4.7) fail("train_passes is not longer than 4.7 s");
        }
    }
    checkSongs();
    checkText();
    std::printf("assetcheck: %d checks, %d failed\n", gChecks, gFailures);
    return gFailures ? 1 : 0;
}
