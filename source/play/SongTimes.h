// The song clock frame by frame, for tests that compare it with what a sound
// server plays: asked for through PIX_SONG_TIMES=<file>, each frame of the play
// state gives one line of its frame number, its time on the system's monotonic
// clock (ms) when its song position was taken, the song position the notes are drawn at and the instrumental's
// time (ms, -1 without one), written when the program ends normally.
#pragma once
#include <string>

class SongTimes {
public:
    SongTimes() = delete;

    // The moment the frame's song position is taken from the clock: the
    // time its line gives (the notes are placed later in the frame, and a
    // busy machine may hold the frame up between the two).
    static void positionTaken();
    // The play state's frame, once its notes are placed.
    static void record(double songPosition, double instrumentalTime);
    // Writes the lines kept so far to the file asked for; nothing when none was.
    static void write();
};
