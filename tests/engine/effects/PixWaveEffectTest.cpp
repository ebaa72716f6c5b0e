// The wave effect: the result's size and offset per direction, exact copies at
// strength 0, where every strip lands under each mode (compared with the sine
// factor of its index), interlacing, reuse of the working bitmap, the input
// disposed and a fresh result each time, the clock and the clamped setter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixReflect.h"
#include "PixWaveEffect.h"
#include "SpriteEffectTestSupport.h"
#include "displaykit/geom/Rectangle.h"

using namespace spritefxtest;

namespace {

// Fixture for following single strips through the effect. A strip is a row for HORIZONTAL and a
// column for VERTICAL. Its first pixel carries its index as a colour, so the place where that
// colour turns up in the result is the shift the effect gave it.
class PixWaveEffectTest : public SpriteEffectTest {
protected:
    // A picture `across` pixels wide and `strips` rows high (or the turned
    // picture for VERTICAL) whose first pixel of every strip is a marker
    // coloured by the strip's index; the rest is a dim fill.
    static std::shared_ptr<displaykit::BitmapData> markedStrips(int strips, int across, bool vertical) {
        // The turned picture swaps width and height, so both directions have the same number of
        // strips of the same length.
        auto b = vertical ? bitmap(strips, across, 0xFF101010) : bitmap(across, strips, 0xFF101010);
        for (int p = 0; p < strips; p++) {
            if (vertical)
                b->setPixel32(p, 0, marker(p));
            else
                b->setPixel32(0, p, marker(p));
        }
        return b;
    }
    // Adding the index to a fixed colour gives each strip its own value, and none equals the fill
    // or an empty pixel. The search compares whole colours, so a blended marker would count as
    // missing.
    static uint32_t marker(int p) { return 0xFF800000u + static_cast<uint32_t>(p); }

    // Where each strip's marker landed along its strip (-1 when missing).
    static std::vector<int> markerPlaces(const std::shared_ptr<displaykit::BitmapData>& result, int strips,
                                         bool vertical) {
        // The result is wider or higher than the input, so the search runs along its full length,
        // not the input's.
        std::vector<int> places;
        const int along = vertical ? result->get_height() : result->get_width();
        for (int p = 0; p < strips; p++) {
            int found = -1;
            for (int i = 0; i < along; i++)
                if ((vertical ? result->getPixel32(p, i) : result->getPixel32(i, p)) == marker(p)) found = i;
            places.push_back(found);
        }
        return places;
    }
};

}  // namespace

TEST_F(PixWaveEffectTest, TheResultGrowsByTheStrengthAcrossTheStrips) {
    struct Case {
        PixWaveDirection direction;
        int strength;
        int width, height;
        double offsetX, offsetY;
    };
    // The size grows by twice the strength, room for a shift to either side, and the offset moves
    // back by the strength once. Strength 10 turns a width of 50 into 70 with offset -10; strength
    // 3 turns a height of 20 into 26 with offset -3.
    const Case cases[] = {{PixWaveDirection::HORIZONTAL, 10, 70, 20, -10, 0},
                          {PixWaveDirection::VERTICAL, 10, 50, 40, 0, -10},
                          {PixWaveDirection::HORIZONTAL, 0, 50, 20, 0, 0},
                          {PixWaveDirection::VERTICAL, 3, 50, 26, 0, -3}};
    for (const auto& c : cases) {
        auto wave = make<PixWaveEffect>(PixWaveMode::ALL, c.strength, 0.5, 3, 5, c.direction);
        auto result = wave->apply(bitmap(50, 20));
        EXPECT_EQ(result->get_width(), c.width) << c.strength;
        EXPECT_EQ(result->get_height(), c.height) << c.strength;
        EXPECT_EQ(wave->offset->x, c.offsetX);
        EXPECT_EQ(wave->offset->y, c.offsetY);
        // Compares pointers: the getter hands out the same point that apply() filled, not a copy.
        EXPECT_EQ(wave->get_offset(), wave->offset);
    }
}

TEST_F(PixWaveEffectTest, StrengthZeroGivesAnExactCopy) {
    // The colours differ for every pixel, as y stays below 16, so a pixel in the wrong place
    // cannot go unnoticed.
    auto input = bitmap(9, 7, 0);
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 9; x++) input->setPixel32(x, y, 0xFF000000u + x * 16 + y);
    // The copy is taken first because apply() disposes its input.
    auto expected = input->clone();
    auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 0);
    // A clock away from 0 makes sure that the strength, not the sine, is what removes the shift.
    wave->_time = 1.3;
    auto result = wave->apply(input);
    ASSERT_EQ(result->get_width(), 9);
    ASSERT_EQ(result->get_height(), 7);
    EXPECT_EQ(result->getVector(result->get_rect()), expected->getVector(expected->get_rect()));
}

TEST_F(PixWaveEffectTest, EveryStripMovesByItsSineFactor) {
    for (bool vertical : {false, true}) {
        auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 10, 0.5, 3, 5,
                                        vertical ? PixWaveDirection::VERTICAL : PixWaveDirection::HORIZONTAL);
        wave->_time = 0.7;
        // With a wavelength of 5, 40 strips cover 8 radians, more than one full turn, so shifts to
        // both sides are tested.
        auto result = wave->apply(markedStrips(40, 12, vertical));
        auto places = markerPlaces(result, 40, vertical);
        for (int p = 0; p < 40; p++) {
            // The sine is scaled by the strength, then raised by it so that places start at 0.
            // Strip 0 has a sine of about 0.644 at time 0.7, which gives about 16.4 and puts its
            // marker at 16.
            const double shift = 10 * PixMath::fastSin(p / 5.0 + 0.7) + 10;
            EXPECT_EQ(places[p], PixNumber::toInt(shift)) << (vertical ? "column " : "row ") << p;
        }
        // The whole strip moves with its marker.
        const int p = 3;
        // Strips are 12 pixels long, so the last pixel lies 11 behind the marker and must still
        // have the fill colour.
        const int at = places[p];
        if (vertical)
            EXPECT_EQ(result->getPixel32(p, at + 11), 0xFF101010u);
        else
            EXPECT_EQ(result->getPixel32(at + 11, p), 0xFF101010u);
    }
}

TEST_F(PixWaveEffectTest, StartAndEndModesWaveOnlyTheirPart) {
    auto placesFor = [&](PixWaveMode mode, double center) {
        // The effect is returned with the places, since the expected values need calculateOffset()
        // at the same clock.
        auto wave = make<PixWaveEffect>(mode, 10, center);
        wave->_time = 1.2;
        return std::make_pair(markerPlaces(wave->apply(markedStrips(100, 8, false)), 100, false), wave);
    };

    // START, center 0.5: rows 0 to 50 wave with the amplitude falling to 0, the rest unshifted.
    {
        auto [places, wave] = placesFor(PixWaveMode::START, 0.5);
        for (int p = 0; p < 100; p++) {
            // The amplitude falls in a straight line: 10 at row 0, 5 at row 25 and 0 at row 50.
            // Unshifted rows land at 10, the strength, and not at 0.
            const double a = p <= 50 ? 10 * (1 - p / 50.0) : 0;
            EXPECT_EQ(places[p], PixNumber::toInt(a * wave->calculateOffset(p) + 10)) << "START row " << p;
        }
        // Without this check, an effect that moved nothing could be mistaken for one whose sine
        // happens to be small.
        EXPECT_NE(places[0], 10);
        EXPECT_EQ(places[50], 10);
    }
    // END, center 0.5: rows 0 to 49 unshifted in one piece, then rising from 0.
    {
        auto [places, wave] = placesFor(PixWaveMode::END, 0.5);
        for (int p = 0; p < 100; p++) {
            // The mirror image of START: 0 at row 50, 5 at row 75 and 9.8 at row 99.
            const double a = p >= 50 ? 10 * (1 - (1 - p / 100.0) / 0.5) : 0;
            EXPECT_EQ(places[p], PixNumber::toInt(a * wave->calculateOffset(p) + 10)) << "END row " << p;
        }
        EXPECT_NE(places[99], 10);
    }
    // A negative START center and an END center of 1: one unshifted piece.
    for (auto [mode, center] : {std::pair{PixWaveMode::START, -0.5}, std::pair{PixWaveMode::END, 1.0}}) {
        auto [places, wave] = placesFor(mode, center);
        EXPECT_EQ(places, std::vector<int>(100, 10)) << pixEnumName(mode);
    }
}

TEST_F(PixWaveEffectTest, InterlacingGivesOddStripsAPhase) {
    auto wave = make<PixWaveEffect>();
    wave->_time = 0.4;
    // Half of the interlace range is half a turn: odd strips get pi added to their angle, which
    // flips the sign of the sine, while even strips keep theirs.
    wave->set_interlaceOffset(0.5);
    for (int p : {0, 2, 4}) EXPECT_DOUBLE_EQ(wave->calculateOffset(p), PixMath::fastSin(p / 5.0 + 0.4)) << p;
    for (int p : {1, 3, 5})
        EXPECT_DOUBLE_EQ(wave->calculateOffset(p), PixMath::fastSin(p / 5.0 + 0.4 + M_PI)) << p;
    EXPECT_LT(wave->calculateOffset(1) * PixMath::fastSin(1 / 5.0 + 0.4), 0)
        << "odd strips move the other way";
    // Only the choice between odd and even uses the whole number 3; the angle is still computed
    // from 3.7.
    EXPECT_DOUBLE_EQ(wave->calculateOffset(3.7), PixMath::fastSin(3.7 / 5.0 + 0.4 + M_PI)) << "integer part";

    // Both ends of the range leave the odd strips in step with the even ones.
    for (double none : {0.0, 1.0}) {
        wave->set_interlaceOffset(none);
        EXPECT_DOUBLE_EQ(wave->calculateOffset(1), PixMath::fastSin(1 / 5.0 + 0.4)) << none;
    }
}

TEST_F(PixWaveEffectTest, InterlaceOffsetIsClampedByTheSetterAndTheConstructor) {
    // The last argument, 2, is out of range and is stored as 1.
    auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 10, 0.5, 3, 5, PixWaveDirection::HORIZONTAL, 2);
    EXPECT_EQ(wave->interlaceOffset, 1);
    // The setter returns the value it stored, not the one it was given.
    EXPECT_EQ(wave->set_interlaceOffset(-1), 0);
    EXPECT_EQ(wave->interlaceOffset, 0);
    EXPECT_EQ(wave->set_interlaceOffset(0.25), 0.25);
    PixReflect::setField(*wave, "interlaceOffset", Dynamic(7.0));
    EXPECT_EQ(wave->interlaceOffset, 1) << "by name, through the setter";
}

TEST_F(PixWaveEffectTest, DefaultsAndMissingArguments) {
    // An empty mode or direction falls back to ALL and HORIZONTAL, while the numbers given beside
    // them are kept. The working bitmap stays null, since its size is known only once a picture
    // arrives.
    auto wave = make<PixWaveEffect>(std::nullopt, 4, 0.25, 2, 7, std::nullopt);
    EXPECT_EQ(wave->mode, PixWaveMode::ALL);
    EXPECT_EQ(wave->direction, PixWaveDirection::HORIZONTAL);
    EXPECT_EQ(wave->strength, 4);
    EXPECT_EQ(wave->center, 0.25);
    EXPECT_EQ(wave->speed, 2);
    EXPECT_EQ(wave->wavelength, 7);
    EXPECT_TRUE(wave->active);
    EXPECT_TRUE(wave->get_active());
    EXPECT_EQ(wave->_time, 0);
    EXPECT_EQ(wave->_pixels, nullptr);
    EXPECT_TRUE(PixReflect::getField(*wave, "active").asBool());
    EXPECT_FALSE(PixReflect::getField(*wave, "offset").isNull());
}

TEST_F(PixWaveEffectTest, TheWorkingBitmapIsReusedAndEveryResultIsFresh) {
    auto wave = make<PixWaveEffect>(PixWaveMode::ALL, 10);
    auto big = bitmap(50, 40);
    auto first = wave->apply(big);
    EXPECT_TRUE(big->disposed()) << "the input is used up";
    // A second owner keeps the working bitmap alive after the effect lets go of it, so its
    // identity and disposal can be checked later.
    auto working = wave->_pixels;
    ASSERT_NE(working, nullptr);
    EXPECT_NE(first, big);
    EXPECT_NE(first, working);
    EXPECT_EQ(working->get_width(), 70);

    // A smaller input reuses the larger working bitmap, cleared, and the result keeps its size.
    auto small = bitmap(20, 10, 0xFF00FF00);
    auto second = wave->apply(small);
    EXPECT_EQ(wave->_pixels, working);
    EXPECT_EQ(second->get_width(), 70);
    EXPECT_EQ(second->get_height(), 40);
    EXPECT_EQ(second->getPixel32(60, 30), 0u) << "nothing of the earlier picture is left";
    // Results have their own pixels, so a caller may keep one across later calls.
    EXPECT_FALSE(first->disposed());

    // A larger input replaces it.
    wave->apply(bitmap(80, 10));
    EXPECT_NE(wave->_pixels, working);
    EXPECT_TRUE(working->disposed());
    EXPECT_EQ(wave->_pixels->get_width(), 100);
}

TEST_F(PixWaveEffectTest, TheClockRunsOnlyThroughUpdate) {
    auto wave = make<PixWaveEffect>();
    // The clock advances by speed times seconds: the default speed of 3 gives 3/120, or 0.025.
    wave->update(1.0 / 120);
    EXPECT_DOUBLE_EQ(wave->_time, 0.025);
    // Two equal pictures are built because each call uses up its input.
    auto a = wave->apply(markedStrips(20, 8, false));
    auto b = wave->apply(markedStrips(20, 8, false));
    EXPECT_EQ(markerPlaces(a, 20, false), markerPlaces(b, 20, false)) << "a still wave without updates";
    wave->speed = -2;
    // A negative speed runs the clock backwards and below zero: 0.025 - 2 * 0.5 = -0.975.
    wave->update(0.5);
    EXPECT_DOUBLE_EQ(wave->_time, -0.975);
}

TEST_F(PixWaveEffectTest, DestroyReleasesWhatTheEffectHolds) {
    auto wave = make<PixWaveEffect>();
    wave->apply(bitmap(5, 5));
    // Both pointers are copied before destroy(), which clears the fields. The point goes back to
    // its pool and the bitmap is disposed.
    auto offset = wave->offset;
    auto working = wave->_pixels;
    wave->destroy();
    EXPECT_TRUE(offset->_inPool);
    EXPECT_EQ(wave->offset, nullptr);
    EXPECT_TRUE(working->disposed());
    EXPECT_EQ(wave->_pixels, nullptr);
    EXPECT_EQ(wave->_flashPoint, nullptr);
    EXPECT_EQ(wave->_flashRect, nullptr);
}
