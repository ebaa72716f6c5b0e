// Character atlases: one per roster key, with every frame prefix and
// numbered frame the roster names, drawn as real poses of the figure.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Atlas.h"
#include "Generators.h"
#include "Looks.h"
#include "Preview.h"

namespace gen {
namespace {

// Frames of one prefix: numbers first..first+count-1 drawn with one move.
struct Src {
    // Passed to the atlas together with a frame number. Two entries may share a prefix as long as
    // their number ranges don't overlap, which is how the two halves of a dance end up in one
    // animation.
    std::string prefix;
    Move move;
    // Sing and miss direction: 0 left, 1 down, 2 up, 3 right. Some characters add 4 or 8 to select
    // a second singer or look, and drawFigure takes that off again before it asks for a pose.
    int dir;
    int count;
    // Number of the first frame; an entry with first 15 and count 15 fills numbers 15 to 29.
    int first = 0;
    double ox = 0, oy = 0;  // the draw offset of the animation that shows these frames
    double t0 = 0, t1 = 1;  // the part of the move these frames cover
};

// How many figures share a frame and what they stand or sit on. figureSize and drawFigure both
// switch on this, so a new value needs a case in each: the first reserves the room, the second
// fills it.
enum class Rig { Single, Speaker, Duo, Kids };

struct CharDef {
    // The key does more than name the character: it picks the look, finds the entry in the
    // placement table and triggers the per-character cases in figureSize and drawFigure. Renaming
    // one means changing those places too.
    std::string key, atlas, library;
    Rig rig = Rig::Single;
    bool packer = false;
    double scale = 1;           // the roster's scale step (pixel art 6, "sprout" 2)
    bool shownFlipped = false;  // flipX as the character normally appears
    std::vector<Src> srcs = {};
    // Where the play state puts the top of the frame and where the feet should
    // land on screen; the figure is sized to fit (0: natural size).
    double topY = 0, feetY = 0;
};

// Default frame counts. Poses are held for two frames, so 6 frames show three poses and 14 show
// seven.
const int kSing = 6, kIdle = 14;

// The pixel set ignores p and carries no offsets. In the other set the trailing 0 of the sing
// names matters: "HERO NOTE UP0" is not a prefix of "HERO NOTE UP MISS", while "HERO NOTE UP"
// would be.
std::vector<Src> heroSet(const std::string& p, bool pixel) {
    // HERO set prefixes with the "hero" offsets.
    if (pixel)
        return {{"HERO IDLE", Move::Idle, 0, kIdle},      {"HERO UP NOTE", Move::Sing, 2, kSing},
                {"HERO LEFT NOTE", Move::Sing, 0, kSing}, {"HERO RIGHT NOTE", Move::Sing, 3, kSing},
                {"HERO DOWN NOTE", Move::Sing, 1, kSing}, {"HERO UP MISS", Move::Miss, 2, kSing},
                {"HERO LEFT MISS", Move::Miss, 0, kSing}, {"HERO RIGHT MISS", Move::Miss, 3, kSing},
                {"HERO DOWN MISS", Move::Miss, 1, kSing}};
    // The numbers after the frame count are first, ox and oy, so "NOTE UP0" starts at frame 0 and
    // is drawn with offset (-29, 27).
    return {{p + " idle dance", Move::Idle, 0, kIdle, 0, -5, 0},
            {p + " NOTE UP0", Move::Sing, 2, kSing, 0, -29, 27},
            {p + " NOTE LEFT0", Move::Sing, 0, kSing, 0, 12, -6},
            {p + " NOTE RIGHT0", Move::Sing, 3, kSing, 0, -38, -7},
            {p + " NOTE DOWN0", Move::Sing, 1, kSing, 0, -10, -50},
            {p + " NOTE UP MISS", Move::Miss, 2, kSing, 0, -29, 27},
            {p + " NOTE LEFT MISS", Move::Miss, 0, kSing, 0, 12, 24},
            {p + " NOTE RIGHT MISS", Move::Miss, 3, kSing, 0, -30, 21},
            {p + " NOTE DOWN MISS", Move::Miss, 1, kSing, 0, -11, -19}};
}

// dy is the vertical offset of the dance frames only. The dance is one prefix in three pieces:
// frames 0-14 lean left, 15-29 lean right, and 30 is a single left pose at t = 0, the moment the
// other two skip by starting at 0.05.
std::vector<Src> palSet(double dy) {
    return {{"PAL Cheer", Move::Cheer, 0, 10},
            {"PAL left note", Move::Sing, 0, kSing, 0, 0, -19},
            {"PAL Right Note", Move::Sing, 3, kSing, 0, 0, -20},
            {"PAL Up Note", Move::Sing, 2, kSing, 0, 0, 4},
            {"PAL Down Note", Move::Sing, 1, kSing, 0, 0, -20},
            {"pal sad", Move::Sad, 0, 13, 0, -2, -2},
            {"PAL Dancing Beat", Move::DanceLeft, 0, 15, 0, 0, dy, 0.05, 1},
            {"PAL Dancing Beat", Move::DanceRight, 0, 15, 15, 0, dy, 0.05, 1},
            {"PAL Dancing Beat", Move::DanceLeft, 0, 1, 30, 0, dy, 0, 0},
            {"PAL Dancing Beat Hair blowing", Move::HairBlow, 0, 4, 0, 45, -8},
            {"PAL Dancing Beat Hair Landing", Move::HairFall, 0, 12, 0, 0, -9},
            {"PAL FEAR", Move::Scared, 0, 4, 0, -2, -17}};
}

// The rows of off go idle, up, right, down, left, the same order as the names but not the order of
// the direction codes. Five rows are always read, and their values are copied into the result.
std::vector<Src> fourSing(const std::string& idle, const std::string& up, const std::string& right,
                          const std::string& down, const std::string& left, const double off[5][2]) {
    return {{idle, Move::Idle, 0, kIdle, 0, off[0][0], off[0][1]},
            {up, Move::Sing, 2, kSing, 0, off[1][0], off[1][1]},
            {right, Move::Sing, 3, kSing, 0, off[2][0], off[2][1]},
            {down, Move::Sing, 1, kSing, 0, off[3][0], off[3][1]},
            {left, Move::Sing, 0, kSing, 0, off[4][0], off[4][1]}};
}

std::vector<CharDef> roster() {
    std::vector<CharDef> r;
    // Copied into each full-size hero variant, which then appends its own extra moves.
    auto heroFull = heroSet("HERO", false);
    {
        // The misses come before the death moves in this list, so buildCharacter gives the last
        // preview slot to the left miss and not to the fall.
        CharDef d{"hero", "HERO", "shared"};
        d.srcs = heroFull;
        d.srcs.push_back({"HERO HEY", Move::Hey, 0, 8, 0, 7, 4});
        d.srcs.push_back({"HERO dies", Move::DeathFall, 0, 24, 0, 37, 11});
        d.srcs.push_back({"HERO Dead Loop", Move::DeathLoop, 0, 12, 0, 37, 5});
        d.srcs.push_back({"HERO Dead confirm", Move::DeathConfirm, 0, 24, 0, 37, 69});
        d.srcs.push_back({"HERO idle shaking", Move::Scared, 0, 4, 0, -4, 0});
        r.push_back(d);
    }
    {
        CharDef d{"hero-car", "heroCar", "week4"};
        d.srcs = heroFull;
        r.push_back(d);
    }
    {
        CharDef d{"hero-frost", "frost/heroFrost", "week5"};
        d.srcs = heroFull;
        d.srcs.push_back({"HERO HEY", Move::Hey, 0, 8, 0, 7, 4});
        r.push_back(d);
    }
    {
        CharDef d{"hero-pixel", "retro/heroPixel", "week6"};
        d.scale = 6;
        d.srcs = heroSet("HERO", true);
        r.push_back(d);
    }
    {
        CharDef d{"hero-pixel-dead", "retro/heroPixelsDEAD", "week6"};
        d.scale = 6;
        d.srcs = {{"HERO Dies pixel", Move::DeathFall, 0, 24},
                  {"Retry Loop", Move::DeathLoop, 0, 12, 0, -37, 0},
                  {"RETRY CONFIRM", Move::DeathConfirm, 0, 24, 0, -37, 0}};
        r.push_back(d);
    }
    {
        static const double o[5][2] = {{0, 0}, {3, 10}, {-10, 1}, {30, 7}, {111, 5}};
        CharDef d{"shade", "Shade_Assets", "week8"};
        d.srcs = fourSing("Shade idle", "Shade Up", "Shade Right", "Shade Down", "Shade Left", o);
        r.push_back(d);
    }
    {
        static const double o[5][2] = {{0, 0}, {-6, 50}, {0, 27}, {0, -30}, {-10, 10}};
        CharDef d{"rival", "RIVAL_ASSETS", "week1"};
        d.srcs = fourSing("Rival idle dance", "Rival Sing Note UP", "Rival Sing Note RIGHT",
                          "Rival Sing Note DOWN", "Rival Sing Note LEFT", o);
        r.push_back(d);
    }
    {
        // Even the idle is offset here. At scale 2 the shared 170 becomes 85 frame pixels, so the
        // figure sits 85 pixels lower in the frame, with that much empty space above it.
        static const double o[5][2] = {{150, 170}, {163, 170}, {40, 170}, {110, 170}, {141, 170}};
        CharDef d{"sprout", "Sprout_assets", "week8"};
        d.scale = 2;
        d.srcs = fourSing("Sprout Idle", "Sprout Up", "Sprout Right", "Sprout Down", "Sprout Left", o);
        r.push_back(d);
    }
    {
        static const double o[5][2] = {{0, 0}, {14, 30}, {8, -46}, {10, -42}, {55, -16}};
        CharDef d{"umbra", "UmbraAssets", "week8"};
        d.srcs = fourSing("Umbra Idle0", "Umbra Up0", "Umbra Right0", "Umbra Down0", "Umbra Left0", o);
        r.push_back(d);
    }
    {
        CharDef d{"pal", "PAL_assets", "shared"};
        d.rig = Rig::Speaker;
        d.srcs = palSet(-9);
        r.push_back(d);
    }
    {
        CharDef d{"pal-car", "palCar", "week4"};
        d.rig = Rig::Speaker;
        const std::string p = "PAL Dancing Beat Hair blowing CAR";
        // The same three-piece dance as in palSet, numbered 0-14, 15-29 and 30, but without an
        // offset.
        d.srcs = {{p, Move::DanceLeft, 0, 15, 0, 0, 0, 0.05, 1},
                  {p, Move::DanceRight, 0, 15, 15, 0, 0, 0.05, 1},
                  {p, Move::DanceLeft, 0, 1, 30, 0, 0, 0, 0}};
        r.push_back(d);
    }
    {
        CharDef d{"pal-frost", "frost/palFrost", "week5"};
        d.rig = Rig::Speaker;
        d.srcs = palSet(-9);
        r.push_back(d);
    }
    {
        CharDef d{"pal-pixel", "retro/palPixel", "week6"};
        d.rig = Rig::Speaker;
        d.scale = 6;
        d.srcs = {{"PAL IDLE", Move::DanceLeft, 0, 15, 0, 0, 0, 0.05, 1},
                  {"PAL IDLE", Move::DanceRight, 0, 15, 15, 0, 0, 0.05, 1},
                  {"PAL IDLE", Move::DanceLeft, 0, 1, 30, 0, 0, 0, 0}};
        r.push_back(d);
    }
    // Both atlases use these offsets but are placed differently, so their figures differ in size.
    // With the lowest offset at -160, buildCharacter makes the first 890 - 100 - 161 + 6 = 635
    // pixels high and the second 600 - 100 - 161 + 6 = 345.
    static const double oDiva[5][2] = {{0, 0}, {14, 71}, {10, -60}, {20, -160}, {250, -23}};
    for (auto [key, atlas, lib] :
         {std::tuple<const char*, const char*, const char*>{"diva", "Diva_Assets", "week4"},
          {"diva-car", "divaCar", "week4"}}) {
        CharDef d{key, atlas, lib};
        // "singRIGHT" is drawn from "Diva Pose Left" (a pose to the right of the screen).
        d.srcs = fourSing("Diva Idle", "Diva Up Pose", "Diva Pose Left", "DIVA DOWN POSE", "Diva Left Pose",
                          oDiva);
        r.push_back(d);
    }
    {
        static const double o[5][2] = {{0, 0}, {-20, 50}, {-51, 0}, {-30, -40}, {-30, 0}};
        CharDef d{"beast", "Beast_Assets", "week2"};
        d.srcs =
            fourSing("beast idle", "beast up note", "Beast Right note", "beast down", "Beast left note", o);
        r.push_back(d);
        // Only the down row differs from the table above. Its -94 also raises the padding over the
        // figure, so it affects the size of the whole character and not just that one animation.
        static const double o2[5][2] = {{0, 0}, {-20, 50}, {-51, 0}, {-40, -94}, {-30, 0}};
        CharDef f{"beast-frost", "frost/beastFrost", "week5"};
        f.srcs =
            fourSing("beast idle", "beast up note", "Beast Right note", "beast down", "Beast left note", o2);
        r.push_back(f);
    }
    {
        CharDef d{"duo-frost", "frost/diva_rival_frost_assets", "week5"};
        d.rig = Rig::Duo;
        // Directions 0-3 make the first figure sing and 4-7 the second, in the same left, down,
        // up, right order; 6 is therefore the second figure singing up.
        d.srcs = {{"Duo Frost Idle", Move::Idle, 0, kIdle},
                  {"Duo Up Note Rival", Move::Sing, 2, kSing, 0, -47, 24},
                  {"Duo Down Note Rival", Move::Sing, 1, kSing, 0, -31, -29},
                  {"Duo Left Note Rival", Move::Sing, 0, kSing, 0, -30, 16},
                  {"Duo Right Note Rival", Move::Sing, 3, kSing, 0, -1, -23},
                  {"Duo Up Note Diva", Move::Sing, 6, kSing, 0, -47, 24},
                  {"Duo Down Note Diva", Move::Sing, 5, kSing, 0, -30, -27},
                  {"Duo Left Note Diva", Move::Sing, 4, kSing, 0, -30, 15},
                  {"Duo Right Note Diva", Move::Sing, 7, kSing, 0, -1, -24}};
        r.push_back(d);
    }
    {
        // Drawn facing left and shown mirrored; as opponent "singLEFT" shows "Jet Note Right0".
        CharDef d{"jet", "Jet_OTQ_assetss", "week3"};
        // This mirrors the horizontal offsets and the preview, and is passed on to makePose. The
        // direction codes do not follow the words in the prefixes: "Jet Note Right0" has 0 and
        // "Jet NOTE LEFT0" has 3.
        d.shownFlipped = true;
        d.srcs = {{"Jet Idle Dance", Move::Idle, 0, kIdle},
                  {"jet Up note0", Move::Sing, 2, kSing, 0, -29, 27},
                  {"Jet Down Note0", Move::Sing, 1, kSing, 0, 200, -70},
                  {"Jet Note Right0", Move::Sing, 0, kSing, 0, 65, 9},
                  {"Jet NOTE LEFT0", Move::Sing, 3, kSing, 0, -68, -7},
                  {"Jet NOTE LEFT miss", Move::Miss, 3, kSing, 0, -60, 41},
                  {"Jet Note Right Miss", Move::Miss, 0, kSing, 0, 62, 64},
                  {"jet Up note miss", Move::Miss, 2, kSing, 0, -19, 67},
                  {"Jet Down Note MISS", Move::Miss, 1, kSing, 0, 210, -28}};
        r.push_back(d);
    }
    {
        static const double o[5][2] = {{0, 0}, {3, 20}, {-10, 1}, {0, -13}, {11, -5}};
        CharDef d{"pie", "Femur_assets", "week8"};
        d.srcs = fourSing("Femur Idle", "Femur Up", "Femur Right", "Femur Down", "Femur Left", o);
        r.push_back(d);
    }
    static const double oBr[5][2] = {{0, 0}, {14, 100}, {-2, -6}, {45, 6}, {95, -1}};
    {
        CharDef d{"brontel", "Brontel_assets", "week7"};
        d.srcs = fourSing("brontel Idle Dance0", "brontel Up Note0", "brontel Right Note0",
                          "brontel Down Note0", "brontel Left Note0", oBr);
        r.push_back(d);
        CharDef e{"brontel2", "Brontel_assets2", "week7"};
        e.srcs = fourSing("brontel Idle Dance", "brontel Up Note", "brontel Right Note", "brontel Down Note",
                          "brontel Left Note", oBr);
        r.push_back(e);
        CharDef f{"brontel3", "Brontel_assets3", "week7"};
        f.srcs = fourSing("brontel Idle Dance 3", "brontel Up Note 3", "brontel Right Note 3",
                          "brontel Down Note 3", "brontel Left Note 3", oBr);
        auto alt = fourSing("unused", "brontel Up Note 4", "brontel Right Note 4", "brontel Down Note 4",
                            "brontel Left Note 4", oBr);
        // Starts at 1 to drop the idle entry, whose prefix is only a placeholder; the character
        // keeps the single idle added above.
        for (size_t i = 1; i < alt.size(); ++i) {
            alt[i].dir += 4;  // the angrier second form
            f.srcs.push_back(alt[i]);
        }
        r.push_back(f);
    }
    static const double oIdol[5][2] = {{0, 0}, {5, 37}, {0, 0}, {14, 0}, {40, 0}};
    {
        CharDef d{"idol", "retro/idol", "week6"};
        d.scale = 6;
        d.srcs = fourSing("Idol Idle", "IDOL UP NOTE", "IDOL RIGHT NOTE", "IDOL DOWN NOTE", "IDOL LEFT NOTE",
                          oIdol);
        auto angry = fourSing("Angry Idol Idle", "Angry Idol UP NOTE", "Angry Idol RIGHT NOTE",
                              "Angry Idol DOWN NOTE", "Angry Idol LEFT NOTE", oIdol);
        // The idle is marked as well, since the angry set has its own. Adding 8 leaves the low
        // values readable: angry up is 2 + 8 = 10, and drawFigure turns it back into 2.
        for (auto& s : angry) s.dir += 8;  // marks the angry look
        d.srcs.insert(d.srcs.end(), angry.begin(), angry.end());
        r.push_back(d);
    }
    {
        // Screen pixels, divided by the scale of 6 when the frames are built. From -220 to 170
        // across and -280 to 110 down are both 390, so the canvas grows by 65 pixels each way.
        static const double o[5][2] = {{-220, -280}, {-220, -240}, {-220, -280}, {170, 110}, {-200, -280}};
        CharDef d{"wraith", "retro/wraith", "week6"};
        d.packer = true;
        d.scale = 6;
        d.srcs = fourSing("idle wraith_", "up_", "right_", "wraith down_", "left_", o);
        r.push_back(d);
    }
    {
        CharDef d{"ghoul", "ghoul_kids_assets", "week2"};
        d.rig = Rig::Kids;
        // The dance splits 15 frames into 8 leaning left, numbered 0-7, and 7 leaning right,
        // numbered 8-14. The second entry's first must stay equal to the first entry's count, or
        // numbers collide or go missing.
        d.srcs = {{"ghoul UP NOTE", Move::Sing, 2, kSing, 0, -20, 26},
                  {"ghoul DOWN note", Move::Sing, 1, kSing, 0, -50, -130},
                  {"note sing left", Move::Sing, 0, kSing, 0, 130, -10},
                  {"ghoul sing right", Move::Sing, 3, kSing, 0, -130, -14},
                  {"ghoul dance idle", Move::DanceLeft, 0, 8, 0, 0, 0},
                  {"ghoul dance idle", Move::DanceRight, 0, 7, 8, 0, 0}};
        r.push_back(d);
    }
    // Frame tops from the play state's positions and adjustments; feet on the stage floor.
    const std::map<std::string, std::pair<double, double>> place = {
        {"hero", {450, 900}},     {"hero-frost", {450, 900}},  {"hero-car", {230, 600}},
        {"rival", {100, 890}},    {"diva", {100, 890}},        {"diva-car", {100, 600}},
        {"beast", {200, 890}},    {"beast-frost", {150, 880}}, {"jet", {400, 890}},
        {"pie", {200, 890}},      {"brontel", {550, 990}},     {"brontel2", {550, 990}},
        {"brontel3", {550, 990}}, {"shade", {450, 900}},       {"umbra", {240, 900}},
        {"pal", {130, 790}},      {"pal-frost", {130, 790}},   {"pal-car", {130, 700}},
        {"ghoul", {300, 890}},    {"duo-frost", {100, 850}}};
    // Keys without an entry keep zeros and are drawn at natural size. These are the characters
    // with a scale other than 1, which buildCharacter would not resize anyway.
    for (auto& d : r) {
        auto it = place.find(d.key);
        if (it != place.end()) d.topY = it->second.first, d.feetY = it->second.second;
    }
    return r;
}

// The figure's native drawing size (before the roster's scale step).
void figureSize(const CharDef& d, double& w, double& h) {
    // Sizes are multiples of the look's height, leaving room around the body for raised arms, a
    // second figure or the speaker. Poses that reach further than this are cut off at the canvas
    // edge.
    Look l = lookFor(d.key);
    switch (d.rig) {
        case Rig::Speaker:
            w = l.height * 1.45, h = l.height * 1.35;
            break;
        case Rig::Duo:
            w = l.height * 1.45, h = l.height * 1.15;
            break;
        case Rig::Kids:
            w = l.height * 1.9, h = l.height * 1.3;
            break;
        default:
            w = l.height * 1.05, h = l.height * 1.12;
    }
    // Has to follow the switch, because it replaces the size chosen there for a single figure.
    if (d.key == "sprout") w = l.height * 1.3, h = l.height * 1.5;
}

// Draws the box from its top edge downwards, centred on cx. pulse widens the two cones by up to 6
// percent at 1; at 0 they have their resting size.
void drawSpeaker(cairo_t* cr, double cx, double top, double w, double h, double pulse, const Look& l) {
    double ow = std::max(1.0, l.outlineW);
    gfx::roundRect(cr, cx - w / 2, top, w, h, w * 0.04);
    gfx::fillStroke(cr, Color::hex(0x3a3550), l.outline, ow);
    for (int s = -1; s <= 1; s += 2) {
        double sx = cx + s * w * 0.25, sy = top + h * 0.55;
        double r = w * 0.17 * (1 + pulse * 0.06);
        gfx::circle(cr, sx, sy, r);
        gfx::fillStroke(cr, Color::hex(0x1a1826), l.outline, ow);
        gfx::circle(cr, sx, sy, r * 0.55);
        gfx::fillStroke(cr, Color::hex(0x4a4566), l.outline, ow * 0.6);
        gfx::circle(cr, sx, sy, r * 0.18);
        gfx::set(cr, Color::hex(0x8a85a6));
        cairo_fill(cr);
    }
    gfx::circle(cr, cx, top + h * 0.2, w * 0.05);
    gfx::fillStroke(cr, Color::hex(0xff5a7a), l.outline, ow * 0.6);
}

// Draws one frame with the feet at (footX, footY). t is the position within the move, from 0 to 1,
// and pixelK is the resize factor from buildCharacter, which must be applied to each look used so
// that paired figures keep their proportions.
void drawFigure(cairo_t* cr, const CharDef& d, const Src& s, double t, double footX, double footY,
                double pixelK) {
    Look main = lookFor(d.key);
    if (pixelK != 1) main = scaledLook(main, pixelK);
    const double k = pixelK;
    Move mv = s.move;
    int dir = s.dir;
    if (d.key == "idol" && dir >= 8) {
        // This replaces the look after the scaling step above. That holds because this character
        // has scale 6, for which buildCharacter leaves the factor at 1.
        main = lookFor("idol-angry");
        dir -= 8;
    }
    if (d.key == "brontel3" && dir >= 4) {
        // The second form is the same look with changes made to this local copy, so the normal
        // frames are not affected. The direction goes back to 0-3 before the pose is made.
        main.extras |= kGlowEyes;
        main.accent = Color::hex(0xff3030);
        dir -= 4;
    }
    switch (d.rig) {
        case Rig::Single: {
            Pose p = makePose(mv, dir, t, main, d.shownFlipped);
            if (mv == Move::Sing && d.key == "idol" && s.prefix.rfind("Angry", 0) == 0) p.eyes = 5;
            if (d.key == "idol" && s.prefix.rfind("Angry", 0) == 0 && mv == Move::Idle) p.eyes = 5;
            // These three get an extra sway of 4 percent of their height, one full sine cycle over
            // the move. It is back near zero at t = 1, so a repeating animation joins up without a
            // jump.
            if (d.key == "wraith" || d.key == "shade" || d.key == "umbra")
                p.bob -= main.height * 0.04 * std::sin(t * 6.28);
            drawPuppet(cr, main, p, footX, footY);
            break;
        }
        case Rig::Speaker: {
            double w = main.height * 1.0, h = main.height * 0.5;
            Pose p = makePose(mv, dir, t, main, false);
            // Zero at both ends of the move and 1 in the middle, so the cones swell once per move.
            double pulse = std::sin(t * M_PI);
            // Sets a floor that swings between 0.5 and 0.9, so the hair keeps blowing in moves
            // that ask for little or no wind.
            if (d.key == "pal-car") p.hairWind = std::max(p.hairWind, 0.7 + 0.2 * std::sin(t * 12));
            drawSpeaker(cr, footX, footY - h, w, h, pulse, main);
            // Overrides whatever the move asked for: the figure stays seated on the box. Its foot
            // point is the box top plus half a leg length, which lets the legs hang over the
            // front.
            p.sit = 1;
            p.crouch = 0;
            drawPuppet(cr, main, p, footX, footY - h + main.legLen * 0.5);
            break;
        }
        case Rig::Duo: {
            Look diva = secondLook(d.key);
            if (k != 1) diva = scaledLook(diva, k);
            bool divaSings = dir >= 4;
            // Strips the singer from the code: 6 & 3 is 2, so both figures use the same direction
            // values.
            int sd = dir & 3;
            Pose pr = (mv == Move::Sing && !divaSings)
                          ? makePose(Move::Sing, sd, t, main, false)
                          : makePose(Move::Idle, 0, mv == Move::Idle ? t : 0.3, main, false);
            Pose pd = (mv == Move::Sing && divaSings)
                          ? makePose(Move::Sing, sd, t, diva, false)
                          : makePose(Move::Idle, 0, mv == Move::Idle ? t : 0.3, diva, false);
            drawPuppet(cr, main, pr, footX - main.height * 0.28, footY);
            drawPuppet(cr, diva, pd, footX + main.height * 0.3, footY);
            break;
        }
        case Rig::Kids: {
            Look b = secondLook(d.key);
            if (k != 1) b = scaledLook(b, k);
            Pose pa, pb;
            if (mv == Move::Sing) {
                pa = makePose(Move::Sing, dir, t, main, false);
                pb = makePose(Move::Sing, dir, t, b, false);
            } else {
                pa = makePose(mv, 0, t, main, false);
                // The second figure leans the opposite way to the first, so the two sway against
                // each other; when singing they take the same direction.
                pb = makePose(mv == Move::DanceLeft ? Move::DanceRight : Move::DanceLeft, 0, t, b, false);
            }
            // Drawn first, so the main figure covers it where they overlap.
            drawPuppet(cr, b, pb, footX + main.height * 0.42, footY);
            drawPuppet(cr, main, pa, footX - main.height * 0.4, footY);
            break;
        }
    }
}

// Works in two passes over the entries: the first finds the offset range that fixes one canvas
// size for the whole character, the second draws the frames into it. The atlas is then written,
// and a few of the frames are reused for the contact sheet.
void buildCharacter(const CharDef& d) {
    double fw, fh;
    figureSize(d, fw, fh);
    const bool pixel = d.scale >= 6;
    // Every frame holds the figure shifted by its animation's offset, so the
    // offsets the roster applies leave the figure standing still.
    double minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    // A mirrored character moves the other way on screen for the same shift inside the frame, so
    // an ox of 200 becomes -200 here.
    int sign = d.shownFlipped ? -1 : 1;
    for (auto& s : d.srcs) {
        // Offsets are in screen pixels and a frame pixel covers scale of them, hence the division.
        // The same formula is used again in the drawing loop, and both must change together or
        // figures run off the canvas. As the ranges start at 0, the frame always has room for the
        // unshifted position.
        double dx = sign * s.ox / d.scale, dy = s.oy / d.scale;
        minDx = std::min(minDx, dx), maxDx = std::max(maxDx, dx);
        minDy = std::min(minDy, dy), maxDy = std::max(maxDy, dy);
    }
    double lookK = 1;
    if (d.feetY > 0 && d.scale == 1) {
        // Solves for the figure height that puts the feet on feetY. For "hero" the lowest offset
        // is -50, so want = 900 - 450 - 51 + 6 = 405. The idle's feet are then drawn at 51 + 405 -
        // 6 = 450 in the frame, and 450 + 450 gives 900.
        double want = d.feetY - d.topY - (-minDy + 1) + 6;
        lookK = want / fh;
        fw *= lookK, fh = want;
    }
    // The extra 2 leaves a one-pixel margin on both sides, matching the + 1 in bx and by.
    int W = static_cast<int>(std::ceil(fw + (maxDx - minDx))) + 2;
    int H = static_cast<int>(std::ceil(fh + (maxDy - minDy))) + 2;
    double bx = -minDx + 1, by = -minDy + 1;
    Atlas atlas(d.library, d.atlas);
    cairo_surface_t* preview[6] = {nullptr};
    for (auto& s : d.srcs) {
        double dx = sign * s.ox / d.scale, dy = s.oy / d.scale;
        for (int i = 0; i < s.count; ++i) {
            // Drawn "on twos": each pose holds two frames, which the atlas stores once.
            int held = (i / 2) * 2;
            // With 14 frames the last pair holds 12, so u ends at 12/13; an odd count such as 15
            // does reach 1. A single frame gets 0, which also avoids dividing by zero.
            double u = s.count > 1 ? static_cast<double>(held) / (s.count - 1) : 0;
            double t = s.t0 + (s.t1 - s.t0) * u;
            Canvas c(W, H, !pixel);
            cairo_t* cr = c.cr();
            // The feet sit 6 pixels above the bottom of the figure box, or 1 for pixel art. That 6
            // is the same one added to want above.
            drawFigure(cr, d, s, t, bx + dx + fw / 2, by + dy + fh - (pixel ? 1 : 6), lookK);
            cairo_surface_t* surf = c.release();
            int slot = -1;
            // Picks opening frames for six slots: 0 idle, 1-4 the sing directions, 5 a miss, fall
            // or cheer. The right half of a dance is let in although its numbers don't start at 0.
            // Directions of 4 and up are kept out, which also keeps the index inside the array.
            if (i == 0 && (s.first == 0 || s.move == Move::DanceRight)) {
                if (s.move == Move::Idle || s.move == Move::DanceLeft) slot = 0;
                if (s.move == Move::DanceRight || s.move == Move::DeathLoop) slot = 1;
                if (s.move == Move::Sing && s.dir < 4) slot = 1 + s.dir;
                if (s.move == Move::Miss && s.dir == 0) slot = 5;
                if (s.move == Move::DeathFall && slot < 0) slot = 5;
                if (s.move == Move::Cheer) slot = 5;
            }
            // The first entry to claim a slot keeps it, so the order of the entries decides what
            // is shown. The added reference belongs to the preview and is given back after the
            // strip is painted.
            if (slot >= 0 && !preview[slot]) {
                preview[slot] = surf;
                cairo_surface_reference(surf);
            }
            atlas.addNumbered(s.prefix, s.first + i, surf);
        }
    }
    if (d.packer)
        atlas.writePacker();
    else
        atlas.writeSparrow();
    // Contact-sheet strip of the poses, each cut to its figure, shown as in the game.
    double k = pixel ? 6 : (d.scale == 2 ? 2 : 1);
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<std::pair<cairo_surface_t*, Box>> poses;
    int totalW = 0, maxH = 0;
    for (auto*& p : preview) {
        if (!p) continue;
        const unsigned char* px = cairo_image_surface_get_data(p);
        int w = cairo_image_surface_get_width(p), h = cairo_image_surface_get_height(p);
        int st = cairo_image_surface_get_stride(p);
        // Starts inverted, so that the first visible pixel sets all four sides. x1 and y1 are one
        // past the last visible pixel. The top byte of a pixel is its alpha, so even faint pixels
        // count.
        Box b{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (reinterpret_cast<const uint32_t*>(px + y * st)[x] >> 24)
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1), b.y0 = std::min(b.y0, y),
                    b.y1 = std::max(b.y1, y + 1);
        // A fully transparent frame leaves the box inverted; a one-pixel box keeps the widths
        // below positive.
        if (b.x1 <= b.x0) b = {0, 0, 1, 1};
        poses.push_back({p, b});
        totalW += static_cast<int>((b.x1 - b.x0) * k) + 12;
        // Uses the full frame height and not the box, because the poses share one vertical origin
        // and keep their positions relative to each other.
        maxH = std::max(maxH, static_cast<int>(h * k));
    }
    int top = maxH;
    // Only the empty rows common to all poses are cut, by removing the smallest top edge from the
    // whole strip.
    for (auto& q : poses) top = std::min(top, static_cast<int>(q.second.y0 * k));
    // The minimum of 1 keeps the canvas valid when no slot was filled.
    Canvas strip(std::max(totalW, 1), std::max(maxH - top, 1), true);
    double cx = 0;
    for (auto& q : poses) {
        cairo_t* sc = strip.cr();
        const Box& b = q.second;
        cairo_save(sc);
        if (d.shownFlipped) {
            int w = cairo_image_surface_get_width(q.first);
            // Mirroring moves the right edge of the box to the left. In a frame 100 wide with a
            // box from 30 to 80, the mirrored box runs from 20 to 70, so the frame is shifted left
            // by 100 - 80 = 20, times k, to start at cx.
            cairo_translate(sc, cx - (w - b.x1) * k, -top);
            cairo_scale(sc, k, k);
            cairo_translate(sc, w, 0);
            cairo_scale(sc, -1, 1);
        } else {
            cairo_translate(sc, cx - b.x0 * k, -top);
            cairo_scale(sc, k, k);
        }
        cairo_set_source_surface(sc, q.first, 0, 0);
        // Nearest sampling keeps enlarged pixel art in hard-edged blocks.
        cairo_pattern_set_filter(cairo_get_source(sc), CAIRO_FILTER_NEAREST);
        cairo_paint(sc);
        cairo_restore(sc);
        cx += (b.x1 - b.x0) * k + 12;
        // Gives back the reference taken when the slot was filled; the surface must not be used
        // after this.
        cairo_surface_destroy(q.first);
    }
    for (auto*& p : preview) p = nullptr;
    Preview::add("characters", d.key, strip.surface());
}

}  // namespace

void addCharacterJobs(std::vector<Job>& jobs) {
    // The jobs hold references into this vector and run after the function has returned, so it has
    // to be static and must not be changed once jobs have been added.
    static const std::vector<CharDef> defs = roster();
    for (const auto& d : defs) jobs.push_back({"character " + d.key, [&d] { buildCharacter(d); }});
}

}  // namespace gen
