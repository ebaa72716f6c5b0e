// One note of a chart as a sprite: the head of a tap or hold, or one piece of
// a hold's tail (a sustain piece). It knows its song time, lane and owner,
// takes the stage's look (the smooth atlas or the pixel sheets of the academy
// stages), links to the note made before it so a hold's pieces form a chain,
// and keeps its hit flags against the song clock on every update.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "PixSprite.h"

class Note : public PixSprite {
    PIX_CLASS(Note)
public:
    // The note's song time in ms, the player's "offset" option included.
    double strumTime = 0;
    // The note is the player's; the play state sets it after construction.
    bool mustPress = false;
    // Lane 0-3: left, down, up, right.
    int noteData = 0;
    // A player's note lies inside the hit window now; recomputed every update.
    bool canBeHit = false;
    // A player's note left the hit window without being hit; never cleared.
    bool tooLate = false;
    // The player hit the note; an opponent's note sets it when the song reaches it.
    bool wasGoodHit = false;
    // The note made just before this one, or this note itself when there was
    // none. Earlier notes are held, so a hold's chain stays readable while its
    // later pieces live; the note itself is pointed at without being owned.
    std::shared_ptr<Note> prevNote;
    // The hold length in ms of a head note; 0 for pieces.
    double sustainLength = 0;
    bool isSustainNote = false;
    double noteScore = 1.0;

    // The distance in pixels between two lanes.
    static double swagWidth;
    static const int PURP_NOTE = 0;
    static const int BLUE_NOTE = 1;
    static const int GREEN_NOTE = 2;
    static const int RED_NOTE = 3;

    Note() = default;
    // Releases the chain of earlier notes that only this note keeps one by one,
    // so freeing a long chart does not recurse once per note.
    ~Note() override;
    void init(double strumTime, int noteData, const std::shared_ptr<Note>& prevNote = nullptr,
              bool sustainNote = false);

    void update(double elapsed) override;
    // The hit flags at a song position, as update sets them against the song
    // clock: canBeHit while the position lies within the hit window of the
    // note's time, tooLate once it is past the window with the note unhit (kept
    // from earlier positions unless afresh), and an opponent's note hit once
    // the position reaches it.
    void checkHitWindow(double songPosition, bool afresh = false);

    // The class's static lookup: a static's value by name (null for an unknown
    // name); only swagWidth can be written, from a number.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();

    // Puts the statics at their start-up values.
    static void initStatics();
};
