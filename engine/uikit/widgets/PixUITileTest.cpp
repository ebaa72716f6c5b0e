/*
 * Builds a two-colour tile grid as a tiny bitmap with one pixel per tile, then scales the sprite
 * so each pixel covers a square tile. Both init and resize end in makeTiles, which asks constrain
 * for the tile size, paints the bitmap, sets the scale and refreshes the hitbox. constrain divides
 * by the stored tile counts and reads the two rounding settings, so these fields must be set
 * before makeTiles runs. The class entry opens the same fields and calls to dynamic code, filling
 * in defaults for arguments left out.
 */
#include "PixUITileTest.h"

#include <algorithm>

#include "PixClass.h"
#include "PixNumber.h"
#include "WidgetArgs.h"
#include "displaykit/bitmap/BitmapData.h"

const PixClass& PixUITileTest::staticClass() {
    // Built on the first call and kept for later ones. The colours pass through Dynamic as signed
    // ints with the same bits, so 0xFF808080 reads as -8355712 and turns back into the same colour
    // when written.
    static const PixClass& cls =
        PixClass::define<PixUITileTest>("pix.addons.ui.PixUITileTest")
            .extends<PixUISprite>()
            .field("tileWidth", &PixUITileTest::tileWidth)
            .field("tileHeight", &PixUITileTest::tileHeight)
            .field("_tilesWide", &PixUITileTest::_tilesWide)
            .field("_tilesTall", &PixUITileTest::_tilesTall)
            .custom(
                "_color1", [](const PixUITileTest& t) { return Dynamic(int(uint32_t(t._color1))); },
                [](PixUITileTest& t, const Dynamic& d) { t._color1 = PixColor(uint32_t(d.asInt())); })
            .custom(
                "_color2", [](const PixUITileTest& t) { return Dynamic(int(uint32_t(t._color2))); },
                [](PixUITileTest& t, const Dynamic& d) { t._color2 = PixColor(uint32_t(d.asInt())); })
            .field("floorToEven", &PixUITileTest::floorToEven)
            .field("baseTileSize", &PixUITileTest::baseTileSize)
            .property("widthInTiles", &PixUITileTest::get_widthInTiles)
            .property("heightInTiles", &PixUITileTest::get_heightInTiles)
            .method("get_widthInTiles", &PixUITileTest::get_widthInTiles)
            .method("get_heightInTiles", &PixUITileTest::get_heightInTiles)
            .customMethod("makeTiles",
                          [](PixUITileTest& t, const PixFunction::Args& args) {
                              WidgetArgs a{args};
                              // The default colours here are opaque, unlike the constructor's.
                              // They do not fit a positive int, so they go in as int and are cast
                              // back to uint32_t bit for bit.
                              t.makeTiles(a.integer(0, 0), a.integer(1, 0), a.integer(2, 1), a.integer(3, 1),
                                          PixColor(static_cast<uint32_t>(a.integer(4, int(0xFF808080u)))),
                                          PixColor(static_cast<uint32_t>(a.integer(5, int(0xFFC4C4C4u)))));
                              return Dynamic();
                          })
            .method("constrain", &PixUITileTest::constrain)
            .method("resize", &PixUITileTest::resize)
            .constructor([](const PixFunction::Args& args) {
                WidgetArgs a{args};
                return make<PixUITileTest>(a.number(0, 0), a.number(1, 0), a.integer(2, 0), a.integer(3, 0),
                                           a.integer(4, 1), a.integer(5, 1),
                                           PixColor(static_cast<uint32_t>(a.integer(6, 0x808080))),
                                           PixColor(static_cast<uint32_t>(a.integer(7, 0xC4C4C4))),
                                           a.flag(8, false));
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITileTest)

void PixUITileTest::init(double X, double Y, int TileWidth, int TileHeight, int TilesWide, int TilesTall,
                         PixColor Color1, PixColor Color2, bool FloorToEven) {
    _color1 = _color2 = 0;
    // Below 1 this switches off the rounding to a multiple, so the first build ignores it. A value
    // set later shows once resize rebuilds the grid.
    baseTileSize = -1;
    floorToEven = false;
    _tilesTall = _tilesWide = 2;
    PixUISprite::init(X, Y);
    tileWidth = TileWidth;
    tileHeight = TileHeight;
    _tilesWide = TilesWide;
    _tilesTall = TilesTall;
    _color1 = Color1;
    _color2 = Color2;
    floorToEven = FloorToEven;
    makeTiles(TileWidth, TileHeight, TilesWide, TilesTall, Color1, Color2);
}

PixPoint::Ptr PixUITileTest::constrain(double w, double h) const {
    const int a = PixNumber::toInt(w / _tilesWide);
    const int b = PixNumber::toInt(h / _tilesTall);
    // The smaller side wins so that square tiles fit both ways: 132 x 105 over 4 x 3 tiles gives
    // 33 and 35, so 33.
    int s = std::min(a, b);
    if (floorToEven && s % 2 == 1) s -= 1;
    // Integer division drops the remainder: 32 with a base of 5 gives 30. This comes after the
    // even step, so an odd base can give an odd size again, as 32 with a base of 9 gives 27.
    if (baseTileSize >= 1) s = (s / baseTileSize) * baseTileSize;
    return make<PixPoint>(s, s);
}

void PixUITileTest::makeTiles(int TileWidth, int TileHeight, int TilesWide, int TilesTall, PixColor Color1,
                              PixColor Color2) {
    // Multiplying by the counts cancels the division in constrain, so a 20 x 30 tile request
    // becomes 20 x 20 before any rounding.
    PixPoint::Ptr p = constrain(PixNumber::mul(TileWidth, _tilesWide), PixNumber::mul(TileHeight, _tilesTall));
    const int sx = PixNumber::toInt(p->x), sy = PixNumber::toInt(p->y);
    // Grids with no tiles cannot make a bitmap.
    const int wide = std::max(TilesWide, 1), tall = std::max(TilesTall, 1);
    makeGraphic(wide, tall, Color1);
    auto bitmap = get_pixels();
    if (bitmap) {
        // Colours alternate down each column; an odd column count shifts the next column.
        int counter = 0;
        for (int x = 0; x < wide; x++) {
            for (int y = 0; y < tall; y++) {
                // The bitmap is already filled with Color1, so only the even steps are painted,
                // starting with Color2 at the top left.
                if (counter % 2 == 0) bitmap->setPixel(x, y, static_cast<uint32_t>(Color2));
                counter++;
            }
            if (wide % 2 == 1) counter++;
        }
        set_pixels(bitmap);
    }
    // A 4 x 3 bitmap at scale 30 shows as 120 x 90. The hitbox is refreshed after the scale is
    // set, as it would otherwise keep the size from before.
    scale->set(sx, sy);
    updateHitbox();
}

void PixUITileTest::resize(double, double) {
    makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}
