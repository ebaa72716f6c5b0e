// One selectable song: the name shown in its row (lower-cased, also its chart
// folder and chart name), the story week it belongs to and the character key
// of its icon.
#pragma once
#include <string>

class SongMetadata {
public:
    std::string songName;
    int week = 0;
    std::string songCharacter;

    SongMetadata() = default;
    SongMetadata(std::string song, int week, std::string songCharacter);
};
