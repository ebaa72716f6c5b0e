// Contact sheet of the stages: each stage composed the way the play state
// places it (positions, scroll factors, sizes, the three characters of one
// of its songs), seen through a camera that shows both singers.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Generators.h"
#include "Gfx.h"
#include "Out.h"
#include "Preview.h"

namespace gen {
namespace {

// Renders one 1280 by 720 contact-sheet picture per stage from art already on disk.
// writeStagePreviews lists the scenes, and drawScene walks each scene's sprites from back to
// front, loads each one as a plain image or as one atlas frame, and paints it through a simulated
// game camera. Files are looked up under the output root, so the generated pictures must be
// written before this runs; a sprite whose file or frame isn't found is left out and the rest of
// the scene is still drawn.
std::string findFile(const std::string& key, const std::string& ext) {
    // The first library holding the file wins, so a key present in both shared and a week folder
    // resolves to shared. The empty entry comes last and drops the library part, giving
    // assets/images/.
    for (const char* lib :
         {"shared", "week1", "week2", "week3", "week4", "week5", "week6", "week7", "week8", ""}) {
        std::string rel =
            std::string("assets/") + (*lib ? std::string(lib) + "/" : "") + "images/" + key + ext;
        std::string p = Out::root() + "/" + rel;
        if (std::filesystem::exists(p)) return p;
    }
    return "";
}

// Owns one loaded picture. The destructor gives up the surface reference, so pass a Pic by
// reference: a copy would release the same reference twice.
struct Pic {
    cairo_surface_t* s = nullptr;
    double fw = 0, fh = 0;  // frame size
    double ox = 0, oy = 0;  // where the picture sits in its frame
    ~Pic() {
        if (s) cairo_surface_destroy(s);
    }
};

// A plain image has no trimmed border, so its frame is the whole picture and ox and oy stay 0.
bool loadImage(const std::string& key, Pic& p) {
    std::string f = findFile(key, ".png");
    if (f.empty()) return false;
    p.s = cairo_image_surface_create_from_png(f.c_str());
    p.fw = cairo_image_surface_get_width(p.s), p.fh = cairo_image_surface_get_height(p.s);
    return true;
}

// Reads one attribute value from a line of XML by text search. The leading space in the search key
// makes it match a whole attribute name, not the tail of a longer one. An absent attribute gives
// an empty string.
std::string attr(const std::string& line, const char* name) {
    std::string k = std::string(" ") + name + "=\"";
    auto i = line.find(k);
    if (i == std::string::npos) return "";
    i += k.size();
    return line.substr(i, line.find('"', i) - i);
}

// Scans the atlas description line by line and cuts out the first entry whose name starts with
// prefix, so each entry has to sit on a line of its own. The numeric conversions throw on an empty
// string, which means a matched entry must carry all eight position, size and frame attributes.
bool loadFrame(const std::string& key, const std::string& prefix, Pic& p) {
    std::string x = findFile(key, ".xml");
    if (x.empty()) return false;
    std::ifstream in(x);
    std::string line;
    while (std::getline(in, line)) {
        std::string name = attr(line, "name");
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        cairo_surface_t* sheet = cairo_image_surface_create_from_png(findFile(key, ".png").c_str());
        int rx = std::stoi(attr(line, "x")), ry = std::stoi(attr(line, "y")),
            rw = std::stoi(attr(line, "width")), rh = std::stoi(attr(line, "height"));
        p.s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rw, rh);
        cairo_t* cr = cairo_create(p.s);
        // Shifting the sheet by minus the entry's corner puts that corner at 0,0, and the small
        // target surface crops away the neighbouring frames.
        cairo_set_source_surface(cr, sheet, -rx, -ry);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
        // The atlas stores the trimmed margin as a negative number: frameX -12 means the picture
        // starts 12 pixels inside its full frame, so ox becomes 12.
        p.ox = -std::stod(attr(line, "frameX"));
        p.oy = -std::stod(attr(line, "frameY"));
        p.fw = std::stod(attr(line, "frameWidth"));
        p.fh = std::stod(attr(line, "frameHeight"));
        return true;
    }
    return false;
}

// Filled by position in the scene lists below, so reordering or inserting a field changes the
// meaning of every entry. Trailing fields left out keep their defaults.
struct Sprite {
    std::string key, prefix;  // prefix empty: a plain image
    double x, y;
    double sx = 1, sy = 1;      // scroll factor
    double widthScale = 1;      // setGraphicSize(width * k)
    // When false, the sprite keeps its unscaled centre, and drawScene moves the corner to make up
    // for the growth.
    bool hitbox = true;         // updateHitbox after sizing
    double offX = 0, offY = 0;  // draw offset (characters)
    bool flip = false;
};

// Sprites are painted in list order, so later ones cover earlier ones. The focus is the world
// point that lands in the middle of the screen for scroll factor 1.
struct Scene {
    std::string name;
    double zoom;
    std::vector<Sprite> sprites;
    double focusX, focusY;
};

void drawScene(const Scene& sc) {
    const int W = 1280, H = 720;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    gfx::set(cr, Color::hex(0x000000));
    cairo_paint(cr);
    double zoom = sc.zoom;
    // The scroll is the world position of the screen's top-left corner before zoom. Focus 640,450
    // gives a scroll of 0,90, and a sprite with factor 0.9 is then moved up by 81.
    double scrollX = sc.focusX - W / 2.0, scrollY = sc.focusY - H / 2.0;
    for (const auto& s : sc.sprites) {
        Pic p;
        bool okay = s.prefix.empty() ? loadImage(s.key, p) : loadFrame(s.key, s.prefix, p);
        if (!okay) continue;
        double k = s.widthScale;
        // Top-left of the scaled frame: scaled about its centre; the hitbox update moves it back.
        double left = s.x - s.offX, top = s.y - s.offY;
        // Scaling about the centre moves the corner by half the size change. A 2300 by 1300
        // picture at scale 1.1 goes 115 to the left and 65 up.
        if (!s.hitbox) left += p.fw / 2 * (1 - k), top += p.fh / 2 * (1 - k);
        double sxp = left - scrollX * s.sx, syp = top - scrollY * s.sy;
        cairo_save(cr);
        // Moves the origin to the screen centre, zooms, and moves it back, so the zoom leaves the
        // centre in place. At zoom 0.9 a sprite at x -600 lands at (-600 - 640) * 0.9 + 640 =
        // -476.
        cairo_translate(cr, W / 2.0, H / 2.0);
        cairo_scale(cr, zoom, zoom);
        cairo_translate(cr, -W / 2.0, -H / 2.0);
        cairo_translate(cr, sxp, syp);
        cairo_scale(cr, k, k);
        if (s.flip) {
            // Mirroring alone would throw the picture to the left of its origin. Moving by the
            // frame width first keeps it inside the same frame, with its trimmed margin mirrored
            // too.
            cairo_translate(cr, p.fw, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_set_source_surface(cr, p.s, p.ox, p.oy);
        // The filter belongs to the source pattern, so it has to be set after the source. Pictures
        // enlarged twice or more keep hard pixel edges; the others are smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr), k >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    Preview::add("stages", sc.name, c.surface());
}

}  // namespace

void writeStagePreviews() {
    // Characters as the play state places them (partner, opponent, player).
    auto pal = [](const std::string& atlas, double dx, double dy, double k = 1) {
        // The offset is subtracted when drawing, so -9 lowers the picture by 9: with dy 0 its
        // frame starts at y 139. At scale 1 the hitbox flag makes no difference.
        return Sprite{atlas, "PAL Dancing Beat", 400 + dx, 130 + dy, 0.95, 0.95, k, k > 1, 0, -9};
    };
    auto hero = [](double dx, double dy) {
        return Sprite{"HERO", "HERO idle dance", 770 + dx, 450 + dy, 1, 1, 1, true, -5, 0};
    };
    std::vector<Scene> scenes;
    // The curtains come after the characters and scroll faster than them (1.3), so they read as
    // the nearest layer.
    scenes.push_back({"stage (Skiddle)",
                      0.9,
                      {{"stageback", "", -600, -200, 0.9, 0.9},
                       {"stagefront", "", -650, 600, 0.9, 0.9, 1.1},
                       pal("PAL_assets", 0, 0),
                       {"RIVAL_ASSETS", "Rival idle dance", 100, 100},
                       hero(0, 0),
                       {"stagecurtains", "", -500, -300, 1.3, 1.3, 0.9}},
                      640,
                      450});
    // The trailing 0 in the background prefix picks the still frame and keeps out the "halloweem
    // bg lightning strike" frames, which share the words before it.
    scenes.push_back({"ghoul (Creepers)",
                      1.05,
                      {{"halloween_bg", "halloweem bg0", -200, -100},
                       pal("PAL_assets", 0, 0),
                       {"ghoul_kids_assets", "ghoul dance idle", 100, 300},
                       hero(0, 0)},
                      640,
                      500});
    // The lit windows use the same position, scroll factor and scale as the city, otherwise they
    // would slide off its buildings. The train at x 2000 is outside this view, as its left edge
    // lands at 2068 on a 1280-wide screen.
    scenes.push_back({"metro (Jet)",
                      1.05,
                      {{"metro/sky", "", -100, 0, 0.1, 0.1},
                       {"metro/city", "", -10, 0, 0.3, 0.3, 0.85},
                       {"metro/win2", "", -10, 0, 0.3, 0.3, 0.85},
                       {"metro/behindTrain", "", -40, 50},
                       {"metro/train", "", 2000, 360},
                       {"metro/street", "", -40, 50},
                       pal("PAL_assets", 0, 0),
                       {"Jet_OTQ_assetss", "Jet Idle Dance", 100, 400, 1, 1, 1, true, 0, 0, true},
                       hero(0, 0)},
                      640,
                      520});
    // The car is listed after the partner and before the two singers, so it covers the partner's
    // lower part while the singers stand in front of it.
    scenes.push_back({"cruiser (Glamour)",
                      0.9,
                      {{"cruiser/cruiserSunset", "", -120, -50, 0.1, 0.1},
                       {"cruiser/bgCruiser", "background cruiser pink", -200, 480, 0.4, 0.4},
                       {"cruiser/cruiserDancer", "bg dancer sketch PINK", 130, 80, 0.4, 0.4},
                       {"cruiser/cruiserDancer", "bg dancer sketch PINK", 500, 80, 0.4, 0.4},
                       {"cruiser/cruiserDancer", "bg dancer sketch PINK", 870, 80, 0.4, 0.4},
                       {"cruiser/cruiserDancer", "bg dancer sketch PINK", 1240, 80, 0.4, 0.4},
                       pal("palCar", 0, 0),
                       {"cruiser/cruiserDrive", "Cruiser stage", -120, 550},
                       {"divaCar", "Diva Idle", 100, 100},
                       {"heroCar", "HERO idle dance", 1030, 230, 1, 1, 1, true, -5, 0}},
                      640,
                      420});
    scenes.push_back({"plaza (Cider)",
                      0.8,
                      {{"frost/bgWalls", "", -1000, -500, 0.2, 0.2, 0.8},
                       {"frost/upperBop", "Upper Crowd Bob", -240, -90, 0.33, 0.33, 0.85},
                       {"frost/bgEscalator", "", -1100, -600, 0.3, 0.3, 0.9},
                       {"frost/frostTree", "", 370, -250, 0.4, 0.4},
                       {"frost/bottomBop", "Bottom Level Boppers", -300, 140, 0.9, 0.9},
                       {"frost/fgSnow", "", -600, 700},
                       {"frost/santa", "santa idle in fear", -840, 150},
                       pal("frost/palFrost", 0, 0),
                       {"frost/diva_rival_frost_assets", "Duo Frost Idle", 100, 100},
                       {"frost/heroFrost", "HERO idle dance", 970, 450, 1, 1, 1, true, -5, 0}},
                      640,
                      400});
    scenes.push_back({"plazaEvil (Frost-Fearland)",
                      1.05,
                      {{"frost/evilBG", "", -400, -500, 0.2, 0.2, 0.8},
                       {"frost/evilTree", "", 300, -300, 0.2, 0.2},
                       {"frost/evilSnow", "", -200, 700},
                       pal("frost/palFrost", 0, 0),
                       {"frost/beastFrost", "beast idle", 100, 230},
                       {"frost/heroFrost", "HERO idle dance", 1090, 450, 1, 1, 1, true, -5, 0}},
                      640,
                      480});
    {
        Scene s{"academy (Idol)", 1.05, {}, 640, 500};
        // The pixel art is 256 wide and shown six times larger, so w is 1536 and w / 256 is 6. The
        // back trees take 0.8 of that, a scale of 4.8.
        double w = 256 * 6;
        s.sprites = {{"retro/retroSky", "", 0, 0, 0.1, 0.1, w / 256},
                     {"retro/retroAcademy", "", -200, 0, 0.6, 0.9, w / 256},
                     {"retro/retroStreet", "", -200, 0, 0.95, 0.95, w / 256},
                     {"retro/retroTreesBack", "", -30, 130, 0.9, 0.9, w * 0.8 / 256},
                     {"retro/petals", "PETALS ALL", -200, -40, 0.85, 0.85, w / 256},
                     {"retro/bgCrowd", "BG girls group", -100, 190, 0.9, 0.9, 6},
                     {"retro/palPixel", "PAL IDLE", 580, 430, 0.95, 0.95, 6, true},
                     {"retro/idol", "Idol Idle", 250, 460, 1, 1, 6, true},
                     {"retro/heroPixel", "HERO IDLE", 970, 670, 1, 1, 6, false}};
        scenes.push_back(s);
    }
    scenes.push_back({"academyEvil (Brambles)",
                      1.05,
                      {{"retro/animatedEvilAcademy", "background 2", 400, 200, 0.8, 0.9, 6, false},
                       {"retro/palPixel", "PAL IDLE", 580, 430, 0.95, 0.95, 6, true},
                       {"retro/heroPixel", "HERO IDLE", 970, 670, 1, 1, 6, false}},
                      640,
                      500});
    scenes.push_back({"verdicthall (Stronger)",
                      0.9,
                      {{"Brontelbg", "", -400, -150, 0.9, 0.9, 1.1, false},
                       pal("PAL_assets", -100, 100),
                       {"Brontel_assets", "brontel Idle Dance0", -200, 550},
                       {"HERO", "HERO idle dance", 870, 540, 1, 1, 1, true, -5, 0}},
                      640,
                      520});
    scenes.push_back({"void (Darker)",
                      0.9,
                      {{"Gasterbg", "", -1400, -560, 0.9, 0.9, 0.9, false},
                       pal("PAL_assets", 0, 0),
                       {"UmbraAssets", "Umbra Idle0", 100, 100},
                       hero(0, 0)},
                      640,
                      450});
    // Focus x 700 scrolls the view 60 to the right, to follow the player, who stands 400 further
    // right than usual.
    scenes.push_back({"terror (Rib-Rumble)",
                      0.9,
                      {{"papBgResized", "", -600, -100, 0.9, 0.9},
                       pal("PAL_assets", 130, 50),
                       {"Femur_assets", "Femur Idle", 100, 200},
                       hero(400, 0)},
                      700,
                      450});
    scenes.push_back({"nothingness (Strikes)",
                      0.9,
                      {{"Charabg", "", -600, -100, 0.9, 0.9},
                       pal("PAL_assets", 0, 0),
                       {"Shade_Assets", "Shade idle", 100, 450},
                       hero(0, 0)},
                      640,
                      450});
    // The opponent is doubled about its centre and its draw offset isn't scaled, so its left edge
    // is -1500 - 150 - half the frame width.
    scenes.push_back({"finale (Nightmare)",
                      0.9,
                      {{"Flowerr", "", 0, 500},
                       pal("PAL_assets", 0, 0),
                       {"Sprout_assets", "Sprout Idle", -1500, -600, 1, 1, 2, false, 150, 170},
                       hero(0, 0)},
                      640,
                      450});
    // The dialogue box as the box lays itself out (no scrolling, camera zoom 1).
    {
        // Centres a box 236 pixels wide at scale 5.4: it covers 1274.4 of the 1280 pixels, which
        // leaves 2.8 on each side.
        double boxX = (1280 - 236 * 5.4) / 2;
        // With scroll factor 0 and zoom 1 the coordinates are plain screen pixels. The prefixes
        // include a full frame number, to show that frame of the opening animation instead of its
        // first one.
        scenes.push_back({"dialogue (Idol)",
                          1,
                          {{"retro/retroSky", "", 0, 0, 0, 0, 5},
                           {"retro/idolPortrait", "Idol Portrait Enter0003", -20, 40, 0, 0, 5.4},
                           {"retro/pixelUI/dialogueBox-pixel", "Text Box Appear0004", boxX, 45, 0, 0, 5.4}},
                          640,
                          360});
        scenes.push_back({"dialogue (Stronger)",
                          1,
                          {{"Brontelbg", "", -100, -100, 0, 0, 0.8},
                           {"heroPortrait", "Hero portrait enter0003", 800, 240, 0, 0, 2},
                           {"brontelPotrait", "Brontel Portrait Enter0", 150, 231, 0, 0, 1.3},
                           {"Text_Boxes", "Brontel Textbox0011", boxX, 45, 0, 0, 5.4}},
                          640,
                          360});
    }
    for (const auto& s : scenes) drawScene(s);
}

}  // namespace gen
