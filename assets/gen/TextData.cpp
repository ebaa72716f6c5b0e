// Text data files: intro lines, the free-play list, the editor's character
// list and the dialogue of the story songs that open with a conversation.
#include <map>
#include <string>
#include <vector>

#include "Generators.h"
#include "Out.h"

namespace gen {

// All content comes from the literals below: each file is built whole in a string, then handed to
// Out::write once. The intro and character lists share the string s, while each dialogue gets its
// own.
void writeTextData() {
    // Each entry is two phrases joined by a single "--". An entry must not contain a newline,
    // because that is what separates entries in the file.
    const char* intro[] = {
        "press the arrows--feel the beat",
        "four lanes--one heartbeat",
        "sing it back--sing it louder",
        "left down up right--repeat until sunrise",
        "no metronome--just vibes",
        "the rival is tall--the hero is not",
        "a speaker is a seat--if you are brave",
        "hold the note--hold your breath",
        "one more song--one more song",
        "tempo changes--keep up",
        "the crowd is watching--no pressure",
        "practise on easy--boast on hard",
        "pixels remember--every miss",
        "the car is fast--the song is faster",
        "snow outside--fire inside",
        "the train is late--the beat is not",
    };
    std::string s;
    // The count comes from the array itself, so adding a line above needs no change here. This
    // works only while intro is a real array, not a pointer.
    for (size_t i = 0; i < sizeof intro / sizeof intro[0]; ++i) {
        // The separator goes before every entry but the first, so 16 entries give 15 newlines and
        // the file ends without one.
        if (i) s += "\n";
        s += intro[i];
    }
    Out::write("default", "data/introText.txt", "TEXT", s);

    Out::write("default", "data/freeplaySonglist.txt", "TEXT", "Tutorial\n");

    // The order here is the order of lines in the file.
    const char* roster[] = {"hero",    "hero-car",    "hero-frost", "hero-pixel", "hero-pixel-dead",
                            "shade",   "rival",       "sprout",     "umbra",      "pal",
                            "pal-car", "pal-frost",   "pal-pixel",  "diva",       "diva-car",
                            "beast",   "beast-frost", "duo-frost",  "jet",        "pie",
                            "brontel", "brontel2",    "brontel3",   "idol",       "idol-angry",
                            "wraith",  "ghoul"};
    // s still holds the intro lines, which would otherwise head the character list.
    s.clear();
    // Unlike the intro text, every name is followed by a newline, the last one included.
    for (const char* k : roster) s += std::string(k) + "\n";
    Out::write("default", "data/characterList.txt", "TEXT", s);

    // ":speaker:text" per line; "rival" is the left portrait, "hero" the right one.
    const std::map<std::string, std::vector<std::string>> dialogue = {
        {"idol",
         {":rival:Oh! A new face at the academy?", ":hero:Beep bop!", ":rival:I run the music club here.",
          ":rival:Sing with me, and we'll see if you can keep up!", ":hero:Skee-dah!"}},
        {"lilies",
         {":rival:You again...", ":rival:Everyone keeps talking about your singing.",
          ":rival:This club was MINE before you walked in!", ":hero:Bep?",
          ":rival:Don't play innocent. Sing!"}},
        {"brambles",
         {":rival:So you found the real academy.", ":rival:Nobody leaves until the song is over.",
          ":hero:Beep...", ":rival:Sing, little one. Sing until the lights go out."}},
        {"stronger",
         {":rival:Hm. You're the one who beat every rival in town?", ":hero:Bap!",
          ":rival:Then show me. I don't go easy.", ":hero:Skadoo!"}},
        {"grandiose",
         {":rival:Not bad. But that was only a warm-up.", ":rival:Now the real show begins!",
          ":hero:Bee-dee-bop!"}},
        {"reality-check",
         {":rival:Enough games.", ":rival:This is the last song you'll hear in this hall.", ":hero:Beep!",
          ":rival:Keep up if you can: the tempo won't wait for you!"}},
        {"rib-rumble",
         {":rival:Nyeh! A visitor! A real one!", ":hero:Boop?",
          ":rival:I've practised for weeks. Prepare to be AMAZED!"}},
        {"darker",
         {":rival:...", ":rival:You should not have come this far.", ":hero:Beep bop.",
          ":rival:Then sing. The dark is listening."}},
        {"nightmare",
         {":rival:Howdy! Lost, are we?", ":rival:Let's play a little game. Miss a note, and...",
          ":hero:Beep!", ":rival:Heh heh. Let's begin."}},
        {"strikes",
         {":rival:So. It comes down to this.", ":hero:Bep bop!", ":rival:One song. No second chances.",
          ":rival:Show me everything you've got!"}},
    };
    // The map iterates in key order, so "brambles" is written first and "stronger" last, whatever
    // the order above. Keys are unique: a song listed twice would keep only one dialogue.
    for (const auto& d : dialogue) {
        std::string t;
        // The parentheses matter, since + binds tighter than ?: does.
        for (size_t i = 0; i < d.second.size(); ++i) t += (i ? "\n" : "") + d.second[i];
        // The key names both the folder and the file, so "idol" goes to
        // data/idol/idolDialogue.txt. Its five lines are joined by four newlines, and the fifth is
        // added here.
        Out::write("default", "data/" + d.first + "/" + d.first + "Dialogue.txt", "TEXT", t + "\n");
    }
}

}  // namespace gen
