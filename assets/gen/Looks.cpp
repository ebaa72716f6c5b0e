/*
 * Turns a character key into a Look: body proportions, colours and feature flags. Builders such as
 * hero() and rival() fill full-size looks, and lookFor compares the key with known names, then
 * returns a builder's result, edits a copy for a variant, or fills a look of its own. Small pixel
 * characters pass through scaledLook on the way out. secondLook gives a different partner for two
 * keys and otherwise defers to lookFor. Nothing is shared between calls, so a caller may change
 * the Look it receives.
 */
#include "Looks.h"

#include <algorithm>

namespace gen {

// Multiplies the lengths and leaves colours, flags, hair and facing alone, so those may be edited
// before or after scaling. At 0.16 the hero's height of 380 becomes 60.8 and its limb width of 24
// becomes 3.84.
Look scaledLook(const Look& l, double k) {
    Look o = l;
    o.height *= k, o.headR *= k, o.bodyW *= k, o.bodyH *= k, o.legLen *= k, o.armLen *= k, o.limbW *= k;
    // The floor of 1 keeps a strongly shrunk figure from losing its outline; a width of 5 at 0.16
    // would otherwise come to 0.8.
    o.outlineW = std::max(1.0, o.outlineW * k);
    return o;
}

// Must list the same keys that lookFor shrinks by 0.16. A new pixel character needs an entry in
// both places, or callers will be told the wrong kind.
bool isPixelKey(const std::string& key) {
    return key == "hero-pixel" || key == "hero-pixel-dead" || key == "pal-pixel" || key == "idol" ||
           key == "idol-angry" || key == "wraith";
}

// Base for the hero variants, for "face", and for any key lookFor does not know, so a change here
// shows in all of them. Fields not set keep the defaults of Look, as in the other builders.
static Look hero() {
    Look l;
    l.hair = Hair::Cap;
    l.extras = kMic;
    l.height = 380, l.headR = 64, l.bodyW = 84, l.bodyH = 105, l.legLen = 118, l.armLen = 112, l.limbW = 24;
    l.skin = Color::hex(0xffd6ad);
    l.hairC = Color::hex(0x2f86d6);
    l.top = Color::hex(0xf4f4f4);
    l.bottom = Color::hex(0x2b3f86);
    l.shoes = Color::hex(0xe23a3a);
    l.accent = Color::hex(0xe23a3a);
    l.eye = Color::hex(0x2a6cc4);
    // Only this builder and jet() set facing; the variants copied from them inherit it.
    l.facing = -1;
    return l;
}

// Also the starting point for "soldier" and for the first figure of "duo-frost", which override
// colours and flags but keep these limb lengths.
static Look rival() {
    Look l;
    l.hair = Hair::Pompadour;
    l.extras = kMic | kTie;
    l.height = 640, l.headR = 66, l.bodyW = 118, l.bodyH = 210, l.legLen = 250, l.armLen = 200, l.limbW = 32;
    l.skin = Color::hex(0xf3c7a6);
    l.hairC = Color::hex(0x1e1e2e);
    l.top = Color::hex(0x6a2fa0);
    l.bottom = Color::hex(0x3c1a63);
    l.shoes = Color::hex(0x1a1a1a);
    l.accent = Color::hex(0xe0303a);
    l.eye = Color::hex(0x7a1e2e);
    return l;
}

static Look pal() {
    Look l;
    l.hair = Hair::Twin;
    l.extras = kDress | kBow | kBlush;
    l.height = 430, l.headR = 66, l.bodyW = 92, l.bodyH = 120, l.legLen = 140, l.armLen = 118, l.limbW = 22;
    l.skin = Color::hex(0xffdcc0);
    l.hairC = Color::hex(0xb3263b);
    // Top, bottom and shoes share one red. They are separate fields, so a variant that changes
    // only top, as "pal-frost" does, keeps red in the other two.
    l.top = Color::hex(0xe0344c);
    l.bottom = Color::hex(0xe0344c);
    l.shoes = Color::hex(0xe0344c);
    l.accent = Color::hex(0x5a2a82);
    l.eye = Color::hex(0x3a1f5c);
    return l;
}

// Serves two keys in lookFor unchanged, and is recoloured by secondLook as the partner in
// "duo-frost".
static Look diva() {
    Look l;
    l.hair = Hair::Long;
    l.extras = kMic | kDress;
    l.height = 600, l.headR = 62, l.bodyW = 100, l.bodyH = 200, l.legLen = 220, l.armLen = 185, l.limbW = 26;
    l.skin = Color::hex(0xf6d2b8);
    l.hairC = Color::hex(0x231a33);
    l.top = Color::hex(0xd4247a);
    l.bottom = Color::hex(0xd4247a);
    l.shoes = Color::hex(0x1a1a1a);
    l.accent = Color::hex(0xffd23f);
    l.eye = Color::hex(0x6b1a4a);
    return l;
}

static Look beast() {
    Look l;
    l.body = Body::Monster;
    l.hair = Hair::Horns;
    l.extras = kFangs | kClaws | kTail | kMic;
    l.height = 660, l.headR = 92, l.bodyW = 200, l.bodyH = 220, l.legLen = 190, l.armLen = 210, l.limbW = 34;
    l.skin = Color::hex(0x5e8c4a);
    l.hairC = Color::hex(0x3a2a22);
    l.top = Color::hex(0x4d7a3a);
    l.bottom = Color::hex(0x3d2e28);
    l.shoes = Color::hex(0x2a2a2a);
    l.accent = Color::hex(0xe8e0c8);
    l.eye = Color::hex(0xd13a1a);
    // The only look here with an outline width of its own; the others keep the default, or its
    // scaled value.
    l.outlineW = 7;
    return l;
}

static Look jet() {
    Look l;
    l.hair = Hair::Helmet;
    l.extras = kMic | kScarf | kBoots;
    l.height = 560, l.headR = 58, l.bodyW = 86, l.bodyH = 180, l.legLen = 215, l.armLen = 180, l.limbW = 24;
    l.skin = Color::hex(0xe9b98f);
    l.hairC = Color::hex(0xf08a24);
    l.top = Color::hex(0x3d4a5c);
    l.bottom = Color::hex(0x2a303a);
    l.shoes = Color::hex(0x5a3a22);
    l.accent = Color::hex(0x7fd6ff);
    l.eye = Color::hex(0x2a2a2a);
    l.facing = -1;
    return l;
}

// Written at full size like the other builders, but lookFor hands it out only after scaling, so
// the height of 420 arrives as 67.2.
static Look idol() {
    Look l;
    l.hair = Hair::Bob;
    l.extras = kSkirt | kBow | kBlush | kMic;
    l.height = 420, l.headR = 66, l.bodyW = 86, l.bodyH = 120, l.legLen = 140, l.armLen = 115, l.limbW = 24;
    l.skin = Color::hex(0xffe0c8);
    l.hairC = Color::hex(0xf2c84b);
    l.top = Color::hex(0x2f5fb3);
    l.bottom = Color::hex(0x22335e);
    l.shoes = Color::hex(0x6b3a2a);
    l.accent = Color::hex(0xff5a7a);
    l.eye = Color::hex(0x3a7a3a);
    return l;
}

// One body in three colour schemes, with lookFor passing 1, 2 or 3. Size, skin, eyes and shoes are
// common to all three.
static Look brontel(int variant) {
    Look l;
    l.hair = variant == 1 ? Hair::Spiky : (variant == 2 ? Hair::Mohawk : Hair::Spiky);
    // The mic and boots are common to all; variant 1 adds glasses, while 2 and 3 add a cape.
    l.extras = kMic | (variant >= 2 ? kCape : 0u) | (variant == 1 ? kGlasses : 0u) | kBoots;
    l.height = 640, l.headR = 68, l.bodyW = 150, l.bodyH = 210, l.legLen = 230, l.armLen = 205, l.limbW = 36;
    l.skin = Color::hex(0xd9a27a);
    if (variant == 1) {
        l.hairC = Color::hex(0x2b2b2b), l.top = Color::hex(0x2d6bc8), l.bottom = Color::hex(0x1f2c4a);
        l.accent = Color::hex(0xffd23f);
    } else if (variant == 2) {
        l.hairC = Color::hex(0xc23a1a), l.top = Color::hex(0xa82828), l.bottom = Color::hex(0x3a1a1a);
        l.accent = Color::hex(0xf0a020);
    } else {
        l.hairC = Color::hex(0xe8e8e8), l.top = Color::hex(0x1c1c24), l.bottom = Color::hex(0x101018);
        l.accent = Color::hex(0xe0b030);
    }
    l.shoes = Color::hex(0x222222);
    l.eye = Color::hex(0x202020);
    return l;
}

// Keys are compared whole and no two branches share one, so the order of the tests does not affect
// the result. A new key must be tested before the final return, which accepts everything.
Look lookFor(const std::string& key) {
    if (key == "hero" || key == "hero-car") {
        Look l = hero();
        if (key == "hero-car") l.extras |= kGlasses;
        return l;
    }
    if (key == "hero-frost") {
        Look l = hero();
        l.hair = Hair::Beanie;
        // Or-ing adds to the hero's flags, so the mic stays; a plain assignment would drop it.
        l.extras |= kScarf | kCoat;
        l.top = Color::hex(0x3a7bd5);
        l.hairC = Color::hex(0xe23a3a);
        l.accent = Color::hex(0xffffff);
        return l;
    }
    // Both keys give the same look, so the look alone cannot tell one from the other.
    if (key == "hero-pixel" || key == "hero-pixel-dead") return scaledLook(hero(), 0.16);
    if (key == "rival") return rival();
    if (key == "pal" || key == "pal-car") return pal();
    if (key == "pal-frost") {
        Look l = pal();
        l.extras |= kCoat | kScarf;
        l.top = Color::hex(0xf0f0f8);
        l.accent = Color::hex(0x3a9ad9);
        return l;
    }
    if (key == "pal-pixel") return scaledLook(pal(), 0.16);
    if (key == "diva" || key == "diva-car") return diva();
    if (key == "beast") return beast();
    // Adds a scarf but no coat, unlike the other frost looks, and keeps the beast's own flags,
    // build and thick outline.
    if (key == "beast-frost") {
        Look l = beast();
        l.skin = Color::hex(0x7aa0b8);
        l.top = Color::hex(0x5f86a0);
        l.extras |= kScarf;
        l.accent = Color::hex(0xd0e8ff);
        return l;
    }
    // The first of two figures; secondLook answers the same key with the other one.
    if (key == "duo-frost") {
        Look l = rival();
        l.extras |= kScarf | kCoat;
        l.top = Color::hex(0x7a3ab0);
        l.accent = Color::hex(0xffffff);
        // Replaces the height alone. Legs, arms and body keep rival()'s lengths, where scaledLook
        // would have shrunk them together.
        l.height = 600;
        return l;
    }
    if (key == "jet") return jet();
    if (key == "idol") return scaledLook(idol(), 0.16);
    // The flag and colours are set after scaling, which is harmless because scaling touches only
    // lengths. The skirt, bow, blush and mic of idol() remain.
    if (key == "idol-angry") {
        Look l = scaledLook(idol(), 0.16);
        l.extras |= kGlowEyes;
        l.accent = Color::hex(0xff2020);
        l.hairC = Color::hex(0xd89a2b);
        return l;
    }
    // Built from a default Look, so bottom, shoes and eye colours stay at their defaults. The
    // lengths are full size until the return, where 520 becomes 83.2.
    if (key == "wraith") {
        Look l;
        l.body = Body::Ghost;
        l.hair = Hair::Long;
        l.extras = kGlowEyes;
        l.height = 520, l.headR = 70, l.bodyW = 150, l.bodyH = 240, l.legLen = 200, l.armLen = 190,
        l.limbW = 28;
        l.skin = Color::hex(0xdcd6f0);
        l.hairC = Color::hex(0x2a1a3a);
        l.top = Color::hex(0x5a3a8a);
        l.accent = Color::hex(0xff3060);
        return scaledLook(l, 0.16);
    }
    if (key == "shade") {
        Look l;
        l.body = Body::Shadow;
        l.hair = Hair::Hood;
        l.extras = kGlowEyes | kMic;
        l.height = 620, l.headR = 70, l.bodyW = 140, l.bodyH = 260, l.legLen = 230, l.armLen = 200,
        l.limbW = 30;
        l.skin = Color::hex(0x1a1a22);
        l.top = Color::hex(0x2a2a36);
        l.accent = Color::hex(0x40e0ff);
        // The only look that sets its own outline colour.
        l.outline = Color::hex(0x05050a);
        return l;
    }
    // Leaves hair at its default. "jester" starts from this look, so changes here reach it too.
    if (key == "sprout") {
        Look l;
        l.body = Body::Plant;
        l.extras = kFangs;
        l.height = 300, l.headR = 46, l.bodyW = 40, l.bodyH = 110, l.legLen = 70, l.armLen = 80, l.limbW = 16;
        l.skin = Color::hex(0xfff1a8);
        l.hairC = Color::hex(0xffcc22);
        l.top = Color::hex(0x3aa64a);
        l.accent = Color::hex(0x5cc85a);
        l.eye = Color::hex(0x202020);
        return l;
    }
    if (key == "umbra") {
        Look l;
        l.body = Body::Shadow;
        l.hair = Hair::Horns;
        l.extras = kGlowEyes | kCape | kMic;
        l.height = 600, l.headR = 74, l.bodyW = 150, l.bodyH = 240, l.legLen = 220, l.armLen = 200,
        l.limbW = 30;
        l.skin = Color::hex(0x2b1f3d);
        l.top = Color::hex(0x3b2a55);
        l.accent = Color::hex(0xb060ff);
        return l;
    }
    if (key == "pie") {
        Look l;
        l.body = Body::Skeleton;
        l.extras = kScarf | kMic;
        l.height = 560, l.headR = 64, l.bodyW = 100, l.bodyH = 170, l.legLen = 220, l.armLen = 190,
        l.limbW = 28;
        l.skin = Color::hex(0xf4f1e6);
        l.top = Color::hex(0xf4f1e6);
        l.accent = Color::hex(0xe02a2a);
        l.shoes = Color::hex(0x9a5a2a);
        return l;
    }
    if (key == "brontel") return brontel(1);
    if (key == "brontel2") return brontel(2);
    if (key == "brontel3") return brontel(3);
    // The first of a pair; secondLook builds the other from this one, so a change to the shared
    // lengths affects both.
    if (key == "ghoul") {
        Look l;
        l.body = Body::Kid;
        l.hair = Hair::Spiky;
        l.extras = kMic;
        l.height = 300, l.headR = 56, l.bodyW = 74, l.bodyH = 84, l.legLen = 90, l.armLen = 90, l.limbW = 20;
        l.skin = Color::hex(0xffd2a8);
        l.hairC = Color::hex(0xf08a1c);
        l.top = Color::hex(0xf08a1c);
        l.bottom = Color::hex(0x3a2a1a);
        l.shoes = Color::hex(0x222222);
        l.accent = Color::hex(0x2a2a2a);
        return l;
    }
    // Icon-only keys.
    if (key == "soldier") {
        Look l = rival();
        l.hair = Hair::Helmet;
        l.top = Color::hex(0x4a5a2a);
        l.hairC = Color::hex(0x3a4a22);
        l.accent = Color::hex(0x90a040);
        return l;
    }
    if (key == "face") {
        Look l = hero();
        l.hair = Hair::None;
        l.skin = Color::hex(0xd0d0d0);
        return l;
    }
    if (key == "hero-old") {
        Look l = hero();
        l.hair = Hair::Spiky;
        l.hairC = Color::hex(0x3a5fd0);
        return l;
    }
    if (key == "jester") {
        // The recursion goes one level deep, because "sprout" has its own branch above. Only the
        // hair colour then differs.
        Look l = lookFor("sprout");
        l.hairC = Color::hex(0xff5ab0);
        return l;
    }
    // An unknown or misspelt key gives the plain hero instead of an error, so a typo shows up as
    // the wrong character.
    return hero();
}

Look secondLook(const std::string& key) {
    if (key == "duo-frost") {
        Look l = diva();
        l.extras |= kScarf | kCoat;
        l.top = Color::hex(0xe0407a);
        l.accent = Color::hex(0xffffff);
        // Makes this figure 40 shorter than the 600 that lookFor gives its partner.
        l.height = 560;
        return l;
    }
    if (key == "ghoul") {
        // Starts from the first figure, so body type, limb lengths, hair colour and mic match;
        // hood, colours and a height of 280 against 300 set it apart.
        Look l = lookFor("ghoul");
        l.hair = Hair::Hood;
        l.top = Color::hex(0x7a3ab0);
        l.skin = Color::hex(0xcfe8b0);
        l.bottom = Color::hex(0x3a1a4a);
        l.height = 280;
        return l;
    }
    // For other keys the second look equals the first, so the result does not tell a caller
    // whether a key stands for two figures.
    return lookFor(key);
}

}  // namespace gen
