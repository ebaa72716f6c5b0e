// The audio files of a song, its instrumental and its vocals, as the play
// state, free play and the chart editor start them. A file the song library
// lists but that is not there is left out as a damaged one is: traced once,
// naming it, and the song goes on without it (the play state then keeps the
// song's time itself).
#pragma once
#include <string>

class SongAudio {
public:
    SongAudio() = delete;

    // The sound id to play: the id itself, or "" (no sound) when it names a
    // listed file that is not there. An id no library lists is handed back
    // unchanged: the sound front end already leaves that one out.
    static std::string playable(const std::string& id);
};
