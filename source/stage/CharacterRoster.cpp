/*
 * Keeps the cast as data and builds a Character from one entry of it. A table made on first use
 * maps each key to an atlas, animation rows, offsets and setup steps. apply looks the key up and
 * plays the entry onto the sprite in a fixed order: frames, animations, early steps, offsets, late
 * steps. Entries share lists through helpers that return changed copies, so an edit to a shared
 * list reaches the keys built from it. The table reads namespace constants of this file, so static
 * initialisers in other files must not be the first to ask for it.
 */
#include "CharacterRoster.h"

#include <map>
#include <optional>
#include <utility>

#include "Character.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixNumber.h"
#include "PlayState.h"

namespace {

// Which characters an animation row is for.
enum class Who { ALL, PLAYER, OPPONENT };

// One animation to register. The constructor defaults let a table row stop after its last unusual
// column: {"idle", "Diva Idle"} means the whole prefix, 24 frames a second, no loop, both sides. A
// looping row without frame numbers has to pass std::nullopt to reach the loop column.
struct Anim {
    Anim(std::string name, std::string prefix, std::optional<std::vector<int>> numbers = std::nullopt,
         bool looped = false, int frameRate = 24, Who who = Who::ALL)
        : name(std::move(name)),
          prefix(std::move(prefix)),
          numbers(std::move(numbers)),
          looped(looped),
          frameRate(frameRate),
          who(who) {}
    // The name playAnim is given later. Two rows of an entry may share it when their who values
    // keep them from both being registered.
    std::string name;
    // Matched against the start of the atlas frame names. A trailing 0 narrows the match: "HERO
    // NOTE UP0" takes numbered frames such as UP0000 but not those of "HERO NOTE UP MISS".
    std::string prefix;
    // Frame numbers after the prefix; none takes every frame of the prefix.
    std::optional<std::vector<int>> numbers;
    bool looped = false;
    int frameRate = 24;
    // Compared with the character's isPlayer when the rows are registered, so a later change of
    // isPlayer does not swap rows.
    Who who = Who::ALL;
};

// Tied to an animation by name alone, so the order of offsets need not follow the order of the
// rows.
struct Offset {
    std::string name;
    double x = 0, y = 0;
};

// PLAY goes through Character::playAnim and so sets the draw offset too; CONTROLLER_PLAY starts
// the animation and leaves the offset as it is. The remaining kinds change size, hit box,
// smoothing or flip.
enum class StepKind { PLAY, CONTROLLER_PLAY, SCALE, SCALE_PIXEL_ZOOM, HITBOX, SHRINK, SHARP, FLIP };

// Must stay non-explicit: the helpers below return their steps as plain brace lists.
struct Step {
    Step(StepKind kind, std::string animation = "", double factor = 0)
        : kind(kind), animation(std::move(animation)), factor(factor) {}
    StepKind kind;
    // Read for the two play kinds; the other kinds leave it empty.
    std::string animation = "";
    // Read for SCALE alone, as a multiple of the current width.
    double factor = 0;
};

// The table fills this by position, so the order of the fields is part of the table's format.
// Moving or inserting one means changing each entry.
struct Entry {
    std::string atlas;
    // Chooses the atlas reader: true for Paths::getPackerAtlas, false for Paths::getSparrowAtlas.
    bool packer = false;
    std::vector<Anim> anims;
    // Steps run right after the animations, before the offsets.
    std::vector<Step> beforeOffsets;
    std::vector<Offset> offsets;
    // Run last, when the offsets are stored, so that a PLAY step finds the offset of its
    // animation.
    std::vector<Step> steps;
};

// Both ends are included: range(0, 14) gives 15 numbers. It is empty when to is below from.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; i++) v.push_back(i);
    return v;
}
// Takes a by value and extends that copy. join({30}, range(0, 14)) gives 30, 0, 1 and so on up to
// 14, 16 numbers in all.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Appends b to a copy of a, so a shared list can be extended for one key without changing it for
// the others.
template <class T>
std::vector<T> concat(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Overwrites the loop column of each row it is given, so rows meant to play once must be added
// outside this call.
std::vector<Anim> looping(std::vector<Anim> anims) {
    for (auto& a : anims) a.looped = true;
    return anims;
}
// Changes the entries with that name in a copy. A name that is not in the list adds nothing, so a
// misspelt one leaves the offsets as they were.
std::vector<Offset> replaced(std::vector<Offset> offsets, const std::string& name, double x, double y) {
    for (auto& o : offsets)
        if (o.name == name) o.x = x, o.y = y;
    return offsets;
}

// Belongs among the late steps: run before the offsets are stored, it would set the draw offset to
// (0, 0).
Step play(const std::string& a) { return {StepKind::PLAY, a}; }
Step controllerPlay(const std::string& a) { return {StepKind::CONTROLLER_PLAY, a}; }
Step scale(double k) { return {StepKind::SCALE, "", k}; }
// Carries no factor, because the zoom is read from PlayState when the step runs and not when the
// table is built.
const Step scalePixelZoom{StepKind::SCALE_PIXEL_ZOOM};
const Step hitbox{StepKind::HITBOX};
const Step shrink{StepKind::SHRINK};
const Step sharp{StepKind::SHARP};
const Step flip{StepKind::FLIP};

// The nine rows shared by hero, hero-car and hero-frost. Entries with more moves append their own
// rows, which keeps this list in step with the first nine hero offsets.
std::vector<Anim> heroSet() {
    return {{"idle", "HERO idle dance"},
            {"singUP", "HERO NOTE UP0"},
            {"singLEFT", "HERO NOTE LEFT0"},
            {"singRIGHT", "HERO NOTE RIGHT0"},
            {"singDOWN", "HERO NOTE DOWN0"},
            {"singUPmiss", "HERO NOTE UP MISS"},
            {"singLEFTmiss", "HERO NOTE LEFT MISS"},
            {"singRIGHTmiss", "HERO NOTE RIGHT MISS"},
            {"singDOWNmiss", "HERO NOTE DOWN MISS"}};
}

// Shared by pal and pal-frost. The two dance halves cut one animation: danceLeft starts on frame
// 30 and runs on through 0-14, danceRight takes 15-29. hairBlow loops until something else is
// played, while hairFall must not loop, because Character::update waits for it to finish.
std::vector<Anim> palSet() {
    return {{"cheer", "PAL Cheer"},
            {"singLEFT", "PAL left note"},
            {"singRIGHT", "PAL Right Note"},
            {"singUP", "PAL Up Note"},
            {"singDOWN", "PAL Down Note"},
            {"sad", "pal sad", range(0, 12)},
            {"danceLeft", "PAL Dancing Beat", join({30}, range(0, 14))},
            {"danceRight", "PAL Dancing Beat", range(15, 29)},
            {"hairBlow", "PAL Dancing Beat Hair blowing", range(0, 3), true},
            {"hairFall", "PAL Dancing Beat Hair Landing", range(0, 11)},
            {"scared", "PAL FEAR", std::nullopt, true}};
}

// The prefixes of left and right differ in word order only: "Diva Left Pose" is singLEFT and "Diva
// Pose Left" is singRIGHT.
std::vector<Anim> motherSet() {
    return {{"idle", "Diva Idle"},
            {"singUP", "Diva Up Pose"},
            {"singDOWN", "DIVA DOWN POSE"},
            {"singLEFT", "Diva Left Pose"},
            {"singRIGHT", "Diva Pose Left"}};
}

// idle, up, right, down, left in that order.
std::vector<Anim> five(const std::string& idle, const std::string& up, const std::string& right,
                       const std::string& down, const std::string& left) {
    // The five arguments are all strings, so the compiler does not notice two in the wrong order;
    // the call sites pass up, right, down, left after idle.
    return {{"idle", idle}, {"singUP", up}, {"singRIGHT", right}, {"singDOWN", down}, {"singLEFT", left}};
}

// The order matters here, because firstOf cuts this list by count: the first nine belong to idle,
// the notes and the misses, the tenth to "hey", and the rest to the deaths and "scared". New
// offsets go at the end, or the cuts of 9 and 10 pick up the wrong names.
const std::vector<Offset> kHeroOffsets = {{"idle", -5, 0},
                                          {"singUP", -29, 27},
                                          {"singRIGHT", -38, -7},
                                          {"singLEFT", 12, -6},
                                          {"singDOWN", -10, -50},
                                          {"singUPmiss", -29, 27},
                                          {"singRIGHTmiss", -30, 21},
                                          {"singLEFTmiss", 12, 24},
                                          {"singDOWNmiss", -11, -19},
                                          {"hey", 7, 4},
                                          {"firstDeath", 37, 11},
                                          {"deathLoop", 37, 5},
                                          {"deathConfirm", 37, 69},
                                          {"scared", -4, 0}};

// n must not be larger than the list, since the end iterator is computed without a check.
std::vector<Offset> firstOf(const std::vector<Offset>& offsets, size_t n) {
    return {offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Both dance halves have the same offset, (0, -9), so the sprite does not jump when the side
// changes.
const std::vector<Offset> kPalOffsets = {{"cheer", 0, 0},       {"sad", -2, -2},      {"danceLeft", 0, -9},
                                         {"danceRight", 0, -9}, {"singUP", 0, 4},     {"singRIGHT", 0, -20},
                                         {"singLEFT", 0, -19},  {"singDOWN", 0, -20}, {"hairBlow", 45, -8},
                                         {"hairFall", 0, -9},   {"scared", -2, -17}};

const std::vector<Offset> kDivaOffsets = {{"idle", 0, 0},
                                          {"singUP", 14, 71},
                                          {"singRIGHT", 10, -60},
                                          {"singLEFT", 250, -23},
                                          {"singDOWN", 20, -160}};

// Used as it stands by beast; beast-frost takes a copy with another singDOWN.
const std::vector<Offset> kBeastOffsets = {
    {"idle", 0, 0}, {"singUP", -20, 50}, {"singRIGHT", -51, 0}, {"singLEFT", -30, 0}, {"singDOWN", -30, -40}};

// Shared by the three brontel keys, so a change here moves all of them. The "-alt" offsets of
// brontel3 are separate numbers and do not follow.
const std::vector<Offset> kBrontelOffsets = {
    {"idle", 0, 0}, {"singUP", 14, 100}, {"singRIGHT", -2, -6}, {"singLEFT", 95, -1}, {"singDOWN", 45, 6}};

const std::vector<Offset> kIdolOffsets = {
    {"idle", 0, 0}, {"singUP", 5, 37}, {"singRIGHT", 0, 0}, {"singLEFT", 40, 0}, {"singDOWN", 14, 0}};

const std::vector<Anim> kBeastAnims = {{"idle", "beast idle"},
                                       {"singUP", "beast up note"},
                                       {"singDOWN", "beast down"},
                                       {"singLEFT", "Beast left note"},
                                       {"singRIGHT", "Beast Right note"}};

// The keys in table order, each with its entry.
const std::vector<std::pair<std::string, Entry>>& table() {
    // The lambda runs once, on the first call. The vector is constant from then on, so pointers
    // into it stay valid, and unlike a map it keeps the order in which the keys are pushed.
    static const std::vector<std::pair<std::string, Entry>> t = [] {
        std::vector<std::pair<std::string, Entry>> v;
        // Nine shared rows and five more make fourteen, matching the fourteen hero offsets.
        auto heroFull =
            concat(heroSet(), std::vector<Anim>{{"hey", "HERO HEY"},
                                                {"firstDeath", "HERO dies"},
                                                {"deathLoop", "HERO Dead Loop", std::nullopt, true},
                                                {"deathConfirm", "HERO Dead confirm"},
                                                {"scared", "HERO idle shaking", std::nullopt, true}});
        // The flip step leaves an opponent hero mirrored; for the player Character::init toggles
        // it back.
        v.push_back({"hero", {"HERO", false, heroFull, {}, kHeroOffsets, {play("idle"), flip}}});
        // Nine offsets for nine rows, so there is no "hey" and no death animation under this key.
        v.push_back(
            {"hero-car", {"heroCar", false, heroSet(), {}, firstOf(kHeroOffsets, 9), {play("idle"), flip}}});
        // Ten offsets here, because "hey" is the tenth in the hero list and this entry adds that
        // row.
        v.push_back({"hero-frost",
                     {"frost/heroFrost",
                      false,
                      concat(heroSet(), std::vector<Anim>{{"hey", "HERO HEY"}}),
                      {},
                      firstOf(kHeroOffsets, 10),
                      {play("idle"), flip}}});
        {
            std::vector<Anim> anims = {{"idle", "HERO IDLE"},
                                       {"singUP", "HERO UP NOTE"},
                                       {"singLEFT", "HERO LEFT NOTE"},
                                       {"singRIGHT", "HERO RIGHT NOTE"},
                                       {"singDOWN", "HERO DOWN NOTE"},
                                       {"singUPmiss", "HERO UP MISS"},
                                       {"singLEFTmiss", "HERO LEFT MISS"},
                                       {"singRIGHTmiss", "HERO RIGHT MISS"},
                                       {"singDOWNmiss", "HERO DOWN MISS"}};
            std::vector<Offset> offsets;
            // Takes the names from the rows, so a row added above gets its (0, 0) entry by itself.
            for (const auto& a : anims) offsets.push_back({a.name, 0, 0});
            // The order counts: the sprite is scaled to six times its width and its hit box
            // updated before shrink takes 100 off the resulting width and height. sharp undoes the
            // smoothing that Character::init turned on before calling apply.
            v.push_back({"hero-pixel",
                         {"retro/heroPixel",
                          false,
                          anims,
                          {},
                          offsets,
                          {scale(6), hitbox, play("idle"), shrink, sharp, flip}}});
        }
        // firstDeath is started twice: first through the controller, before its offset exists,
        // then through playAnim, which applies it. The entry has no "idle", so the dance call at
        // the end of Character::init finds nothing to play and sets the offset to (0, 0), the same
        // as that of firstDeath.
        v.push_back({"hero-pixel-dead",
                     {"retro/heroPixelsDEAD",
                      false,
                      {{"singUP", "HERO Dies pixel"},
                       {"firstDeath", "HERO Dies pixel"},
                       {"deathLoop", "Retry Loop", std::nullopt, true},
                       {"deathConfirm", "RETRY CONFIRM"}},
                      {controllerPlay("firstDeath")},
                      {{"firstDeath", 0, 0}, {"deathLoop", -37, 0}, {"deathConfirm", -37, 0}},
                      {play("firstDeath"), scale(6), hitbox, sharp, flip}}});
        v.push_back({"shade",
                     {"Shade_Assets",
                      false,
                      looping(five("Shade idle", "Shade Up", "Shade Right", "Shade Down", "Shade Left")),
                      {},
                      {{"idle", 0, 0},
                       {"singUP", 3, 10},
                       {"singRIGHT", -10, 1},
                       {"singLEFT", 111, 5},
                       {"singDOWN", 30, 7}},
                      {play("idle")}}});
        // The sing rows loop as well, so a held pose keeps moving until Character::update returns
        // the character to its idle.
        v.push_back({"rival",
                     {"RIVAL_ASSETS",
                      false,
                      looping(five("Rival idle dance", "Rival Sing Note UP", "Rival Sing Note RIGHT",
                                   "Rival Sing Note DOWN", "Rival Sing Note LEFT")),
                      {},
                      {{"idle", 0, 0},
                       {"singUP", -6, 50},
                       {"singRIGHT", 0, 27},
                       {"singLEFT", -10, 10},
                       {"singDOWN", 0, -30}},
                      {play("idle")}}});
        // Doubles the width after idle has started. All five offsets are large because they place
        // the sprite as well as align the poses: idle alone is (150, 170).
        v.push_back({"sprout",
                     {"Sprout_assets",
                      false,
                      looping(five("Sprout Idle", "Sprout Up", "Sprout Right", "Sprout Down", "Sprout Left")),
                      {},
                      {{"idle", 150, 170},
                       {"singUP", 163, 170},
                       {"singRIGHT", 40, 170},
                       {"singLEFT", 141, 170},
                       {"singDOWN", 110, 170}},
                      {play("idle"), scale(2)}}});
        v.push_back({"umbra",
                     {"UmbraAssets",
                      false,
                      looping(five("Umbra Idle0", "Umbra Up0", "Umbra Right0", "Umbra Down0", "Umbra Left0")),
                      {},
                      {{"idle", 0, 0},
                       {"singUP", 14, 30},
                       {"singRIGHT", 8, -46},
                       {"singLEFT", 55, -16},
                       {"singDOWN", 10, -42}},
                      {play("idle")}}});
        // Starting on danceRight agrees with the dance call in Character::init, which turns danced
        // from false to true and asks for danceRight too.
        v.push_back({"pal", {"PAL_assets", false, palSet(), {}, kPalOffsets, {play("danceRight")}}});
        {
            const std::string car = "PAL Dancing Beat Hair blowing CAR";
            // All three rows cut the same animation, with singUP holding its frame 0. Other notes
            // have no row, and playAnim ignores them apart from setting the offset to (0, 0).
            v.push_back({"pal-car",
                         {"palCar",
                          false,
                          {{"singUP", car, std::vector<int>{0}},
                           {"danceLeft", car, join({30}, range(0, 14))},
                           {"danceRight", car, range(15, 29)}},
                          {},
                          {{"danceLeft", 0, 0}, {"danceRight", 0, 0}},
                          {play("danceRight")}}});
        }
        // Same rows and offsets as pal with another atlas. The special cases in
        // Character::playAnim and Character::update compare the key with "pal" exactly, so they do
        // not apply here.
        v.push_back(
            {"pal-frost", {"frost/palFrost", false, palSet(), {}, kPalOffsets, {play("danceRight")}}});
        // Both dance halves and the one-frame singUP come from "PAL IDLE". The entry has no row
        // called "idle", so the key has to stay in the two-part list of Character::dance.
        v.push_back({"pal-pixel",
                     {"retro/palPixel",
                      false,
                      {{"singUP", "PAL IDLE", std::vector<int>{2}},
                       {"danceLeft", "PAL IDLE", join({30}, range(0, 14))},
                       {"danceRight", "PAL IDLE", range(15, 29)}},
                      {},
                      {{"danceLeft", 0, 0}, {"danceRight", 0, 0}},
                      {play("danceRight"), scalePixelZoom, hitbox, sharp}}});
        v.push_back({"diva", {"Diva_Assets", false, motherSet(), {}, kDivaOffsets, {play("idle")}}});
        v.push_back({"diva-car", {"divaCar", false, motherSet(), {}, kDivaOffsets, {play("idle")}}});
        v.push_back({"beast", {"Beast_Assets", false, kBeastAnims, {}, kBeastOffsets, {play("idle")}}});
        // Only singDOWN differs from beast: (-30, -40) becomes (-40, -94).
        v.push_back({"beast-frost",
                     {"frost/beastFrost",
                      false,
                      kBeastAnims,
                      {},
                      replaced(kBeastOffsets, "singDOWN", -40, -94),
                      {play("idle")}}});
        // Two singers in one sprite: the plain note names use the Rival prefixes and the "-alt"
        // names the Diva ones. Both kinds start with "sing", so Character::update counts either
        // towards the hold time.
        v.push_back({"duo-frost",
                     {"frost/diva_rival_frost_assets",
                      false,
                      {{"idle", "Duo Frost Idle"},
                       {"singUP", "Duo Up Note Rival"},
                       {"singDOWN", "Duo Down Note Rival"},
                       {"singLEFT", "Duo Left Note Rival"},
                       {"singRIGHT", "Duo Right Note Rival"},
                       {"singUP-alt", "Duo Up Note Diva"},
                       {"singDOWN-alt", "Duo Down Note Diva"},
                       {"singLEFT-alt", "Duo Left Note Diva"},
                       {"singRIGHT-alt", "Duo Right Note Diva"}},
                      {},
                      {{"idle", 0, 0},
                       {"singUP", -47, 24},
                       {"singRIGHT", -1, -23},
                       {"singLEFT", -30, 16},
                       {"singDOWN", -31, -29},
                       {"singUP-alt", -47, 24},
                       {"singRIGHT-alt", -1, -24},
                       {"singLEFT-alt", -30, 15},
                       {"singDOWN-alt", -30, -27}},
                      {play("idle")}}});
        // Left, right and their misses are listed twice, once per side, with the prefixes
        // exchanged. For an opponent, which the flip step leaves mirrored, singLEFT takes "Jet
        // Note Right0". Each character registers one of the two sets, so the shared names do not
        // collide.
        v.push_back({"jet",
                     {"Jet_OTQ_assetss",
                      false,
                      {{"idle", "Jet Idle Dance", std::nullopt, true},
                       {"singUP", "jet Up note0"},
                       {"singDOWN", "Jet Down Note0"},
                       {"singLEFT", "Jet NOTE LEFT0", std::nullopt, false, 24, Who::PLAYER},
                       {"singRIGHT", "Jet Note Right0", std::nullopt, false, 24, Who::PLAYER},
                       {"singRIGHTmiss", "Jet Note Right Miss", std::nullopt, false, 24, Who::PLAYER},
                       {"singLEFTmiss", "Jet NOTE LEFT miss", std::nullopt, false, 24, Who::PLAYER},
                       {"singLEFT", "Jet Note Right0", std::nullopt, false, 24, Who::OPPONENT},
                       {"singRIGHT", "Jet NOTE LEFT0", std::nullopt, false, 24, Who::OPPONENT},
                       {"singRIGHTmiss", "Jet NOTE LEFT miss", std::nullopt, false, 24, Who::OPPONENT},
                       {"singLEFTmiss", "Jet Note Right Miss", std::nullopt, false, 24, Who::OPPONENT},
                       {"singUPmiss", "jet Up note miss", std::nullopt, true},
                       {"singDOWNmiss", "Jet Down Note MISS", std::nullopt, true}},
                      {},
                      {{"idle", 0, 0},
                       {"singUP", -29, 27},
                       {"singRIGHT", -68, -7},
                       {"singLEFT", 65, 9},
                       {"singDOWN", 200, -70},
                       {"singUPmiss", -19, 67},
                       {"singRIGHTmiss", -60, 41},
                       {"singLEFTmiss", 62, 64},
                       {"singDOWNmiss", 210, -28}},
                      {play("idle"), flip}}});
        v.push_back({"pie",
                     {"Femur_assets",
                      false,
                      looping(five("Femur Idle", "Femur Up", "Femur Right", "Femur Down", "Femur Left")),
                      {},
                      {{"idle", 0, 0},
                       {"singUP", 3, 20},
                       {"singRIGHT", -10, 1},
                       {"singLEFT", 11, -5},
                       {"singDOWN", 0, -13}},
                      {play("idle")}}});
        // The trailing 0 is part of the prefix here, while brontel2 goes without it; the two keys
        // read different atlases.
        v.push_back({"brontel",
                     {"Brontel_assets",
                      false,
                      looping(five("brontel Idle Dance0", "brontel Up Note0", "brontel Right Note0",
                                   "brontel Down Note0", "brontel Left Note0")),
                      {},
                      kBrontelOffsets,
                      {play("idle")}}});
        v.push_back({"brontel2",
                     {"Brontel_assets2",
                      false,
                      looping(five("brontel Idle Dance", "brontel Up Note", "brontel Right Note",
                                   "brontel Down Note", "brontel Left Note")),
                      {},
                      kBrontelOffsets,
                      {play("idle")}}});
        // The alternate rows are joined on before looping is applied, so they loop too. The
        // closing 3 or 4 of a prefix tells the two sets apart within one atlas.
        v.push_back({"brontel3",
                     {"Brontel_assets3",
                      false,
                      looping(concat(five("brontel Idle Dance 3", "brontel Up Note 3", "brontel Right Note 3",
                                          "brontel Down Note 3", "brontel Left Note 3"),
                                     std::vector<Anim>{{"singUP-alt", "brontel Up Note 4"},
                                                       {"singRIGHT-alt", "brontel Right Note 4"},
                                                       {"singDOWN-alt", "brontel Down Note 4"},
                                                       {"singLEFT-alt", "brontel Left Note 4"}})),
                      {},
                      concat(kBrontelOffsets, std::vector<Offset>{{"singUP-alt", 14, 100},
                                                                  {"singRIGHT-alt", -2, -6},
                                                                  {"singLEFT-alt", 95, -1},
                                                                  {"singDOWN-alt", 45, 6}}),
                      {play("idle")}}});
        // Here the scaling follows the first play, so the draw offset is settled by the dance call
        // in Character::init, which plays idle again.
        v.push_back({"idol",
                     {"retro/idol",
                      false,
                      {{"idle", "Idol Idle"},
                       {"singUP", "IDOL UP NOTE"},
                       {"singLEFT", "IDOL LEFT NOTE"},
                       {"singRIGHT", "IDOL RIGHT NOTE"},
                       {"singDOWN", "IDOL DOWN NOTE"}},
                      {},
                      kIdolOffsets,
                      {play("idle"), scale(6), hitbox, sharp}}});
        // Uses the same atlas file as idol. Prefixes match from the start of a frame name, so
        // "Idol Idle" does not pick up "Angry Idol Idle".
        v.push_back({"idol-angry",
                     {"retro/idol",
                      false,
                      {{"idle", "Angry Idol Idle"},
                       {"singUP", "Angry Idol UP NOTE"},
                       {"singLEFT", "Angry Idol LEFT NOTE"},
                       {"singRIGHT", "Angry Idol RIGHT NOTE"},
                       {"singDOWN", "Angry Idol DOWN NOTE"}},
                      {},
                      kIdolOffsets,
                      {play("idle"), scale(6), hitbox, sharp}}});
        // The one entry read through the packer atlas. idle is played after scale and hitbox, so
        // its offset of (-220, -280) is set once the size is final.
        v.push_back({"wraith",
                     {"retro/wraith",
                      true,
                      {{"idle", "idle wraith_"},
                       {"singUP", "up_"},
                       {"singRIGHT", "right_"},
                       {"singLEFT", "left_"},
                       {"singDOWN", "wraith down_"}},
                      {},
                      {{"idle", -220, -280},
                       {"singUP", -220, -240},
                       {"singRIGHT", -220, -280},
                       {"singLEFT", -200, -280},
                       {"singDOWN", 170, 110}},
                      {scale(6), hitbox, play("idle"), sharp}}});
        // Each dance half names a few frames at 12 a second: three frames last 0.25 s and four
        // about 0.33 s. There is no "idle" row, so Character::dance must go on treating this key
        // as two-part.
        v.push_back({"ghoul",
                     {"ghoul_kids_assets",
                      false,
                      {{"singUP", "ghoul UP NOTE"},
                       {"singDOWN", "ghoul DOWN note"},
                       {"singLEFT", "note sing left"},
                       {"singRIGHT", "ghoul sing right"},
                       {"danceLeft", "ghoul dance idle", std::vector<int>{0, 2, 6}, false, 12},
                       {"danceRight", "ghoul dance idle", std::vector<int>{8, 10, 12, 14}, false, 12}},
                      {},
                      {{"danceLeft", 0, 0},
                       {"danceRight", 0, 0},
                       {"singUP", -20, 26},
                       {"singRIGHT", -130, -14},
                       {"singLEFT", 130, -10},
                       {"singDOWN", -50, -130}},
                      {play("danceRight")}}});
        return v;
    }();
    return t;
}

// Compares whole keys in table order, so of two equal keys the first would win. The result points
// into the static table, is not owned by the caller and is null for an unknown key.
const Entry* find(const std::string& key) {
    for (const auto& [k, entry] : table())
        if (k == key) return &entry;
    return nullptr;
}

// Steps act on the sprite as the earlier ones left it, so their order in an entry is significant.
void runSteps(Character& c, const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        switch (step.kind) {
            case StepKind::PLAY:
                c.playAnim(step.animation);
                break;
            case StepKind::CONTROLLER_PLAY:
                // Leaves the sprite's draw offset untouched, unlike the case above.
                c.animation->play(step.animation);
                break;
            case StepKind::SCALE:
                // Works from the width at this moment and passes a whole number: a width of 40
                // with factor 6 asks for 240.
                c.setGraphicSize(PixNumber::toInt(c.width * step.factor));
                break;
            case StepKind::SCALE_PIXEL_ZOOM:
                c.setGraphicSize(PixNumber::toInt(c.width * PlayState::daPixelZoom));
                break;
            case StepKind::HITBOX:
                c.updateHitbox();
                break;
            case StepKind::SHRINK:
                // Takes a fixed 100 off each side length, not a share: 240 becomes 140. The drawn
                // size is not asked to change.
                c.set_width(c.width - 100);
                c.set_height(c.height - 100);
                break;
            case StepKind::SHARP:
                c.set_antialiasing(false);
                break;
            case StepKind::FLIP:
                // Sets the flip and does not toggle it, so running the step again changes nothing;
                // the toggle for the player is left to Character::init.
                c.set_flipX(true);
                break;
        }
    }
}

}  // namespace

// Expects isPlayer to be set and the old offsets to be cleared by the caller, as Character::init
// does. Offsets are added here and never removed.
void CharacterRoster::apply(Character& c, const std::string& key) {
    const Entry* entry = find(key);
    // An unknown key leaves the sprite without new frames, animations or offsets, and raises no
    // error; callers that need to know can ask has first.
    if (!entry) return;

    // The frames come before the rows, because the rows pick their frames out of this atlas by
    // name.
    c.set_frames(entry->packer ? Paths::getPackerAtlas(entry->atlas) : Paths::getSparrowAtlas(entry->atlas));

    for (const auto& a : entry->anims) {
        // The two checks drop rows meant for the other side; a row for ALL passes both.
        if (a.who == Who::PLAYER && !c.isPlayer) continue;
        if (a.who == Who::OPPONENT && c.isPlayer) continue;
        // A row with numbers takes just those frames in the order listed, which is how one prefix
        // can yield two dance halves.
        if (a.numbers)
            c.animation->addByIndices(a.name, a.prefix, *a.numbers, "", a.frameRate, a.looped);
        else
            c.animation->addByPrefix(a.name, a.prefix, a.frameRate, a.looped);
    }
    runSteps(c, entry->beforeOffsets);
    // Stored between the two runs of steps, so a PLAY among the later ones already gets its
    // offset.
    for (const auto& o : entry->offsets) c.addOffset(o.name, o.x, o.y);
    runSteps(c, entry->steps);
}

// Uses the same lookup as apply, so it is true exactly for the keys apply would build.
bool CharacterRoster::has(const std::string& key) { return find(key) != nullptr; }

const std::vector<std::string>& CharacterRoster::keys() {
    // Copied from the table once, in table order; the returned reference stays valid and unchanged
    // between calls.
    static const std::vector<std::string> k = [] {
        std::vector<std::string> v;
        for (const auto& [key, entry] : table()) v.push_back(key);
        return v;
    }();
    return k;
}
