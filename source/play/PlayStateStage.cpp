// The play state's stages: which stage a song is played on, the partner who
// stands on it, and the scenery each stage adds behind the characters.
#include <string>
#include <vector>

#include "BackgroundDancer.h"
#include "CrowdDancers.h"
#include "Paths.h"
#include "PixAnimationController.h"
#include "PixAtlasFrames.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

namespace {

// Turns a song's name into the set it is played on. A table row pairs song names with a stage and
// a camera zoom. choiceFor finds the row, stageForSong reduces it to a stage name, and buildStage
// uses both to set curStage and defaultCamZoom and to add the scenery sprites. Sprites are added
// from back to front, since the order of add decides what covers what. Those that later code must
// move, animate or remove are kept in members, the rest in locals.
struct StageChoice {
    // Must be written in lower case: choiceFor lowers the song's name but not these entries, so
    // "Jet" here would never match.
    std::vector<std::string> songs;
    const char* stage;
    double zoom;  // 0: the resting zoom the state was constructed with
};

const std::vector<StageChoice>& stageChoices() {
    // Built once, on the first call, and never changed after that, so the pointers choiceFor hands
    // out into it stay valid.
    static const std::vector<StageChoice> choices = {
        {{"creepers", "beast", "hollow"}, "ghoul", 0},
        {{"jet", "blasted", "metro"}, "metro", 0},
        {{"glamour", "silk-ribbons", "skyward"}, "cruiser", 0.9},
        {{"cider", "mulled"}, "plaza", 0.8},
        {{"frost-fearland"}, "plazaEvil", 0},
        {{"idol", "lilies"}, "academy", 0},
        {{"stronger", "grandiose", "reality-check"}, "verdicthall", 0.9},
        {{"darker"}, "void", 0.9},
        {{"rib-rumble"}, "terror", 0.9},
        {{"strikes"}, "nothingness", 0.9},
        {{"nightmare"}, "finale", 0.9},
        {{"brambles"}, "academyEvil", 0},
    };
    return choices;
}

// The result points into the static table, so the caller does not own it. Null means that no row
// lists the song.
const StageChoice* choiceFor(const std::string& song) {
    const std::string key = TextUtil::lowerCase(song);
    for (const auto& choice : stageChoices())
        for (const auto& s : choice.songs)
            if (s == key) return &choice;
    return nullptr;
}

using SpritePtr = std::shared_ptr<PixSprite>;

SpritePtr image(double x, double y, const std::string& key) {
    auto sprite = make<PixSprite>(x, y);
    sprite->loadGraphic(Paths::image(key));
    return sprite;
}

// Loads frames only. The caller still has to name its animations and play one.
SpritePtr atlas(double x, double y, const std::string& key) {
    auto sprite = make<PixSprite>(x, y);
    sprite->set_frames(Paths::getSparrowAtlas(key));
    return sprite;
}

// The share of the camera's movement a sprite follows. At 0.3, a camera move of 100 shifts it by
// 30, so lower factors look further away.
void scroll(const SpritePtr& sprite, double a, double b) { sprite->scrollFactor->set(a, b); }
void scroll(const SpritePtr& sprite, double s) { scroll(sprite, s, s); }

// The graphic sized to the integer part of f times its width, the height in proportion.
void widthTimes(const SpritePtr& sprite, double f) {
    // A sprite 333 wide at 0.85 gives 283.05, so 283. The width read here is the hitbox's, which
    // is why callers run updateHitbox afterwards where position and size must match the drawn
    // graphic.
    sprite->setGraphicSize(PixNumber::toInt(sprite->get_width() * f));
}

}  // namespace

// These names are also keys elsewhere: update compares curStage with "metro", "cruiser", "plaza"
// and the academy stages to move the train and place the camera. Renaming a stage means changing
// the table, partnerForStage, buildStage and those tests together.
std::string PlayState::stageForSong(const std::string& song) {
    const StageChoice* choice = choiceFor(song);
    return choice ? choice->stage : "stage";
}

// Takes a stage name, not a song. Stages not named here, the default one included, get "pal".
std::string PlayState::partnerForStage(const std::string& stage) {
    if (stage == "cruiser") return "pal-car";
    if (stage == "plaza" || stage == "plazaEvil") return "pal-frost";
    if (stage == "academy" || stage == "academyEvil") return "pal-pixel";
    return "pal";
}

void PlayState::buildStage() {
    // A song field that is not a string becomes an empty name, which no row lists, so the default
    // stage is built.
    const std::string song = SONG.get("song").isString() ? SONG.get("song").str() : std::string();
    const std::string stage = stageForSong(song);
    const StageChoice* choice = choiceFor(song);
    // "finale" makes its one sprite before it names the stage.
    if (stage != "finale") {
        curStage = stage;
        // An unlisted song gets 0.9 and "cider" gets 0.8, while "jet", whose row holds 0, leaves
        // defaultCamZoom untouched. While camZooming is set, update eases the camera towards this
        // value.
        if (!choice)
            defaultCamZoom = 0.9;
        else if (choice->zoom != 0)
            defaultCamZoom = choice->zoom;
    }

    if (stage == "ghoul") {
        halloweenLevel = true;
        halloweenBG = atlas(-200, -100, "halloween_bg");
        // The prefixes have to match the frame names inside the atlas, so their spelling must stay
        // as it is.
        halloweenBG->animation->addByPrefix("idle", "halloweem bg0");
        // Does not loop: it runs through once each time it is played.
        halloweenBG->animation->addByPrefix("lightning", "halloweem bg lightning strike", 24, false);
        halloweenBG->animation->play("idle");
        halloweenBG->set_antialiasing(true);
        add(halloweenBG);
        isHalloween = true;
    } else if (stage == "metro") {
        auto sky = image(-100, 0, "metro/sky");
        scroll(sky, 0.1);
        add(sky);
        auto city = image(-10, 0, "metro/city");
        scroll(city, 0.3);
        widthTimes(city, 0.85);
        city->updateHitbox();
        add(city);
        metroCityLights = make<PixTypedGroup<PixSprite>>();
        // The group takes its place in the drawing order now, still empty. Lights put into it
        // below are therefore drawn over the city and under everything added later.
        add(metroCityLights);
        for (int i = 0; i < 5; i++) {
            // Same x, scroll factor and scale as the city, so that each set of windows stays lined
            // up with the buildings as the camera moves.
            auto light = image(city->x, 0, "metro/win" + std::to_string(i));
            scroll(light, 0.3);
            // All five start hidden, so none shows until other code turns one on.
            light->set_visible(false);
            widthTimes(light, 0.85);
            light->updateHitbox();
            light->set_antialiasing(true);
            metroCityLights->add(light);
        }
        auto behindTrain = image(-40, 50, "metro/behindTrain");
        add(behindTrain);
        // Waits far to the right. While trainMoving is set, update calls updateTrainPos to move
        // it, at most once per 1/24 second. It lies between behindTrain and the street, so the
        // street covers it.
        metroTrain = image(2000, 360, "metro/train");
        add(metroTrain);
        trainSound = make<PixSound>();
        trainSound->loadEmbedded(Paths::sound("train_passes"));
        PixG::sound->list->add(trainSound);
        auto street = image(-40, behindTrain->y, "metro/street");
        add(street);
    } else if (stage == "cruiser") {
        auto sunset = image(-120, -50, "cruiser/cruiserSunset");
        scroll(sunset, 0.1);
        add(sunset);
        auto bgCruiser = atlas(-200, 480, "cruiser/bgCruiser");
        bgCruiser->animation->addByPrefix("drive", "background cruiser pink", 24);
        bgCruiser->animation->play("drive");
        scroll(bgCruiser, 0.4);
        add(bgCruiser);
        grpCruiserDancers = make<PixTypedGroup<BackgroundDancer>>();
        add(grpCruiserDancers);
        for (int i = 0; i < 5; i++) {
            // The dancers stand at x 130, 500, 870, 1240 and 1610, and at y 480 - 400 = 80. They
            // share the scroll factor 0.4 with bgCruiser, so they do not slide along it.
            auto dancer = make<BackgroundDancer>(130 + 370 * i, bgCruiser->y - 400);
            dancer->scrollFactor->set(0.4, 0.4);
            grpCruiserDancers->add(dancer);
        }
        // This sprite and fastCar are made here but not added, so their depth is settled by
        // whichever code adds them.
        cruiser = atlas(-120, 550, "cruiser/cruiserDrive");
        cruiser->animation->addByPrefix("drive", "Cruiser stage", 24);
        cruiser->animation->play("drive");
        cruiser->set_antialiasing(true);
        fastCar = image(-300, 160, "cruiser/fastCarLol");
    } else if (stage == "plaza") {
        auto walls = image(-1000, -500, "frost/bgWalls");
        walls->set_antialiasing(true);
        scroll(walls, 0.2);
        // A still picture needs no update each frame. The boppers and santa stay active because
        // their animations have to advance.
        walls->active = false;
        widthTimes(walls, 0.8);
        walls->updateHitbox();
        add(walls);
        upperBoppers = atlas(-240, -90, "frost/upperBop");
        // Neither looped nor started here, so each bop has to be played anew.
        upperBoppers->animation->addByPrefix("bop", "Upper Crowd Bob", 24, false);
        upperBoppers->set_antialiasing(true);
        scroll(upperBoppers, 0.33);
        widthTimes(upperBoppers, 0.85);
        upperBoppers->updateHitbox();
        add(upperBoppers);
        auto escalator = image(-1100, -600, "frost/bgEscalator");
        escalator->set_antialiasing(true);
        scroll(escalator, 0.3);
        escalator->active = false;
        widthTimes(escalator, 0.9);
        escalator->updateHitbox();
        add(escalator);
        auto tree = image(370, -250, "frost/frostTree");
        tree->set_antialiasing(true);
        scroll(tree, 0.4);
        add(tree);
        bottomBoppers = atlas(-300, 140, "frost/bottomBop");
        bottomBoppers->animation->addByPrefix("bop", "Bottom Level Boppers", 24, false);
        bottomBoppers->set_antialiasing(true);
        scroll(bottomBoppers, 0.9);
        widthTimes(bottomBoppers, 1);
        bottomBoppers->updateHitbox();
        add(bottomBoppers);
        auto snow = image(-600, 700, "frost/fgSnow");
        snow->active = false;
        snow->set_antialiasing(true);
        add(snow);
        santa = atlas(-840, 150, "frost/santa");
        santa->animation->addByPrefix("idle", "santa idle in fear", 24, false);
        santa->set_antialiasing(true);
        add(santa);
    } else if (stage == "plazaEvil") {
        auto bg = image(-400, -500, "frost/evilBG");
        bg->set_antialiasing(true);
        scroll(bg, 0.2);
        bg->active = false;
        widthTimes(bg, 0.8);
        bg->updateHitbox();
        add(bg);
        auto tree = image(300, -300, "frost/evilTree");
        tree->set_antialiasing(true);
        scroll(tree, 0.2);
        add(tree);
        auto snow = image(-200, 700, "frost/evilSnow");
        snow->set_antialiasing(true);
        add(snow);
    } else if (stage == "academy") {
        auto sky = image(0, 0, "retro/retroSky");
        scroll(sky, 0.1);
        add(sky);
        auto academy = image(-200, 0, "retro/retroAcademy");
        scroll(academy, 0.6, 0.9);
        add(academy);
        auto street = image(-200, 0, "retro/retroStreet");
        scroll(street, 0.95);
        add(street);
        // Despite the two names, frontTrees is added before backTrees and so is drawn beneath it.
        auto frontTrees = image(-30, 130, "retro/retroTreesBack");
        scroll(frontTrees, 0.9);
        add(frontTrees);
        auto backTrees = make<PixSprite>(-580, -800);
        backTrees->set_frames(Paths::getPackerAtlas("retro/retroTrees"));
        std::vector<int> treeFrames;
        // Frames 0 to 18, so 19 frames, which at 12 a second loop in about 1.6 seconds.
        for (int i = 0; i <= 18; i++) treeFrames.push_back(i);
        backTrees->animation->add("treeLoop", treeFrames, 12);
        backTrees->animation->play("treeLoop");
        scroll(backTrees, 0.85);
        add(backTrees);
        auto petals = atlas(-200, -40, "retro/petals");
        petals->animation->addByPrefix("leaves", "PETALS ALL", 24, true);
        petals->animation->play("leaves");
        scroll(petals, 0.85);
        add(petals);

        // Read before any updateHitbox below changes the sky's width. Every layer is sized from
        // this one number, not from its own width: a sky 300 wide gives w = 1800, backTrees 2520
        // and frontTrees 1440.
        const int w = PixNumber::toInt(sky->get_width() * 6);
        for (const auto& s : {sky, academy, street, petals}) s->setGraphicSize(w);
        backTrees->setGraphicSize(PixNumber::toInt(w * 1.4));
        frontTrees->setGraphicSize(PixNumber::toInt(w * 0.8));
        for (const auto& s : {frontTrees, sky, academy, street, backTrees, petals}) s->updateHitbox();

        bgGirls = make<CrowdDancers>(-100, 190);
        bgGirls->scrollFactor->set(0.9, 0.9);
        // "idol" and "lilies" share this stage and differ only here. The name is lowered again
        // because song still has the chart's own capitals.
        if (TextUtil::lowerCase(song) == "lilies") bgGirls->getScared();
        bgGirls->setGraphicSize(PixNumber::toInt(bgGirls->get_width() * daPixelZoom));
        bgGirls->updateHitbox();
        add(bgGirls);
    } else if (stage == "verdicthall") {
        auto bg = image(-400, -150, "Brontelbg");
        widthTimes(bg, 1.1);
        bg->set_antialiasing(true);
        scroll(bg, 0.9);
        bg->active = false;
        add(bg);
    } else if (stage == "void") {
        auto bg = image(-1400, -560, "Gasterbg");
        bg->scale->set(0.9, 0.9);
        bg->set_antialiasing(true);
        scroll(bg, 0.9);
        bg->active = false;
        add(bg);
    } else if (stage == "terror" || stage == "nothingness") {
        // Both stages use the same layout and differ only in the picture.
        auto bg = image(-600, -100, stage == "terror" ? "papBgResized" : "Charabg");
        bg->set_antialiasing(true);
        scroll(bg, 0.9);
        bg->active = false;
        add(bg);
    } else if (stage == "finale") {
        // Kept in a member because songEvents removes it at step -10 of "Nightmare".
        flower = image(0, 500, "Flowerr");
        add(flower);
        curStage = stage;
        // choice cannot be null here, since only a table row yields "finale". The 0.9 holds until
        // songEvents sets 0.4 at step -2.
        defaultCamZoom = choice->zoom;
    } else if (stage == "academyEvil") {
        auto bg = atlas(400, 200, "retro/animatedEvilAcademy");
        bg->animation->addByPrefix("idle", "background 2", 24);
        bg->animation->play("idle");
        scroll(bg, 0.8, 0.9);
        // Scaled directly, with no updateHitbox after it, so the hitbox keeps the size of the
        // unscaled frame.
        bg->scale->set(6, 6);
        add(bg);
    } else {
        auto back = image(-600, -200, "stageback");
        back->set_antialiasing(true);
        scroll(back, 0.9);
        back->active = false;
        add(back);
        auto front = image(-650, 600, "stagefront");
        widthTimes(front, 1.1);
        front->updateHitbox();
        front->set_antialiasing(true);
        scroll(front, 0.9);
        front->active = false;
        add(front);
        auto curtains = image(-500, -300, "stagecurtains");
        widthTimes(curtains, 0.9);
        curtains->updateHitbox();
        curtains->set_antialiasing(true);
        // Above 1, so the curtains shift more than the camera does and seem nearer than the rest
        // of the set.
        scroll(curtains, 1.3);
        curtains->active = false;
        add(curtains);
    }
}
