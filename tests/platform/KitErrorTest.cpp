/*
 * Throws a KitError and catches it as std::runtime_error, checking that message and id are both
 * kept.
 */
#include <gtest/gtest.h>

#include "displaykit/KitError.h"

TEST(KitError, CarriesMessageAndId) {
    try {
        throw displaykit::KitError("Error #2006: index out of range", 2006);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error #2006: index out of range");
        EXPECT_EQ(dynamic_cast<const displaykit::KitError&>(e).errorID(), 2006);
    }
}
