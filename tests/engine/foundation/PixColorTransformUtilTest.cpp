/*
 * Checks the colour transform helpers from two sides: the setters must write into the transform
 * they are given and hand that same object back, and the queries must keep the colour channels
 * apart from alpha. Each query starts from a default transform, which has to read as unset, and
 * then from one with one or two fields changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PixColorTransformUtil.h"
#include "displaykit/geom/ColorTransform.h"

using displaykit::ColorTransform;

TEST(PixColorTransformUtilTest, SettersWriteAllFourFieldsAndReturnTheTransform) {
    ColorTransform t;
    // Comparing addresses shows that t itself comes back and not a copy, so calls can be chained.
    EXPECT_EQ(&PixColorTransformUtil::setMultipliers(t, 0.1, 0.2, 0.3, 0.4), &t);
    EXPECT_EQ(&PixColorTransformUtil::setOffsets(t, 1, -2, 3, 255), &t);
    EXPECT_DOUBLE_EQ(t.redMultiplier, 0.1);
    EXPECT_DOUBLE_EQ(t.greenMultiplier, 0.2);
    EXPECT_DOUBLE_EQ(t.blueMultiplier, 0.3);
    EXPECT_DOUBLE_EQ(t.alphaMultiplier, 0.4);
    EXPECT_EQ(t.redOffset, 1);
    EXPECT_EQ(t.greenOffset, -2);
    EXPECT_EQ(t.blueOffset, 3);
    EXPECT_EQ(t.alphaOffset, 255);
}

TEST(PixColorTransformUtilTest, TestsTellColourFromAlphaAndCountNaNAsSet) {
    ColorTransform identity;
    EXPECT_FALSE(PixColorTransformUtil::hasRGBMultipliers(identity));
    EXPECT_FALSE(PixColorTransformUtil::hasRGBAMultipliers(identity));
    EXPECT_FALSE(PixColorTransformUtil::hasRGBOffsets(identity));
    EXPECT_FALSE(PixColorTransformUtil::hasRGBAOffsets(identity));

    ColorTransform alphaOnly;
    alphaOnly.alphaMultiplier = 0.5;
    alphaOnly.alphaOffset = 10;
    EXPECT_FALSE(PixColorTransformUtil::hasRGBMultipliers(alphaOnly));
    EXPECT_TRUE(PixColorTransformUtil::hasRGBAMultipliers(alphaOnly));
    EXPECT_FALSE(PixColorTransformUtil::hasRGBOffsets(alphaOnly));
    EXPECT_TRUE(PixColorTransformUtil::hasRGBAOffsets(alphaOnly));

    ColorTransform blue;
    blue.blueMultiplier = 2;
    blue.blueOffset = -1;
    EXPECT_TRUE(PixColorTransformUtil::hasRGBMultipliers(blue));
    EXPECT_TRUE(PixColorTransformUtil::hasRGBOffsets(blue));

    // NaN is unequal to every number, so a comparison of the form "differs from the neutral value"
    // reports it as set.
    ColorTransform nan;
    nan.greenMultiplier = std::nan("");
    nan.redOffset = std::nan("");
    EXPECT_TRUE(PixColorTransformUtil::hasRGBMultipliers(nan));
    EXPECT_TRUE(PixColorTransformUtil::hasRGBOffsets(nan));
}
