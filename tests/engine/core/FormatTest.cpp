// The number formats of the game's texts and the escape for its XML reports.
#include "engine/core/Format.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::format;

TEST(FormatTest, FixedDecimalsTwoDigitsAndEscapes) {
    EXPECT_EQ(Fixed(3.14159f, 2), "3.14");
    EXPECT_EQ(Fixed(2.f, 0), "2");
    EXPECT_EQ(Fixed(-0.5f, 1), "-0.5");
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(9), "09");
    EXPECT_EQ(TwoDigits(10), "10");
    EXPECT_EQ(TwoDigits(-5), "-05");
    EXPECT_EQ(F0(-0.4f), "0");
    EXPECT_EQ(F0(-1.6f), "-2");
    EXPECT_EQ(EscapeXml("a < b & \"c\" > d's"), "a &lt; b &amp; &quot;c&quot; &gt; d's");
    EXPECT_EQ(EscapeXml(""), "");
}

}  // namespace
