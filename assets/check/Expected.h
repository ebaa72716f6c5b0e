// The table of every asset the game's screens name: paths, atlases with their
// frame prefixes and numbered frames, sheets cut into cells, sounds, music,
// songs and data files. The check walks it against the generated tree.
#pragma once
#include <string>
#include <vector>

namespace check {

// Where an asset is looked up: from the menus (no level library set yet, or
// any week's after a song) or only from the play state (a week's library set).
enum class Scope { Menu, Play };

struct Anim {
    std::string name;
    std::string prefix;
    std::vector<int> numbers;  // empty: every frame that starts with the prefix
};

struct AtlasSpec {
    std::string key;  // under images/
    Scope scope;
    bool packer;
    std::vector<Anim> anims;
    int minFrames = 1;
};

struct SheetSpec {
    std::string key;
    Scope scope;
    int cellW, cellH, minCells;
};

struct FileSpec {
    std::string file;  // e.g. "images/menuBG.png", "sounds/scrollMenu.ogg"
    std::string type;  // IMAGE, SOUND, MUSIC, TEXT
    Scope scope;
};

struct SongSpec {
    std::string name;  // as the menus and charts write it
    int week;
    int minBeats;  // the beat events of its stage and script need this many beats
    std::string player1, player2;
};

const std::vector<AtlasSpec>& atlases();
const std::vector<SheetSpec>& sheets();
const std::vector<FileSpec>& files();
const std::vector<SongSpec>& songs();
const std::vector<std::string>& rosterKeys();
const std::vector<std::string>& dialogueSongs();

}  // namespace check
