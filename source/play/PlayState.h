// The screen on which one song is played: the stage with its three
// characters, the receptors and the notes of the chart, the heads-up display
// (health bar, icons, score line) and the song's count-in and audio.
//
// Its statics are the hand-over point with the menus: a menu sets the chart
// SONG, the mode, week, difficulty and playlist, then switches to a new
// PlayState; create builds everything for that chart.
//
//   PlayState::SONG = Song::loadFromJson("skiddle-hard", "skiddle");
//   PlayState::isStoryMode = false;
//   PlayState::storyDifficulty = 2;
//   PixG::switchState(make<PlayState>());
#pragma once
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BeatState.h"
#include "Dynamic.h"
#include "PixTypedGroup.h"

class BackgroundDancer;
class Character;
class CrowdDancers;
class DialogueBox;
class HealthIcon;
class Hero;
class Note;
class PixBar;
class PixCamera;
class PixObject;
class PixSound;
class PixSprite;
class PixText;
class PixTimer;
class Replay;
struct ReplayFrame;
struct ReplayTimeline;
class TransitionData;
class WiggleEffect;

class PlayState : public BeatState {
    PIX_CLASS(PlayState)
public:
    using SpritePtr = std::shared_ptr<PixSprite>;
    using TextPtr = std::shared_ptr<PixText>;

    // --- Instance fields, in declaration order.
    bool halloweenLevel = false;
    // "Easy", "Normal" or "Hard" for the presence texts.
    std::string storyDifficultyText;
    // The presence small image: the opponent's key, with a few variants folded.
    std::string iconRPC;
    // Length of the instrumental in ms, taken when the song starts.
    double songLength = 0;
    std::string detailsText;
    std::string detailsPausedText;
    std::shared_ptr<PixSound> vocals;
    std::shared_ptr<Character> rival;
    std::shared_ptr<Character> pal;
    std::shared_ptr<Hero> hero;
    // The notes on screen.
    std::shared_ptr<PixTypedGroup<Note>> notes;
    // Every note not yet on screen, in time order.
    std::vector<std::shared_ptr<Note>> unspawnNotes;
    // Never added to the state: its y is the receptors' y.
    SpritePtr strumLine;
    int curSection = 0;
    // The point the game camera follows.
    std::shared_ptr<PixObject> camFollow;
    // All eight receptors: the opponent's lanes 0-3, then the player's.
    std::shared_ptr<PixTypedGroup<PixSprite>> strumLineNotes;
    std::shared_ptr<PixTypedGroup<PixSprite>> playerStrums;
    bool camZooming = false;
    std::string curSong;
    int palSpeed = 1;
    // The health bar reads it by name; 2 at most.
    double health = 1;
    int combo = 0;
    double accuracy = 0;
    double totalNotesHit = 0;
    int totalPlayed = 0;
    bool ss = false;
    SpritePtr healthBarBG;
    std::shared_ptr<PixBar> healthBar;
    // The song position in ms for the song-position bar.
    double songPositionBar = 0;
    bool generatedMusic = false;
    bool startingSong = false;
    SpritePtr blackMama;
    SpritePtr flower;
    std::shared_ptr<HealthIcon> iconP1;
    std::shared_ptr<HealthIcon> iconP2;
    std::shared_ptr<PixCamera> camHUD;
    std::shared_ptr<PixCamera> camGame;
    std::vector<std::string> dialogue = {"blah blah blah", "coolswag"};
    SpritePtr halloweenBG;
    bool isHalloween = false;
    std::shared_ptr<PixTypedGroup<PixSprite>> metroCityLights;
    SpritePtr metroTrain;
    std::shared_ptr<PixSound> trainSound;
    SpritePtr cruiser;
    std::shared_ptr<PixTypedGroup<BackgroundDancer>> grpCruiserDancers;
    SpritePtr fastCar;
    TextPtr songName;
    SpritePtr upperBoppers;
    SpritePtr bottomBoppers;
    SpritePtr santa;
    bool fc = true;
    std::shared_ptr<CrowdDancers> bgGirls;
    std::shared_ptr<WiggleEffect> wiggleShit;
    bool talking = true;
    int songScore = 0;
    TextPtr scoreTxt;
    TextPtr velkEngineWatermark;
    TextPtr replayTxt;
    double defaultCamZoom = 1.05;
    SpritePtr funneEffect;
    bool inCutscene = false;
    std::shared_ptr<PixTimer> startTimer;
    bool perfectMode = false;
    int previousFrameTime = 0;
    int lastReportedPlayheadPosition = 0;
    double songTime = 0;
    int debugNum = 0;
    bool paused = false;
    bool startedCountdown = false;
    bool canPause = true;
    bool endingSong = false;
    bool upHold = false;
    bool downHold = false;
    bool rightHold = false;
    bool leftHold = false;
    int mashing = 0;
    int mashViolations = 0;
    bool fastCarCanDrive = true;
    bool trainMoving = false;
    double trainFrameTiming = 0;
    int trainCars = 8;
    bool trainFinishing = false;
    int trainCooldown = 0;
    bool startedMoving = false;
    int lightningStrikeBeat = 0;
    int lightningOffset = 8;
    int curLight = 0;

    // --- Statics, in declaration order.
    static std::string curStage;
    static Dynamic SONG;
    static bool isStoryMode;
    static int storyWeek;
    static std::vector<std::string> storyPlaylist;
    static int storyDifficulty;
    static int weekSong;
    static int shits;
    static int bads;
    static int goods;
    static int sicks;
    static SpritePtr songPosBG;
    static std::shared_ptr<PixBar> songPosBar;
    static std::shared_ptr<Replay> rep;
    static bool loadRep;
    static std::shared_ptr<PixObject> prevCamFollow;
    static int misses;
    static int campaignScore;
    static double daPixelZoom;
    static bool theFunne;
    static int repPresses;
    static int repReleases;
    static double timeCurrently;
    static double timeCurrentlyR;

    PlayState() = default;
    void init(std::shared_ptr<TransitionData> TransIn = nullptr,
              std::shared_ptr<TransitionData> TransOut = nullptr);
    // Creation by name with an argument list: argument 0 is the transition in,
    // argument 1 the transition out (missing or of another kind: none).
    static std::shared_ptr<PlayState> createWithArguments(const std::vector<Dynamic>& arguments);

    // --- Operations.
    void create() override;
    // The scripted opening before a story song's dialogue; the dialogue box's
    // end starts the count-in.
    void academyIntro(std::shared_ptr<DialogueBox> dialogueBox);
    // Builds the receptors and counts five beats in before the song's zero.
    void startCountdown();
    // Starts the instrumental and the vocals once the clock reaches 0.
    void startSong();
    // Turns SONG into the vocal track and the time-ordered unspawnNotes (the
    // argument is not used).
    void generateSong(const std::string& dataPath);
    // -1, 1 or 0 by strumTime: ascending time.
    static int sortByShit(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b);
    // The four receptors of one side: 0 the opponent, 1 the player.
    void generateStaticArrows(int player);
    // Zooms the game camera in over one beat.
    void tweenCamIn();
    // number rounded to precision decimals, halves upwards.
    double truncateFloat(double number, int precision) const;
    // The ranking label and letter of the song so far ("(MFC) AAAAA"), "N/A" at 0 accuracy.
    std::string generateRanking() const;
    void update(double elapsed) override;
    // When the instrumental ends: the replay file and the score, then the
    // free-play menu, the week's next song or the week's end. Once per play
    // state: later calls do nothing.
    void endSong();
    // Puts the passing car back at its start.
    void resetFastCar();
    void destroy() override;

    // --- Play: sub-state hooks, vocal resync, scoring, input and beats.
    // Pause and death freeze the audio and the count-in; closing the pause menu resumes them.
    void openSubState(std::shared_ptr<PixSubState> subState) override;
    void closeSubState() override;
    // Moves the clock and the vocals to the instrumental's position.
    void resyncVocals();
    // Rates one hit by its distance from the clock and throws the rating and combo pop-ups.
    void popUpScore(double strumTime);
    // |a - b| < margin, both rounded to one decimal.
    bool NearlyEquals(double a, double b, double margin = 10) const;
    // One frame of the player's four directions: presses, holds, idle return and receptors.
    void keyShit();
    void noteMiss(int direction = 1);
    // A miss for every direction pressed on the live controls.
    void badNoteCheck();
    void updateAccuracy();
    // The hittable player notes, 1 counting as 2 (the note is not used).
    int getKeyPresses(const std::shared_ptr<Note>& note);
    // Decides one note against the pressed lanes [left, down, up, right].
    void noteCheck(const std::array<bool, 4>& controlArray, const std::shared_ptr<Note>& note);
    void goodNoteHit(const std::shared_ptr<Note>& note, bool resetMashViolation = true);
    void fastCarDrive();
    void trainStart();
    void updateTrainPos();
    void trainReset();
    void lightningStrikeShit();
    void stepHit() override;
    void beatHit() override;

private:
    // Helpers of the frame update and the input.
    // The section record of the current step (null past the chart's end).
    Dynamic currentSection() const;
    // One note of the per-note pass: visibility, opponent hit, position, passing.
    void updateNote(const std::shared_ptr<Note>& note, double speed, bool downscroll);
    // Kills a note, takes it out of notes (splice) and destroys it.
    void dropNote(const std::shared_ptr<Note>& note);
    // The playback forced hit: the next recorded press within 30 ms of the note hits it.
    void replayHit(const std::array<bool, 4>& controlArray, const std::shared_ptr<Note>& note);
    // The song-specific events of the frame update.
    void songEvents();
    // "Acc: <acc>% | Score: <score> | Misses: <misses>", after a line break when asked.
    std::string presenceLine(bool lineBreak) const;

public:
    // The class's static lookup: a static's value by name (null for an
    // unknown name), writes with the field conversions.
    static Dynamic getStatic(std::string_view name);
    static bool setStatic(std::string_view name, const Dynamic& value);
    static std::vector<std::string> staticNames();
    // Puts the statics at their start-up values.
    static void initStatics();

    // The stage key of a song name (lower-cased), as the stage set-up picks it.
    static std::string stageForSong(const std::string& song);
    // The partner's character key on a stage.
    static std::string partnerForStage(const std::string& stage);

    // --- Song end and story progression.
    // The chart of a story playlist entry: lower-cased, plus "-easy" on
    // difficulty 0 and "-hard" on 2.
    // An option the judging depends on: "offset" (added to every note's time)
    // and "downscroll" (where the notes pass). While a replay is played back,
    // the value it was recorded with, when it holds one; else the save slot's
    // (null when missing).
    static Dynamic judgingOption(const char* key);

    static std::string storyChartName(const std::string& entry, int difficulty);
    // After the week's last song: menu music, unlocks, week score, save flush
    // and the story menu (or the code screen).
    void endWeek(bool validScore);
    // The next chart of the week in a fresh play state, without transitions.
    void nextStorySong();

private:
    // Set by destroy: callbacks still pending (timers, tweens, sounds) then do nothing.
    bool destroyed_ = false;
    // create found no chart and asked for the menu: nothing of the song exists.
    bool noChart_ = false;
    // Where the chart's music would end (ms), from its sections and last note.
    double chartEnd_ = 0;
    // The song started without its instrumental: it ends when the clock
    // reaches songLength instead of on the instrumental's completion.
    bool silentInstrumental_ = false;
    // Where the instrumental started: past its beginning by as much as the
    // count-in's clock had run past zero and will run before a sound started
    // then is heard, so that the song follows the count-in's last beat.
    double songStartsAt_ = -1;
    // endSong has run. The play state lives on until the switch it asked for,
    // and a finished instrumental reads as drift at the next step, so the
    // resync plays it again and it completes again: a short one many times.
    bool songEnded_ = false;
    // The play state's updates so far: the number of the current one.
    int updates_ = 0;
    // The song position the notes took their hit windows at in this update,
    // and in the one before.
    double windowClock_ = 0;
    double lastWindowClock_ = 0;
    // While a replay recorded with its frames' clocks is played back: its
    // frames, the next of them to stand for, the one this update stands for
    // (none between them), the directions it holds, and the directions this
    // update pressed.
    std::shared_ptr<const ReplayTimeline> timeline_;
    size_t nextReplayFrame_ = 0;
    const ReplayFrame* replayedFrame_ = nullptr;
    std::array<bool, 4> replayHeld_{};
    std::optional<std::array<bool, 4>> stepPresses_;
    // The song position this update reaches (step 9): the instrumental's
    // heard position now while it plays, else the clock moved on by the
    // frame's time; and when it was read, on the kit's event clock (also when
    // a resync took the song position).
    double reachedClock_ = 0;
    double reachedAt_ = 0;
    // The mixer's timeline frame heard when the song position was last taken
    // (the most read since). The count-in's sounds are placed on that
    // timeline, so its clock moves on by the frames heard since, and so does
    // the song until its instrumental is heard.
    double heardFrame_ = 0;
    // A pause was closed: this state updates in the step its sub-state goes.
    bool updateAcrossClose_ = false;
    // Whether reachedClock_ is the instrumental heard (it plays, past the count-in).
    bool reachedHeard_ = false;
    bool heardClock() const;
    // The song position of the update before, and of this one once set.
    double lastSongPosition_ = 0;
    // The song time a press is rated at while goodNoteHit rates it (NaN: the clock).
    double judgeTime_ = std::numeric_limits<double>::quiet_NaN();
    // The song time of each lane's press and release in this update: when its
    // key event happened, mapped onto the song clock (NaN when not pressed).
    std::array<double, 4> pressTimes_{};
    std::array<double, 4> releaseTimes_{};
    // The earliest press time of this update's presses (NaN when none is
    // known): the notes a press can hit are those in the hit window at the
    // time its lane's key went down, at this time for the other lanes.
    double hitClock_ = std::numeric_limits<double>::quiet_NaN();
    bool canHitNow(const Note& note) const;
    // since: the time from when the song position was taken to now;
    // heardSince: the time heard on the mixer's timeline meanwhile.
    double songClockNow(double since, double heardSince) const;
    // Whether the clock moves with the mixer's timeline: in the count-in, and
    // from the song's start until its instrumental is heard.
    bool countingIn() const;
    // The count-in's clock moved on by what was heard since it was taken;
    // returns where it is at the frame heard now, which a start asked for
    // now is placed from (a fraction of a frame behind it, at most).
    double takeCountInNow();
    // The song time of a moment on the kit's event clock: the position of this
    // update less the time from then to the update, kept between the positions
    // of the update before and this one; none gives the update's position.
    double songTimeOf(std::optional<double> stamp) const;
    // Makes this update the next recorded frame once the clock reaches that
    // frame's time: the notes take their hit windows where it took them.
    void takeRecordedFrame();
    // Hits every sustain piece the recorded holds kept down through some
    // point of its hit window up to the hit-window position bound.
    void holdFromRecord(double bound);
    std::weak_ptr<PlayState> weakSelf();
    // The stage set-up of create: curStage, defaultCamZoom, the scenery in
    // back-to-front order and the stage fields.
    void buildStage();
    // The heads-up display of create.
    void buildHud(bool downscroll, bool songPositionOption);
    // The song-position background, bar and name text (made by create and again by startSong).
    void buildSongPositionBar(bool downscroll);
    // The chart, or null when no chart can be read (traced).
    bool ensureChart();
    // The dialogue lines of the song; false when its file cannot be read.
    bool loadDialogue();
    // The menu the play state came from, for a play state that cannot start.
    void returnToMenu();
    // One tick of the count-in.
    void countdownTick(int counter);
    // The lights-on intro of the story song "frost-fearland".
    void lightsOnIntro();

};
