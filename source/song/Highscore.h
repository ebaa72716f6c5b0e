// The best score of every song and story week, per difficulty, kept in the
// save slot under "songScores" and written to storage at every change.
//
// Keys: the song name (or "week" + the week number) followed by the
// difficulty suffix, "-easy" for 0, nothing for 1, "-hard" for 2. Keys are
// compared exactly, upper and lower case included.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"

class Highscore {
public:
    Highscore() = delete;

    // The table; empty at start until load finds a saved one.
    static std::map<std::string, int> songScores;

    // Where load keeps saved score data it cannot use, so that no later write
    // of the table loses it: an array of the damaged values (a whole table
    // that is not a string map, or a record of the entries that are not
    // numbers).
    static constexpr const char* damagedKey = "songScores.damaged";

    static std::string formatSong(const std::string& song, int diff);
    // The stored score; a key never stored is first stored as 0 (and flushed).
    static int getScore(const std::string& song, int diff);
    static int getWeekScore(int week, int diff);
    // Stores score when the table has none under the key or a lower one; an
    // equal or lower score changes nothing and does not flush. Also posts the
    // score to the portal while logged in.
    static void saveScore(const std::string& song, int score = 0, int diff = 0);
    static void saveWeekScore(int week = 1, int score = 0, int diff = 0);
    // Stores score under key, writes the whole table into the slot's
    // "songScores" and flushes the slot; the table then holds the scores the
    // slot stored, another copy's included. Of two copies' scores for one key
    // the store keeps the higher.
    static void setScore(const std::string& key, int score);
    // Takes the slot's "songScores" as the table when it holds one. Numbers
    // are scores (a fraction is dropped, null counts as 0). A value that is
    // not a string map leaves the table as it was; entries that are not
    // numbers are left out of the table. Either way what could not be used is
    // kept under damagedKey and a trace names the save file.
    static void load();

    // The class's static lookup: "songScores" as a record, the operations as
    // opaque PixCallbacks of their signatures; null for an unknown name.
    // setStatic takes a record for "songScores" (read as load reads it).
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();

    static void initStatics();

    // The table as the record the slot stores.
    static Dynamic tableRecord();
};
