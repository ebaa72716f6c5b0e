/*
 * Pins the ordinals, the name strings and one qualified type name of the two alignment enums, so
 * that reordering or renaming a checked enumerator fails here; CENTER has ordinal 1 in both.
 */
#include <gtest/gtest.h>

#include "PixHorizontalAlign.h"
#include "PixVerticalAlign.h"

TEST(PixAlign, OrdinalsAndNames) {
    EXPECT_EQ(pixEnumOrdinal(PixHorizontalAlign::LEFT), 0);
    EXPECT_EQ(pixEnumOrdinal(PixHorizontalAlign::CENTER), 1);
    EXPECT_EQ(pixEnumOrdinal(PixHorizontalAlign::RIGHT), 2);
    EXPECT_EQ(pixEnumOrdinal(PixVerticalAlign::TOP), 0);
    EXPECT_EQ(pixEnumOrdinal(PixVerticalAlign::CENTER), 1);
    EXPECT_EQ(pixEnumOrdinal(PixVerticalAlign::BOTTOM), 2);
    EXPECT_EQ(pixEnumName(PixVerticalAlign::BOTTOM), "BOTTOM");
    EXPECT_EQ(pixEnumName(PixHorizontalAlign::CENTER), "CENTER");
    EXPECT_STREQ(PixEnumInfo<PixVerticalAlign>::name, "pix.util.PixVerticalAlign");
}
