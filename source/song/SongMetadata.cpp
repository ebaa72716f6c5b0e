/*
 * Moves both by-value strings into the record, sparing a second copy.
 */
#include "SongMetadata.h"

#include <utility>

SongMetadata::SongMetadata(std::string song, int Week, std::string SongCharacter)
    : songName(std::move(song)), week(Week), songCharacter(std::move(SongCharacter)) {}
