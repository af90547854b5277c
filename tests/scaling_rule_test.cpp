/*
 * Checks two scalings against worked values: WindowFontHeight multiplies by pixels per inch over
 * 96, and TLayoutScale by text height over 13, both rounding to the nearest whole number.
 */
#include "ScalingRule.h"

#include <gtest/gtest.h>

namespace {

using scaling_rule::TLayoutScale;

TEST(ScalingRule, ScalesTheWindowFontByPixelsPerInchOver96) {
    const struct {
        int designed, pixels_per_inch, scaled;
    } cases[] = {
        {-11, 96, -11},
        // -13.75 to the nearest, and the half of -16.5 away from zero, as the system rounds.
        {-11, 120, -14},
        {-11, 144, -17},
        {-12, 120, -15},
        {-16, 72, -12},
        {11, 120, 14},
        {0, 144, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaling_rule::WindowFontHeight(c.designed, c.pixels_per_inch), c.scaled)
            << c.designed << " at " << c.pixels_per_inch;
}

TEST(ScalingRule, ScalesTheLayoutByTextHeightOver13Only) {
    // A text height of 13 is the design size, so the scale is 1 and lengths pass through
    // unchanged.
    EXPECT_FALSE(TLayoutScale(13).Changes());
    EXPECT_EQ(TLayoutScale(13)(569), 569);
    EXPECT_TRUE(TLayoutScale(16).Changes());
    // The negative cases tell rounding from truncation: -11 * 16 / 13 is -13.54 and must give -14,
    // where dropping the fraction would give -13.
    const struct {
        int text_height, designed, scaled;
    } cases[] = {
        {16, 569, 700},   // 700.3
        {16, 15, 18},     // 18.46
        {14, 13, 14},
        {14, 106, 114},   // 114.15
        {17, 158, 207},   // 206.6
        {16, -11, -14},   // -13.54, a font height
        {16, -12, -15},   // -14.77
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLayoutScale(c.text_height)(c.designed), c.scaled) << c.designed << " by " << c.text_height;
}

}  // namespace
