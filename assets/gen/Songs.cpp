/*
 * Builds a deterministic melody plan for each song in a fixed table and turns it into chart JSON.
 * planSong first lays out section tempos and start times, then decides who owns each section, then
 * composes notes, because each pass reads what the one before it stored. chartJson filters one
 * finished plan by difficulty, so the three charts of a song share timing and melody. writeCharts
 * drives the whole run. Plans point back into the static song table, which lives until the program
 * ends.
 */
#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Gfx.h"
#include "Out.h"

namespace gen {

// The cast to unsigned char matters because std::tolower is undefined for negative char values.
// Hyphens stay, so "Silk-Ribbons" gives "silk-ribbons".
std::string SongInfo::folder() const {
    std::string s = name;
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string SongInfo::library() const { return week == 0 ? "tutorial" : "week" + std::to_string(week); }

// Built on the first call and never changed, so references and pointers to its entries stay valid.
// Section counts here are all even, which lets every call in planSong get its answer. A tempo pair
// such as {24, 185} takes effect from section 24 onwards.
const std::vector<SongInfo>& allSongs() {
    static const std::vector<SongInfo> songs = {
        // name, week, p1, p2, bpm, sections, tempo changes, alt, root, minor, speed, style
        {"Tutorial", 0, "hero", "pal", 100, 26, {}, false, 60, false, 1.2, 0},
        {"Skiddle", 1, "hero", "rival", 120, 40, {}, false, 62, false, 1.4, 0},
        {"Zesty", 1, "hero", "rival", 136, 36, {}, false, 65, false, 1.5, 0},
        {"Dudivadaz", 1, "hero", "rival", 150, 40, {}, false, 57, true, 1.7, 6},
        {"Creepers", 2, "hero", "ghoul", 130, 36, {}, false, 57, true, 1.6, 1},
        {"Hollow", 2, "hero", "ghoul", 145, 40, {}, false, 55, true, 1.7, 1},
        {"Beast", 2, "hero", "beast", 125, 36, {}, false, 52, true, 1.8, 6},
        {"Jet", 3, "hero", "jet", 140, 40, {}, false, 64, true, 1.7, 2},
        {"Metro", 3, "hero", "jet", 150, 44, {}, false, 62, true, 1.8, 2},
        {"Blasted", 3, "hero", "jet", 170, 48, {{24, 185}}, false, 60, true, 2.0, 2},
        {"Silk-Ribbons", 4, "hero-car", "diva-car", 135, 40, {}, false, 63, false, 1.7, 3},
        {"Skyward", 4, "hero-car", "diva-car", 150, 44, {}, false, 61, false, 1.8, 3},
        {"Glamour", 4, "hero-car", "diva-car", 160, 54, {}, false, 66, true, 2.0, 3},
        {"Cider", 5, "hero-frost", "duo-frost", 140, 40, {}, true, 64, false, 1.8, 4},
        {"Mulled", 5, "hero-frost", "duo-frost", 150, 44, {}, true, 62, false, 1.9, 4},
        {"Frost-Fearland", 5, "hero-frost", "beast-frost", 135, 40, {}, false, 52, true, 1.9, 7},
        {"Idol", 6, "hero-pixel", "idol", 144, 40, {}, false, 65, false, 1.7, 5},
        {"Lilies", 6, "hero-pixel", "idol-angry", 150, 40, {}, false, 64, true, 1.9, 5},
        {"Brambles", 6, "hero-pixel", "wraith", 160, 44, {}, false, 59, true, 2.1, 5},
        {"Stronger", 7, "hero", "brontel", 150, 44, {}, false, 62, true, 2.0, 6},
        {"Grandiose", 7, "hero", "brontel2", 165, 48, {}, false, 60, true, 2.1, 6},
        {"Reality-Check", 7, "hero", "brontel3", 175, 52, {{20, 190}, {38, 175}}, true, 57, true, 2.3, 6},
        {"Rib-Rumble", 8, "hero", "pie", 155, 44, {}, false, 58, true, 2.1, 1},
        {"Darker", 8, "hero", "umbra", 140, 44, {}, false, 56, true, 2.0, 7},
        {"Nightmare", 8, "hero", "sprout", 160, 48, {{28, 180}}, false, 54, true, 2.2, 7},
        {"Strikes", 8, "hero", "shade", 180, 52, {}, false, 61, true, 2.4, 6},
    };
    return songs;
}

// Only the table side is lower-cased, so the argument must already be lower case. Returns null
// when no song matches.
const SongInfo* findSong(const std::string& lowerName) {
    for (auto& s : allSongs())
        if (s.folder() == lowerName) return &s;
    return nullptr;
}

namespace {

// Rhythm cells of one beat (4 steps): which steps hold a note, and the level
// that keeps them (0 all difficulties, 1 normal+, 2 hard).
struct Cell {
    int steps[4];  // -1 = rest, otherwise the level of a note on that step
};
// Each row has at least one note, so a phrase is never empty. Rows 0 and 1 are the sparse ones
// that planSong falls back to, so their position matters, and the row count must match its 0 to 7
// draw.
const Cell kCells[] = {
    {{0, -1, -1, -1}}, {{0, -1, 1, -1}},  {{0, -1, 1, 2}},  {{0, 2, 1, -1}},
    {{0, 2, 1, 2}},    {{-1, -1, 1, -1}}, {{0, -1, -1, 2}}, {{1, -1, 1, -1}},
};

// Picks a lane that follows the tune: a rise goes to up or right, a fall to down or left. A
// repeated degree mostly keeps its lane, otherwise it jumps two lanes, such as 0 to 2. A negative
// prevLane marks the first note of a phrase, which may land anywhere.
int laneFor(int prevLane, int prevDeg, int deg, Rng& rng) {
    if (prevLane < 0) return rng.irange(0, 3);
    if (deg > prevDeg) return rng.chance(0.5) ? 2 : 3;
    if (deg < prevDeg) return rng.chance(0.5) ? 1 : 0;
    return rng.chance(0.7) ? prevLane : (prevLane + 2) % 4;
}

}  // namespace

SongPlan planSong(const SongInfo& info) {
    SongPlan p;
    // The plan keeps a pointer, not a copy, so info must outlive it.
    p.info = &info;
    // Seeding from the name makes each run give the same melody. Adding, removing or reordering
    // any random draw below changes the notes that follow.
    Rng rng(hashString(info.name) ^ 0x51A7u);
    int n = info.sections;
    p.sectionBpm.resize(n);
    p.sectionStart.resize(n);
    p.mustHit.resize(n);
    p.altSection.resize(n, false);
    int bpm = info.bpm;
    double pos = 0;
    for (int i = 0; i < n; ++i) {
        // The tempo carries over until another change: Reality-Check starts at 175, runs at 190
        // from section 20 and returns to 175 at section 38.
        for (auto& c : info.tempoChanges)
            if (c.first == i) bpm = c.second;
        p.sectionBpm[i] = bpm;
        p.sectionStart[i] = pos;
        // A section is 16 quarter-beat steps; at 100 bpm that is 600 * 0.25 * 16 = 2400 ms, equal
        // to 16 times stepMs.
        pos += (60.0 / bpm) * 1000.0 * 0.25 * 16;  // the same sum the conductor makes
    }
    p.endMs = pos;
    p.lengthMs = pos + 2000.0;

    // Layout: two instrumental intro sections, then call and answer in pairs
    // (opponent, player), a duet pair near the end, and two outro sections.
    const int intro = 2, outro = 2;
    for (int i = 0; i < n; ++i) {
        int k = i - intro;
        p.mustHit[i] = (i < intro) ? false : (i >= n - outro) ? true : (k % 2 == 1);
    }
    // With 40 sections the pair is 36 and 37. The -1 turns the duet off, since duet + 1 is then 0
    // and the loop starts at 2.
    const int duet = (info.week >= 2) ? n - outro - 2 : -1;  // opponent section of the duet pair

    // Declared outside the loop so the player's section can reuse the phrase its opponent section
    // composed.
    std::vector<MelodyNote> phrase;
    for (int i = intro; i < n - outro; ++i) {
        bool playerSection = p.mustHit[i];
        int pairIndex = (i - intro) / 2;
        // Picks every third pair, so the first alternative section is number 6.
        bool alt = info.altVoice && !playerSection && (pairIndex % 3 == 2);
        if (!playerSection) {
            p.altSection[i] = alt;
            // A new phrase: four beats of rhythm cells and a walking melody.
            phrase.clear();
            int deg = rng.irange(0, 4);
            int prevLane = -1, prevDeg = deg;
            // Faster songs are denser: 0.55 at speed 1.2, rising to a cap of 0.9 from speed 2.3.
            double density = 0.55 + 0.35 * std::min(1.0, (info.speed - 1.2) / 1.1);
            for (int beat = 0; beat < 4; ++beat) {
                int ci = rng.irange(0, 7);
                if (rng.uniform() > density && ci > 1) ci = rng.irange(0, 1);
                const Cell& cell = kCells[ci];
                for (int s = 0; s < 4; ++s) {
                    int level = cell.steps[s];
                    if (level < 0) continue;
                    int step = beat * 4 + s;
                    // Keeps the last step free, so a phrase never runs right up against the next
                    // section.
                    if (step == 15 && beat == 3) continue;
                    int move = rng.irange(-2, 2);
                    deg = std::clamp(deg + move, -2, 9);
                    MelodyNote m{};
                    m.step = step;
                    m.degree = deg;
                    m.lane = laneFor(prevLane, prevDeg, deg, rng);
                    m.level = level;
                    prevLane = m.lane, prevDeg = deg;
                    phrase.push_back(m);
                }
            }
            // Holds: a note followed by a long enough rest gets a sustain.
            for (size_t j = 0; j < phrase.size(); ++j) {
                int next = (j + 1 < phrase.size()) ? phrase[j + 1].step : 16;
                int gap = next - phrase[j].step;
                // Leaves two steps free before the next note: with notes on steps 4 and 8 the gap
                // is 4 and the hold lasts 2.
                if (gap >= 3 && rng.chance(0.6)) phrase[j].lengthSteps = gap - 2;
            }
        }
        // Works on copies, so changes for this section leave the stored phrase intact for the
        // answer.
        for (auto m : phrase) {
            m.section = i;
            m.player = playerSection;
            m.alt = alt && !playerSection;
            // The answer is the call a little varied.
            if (playerSection && rng.chance(0.2)) m.lane = (m.lane + 1 + rng.irange(0, 2)) % 4;
            p.notes.push_back(m);
            if (i == duet + 1 && m.level == 0) {
                // Duet: in the player's section the opponent sings along a third below.
                MelodyNote o = m;
                o.player = false;
                o.degree = m.degree - 2;
                o.lane = (m.lane + 2) % 4;
                // Level 1 keeps the second voice out of the easy chart.
                o.level = 1;
                p.notes.push_back(o);
            }
        }
    }
    // Stability keeps the player's note ahead of its duet partner on the same step.
    std::stable_sort(p.notes.begin(), p.notes.end(), [](const MelodyNote& a, const MelodyNote& b) {
        return a.section != b.section ? a.section < b.section : a.step < b.step;
    });
    return p;
}

// The difficulty must be 0 to 2, as it indexes the speed table unchecked.
std::string chartJson(const SongPlan& plan, int difficulty) {
    const SongInfo& info = *plan.info;
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    int n = static_cast<int>(plan.sectionBpm.size());
    for (int i = 0; i < n; ++i) {
        nlohmann::ordered_json notes = nlohmann::ordered_json::array();
        for (const auto& m : plan.notes) {
            if (m.section != i || m.level > difficulty) continue;
            double t = plan.timeOf(i, m.step);
            double sus = m.lengthSteps > 0 ? m.lengthSteps * plan.stepMs(i) : 0.0;
            // Easy turns one-step holds into taps.
            if (difficulty == 0 && sus > 0 && m.lengthSteps < 2) sus = 0;
            // Lanes 0-3 belong to the section's owner, 4-7 to the other side.
            int code = m.lane + ((m.player == plan.mustHit[i]) ? 0 : 4);
            notes.push_back({t, code, sus});
        }
        nlohmann::ordered_json s;
        s["sectionNotes"] = notes;
        s["lengthInSteps"] = 16;
        s["typeOfSection"] = 0;
        // vector<bool> may hand back a proxy object, so the cast gives the JSON a plain bool.
        s["mustHitSection"] = static_cast<bool>(plan.mustHit[i]);
        s["bpm"] = plan.sectionBpm[i];
        s["changeBPM"] = i > 0 && plan.sectionBpm[i] != plan.sectionBpm[i - 1];
        s["altAnim"] = static_cast<bool>(plan.altSection[i]);
        sections.push_back(s);
    }
    static const double kSpeedScale[3] = {0.8, 1.0, 1.15};
    // Rounds to one decimal: a speed of 1.7 gives 1.36 on easy, stored as 1.4.
    double speed = std::round(info.speed * kSpeedScale[difficulty] * 10.0) / 10.0;
    nlohmann::ordered_json song;
    song["song"] = info.name;
    song["notes"] = sections;
    song["bpm"] = info.bpm;
    song["needsVoices"] = true;
    song["speed"] = speed;
    song["player1"] = info.player1;
    song["player2"] = info.player2;
    song["validScore"] = true;
    nlohmann::ordered_json root;
    root["song"] = song;
    return root.dump() + "\n";
}

void writeCharts() {
    static const char* kSuffix[3] = {"-easy", "", "-hard"};
    for (const auto& info : allSongs()) {
        // Planned once per song, outside the difficulty loop, giving paths such as
        // data/skiddle/skiddle-easy.json.
        SongPlan plan = planSong(info);
        for (int d = 0; d < 3; ++d) {
            std::string f = info.folder();
            Out::write("default", "data/" + f + "/" + f + kSuffix[d] + ".json", "TEXT", chartJson(plan, d));
        }
    }
}

}  // namespace gen
