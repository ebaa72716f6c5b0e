// The game's songs: their tempo, singers, week and the melody that both the
// charts and the vocal tracks are made from.
#pragma once
#include <string>
#include <vector>

namespace gen {

struct SongInfo {
    std::string name;                               // the chart's "song" value (display case)
    int week;                                       // story week (0 = tutorial)
    std::string player1;                            // player's character key
    std::string player2;                            // opponent's character key
    int bpm;                                        // starting tempo
    int sections;                                   // number of 16-step sections
    std::vector<std::pair<int, int>> tempoChanges;  // (section, new bpm)
    bool altVoice;                                  // the opponent has "-alt" sections (a second singer)
    int root;                                       // key as a MIDI note number
    bool minor;
    double speed;                 // scroll speed of the normal chart
    int style;                    // 0 pop, 1 spooky, 2 city, 3 lounge, 4 winter, 5 chip, 6 heavy, 7 dark
    std::string folder() const;   // lower-cased name
    std::string library() const;  // the week library holding the song's stage
};

const std::vector<SongInfo>& allSongs();
const SongInfo* findSong(const std::string& lowerName);

// One sung note of the full (hard) melody.
struct MelodyNote {
    int section;
    int step;         // 0..15 within the section
    int lengthSteps;  // sustain in steps (0 = tap)
    int degree;       // scale degree relative to the root (can be negative / above 7)
    int lane;         // 0 left, 1 down, 2 up, 3 right
    bool player;      // sung by the player (else the opponent)
    bool alt;         // opponent sings with the alternative voice
    int level;        // 0 on every difficulty, 1 normal and hard, 2 hard only
};

struct SongPlan {
    const SongInfo* info;
    std::vector<int> sectionBpm;       // tempo in force in each section
    std::vector<double> sectionStart;  // ms
    std::vector<bool> mustHit;         // the section belongs to the player
    std::vector<bool> altSection;      // the opponent uses "-alt" animations
    std::vector<MelodyNote> notes;     // in time order
    double endMs;                      // end of the last section
    double lengthMs;                   // audio length: end plus a tail
    double stepMs(int section) const { return 60000.0 / sectionBpm[section] / 4.0; }
    double timeOf(int section, double step) const { return sectionStart[section] + step * stepMs(section); }
};

SongPlan planSong(const SongInfo& info);
// The chart text for difficulty 0 easy, 1 normal, 2 hard.
std::string chartJson(const SongPlan& plan, int difficulty);

void writeCharts();

}  // namespace gen
