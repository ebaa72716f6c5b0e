// A cartoon figure drawn from a look (proportions, colours, hair, extras)
// and a pose (lean, bob, limb angles, face), used for every character.
#pragma once
#include <cairo.h>

#include "Gfx.h"

namespace gen {

enum class Body { Human, Monster, Ghost, Plant, Skeleton, Shadow, Kid };
enum class Hair { None, Cap, Pompadour, Long, Twin, Spiky, Bob, Beanie, Mohawk, Bun, Hood, Horns, Helmet };

enum Extra : unsigned {
    kMic = 1u << 0,
    kGlasses = 1u << 1,
    kScarf = 1u << 2,
    kCoat = 1u << 3,
    kDress = 1u << 4,
    kTail = 1u << 5,
    kFangs = 1u << 6,
    kBow = 1u << 7,
    kHeadphones = 1u << 8,
    kCape = 1u << 9,
    kTie = 1u << 10,
    kClaws = 1u << 11,
    kBlush = 1u << 12,
    kGlowEyes = 1u << 13,
    kSkirt = 1u << 14,
    kBoots = 1u << 15,
};

struct Look {
    Body body = Body::Human;
    Hair hair = Hair::None;
    unsigned extras = 0;
    double height = 400;  // feet to top of the head
    double headR = 55;
    double bodyW = 90, bodyH = 120;
    double legLen = 130, armLen = 110, limbW = 26;
    Color skin = Color::hex(0xffd9b0), hairC = Color::hex(0x3a6fd8), top = Color::hex(0xeeeeee),
          bottom = Color::hex(0x2c3e7a), shoes = Color::hex(0xd83a3a), accent = Color::hex(0xffcc00),
          eye = Color::hex(0x3b2a66), outline = Color::hex(0x1a1020);
    double outlineW = 6;
    int facing = 1;  // native facing: +1 right, -1 left
};

// How the figure stands in one frame. Angles are in radians: 0 hangs down,
// +pi/2 points the way the figure faces, pi points up.
struct Pose {
    double bob = 0;                    // body drop in px (positive = lower)
    double lean = 0;                   // torso tilt, positive towards the facing side
    double stretch = 0;                // positive taller and thinner, negative squashed
    double headTilt = 0;               // head rotation
    double armFront[2] = {0.25, 0.3};  // shoulder, elbow bend
    double armBack[2] = {-0.2, 0.3};
    double crouch = 0;     // 0 standing .. 1 deep knee bend
    double stride = 0.18;  // leg spread
    double mouth = 0;      // 0 closed .. 1 wide open
    int eyes = 0;          // 0 open, 1 closed happy, 2 squeezed (miss), 3 wide (scared), 4 dead, 5 angry
    double shakeX = 0;     // horizontal jitter
    double hairWind = 0;   // hair blown backwards 0..1
    double tilt = 0;       // whole-body rotation around the feet (falls)
    double alpha = 1;
    double tint = 0;  // miss tint 0..1
    double glow = 0;  // white glow 0..1 (retry)
    bool frown = false;
    double sit = 0;  // 1 sitting (legs forward)
};

void drawPuppet(cairo_t* cr, const Look& look, const Pose& pose, double footX, double footY);
// Only the head, centred on (cx, cy), for icons and portraits.
void drawHead(cairo_t* cr, const Look& look, const Pose& pose, double cx, double cy, double scale);

// The standard poses of the animation kinds, t running 0..1 over the animation.
enum class Move {
    Idle,
    Sing,
    Miss,
    Hey,
    Scared,
    DeathFall,
    DeathLoop,
    DeathConfirm,
    DanceLeft,
    DanceRight,
    HairBlow,
    HairFall,
    Cheer,
    Sad
};
// dir: 0 left, 1 down, 2 up, 3 right on screen; screenFlip: the sprite is shown mirrored.
Pose makePose(Move move, int dir, double t, const Look& look, bool screenFlip);

}  // namespace gen
