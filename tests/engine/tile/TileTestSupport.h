// Shared pieces of the tile tests: a small concrete tile map over the base
// (square tiles of 10 pixels from the map's position, one tile object per
// value, values from the collide index on solid) that records the hooks it is
// asked, its tile class with the two named callback fields, and a game on a
// fresh stage driven by a clock the test moves by hand.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixBaseTilemap.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSplash.h"
#include "PixState.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace tiletest {

class TestTile : public PixObject {
    PIX_CLASS(TestTile)
public:
    PixBaseTilemap::TileCallback callbackFunction;
    const PixClass* filter = nullptr;
    int index = 0;
};

inline const PixClass& TestTile::staticClass() {
    static const PixClass& cls =
        PixClass::define<TestTile>("tiletest.TestTile")
            .extends<PixObject>()
            .custom(
                "callbackFunction",
                [](const TestTile& t) { return PixBaseTilemap::tileCallbackToDynamic(t.callbackFunction); },
                [](TestTile& t, const Dynamic& v) {
                    t.callbackFunction = PixBaseTilemap::tileCallbackFromDynamic(v);
                })
            .custom(
                "filter", [](const TestTile& t) { return PixBaseTilemap::tileFilterToDynamic(t.filter); },
                [](TestTile& t, const Dynamic& v) { t.filter = PixBaseTilemap::tileFilterFromDynamic(v); })
            .build();
    return cls;
}

// A tile without the two callback fields.
class BareTile : public PixObject {
    PIX_CLASS(BareTile)
};
inline const PixClass& BareTile::staticClass() {
    static const PixClass& cls = PixClass::define<BareTile>("tiletest.BareTile").extends<PixObject>().build();
    return cls;
}

class TestTilemap : public PixBaseTilemap {
    PIX_CLASS(TestTilemap)
public:
    std::vector<std::string> calls;
    int tileWidth = 10;
    int tileHeight = 10;
    // How many tile objects initTileObjects makes (values 0 to tileCount - 1).
    int tileCount = 64;
    bool bareTiles = false;
    // What ray answers (true: nothing in the way) when set.
    std::function<bool(const PointPtr&, const PointPtr&)> rayAnswer;

    void cacheGraphics(int tw, int th, const PixGraphicSource& graphic) override {
        calls.push_back("cacheGraphics " + std::to_string(tw) + " " + std::to_string(th) + " " +
                        graphic.toString());
    }
    void initTileObjects() override {
        calls.push_back("initTileObjects");
        _tileObjects.clear();
        for (int i = 0; i < tileCount; i++) {
            ObjectPtr tile;
            if (bareTiles) {
                tile = make<BareTile>();
            } else {
                auto t = make<TestTile>();
                t->index = i;
                tile = t;
            }
            tile->setSize(tileWidth, tileHeight);
            tile->set_allowCollisions(i >= _collideIndex ? ANY : NONE);
            _tileObjects.push_back(tile);
        }
    }
    void computeDimensions() override {
        calls.push_back("computeDimensions");
        width = widthInTiles * tileWidth;
        height = heightInTiles * tileHeight;
    }
    void updateMap() override { calls.push_back("updateMap"); }
    void setDirty(bool dirty) override {
        calls.push_back(std::string("setDirty ") + (dirty ? "true" : "false"));
    }
    void updateTile(int tile) override { calls.push_back("updateTile " + std::to_string(tile)); }
    int getTileIndexByCoords(PointPtr coord) override {
        const int column = PixNumber::floorInt((coord->x - x) / tileWidth);
        const int row = PixNumber::floorInt((coord->y - y) / tileHeight);
        calls.push_back("index of " + PixNumber::toString(coord->x) + "," + PixNumber::toString(coord->y));
        return row * widthInTiles + column;
    }
    PointPtr getTileCoordsByIndex(int index, bool midpoint) override {
        const double half = midpoint ? 0.5 : 0;
        if (widthInTiles == 0) return PixPoint::get();
        return PixPoint::get(x + ((index % widthInTiles) + half) * tileWidth,
                             y + ((index / widthInTiles) + half) * tileHeight);
    }
    bool ray(PointPtr start, PointPtr end, PointPtr, double) override {
        calls.push_back("ray " + PixNumber::toString(start->x) + "," + PixNumber::toString(start->y) + " " +
                        PixNumber::toString(end->x) + "," + PixNumber::toString(end->y));
        return rayAnswer ? rayAnswer(start, end) : true;
    }
    // Whether the object's box (moved to position when given) meets a solid tile.
    bool overlapsWithCallback(ObjectPtr object, OverlapCallback callback, bool flip,
                              PointPtr position) override {
        calls.push_back(std::string("overlapsWithCallback") + (position ? " at" : ""));
        const double ox = position ? position->x : object->x, oy = position ? position->y : object->y;
        bool any = false;
        for (int i = 0; i < widthInTiles * heightInTiles; i++) {
            if (getTileCollisions(getTileByIndex(i)) == NONE) continue;
            const double tx = x + (i % widthInTiles) * tileWidth, ty = y + (i / widthInTiles) * tileHeight;
            if (ox + object->width > tx && ox < tx + tileWidth && oy + object->height > ty &&
                oy < ty + tileHeight) {
                ObjectPtr tile = _tileObjects[getTileByIndex(i)];
                any = !callback || (flip ? callback(object, tile) : callback(tile, object)) || any;
            }
        }
        return any;
    }

    // Loads rows of text with the hooks' record cleared first.
    std::shared_ptr<TestTilemap> load(const std::string& csv,
                                      std::optional<PixTilemapAutoTiling> mode = std::nullopt) {
        calls.clear();
        loadMapFromCSV(csv, nullptr, 0, 0, mode);
        calls.clear();
        return sharedAs<TestTilemap>();
    }
    std::vector<int> data() const { return _data ? *_data : std::vector<int>{}; }
};

inline const PixClass& TestTilemap::staticClass() {
    static const PixClass& cls =
        PixClass::define<TestTilemap>("tiletest.TestTilemap").extends<PixBaseTilemap>().build();
    return cls;
}

// The message of the PixError the call throws ("" when it throws none).
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const PixError& e) {
        return e.message();
    }
    return "";
}

// A game object on a fresh stage, so the facade's camera, graphic cache and
// random generator exist.
class GameTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;

    void SetUp() override {
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
        game = make<PixGame>(320, 240, &PixState::staticClass(), 1.0, 60, 60, true);
        displaykit::Lib::current()->addChild(game);
    }
    void TearDown() override {
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::bitmap->reset();
        PixG::staticInit();
        displaykit::Lib::resetForTests();
    }
    void frame(int ms = 17) {
        now += ms;
        game->onEnterFrame();
    }
};

}  // namespace tiletest
