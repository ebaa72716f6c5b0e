/*
 * Holds the expected side of the asset check as tables that are built once, on the first call, and
 * returned by const reference for the rest of the run. Small helpers make frame-number lists and
 * animation sets, and the atlas table combines them so that atlases with the same frame names
 * share one set. The checker walks the tables in turn: prefixes and numbers are sought in atlas
 * descriptions, cell counts in sheet images, and file names through the library lookup. The
 * dialogue list feeds both the file table and the text checks, so a name added there is demanded
 * in both places.
 */
#include "Expected.h"

namespace check {
namespace {

// Both ends are included: range(0, 14) gives 15 numbers. When b is below a the list is empty, and
// checkAtlas takes an empty list as the rule to match by prefix and no longer by number.
std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}
std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each entry is a name, a frame prefix and the frame numbers wanted, with {} for any frame of that
// prefix. The 0 at the end of the sung notes is needed: "HERO NOTE UP0" takes "HERO NOTE UP0000"
// but not "HERO NOTE UP MISS0000". Without it checkAtlas would report that one animation takes the
// frames of another.
std::vector<Anim> heroSet() {
    return {{"idle", "HERO idle dance", {}},
            {"singUP", "HERO NOTE UP0", {}},
            {"singLEFT", "HERO NOTE LEFT0", {}},
            {"singRIGHT", "HERO NOTE RIGHT0", {}},
            {"singDOWN", "HERO NOTE DOWN0", {}},
            {"singUPmiss", "HERO NOTE UP MISS", {}},
            {"singLEFTmiss", "HERO NOTE LEFT MISS", {}},
            {"singRIGHTmiss", "HERO NOTE RIGHT MISS", {}},
            {"singDOWNmiss", "HERO NOTE DOWN MISS", {}}};
}
// The two dances share one run of 31 frames: danceLeft uses 30 and 0 to 14, danceRight 15 to 29,
// so 0 to 30 must all be there. They do not clash with the hair animations, whose names start the
// same, because the number must follow the prefix at once, with blanks at most between. A "PAL
// Dancing Beat" entry without numbers would clash.
std::vector<Anim> palSet() {
    return {{"cheer", "PAL Cheer", {}},
            {"singLEFT", "PAL left note", {}},
            {"singRIGHT", "PAL Right Note", {}},
            {"singUP", "PAL Up Note", {}},
            {"singDOWN", "PAL Down Note", {}},
            {"sad", "pal sad", range(0, 12)},
            {"danceLeft", "PAL Dancing Beat", cat({30}, range(0, 14))},
            {"danceRight", "PAL Dancing Beat", range(15, 29)},
            {"hairBlow", "PAL Dancing Beat Hair blowing", range(0, 3)},
            {"hairFall", "PAL Dancing Beat Hair Landing", range(0, 11)},
            {"scared", "PAL FEAR", {}}};
}
// Prefixes are compared letter by letter, with case and word order: "DIVA DOWN POSE" is not "Diva
// Down Pose", and "Diva Left Pose" and "Diva Pose Left" select different frames. They have to be
// written just as the atlas spells them.
std::vector<Anim> motherSet() {
    return {{"idle", "Diva Idle", {}},
            {"singUP", "Diva Up Pose", {}},
            {"singDOWN", "DIVA DOWN POSE", {}},
            {"singLEFT", "Diva Left Pose", {}},
            {"singRIGHT", "Diva Pose Left", {}}};
}
// The parameters run idle, up, right, down, left, which is not the order used in the sets above.
// All five have the same type, so two swapped arguments compile without a warning; keep to this
// order in the calls below.
std::vector<Anim> four(const char* idle, const char* up, const char* right, const char* down,
                       const char* left) {
    return {{"idle", idle, {}},
            {"singUP", up, {}},
            {"singRIGHT", right, {}},
            {"singDOWN", down, {}},
            {"singLEFT", left, {}}};
}
// Appends and never replaces: if both lists hold an animation of the same name, both stay and both
// are checked.
std::vector<Anim> plus(std::vector<Anim> a, const std::vector<Anim>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Anim> beastSet() {
    return four("beast idle", "beast up note", "Beast Right note", "beast down", "Beast left note");
}

}  // namespace

// The static vector is one object for the whole run. Callers depend on that: checkSongs takes
// begin() and end() from two separate calls, which would be iterators of different vectors if this
// returned by value. The keys are matched exactly against player1 and player2 of the charts and
// against the lines of characterList.txt.
const std::vector<std::string>& rosterKeys() {
    static const std::vector<std::string> k = {
        "hero",       "hero-car", "hero-frost", "hero-pixel", "hero-pixel-dead", "shade",
        "rival",      "sprout",   "umbra",      "pal",        "pal-car",         "pal-frost",
        "pal-pixel",  "diva",     "diva-car",   "beast",      "beast-frost",     "duo-frost",
        "jet",        "pie",      "brontel",    "brontel2",   "brontel3",        "idol",
        "idol-angry", "wraith",   "ghoul"};
    return k;
}

// Fields in order: the key below images/ without its extension, the scope, whether the description
// is a .txt packer file instead of .xml, the animations and, where given, the least number of
// frames. The lambda lets parts of the table be made in loops and still runs just once.
const std::vector<AtlasSpec>& atlases() {
    static const std::vector<AtlasSpec> a = [] {
        std::vector<AtlasSpec> v;
        auto P = Scope::Play;
        auto M = Scope::Menu;
        // Characters, by the atlas each roster key loads.
        v.push_back({"HERO", P, false,
                     plus(heroSet(), {{"hey", "HERO HEY", {}},
                                      {"firstDeath", "HERO dies", range(0, 12)},
                                      {"deathLoop", "HERO Dead Loop", {}},
                                      {"deathConfirm", "HERO Dead confirm", {}},
                                      {"scared", "HERO idle shaking", {}}})});
        // Just the shared set: no "hey" or death frames are demanded of this atlas, unlike HERO
        // above.
        v.push_back({"heroCar", P, false, heroSet()});
        v.push_back({"frost/heroFrost", P, false, plus(heroSet(), {{"hey", "HERO HEY", {}}})});
        v.push_back({"retro/heroPixel",
                     P,
                     false,
                     {{"idle", "HERO IDLE", {}},
                      {"singUP", "HERO UP NOTE", {}},
                      {"singLEFT", "HERO LEFT NOTE", {}},
                      {"singRIGHT", "HERO RIGHT NOTE", {}},
                      {"singDOWN", "HERO DOWN NOTE", {}},
                      {"singUPmiss", "HERO UP MISS", {}},
                      {"singLEFTmiss", "HERO LEFT MISS", {}},
                      {"singRIGHTmiss", "HERO RIGHT MISS", {}},
                      {"singDOWNmiss", "HERO DOWN MISS", {}}}});
        // singUP and firstDeath read the same frames, one by prefix and one by the numbers 0 to
        // 12. checkAtlas skips pairs with equal prefixes, so this is no clash; the numbers add
        // that these thirteen frames must be there.
        v.push_back({"retro/heroPixelsDEAD",
                     P,
                     false,
                     {{"singUP", "HERO Dies pixel", {}},
                      {"firstDeath", "HERO Dies pixel", range(0, 12)},
                      {"deathLoop", "Retry Loop", {}},
                      {"deathConfirm", "RETRY CONFIRM", {}}}});
        v.push_back({"Shade_Assets", P, false,
                     four("Shade idle", "Shade Up", "Shade Right", "Shade Down", "Shade Left")});
        v.push_back({"RIVAL_ASSETS", P, false,
                     four("Rival idle dance", "Rival Sing Note UP", "Rival Sing Note RIGHT",
                          "Rival Sing Note DOWN", "Rival Sing Note LEFT")});
        v.push_back({"Sprout_assets", P, false,
                     four("Sprout Idle", "Sprout Up", "Sprout Right", "Sprout Down", "Sprout Left")});
        v.push_back({"UmbraAssets", P, false,
                     four("Umbra Idle0", "Umbra Up0", "Umbra Right0", "Umbra Down0", "Umbra Left0")});
        v.push_back({"PAL_assets", P, false, palSet()});
        {
            // One run serves three animations, so its prefix is kept in one place. Frame 0 is used
            // by singUP as well as by danceLeft, and frames 0 to 30 must be present.
            const char* p = "PAL Dancing Beat Hair blowing CAR";
            v.push_back({"palCar",
                         P,
                         false,
                         {{"singUP", p, {0}},
                          {"danceLeft", p, cat({30}, range(0, 14))},
                          {"danceRight", p, range(15, 29)}}});
        }
        v.push_back({"frost/palFrost", P, false, palSet()});
        v.push_back({"retro/palPixel",
                     P,
                     false,
                     {{"singUP", "PAL IDLE", {2}},
                      {"danceLeft", "PAL IDLE", cat({30}, range(0, 14))},
                      {"danceRight", "PAL IDLE", range(15, 29)}}});
        v.push_back({"Diva_Assets", P, false, motherSet()});
        v.push_back({"divaCar", P, false, motherSet()});
        v.push_back({"Beast_Assets", P, false, beastSet()});
        v.push_back({"frost/beastFrost", P, false, beastSet()});
        // Two singers in one atlas: the plain names take the "Rival" frames and the -alt names the
        // "Diva" frames. There is one idle for both.
        v.push_back({"frost/diva_rival_frost_assets",
                     P,
                     false,
                     {{"idle", "Duo Frost Idle", {}},
                      {"singUP", "Duo Up Note Rival", {}},
                      {"singDOWN", "Duo Down Note Rival", {}},
                      {"singLEFT", "Duo Left Note Rival", {}},
                      {"singRIGHT", "Duo Right Note Rival", {}},
                      {"singUP-alt", "Duo Up Note Diva", {}},
                      {"singDOWN-alt", "Duo Down Note Diva", {}},
                      {"singLEFT-alt", "Duo Left Note Diva", {}},
                      {"singRIGHT-alt", "Duo Right Note Diva", {}}}});
        // The hits end in 0 and the misses do not, for the same reason as in heroSet: "jet Up
        // note0" must not take "jet Up note miss0000".
        v.push_back({"Jet_OTQ_assetss",
                     P,
                     false,
                     {{"idle", "Jet Idle Dance", {}},
                      {"singUP", "jet Up note0", {}},
                      {"singDOWN", "Jet Down Note0", {}},
                      {"singLEFT", "Jet NOTE LEFT0", {}},
                      {"singRIGHT", "Jet Note Right0", {}},
                      {"singRIGHTmiss", "Jet Note Right Miss", {}},
                      {"singLEFTmiss", "Jet NOTE LEFT miss", {}},
                      {"singUPmiss", "jet Up note miss", {}},
                      {"singDOWNmiss", "Jet Down Note MISS", {}}}});
        v.push_back({"Femur_assets", P, false,
                     four("Femur Idle", "Femur Up", "Femur Right", "Femur Down", "Femur Left")});
        // These five end in 0, while those of Brontel_assets2 do not; there, "brontel Up Note"
        // also accepts names that go on with other text before the number.
        v.push_back({"Brontel_assets", P, false,
                     four("brontel Idle Dance0", "brontel Up Note0", "brontel Right Note0",
                          "brontel Down Note0", "brontel Left Note0")});
        v.push_back({"Brontel_assets2", P, false,
                     four("brontel Idle Dance", "brontel Up Note", "brontel Right Note", "brontel Down Note",
                          "brontel Left Note")});
        // The 3 and 4 are part of the prefix and not frame numbers, which is why the lists stay
        // empty. "brontel Up Note 3" takes "brontel Up Note 30000" and leaves "brontel Up Note
        // 40000" to the alternate set. The alternate set has no idle.
        v.push_back({"Brontel_assets3", P, false,
                     plus(four("brontel Idle Dance 3", "brontel Up Note 3", "brontel Right Note 3",
                               "brontel Down Note 3", "brontel Left Note 3"),
                          {{"singUP-alt", "brontel Up Note 4", {}},
                           {"singRIGHT-alt", "brontel Right Note 4", {}},
                           {"singDOWN-alt", "brontel Down Note 4", {}},
                           {"singLEFT-alt", "brontel Left Note 4", {}}})});
        // Both sets use the same five names, so these occur twice here; checkAtlas uses names just
        // for messages, and both sets of prefixes are checked. "Angry Idol Idle" does not start
        // with "Idol Idle", so neither takes the other's frames.
        v.push_back(
            {"retro/idol", P, false,
             plus(four("Idol Idle", "IDOL UP NOTE", "IDOL RIGHT NOTE", "IDOL DOWN NOTE", "IDOL LEFT NOTE"),
                  four("Angry Idol Idle", "Angry Idol UP NOTE", "Angry Idol RIGHT NOTE",
                       "Angry Idol DOWN NOTE", "Angry Idol LEFT NOTE"))});
        // The true selects the .txt description, whose lines read name = x y w h. The underscore
        // belongs to the prefix: "up_" takes "up_0".
        v.push_back(
            {"retro/wraith", P, true, four("idle wraith_", "up_", "right_", "wraith down_", "left_")});
        // The dance numbers are picked and not a full run: 0, 2 and 6 to the left and 8, 10, 12
        // and 14 to the right. Frames between them may be missing without a failure.
        v.push_back({"ghoul_kids_assets",
                     P,
                     false,
                     {{"singUP", "ghoul UP NOTE", {}},
                      {"singDOWN", "ghoul DOWN note", {}},
                      {"singLEFT", "note sing left", {}},
                      {"singRIGHT", "ghoul sing right", {}},
                      {"danceLeft", "ghoul dance idle", {0, 2, 6}},
                      {"danceRight", "ghoul dance idle", {8, 10, 12, 14}}}});
        // Notes and receptors.
        v.push_back({"NOTE_assets",
                     P,
                     false,
                     {{"purpleScroll", "purple0", {}},
                      {"blueScroll", "blue0", {}},
                      {"greenScroll", "green0", {}},
                      {"redScroll", "red0", {}},
                      {"purplehold", "purple hold piece", {}},
                      {"bluehold", "blue hold piece", {}},
                      {"greenhold", "green hold piece", {}},
                      {"redhold", "red hold piece", {}},
                      {"purpleholdend", "pruple end hold", {}},
                      {"blueholdend", "blue hold end", {}},
                      {"greenholdend", "green hold end", {}},
                      {"redholdend", "red hold end", {}},
                      {"static0", "arrowLEFT", {}},
                      {"static1", "arrowDOWN", {}},
                      {"static2", "arrowUP", {}},
                      {"static3", "arrowRIGHT", {}},
                      {"pressed0", "left press", {}},
                      {"pressed1", "down press", {}},
                      {"pressed2", "up press", {}},
                      {"pressed3", "right press", {}},
                      {"confirm0", "left confirm", {}},
                      {"confirm1", "down confirm", {}},
                      {"confirm2", "up confirm", {}},
                      {"confirm3", "right confirm", {}}}});
        // Stages.
        v.push_back({"halloween_bg",
                     P,
                     false,
                     {{"idle", "halloweem bg0", {}}, {"lightning", "halloweem bg lightning strike", {}}}});
        v.push_back({"cruiser/bgCruiser", P, false, {{"drive", "background cruiser pink", {}}}});
        v.push_back({"cruiser/cruiserDrive", P, false, {{"drive", "Cruiser stage", {}}}});
        // Thirty frames in two halves, 0 to 14 and 15 to 29. No frame 30 is asked for, unlike the
        // dances in palSet.
        v.push_back({"cruiser/cruiserDancer",
                     P,
                     false,
                     {{"danceLeft", "bg dancer sketch PINK", range(0, 14)},
                      {"danceRight", "bg dancer sketch PINK", range(15, 29)}}});
        v.push_back({"frost/upperBop", P, false, {{"bop", "Upper Crowd Bob", {}}}});
        v.push_back({"frost/bottomBop", P, false, {{"bop", "Bottom Level Boppers", {}}}});
        v.push_back({"frost/santa", P, false, {{"idle", "santa idle in fear", {}}}});
        // With no animations the loops over them in checkAtlas have nothing to do, so the frame
        // count is the test that matters here: 18 frames fail and 19 pass.
        v.push_back({"retro/retroTrees", P, true, {}, 19});
        v.push_back({"retro/petals", P, false, {{"leaves", "PETALS ALL", {}}}});
        // Frame 14 is in neither range, so its absence is accepted; 13 and 15 are needed. The
        // "scared" pair has a prefix of its own and needs the same numbers there.
        v.push_back({"retro/bgCrowd",
                     P,
                     false,
                     {{"danceLeft", "BG girls group", range(0, 13)},
                      {"danceRight", "BG girls group", range(15, 29)},
                      {"danceLeft scared", "BG fangirls dissuaded", range(0, 13)},
                      {"danceRight scared", "BG fangirls dissuaded", range(15, 29)}}});
        v.push_back({"retro/animatedEvilAcademy", P, false, {{"idle", "background 2", {}}}});
        v.push_back({"retro/idolCrazy", P, false, {{"idle", "Idol Pre Explosion", {}}}});
        // Dialogue.
        v.push_back({"retro/pixelUI/dialogueBox-pixel",
                     P,
                     false,
                     {{"normalOpen", "Text Box Appear", {}}, {"normal", "Text Box Appear", {4}}}});
        // The same prefix is used twice: normalOpen is content with a single frame, while normal
        // needs number 4. A run of frames 0 to 3 passes the first and fails the second.
        v.push_back(
            {"retro/pixelUI/dialogueBox-idolMad",
             P,
             false,
             {{"normalOpen", "IDOL ANGRY IMPACT SPEECH", {}}, {"normal", "IDOL ANGRY IMPACT SPEECH", {4}}}});
        v.push_back({"retro/pixelUI/dialogueBox-evil",
                     P,
                     false,
                     {{"normalOpen", "Wraith Textbox spawn", {}}, {"normal", "Wraith Textbox spawn", {11}}}});
        v.push_back({"Text_Boxes",
                     P,
                     false,
                     {{"normalOpen", "Brontel Textbox", {}}, {"normal", "Brontel Textbox", {11}}}});
        v.push_back({"Potraits",
                     P,
                     false,
                     {{"enter pap", "Pap Portrait Enter", {}},
                      {"enter umbra", "Umbra Portrait Enter", {}},
                      {"enter sprout", "Sprout Portrait Enter", {}},
                      {"enter shade", "Shade Potrait Enter", {}}}});
        // "Brontel2 Portrait Enter" has its digit before the blank and does not start with
        // "Brontel Portrait Enter0", so the three prefixes stay apart.
        v.push_back({"brontelPotrait",
                     P,
                     false,
                     {{"enter 2", "Brontel2 Portrait Enter", {}},
                      {"enter 3", "Brontel3 Portrait Enter", {}},
                      {"enter", "Brontel Portrait Enter0", {}}}});
        v.push_back({"retro/idolPortrait", P, false, {{"enter", "Idol Portrait Enter", {}}}});
        v.push_back({"heroPortrait", P, false, {{"enter", "Hero portrait enter", {}}}});
        v.push_back({"retro/heroPortrait", P, false, {{"enter", "Hero portrait enter", {}}}});
        // Menus and title.
        v.push_back({"palDanceTitle",
                     M,
                     false,
                     {{"danceLeft", "palDance", cat({30}, range(0, 14))},
                      {"danceRight", "palDance", range(15, 29)}}});
        // Menu scope also asks for the atlas with no level set, so a copy in shared or in a week's
        // library is not enough.
        v.push_back({"logoBumpin", M, false, {{"bump", "logo bumpin", {}}}});
        v.push_back(
            {"titleEnter", M, false, {{"idle", "Press Enter to Begin", {}}, {"press", "ENTER PRESSED", {}}}});
        {
            // Two animations per menu entry, eight in all. For "freeplay" these are "freeplay
            // idle" with the prefix "freeplay basic" and "freeplay selected" with "freeplay
            // white".
            std::vector<Anim> items;
            for (const char* k : {"story mode", "freeplay", "donate", "options"}) {
                items.push_back({std::string(k) + " idle", std::string(k) + " basic", {}});
                items.push_back({std::string(k) + " selected", std::string(k) + " white", {}});
            }
            v.push_back({"OTQ_main_menu_assets", M, false, items});
        }
        v.push_back({"campaign_menu_UI_assets",
                     M,
                     false,
                     {{"lock", "lock", {}},
                      {"left idle", "arrow left", {}},
                      {"left press", "arrow push left", {}},
                      {"right idle", "arrow right", {}},
                      {"right press", "arrow push right", {}},
                      {"easy", "EASY", {}},
                      {"normal", "NORMAL", {}},
                      {"hard", "HARD", {}}}});
        // This is an atlas of its own, so its prefixes can differ from those of the characters'
        // own atlases: "IDOL idle Black Lines" here, "Idol Idle" in retro/idol.
        v.push_back({"campaign_menu_UI_characters",
                     M,
                     false,
                     {{"hero", "HERO idle dance white", {}},
                      {"heroConfirm", "HERO HEY!!", {}},
                      {"pal", "PAL Dancing Beat WHITE", {}},
                      {"rival", "Rival idle dance BLACK LINE", {}},
                      {"ghoul", "ghoul dance idle BLACK LINES", {}},
                      {"jet", "Jet Idle Dance", {}},
                      {"diva", "Diva Idle BLACK LINES", {}},
                      {"duo-frost", "Duo Frost Idle", {}},
                      {"idol", "IDOL idle Black Lines", {}},
                      {"brontel", "Brontel Idle BLACK LINES", {}}}});
        v.push_back({"pauseAlt/heroLol", M, false, {{"lol", "funnyThing", {}}}});
        v.push_back({"pauseAlt/pauseUI",
                     M,
                     false,
                     {{"replay blue", "bluereplay", {}},
                      {"replay yellow", "yellowreplay", {}},
                      {"cancel blue", "bluecancel", {}},
                      {"cancel yellow", "cancelyellow", {}}}});
        {
            // The sprite-letter alphabet.
            std::vector<Anim> l;
            // Three entries per letter. In ASCII the capital is 32 below the small letter, so 'a'
            // (97) gives 'A' (65), and the prefixes are "A bold", "A capital" and "a lowercase".
            // With ten digits and four signs the list comes to 78 + 10 + 4 = 92.
            for (char c = 'a'; c <= 'z'; ++c) {
                std::string lo(1, c), up(1, static_cast<char>(c - 32));
                l.push_back({up + " bold", up + " bold", {}});
                l.push_back({up + " capital", up + " capital", {}});
                l.push_back({lo + " lowercase", lo + " lowercase", {}});
            }
            for (char c = '0'; c <= '9'; ++c) l.push_back({std::string(1, c), std::string(1, c), {}});
            for (const char* s : {"exclamation point", "apostraphie", "period", "question mark"})
                l.push_back({s, s, {}});
            v.push_back({"letters", M, false, l});
        }
        return v;
    }();
    return a;
}

// Each entry gives a key, a scope, the two sides of a cell and the least number of cells. main
// counts whole cells, so for 17 by 17 and a minimum of 20 an image of 68 by 85 is just enough, 4 *
// 5.
const std::vector<SheetSpec>& sheets() {
    static const std::vector<SheetSpec> s = {{"retro/pixelUI/arrows-pixels", Scope::Play, 17, 17, 20},
                                             {"retro/pixelUI/arrowEnds", Scope::Play, 7, 6, 8},
                                             {"iconGrid", Scope::Menu, 150, 150, 38}};
    return s;
}

const std::vector<FileSpec>& files() {
    static const std::vector<FileSpec> f = [] {
        std::vector<FileSpec> v;
        // These lambdas add the folder, the extension and the type, so the lists below hold bare
        // keys: img("sick", P) asks for images/sick.png as IMAGE. They hold v by reference, so
        // they work just inside this block.
        auto img = [&](const std::string& k, Scope s) { v.push_back({"images/" + k + ".png", "IMAGE", s}); };
        auto snd = [&](const std::string& k, Scope s) { v.push_back({"sounds/" + k + ".ogg", "SOUND", s}); };
        auto mus = [&](const std::string& k, Scope s) { v.push_back({"music/" + k + ".ogg", "MUSIC", s}); };
        auto txt = [&](const std::string& k, Scope s) { v.push_back({"data/" + k + ".txt", "TEXT", s}); };
        auto P = Scope::Play;
        auto M = Scope::Menu;
        // Play scope: each of these has to resolve from week0 to week8, so an image kept in one
        // week's library alone fails.
        for (const char* k : {"stageback",
                              "stagefront",
                              "stagecurtains",
                              "metro/sky",
                              "metro/city",
                              "metro/win0",
                              "metro/win1",
                              "metro/win2",
                              "metro/win3",
                              "metro/win4",
                              "metro/behindTrain",
                              "metro/train",
                              "metro/street",
                              "cruiser/cruiserSunset",
                              "cruiser/fastCarLol",
                              "frost/bgWalls",
                              "frost/bgEscalator",
                              "frost/frostTree",
                              "frost/fgSnow",
                              "frost/evilBG",
                              "frost/evilTree",
                              "frost/evilSnow",
                              "retro/retroSky",
                              "retro/retroAcademy",
                              "retro/retroStreet",
                              "retro/retroTreesBack",
                              "Brontelbg",
                              "Gasterbg",
                              "papBgResized",
                              "Charabg",
                              "Flowerr",
                              "healthBar",
                              "sick",
                              "good",
                              "bad",
                              "shit",
                              "ready",
                              "set",
                              "go",
                              "retro/pixelUI/ready-pixel",
                              "retro/pixelUI/set-pixel",
                              "retro/pixelUI/date-pixel",
                              "retro/pixelUI/sick-pixel",
                              "retro/pixelUI/good-pixel",
                              "retro/pixelUI/bad-pixel",
                              "retro/pixelUI/shit-pixel",
                              "retro/wraithFaceForward",
                              "retro/pixelUI/hand_textbox"})
            img(k, P);
        for (int d = 0; d < 10; ++d) {
            img("num" + std::to_string(d), P);
            img("retro/pixelUI/num" + std::to_string(d) + "-pixel", P);
        }
        for (const char* k : {"menuBG", "menuDesat", "menuBGBlue", "gameportal_logo", "pauseAlt/pauseBG"})
            img(k, M);
        // Stops at week7, so eight images are demanded and none for week 8, which songs() does
        // list.
        for (int w = 0; w < 8; ++w) img("storymenu/week" + std::to_string(w), M);
        for (const char* k : {"intro3",         "intro2",
                              "intro1",         "introGo",
                              "intro3-pixel",   "intro2-pixel",
                              "intro1-pixel",   "introGo-pixel",
                              "missnote1",      "missnote2",
                              "missnote3",      "carPass0",
                              "carPass1",       "thunder_1",
                              "thunder_2",      "train_passes",
                              "Lights_Turn_On", "Lights_Shut_off",
                              "ANGRY",          "Idol_Dies",
                              "otq_loss_sfx",   "otq_loss_sfx-pixel",
                              "ANGRY_TEXT_BOX", "pixelText",
                              "clickText"})
            snd(k, P);
        for (const char* k : {"confirmMenu", "scrollMenu", "cancelMenu", "PAL_1", "PAL_2", "PAL_3", "PAL_4"})
            snd(k, M);
        for (const char* k : {"gameOver", "gameOver-pixel", "gameOverEnd", "gameOverEnd-pixel", "breakfast",
                              "Lunchbox", "LunchboxScary"})
            mus(k, P);
        // main also measures this one, which it recognises by the start of its path, so a renamed
        // key would drop out of the length test without notice.
        mus("menuTheme", M);
        // This asks for presence under Menu scope; checkText then reads the same three for their
        // content.
        for (const char* k : {"introText", "freeplaySonglist", "characterList"}) txt(k, M);
        for (const auto& s : dialogueSongs()) txt(s + "/" + s + "Dialogue", P);
        return v;
    }();
    return f;
}

// Names are written in lower case because they go into the paths unchanged, whereas checkSongs
// lowers those of songs() first. "idol" gives data/idol/idolDialogue.txt.
const std::vector<std::string>& dialogueSongs() {
    static const std::vector<std::string> d = {"idol",    "lilies",    "brambles",  "rib-rumble",
                                               "darker",  "grandiose", "nightmare", "reality-check",
                                               "strikes", "stronger"};
    return d;
}

// checkSongs lowers the name to find folders and charts, so "Silk-Ribbons" leads to
// data/silk-ribbons/silk-ribbons-easy.json. The third field is the minimum of beats, set one above
// the beat of a scripted event: 112 gives 113. It applies to all three charts of a song, and 16
// beats are four sections of 16 steps.
const std::vector<SongSpec>& songs() {
    // Weeks of the story menu, the hidden week and the tutorial; minimum beats
    // from the scripted events ("Zesty" to beat 112, "Skiddle" to 130,
    // "Glamour" to 199) and a train pass on "metro" (the first can start at beat 12).
    static const std::vector<SongSpec> s = {
        {"Tutorial", 0, 16, "", ""},       {"Skiddle", 1, 131, "", ""},     {"Zesty", 1, 113, "", ""},
        {"Dudivadaz", 1, 16, "", ""},      {"Creepers", 2, 16, "", ""},     {"Hollow", 2, 16, "", ""},
        {"Beast", 2, 16, "", ""},          {"Jet", 3, 16, "", ""},          {"Metro", 3, 40, "", ""},
        {"Blasted", 3, 16, "", ""},        {"Silk-Ribbons", 4, 16, "", ""}, {"Skyward", 4, 16, "", ""},
        {"Glamour", 4, 200, "", ""},       {"Cider", 5, 16, "", ""},        {"Mulled", 5, 16, "", ""},
        {"Frost-Fearland", 5, 16, "", ""}, {"Idol", 6, 16, "", ""},         {"Lilies", 6, 16, "", ""},
        {"Brambles", 6, 16, "", ""},       {"Stronger", 7, 16, "", ""},     {"Grandiose", 7, 16, "", ""},
        {"Reality-Check", 7, 16, "", ""},  {"rib-rumble", 8, 16, "", ""},   {"darker", 8, 16, "", ""},
        {"nightmare", 8, 16, "", ""},      {"strikes", 8, 16, "", ""}};
    return s;
}

}  // namespace check
