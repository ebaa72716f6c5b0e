/*
 * Paints a three-frame button sheet in code and registers it in the graphic cache on demand.
 * Callers go through ensure, which draws only if neither the cache nor the assets have the key, so
 * an existing image wins.
 */
#include "PixButtonGraphic.h"

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/Rectangle.h"

const std::string PixButtonGraphic::KEY = "pix/images/ui/button.png";

std::shared_ptr<displaykit::BitmapData> PixButtonGraphic::draw() {
    using displaykit::Rectangle;
    auto bmp = std::make_shared<displaykit::BitmapData>(80, 60, true, 0);
    // Per frame: dark rim, face, a lighter top edge; the pressed face is darker
    // and its light edge sits at the bottom.
    struct Look {
        uint32_t rim, face, edge;
        bool edgeAtTop;
    };
    const Look looks[3] = {{0xFF4A4A4A, 0xFFD6D6D6, 0xFFF2F2F2, true},
                           {0xFF4A4A4A, 0xFFF0F0F0, 0xFFFFFFFF, true},
                           {0xFF4A4A4A, 0xFFA8A8A8, 0xFFC8C8C8, false}};
    for (int i = 0; i < 3; ++i) {
        const double top = i * 20;
        const Look& l = looks[i];
        bmp->fillRect(Rectangle(0, top, 80, 20), l.rim);
        bmp->fillRect(Rectangle(1, top + 1, 78, 18), l.face);
        // The edge overwrites one row of the face: for the pressed frame top is 40, the face
        // covers rows 41 to 58, and the edge lands on row 58.
        bmp->fillRect(Rectangle(1, l.edgeAtTop ? top + 1 : top + 18, 78, 1), l.edge);
    }
    return bmp;
}

const std::string& PixButtonGraphic::ensure() {
    // Without a cache nothing is drawn, yet the key is still returned.
    if (PixG::bitmap && !PixG::bitmap->get(KEY) && !displaykit::Assets::exists(KEY)) {
        auto g = PixG::bitmap->add(draw(), false, KEY);
        if (g) g->persist = true;
    }
    return KEY;
}
