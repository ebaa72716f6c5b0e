// Fonts: copied from free-licence Debian font packages under the file names
// the game asks for; the manifest records the name each registers under.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Generators.h"
#include "Gfx.h"
#include "Out.h"

namespace gen {

static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing font " + path + " (run scripts/setup.sh)");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFonts() {
    // DejaVu Sans Mono Bold (fonts-dejavu-core) stands in for the on-screen mono font,
    // DotGothic16 (fonts-dotgothic16, OFL) for the pixel font of the dialogue box.
    Out::write("default", "fonts/vcr.ttf", "FONT", readFile(gfx::fontFile(Font::MonoBold)), "VCR OSD Mono");
    Out::write("default", "fonts/pixel.otf", "FONT", readFile(gfx::fontFile(Font::Pixel)),
               "Pixel Arial 11 Bold");
    // DejaVu Sans, itself grown from the Vera family, under the name the UI
    // kit's default layout asks for, in its regular and bold files.
    Out::write("default", "fonts/vera.ttf", "FONT", readFile(gfx::fontFile(Font::Sans)), "Vera Sans");
    Out::write("default", "fonts/verab.ttf", "FONT", readFile(gfx::fontFile(Font::SansBold)),
               "Vera Sans Bold");
    // The engine's default fonts, for the engine's built-in asset folder.
    Out::writeLoose("pix/fonts/nokiafc22.ttf", readFile(gfx::fontFile(Font::Pixel)));
    Out::writeLoose("pix/fonts/monsterrat.ttf", readFile(gfx::fontFile(Font::Sans)));
}

}  // namespace gen
