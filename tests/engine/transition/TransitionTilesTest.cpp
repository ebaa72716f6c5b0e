// The tile transition: the grid and its delays for each direction, the
// default tile set, the built-in sheets, the tiles' status machine and the
// wave of tile starts through a whole run.
#include <cmath>

#include "BitmapFrontEnd.h"
#include "GraphicTransTileCircle.h"
#include "GraphicTransTileDiamond.h"
#include "GraphicTransTileSquare.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixGraphic.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTransitionSprite.h"
#include "TransitionTestSupport.h"
#include "TransitionTiles.h"

using namespace transtest;

namespace {
// No tile set is given, so the effect fills in its default unless a test sets tileData before
// building the effect.
std::shared_ptr<TransitionData> tilesRecord(double dirX, double dirY, std::shared_ptr<PixRect> region,
                                            double duration = 1.0) {
    return make<TransitionData>(std::string("tiles"), PixColor(0xFF112233), duration,
                                make<PixPoint>(dirX, dirY), nullptr, std::move(region));
}

// Tiles come row by row, so the tile at row r and column c is at r * columns + c. The copied
// pointers also keep the tiles alive when the effect passed in is a temporary.
std::vector<std::shared_ptr<PixTransitionSprite>> tilesOf(const TransitionTiles& t) {
    std::vector<std::shared_ptr<PixTransitionSprite>> out;
    for (const auto& tile : t._grpSprites->get_members()) out.push_back(tile);
    return out;
}

// Tells a sprite with no current animation, "(none)", from one whose animation has no name, "".
std::string animName(const PixTransitionSprite& s) {
    auto cur = s.animation->get_curAnim();
    return cur ? cur->name.value_or("") : "(none)";
}
}  // namespace

class TransitionTilesTest : public TransitionGameTest {};

TEST_F(TransitionTilesTest, LeftwardGridStartsAtTheRightEdge) {
    auto t = make<TransitionTiles>(tilesRecord(-1, 0, make<PixRect>(0, 0, 100, 64), 2.0));
    auto tiles = tilesOf(*t);
    ASSERT_EQ(tiles.size(), 8u);
    // 100 / 32 is rounded up to 4 columns. The first sits flush with the right edge at 100 - 32 =
    // 68, and each next one is 32 further left, so the last overhangs the left edge by 28 pixels.
    const int xs[] = {68, 36, 4, -28};
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 4; c++) {
            const auto& tile = tiles[r * 4 + c];
            EXPECT_EQ(tile->x, xs[c]);
            EXPECT_EQ(tile->y, 32 * r);
            // The spacing is duration / columns, 2.0 / 4 = 0.5 s, and the column is counted from
            // the starting edge: the tile at x = 68 waits 0 s, the one at x = -28 waits 1.5 s.
            EXPECT_DOUBLE_EQ(tile->_delay, 0.25 * 2.0 * c);
        }
    }
    EXPECT_FALSE(t->_isCenter);
}

TEST_F(TransitionTilesTest, DelaysFollowColumnsAndRowsFromTheStartingCorner) {
    struct Case {
        double dx, dy;
        int firstX, firstY;  // the first tile: the starting corner
        // Seconds added per column and per row: the spacing times the size of the direction,
        // without its sign. A direction of 0.5 gives 0.125 and 2 gives 0.5. Rows use the same 0.25
        // although there are 3 of them.
        double xDelay, yDelay;
    };
    // Region 128 × 96: 4 × 3 tiles, spacing = 1.0 / 4.
    const Case cases[] = {
        {1, 0, 0, 0, 0.25, 0},   {0.5, 0, 0, 0, 0.125, 0}, {0, 1, 0, 0, 0, 0.25},
        {0, -1, 0, 64, 0, 0.25}, {1, 1, 0, 0, 0.25, 0.25}, {-1, -1, 96, 64, 0.25, 0.25},
        {2, 0, 0, 0, 0.5, 0},
    };
    // The two delays add up, so on a diagonal the far corner waits longer than the record's
    // duration: 2 * 0.25 + 3 * 0.25 = 1.25 s for a duration of 1.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dx << ", " << c.dy);
        auto t = make<TransitionTiles>(tilesRecord(c.dx, c.dy, make<PixRect>(0, 0, 128, 96)));
        auto tiles = tilesOf(*t);
        ASSERT_EQ(tiles.size(), 12u);
        EXPECT_EQ(tiles[0]->x, c.firstX);
        EXPECT_EQ(tiles[0]->y, c.firstY);
        for (int r = 0; r < 3; r++)
            for (int col = 0; col < 4; col++)
                EXPECT_DOUBLE_EQ(tiles[r * 4 + col]->_delay, r * c.yDelay + col * c.xDelay)
                    << r << "," << col;
    }
}

TEST_F(TransitionTilesTest, NoDirectionStartsEveryTileTogether) {
    auto t = make<TransitionTiles>(tilesRecord(0, 0, make<PixRect>(0, 0, 100, 100)));
    EXPECT_TRUE(t->_isCenter);
    // Both direction parts are factors of the delay, so with both at 0 the 16 tiles have no wait
    // at all.
    for (const auto& tile : tilesOf(*t)) EXPECT_EQ(tile->_delay, 0);
}

TEST_F(TransitionTilesTest, FullScreenGridOfTheWorkedExample) {
    auto t = make<TransitionTiles>(tilesRecord(1, 0, make<PixRect>(0, 0, 1280, 720)));
    auto tiles = tilesOf(*t);
    // 1280 / 32 is exactly 40 columns, while 720 / 32 = 22.5 is rounded up to 23 rows.
    ASSERT_EQ(tiles.size(), 40u * 23u);
    // Tile 39 ends the first row, 39 * (1.0 / 40) = 0.975, and tile 40 opens the second row, where
    // the delay begins again at 0 because the direction has no vertical part.
    EXPECT_NEAR(tiles[39]->_delay, 0.975, 1e-12);
    EXPECT_EQ(tiles[40]->_delay, 0);
    EXPECT_EQ(tiles.back()->y, 22 * 32);  // overhanging the region by 16 pixels
    // All share one persistent sheet, tinted with the record's colour.
    EXPECT_EQ(tiles.front()->graphic, tiles.back()->graphic);
    EXPECT_EQ(static_cast<uint32_t>(tiles[5]->color) & 0xFFFFFF, 0x112233u);
}

TEST_F(TransitionTilesTest, RecordWithoutTileSetGetsTheDefaultAndTheDiamondSheet) {
    auto data = tilesRecord(1, 0, make<PixRect>(0, 0, 64, 32));
    auto t = make<TransitionTiles>(data);
    // The default is written back into the caller's record, so a record used again already carries
    // a tile set. Its asset stays null, and the diamond sheet is chosen apart from it.
    ASSERT_TRUE(data->tileData);
    EXPECT_TRUE(data->tileData->asset.isNull());
    EXPECT_EQ(data->tileData->width, 32);
    EXPECT_EQ(data->tileData->height, 32);
    EXPECT_FALSE(data->tileData->frameRate);

    auto tile = tilesOf(*t)[0];
    auto diamond = PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass());
    EXPECT_EQ(tile->graphic, diamond);
    // Both flags matter for a shared sheet: one keeps it through a cache clearing, the other keeps
    // it when the last sprite using it is gone.
    EXPECT_TRUE(tile->graphic->persist);
    EXPECT_FALSE(tile->graphic->get_destroyOnNoUse());
    EXPECT_EQ(tile->numFrames, 17);
    // The speed used when the record leaves frameRate unset.
    EXPECT_EQ(tile->animation->getByName("in")->frameRate, 40);
    // The sheet survives the cache clearing of a state switch.
    PixG::bitmap->clearCache();
    EXPECT_EQ(PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass()), diamond);
}

TEST_F(TransitionTilesTest, TileSetEntriesChooseSheetSizeAndSpeed) {
    auto data = tilesRecord(1, 0, make<PixRect>(0, 0, 64, 64));
    data->tileData = std::make_shared<TransitionTileInfo>();
    data->tileData->asset = PixGraphic::fromClass(GraphicTransTileSquare::bitmapClass());
    data->tileData->width = 32;
    data->tileData->height = 32;
    data->tileData->frameRate = 20;
    auto tile = tilesOf(*make<TransitionTiles>(data))[0];
    EXPECT_EQ(tile->graphic, PixGraphic::fromClass(GraphicTransTileSquare::bitmapClass()));
    auto in = tile->animation->getByName("in");
    EXPECT_EQ(in->frameRate, 20);
    // Frames 1 to 15 are the moving part. Frames 0 and 16 belong to the still "empty" and "full"
    // animations, so a growing tile passes to "full" without showing the same frame twice, and
    // "out" plays the same range backwards.
    EXPECT_EQ(*in->frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    auto out = tile->animation->getByName("out");
    EXPECT_EQ(out->frames->front(), 15);
    EXPECT_EQ(out->frames->back(), 1);
    EXPECT_EQ(*tile->animation->getByName("empty")->frames, std::vector<int>{0});
    EXPECT_EQ(*tile->animation->getByName("full")->frames, std::vector<int>{16});
}

TEST_F(TransitionTilesTest, MissingSheetFallsBackToTheDiamondsSoTheTransitionEnds) {
    auto data = tilesRecord(0, 0, make<PixRect>(0, 0, 32, 32), 0.1);
    data->tileData = std::make_shared<TransitionTileInfo>();
    data->tileData->asset = std::string("assets/images/no-such-sheet.png");
    data->tileData->width = 16;
    data->tileData->height = 16;
    auto t = make<Transition>(data);
    auto effect = std::static_pointer_cast<TransitionTiles>(t->_effect);
    auto tiles = tilesOf(*effect);
    // The record's tile size still rules the grid when the sheet is replaced: 16 pixel tiles on a
    // 32 by 32 region make 2 * 2 = 4.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0]->graphic, PixGraphic::fromClass(GraphicTransTileDiamond::bitmapClass()));
    t->setStatus(EffectStatus::EMPTY);
    t->start(EffectStatus::IN);
    // The limit of 100 steps, about 1.7 s, turns a transition that does not end into a failed
    // check instead of an endless loop.
    for (int step = 0; step < 100 && !effect->finished; step++) {
        t->update(1.0 / 60);
        // The sub-state is driven by hand here, so the timers must be too: the update brings the
        // tiles to their end, and the timer manager then runs the delayed finish.
        PixTimer::globalManager->update(1.0 / 60);
    }
    EXPECT_TRUE(effect->finished);
}

TEST_F(TransitionTilesTest, BuiltInSheetsCountTheirSetPixels) {
    struct Sheet {
        const char* name;
        std::shared_ptr<displaykit::BitmapData> bitmap;
        // Expected opaque white pixels in each of the 17 frames, from none to all 32 * 32 = 1024.
        // For the square, frame k has a side of 2k: frame 8 gives 16 * 16 = 256.
        std::vector<int> counts;
    };
    const Sheet sheets[] = {
        {"square",
         std::make_shared<GraphicTransTileSquare>(0, 0),
         {0, 4, 16, 36, 64, 100, 144, 196, 256, 324, 400, 484, 576, 676, 784, 900, 1024}},
        {"circle",
         std::make_shared<GraphicTransTileCircle>(0, 0),
         {0, 4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020, 1024}},
        {"diamond",
         std::make_shared<GraphicTransTileDiamond>(0, 0),
         {0, 4, 24, 60, 112, 180, 264, 364, 480, 604, 712, 804, 880, 940, 984, 1012, 1024}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        ASSERT_EQ(sheet.bitmap->get_width(), 544);
        // 17 frames of 32 pixels lie side by side in one row, so frame k begins at x = k * 32.
        ASSERT_EQ(sheet.bitmap->get_height(), 32);
        for (int k = 0; k < 17; k++) {
            int set = 0, other = 0;
            for (int y = 0; y < 32; y++) {
                for (int x = 0; x < 32; x++) {
                    uint32_t p = sheet.bitmap->getPixel32(k * 32 + x, y);
                    // A pixel must be opaque white or fully clear. White takes on the record's
                    // colour unchanged when tinted, and a half-clear pixel would let the screen
                    // show through a full tile.
                    if (p == 0xFFFFFFFFu)
                        set++;
                    else if (p != 0)
                        other++;
                }
            }
            EXPECT_EQ(set, sheet.counts[k]) << "frame " << k;
            EXPECT_EQ(other, 0) << "frame " << k;
        }
        // Centred: every frame is symmetric under a half turn.
        for (int k = 0; k < 17; k++)
            for (int y = 0; y < 32; y++)
                for (int x = 0; x < 32; x++)
                    ASSERT_EQ(sheet.bitmap->getPixel32(k * 32 + x, y),
                              sheet.bitmap->getPixel32(k * 32 + 31 - x, 31 - y));
    }
}

TEST_F(TransitionTilesTest, TileWaitsForItsDelayThenGrowsToFull) {
    auto tile = make<PixTransitionSprite>(0, 0, 0.1);
    EXPECT_EQ(tile->status, EffectStatus::FULL);
    EXPECT_EQ(animName(*tile), "full");
    tile->setStatus(EffectStatus::EMPTY);
    EXPECT_EQ(animName(*tile), "empty");
    EXPECT_EQ(tile->status, EffectStatus::EMPTY);

    tile->start(EffectStatus::IN);
    tile->update(0.05);
    EXPECT_EQ(tile->status, EffectStatus::EMPTY);
    EXPECT_TRUE(tile->_starting);
    // The two halves add up to exactly 0.1, so the wait ends when the count reaches the delay,
    // without having to pass it.
    tile->update(0.05);
    EXPECT_FALSE(tile->_starting);
    EXPECT_EQ(tile->status, EffectStatus::IN);
    EXPECT_EQ(animName(*tile), "in");
    // The requested status is kept in _newStatus during the wait and cleared once it has become
    // the status.
    EXPECT_EQ(tile->_newStatus, EffectStatus::NONE);
    // 15 frames at 40 per second, then the full frame.
    for (int i = 0; i < 20 && tile->status == EffectStatus::IN; i++) tile->update(0.025);
    EXPECT_EQ(tile->status, EffectStatus::FULL);
    EXPECT_EQ(animName(*tile), "full");
    EXPECT_TRUE(tile->_finished);

    // A second end of an animation since the start changes nothing.
    tile->status = EffectStatus::OUT;
    // Since _finished is still set the call is ignored; otherwise the end of "out" would turn OUT
    // into EMPTY.
    tile->onFinishAnim(std::string("out"));
    EXPECT_EQ(tile->status, EffectStatus::OUT);
}

TEST_F(TransitionTilesTest, TileShrinksToEmptyAndUnstartedTileShowsEmpty) {
    auto tile = make<PixTransitionSprite>(0, 0, 0);
    tile->start(EffectStatus::OUT);
    // With a delay of 0 even an update of no length ends the wait.
    tile->update(0);
    EXPECT_EQ(tile->status, EffectStatus::OUT);
    for (int i = 0; i < 20 && tile->status == EffectStatus::OUT; i++) tile->update(0.025);
    EXPECT_EQ(tile->status, EffectStatus::EMPTY);
    EXPECT_EQ(animName(*tile), "empty");

    auto fresh = make<PixTransitionSprite>(0, 0, 0.05);
    // The wait runs out without a start having asked for a status, so the tile takes over NONE,
    // leaves the FULL it was built with and shows the empty frame.
    fresh->update(0.06);
    EXPECT_EQ(fresh->status, EffectStatus::NONE);
    EXPECT_EQ(animName(*fresh), "empty");

    // onTime ends the wait at once.
    auto timed = make<PixTransitionSprite>(0, 0, 100);
    timed->start(EffectStatus::IN);
    // The wait of 100 s is skipped and the requested status taken over just as when the count runs
    // out. The null shows that the timer argument is not needed.
    timed->onTime(nullptr);
    EXPECT_EQ(timed->status, EffectStatus::IN);
    EXPECT_FALSE(timed->_starting);
}

TEST_F(TransitionTilesTest, CoveringWaveStartsTilesInColumnOrderAndFinishes) {
    // 4 × 2 tiles moving right over 0.4 s: column c starts after 0.1·c s of
    // waiting, which the sub-state's double update fills at twice the step time.
    auto t = make<Transition>(tilesRecord(1, 0, make<PixRect>(0, 0, 128, 64), 0.4));
    auto effect = std::static_pointer_cast<TransitionTiles>(t->_effect);
    auto tiles = tilesOf(*effect);
    int calls = 0;
    t->set_finishCallback([&calls] { calls++; });
    // Tiles are built FULL, so they must be emptied before the start. Otherwise every tile would
    // count as having left EMPTY at step 0 and the order would be lost.
    t->setStatus(EffectStatus::EMPTY);
    t->start(EffectStatus::IN);
    EXPECT_EQ(effect->_endStatus, EffectStatus::FULL);

    // The order in which tiles leave EMPTY, recorded step by step.
    std::vector<int> startStep(tiles.size(), -1);
    int step = 0;
    for (; step < 200 && !effect->finished; step++) {
        t->update(1.0 / 60);
        PixTimer::globalManager->update(1.0 / 60);
        // The -1 marks a tile not yet seen to start, so the first step is kept and the later
        // change from IN to FULL does not overwrite it.
        for (size_t i = 0; i < tiles.size(); i++)
            if (startStep[i] < 0 && tiles[i]->status != EffectStatus::EMPTY) startStep[i] = step;
    }
    ASSERT_TRUE(effect->finished);
    EXPECT_EQ(calls, 1);
    for (const auto& tile : tiles) EXPECT_EQ(tile->status, EffectStatus::FULL);
    for (int c = 0; c < 4; c++) {
        // The direction has no vertical part, so tile c and the tile below it, 4 + c, share one
        // delay.
        EXPECT_EQ(startStep[c], startStep[4 + c]) << "rows start alike";
        if (c > 0) {
            EXPECT_GT(startStep[c], startStep[c - 1]) << "column " << c;
        }
    }
    // Column 3 waits 0.3 s, filled at 2/60 s per step: the step of index 9 (0-based, after the 10th).
    EXPECT_NEAR(startStep[3], 8.5, 1.0);
}

TEST_F(TransitionTilesTest, RevealFromFullEndsWithEveryTileEmpty) {
    // Moving up, the wave begins with the bottom row at y = 64, and the top row waits longest.
    auto t = make<Transition>(tilesRecord(0, -1, make<PixRect>(0, 0, 64, 96), 0.2));
    auto effect = std::static_pointer_cast<TransitionTiles>(t->_effect);
    t->setStatus(EffectStatus::FULL);
    t->start(EffectStatus::OUT);
    for (int step = 0; step < 200 && !effect->finished; step++) {
        t->update(1.0 / 60);
        PixTimer::globalManager->update(1.0 / 60);
    }
    ASSERT_TRUE(effect->finished);
    for (const auto& tile : tilesOf(*effect)) EXPECT_EQ(tile->status, EffectStatus::EMPTY);
}

TEST_F(TransitionTilesTest, EmptyGridFinishesAtItsFirstUpdateAfterStart) {
    // A width of 0 gives no columns and so no tiles, which leaves no tile whose end could bring on
    // the finish.
    auto t = make<TransitionTiles>(tilesRecord(1, 0, make<PixRect>(0, 0, 0, 64)));
    EXPECT_EQ(t->_grpSprites->get_length(), 0);
    // With no tiles, "all tiles are done" is true from the beginning, so it is the missing start
    // that must hold the finish back here.
    t->update(0.01);
    PixTimer::globalManager->update(0.01);
    EXPECT_FALSE(t->finished);  // not started yet
    t->start(EffectStatus::IN);
    t->update(0.01);
    // The update that finds the tiles done clears _started as it hands over to the timer, so later
    // updates do not begin a second finish. The effect is finished once the timer manager has run.
    EXPECT_FALSE(t->_started);
    PixTimer::globalManager->update(0.01);
    EXPECT_TRUE(t->finished);
}
