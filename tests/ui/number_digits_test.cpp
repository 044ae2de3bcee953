// The digits of floating numbers.
#include <gtest/gtest.h>

#include "ui/number_draw.h"

namespace {

TEST(NumberDigits, LeadingZerosAreSkippedAndTheLastDigitAlwaysShown) {
  int d[10];
  EXPECT_EQ(number_digits(0, d), 1);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(number_digits(1000000000u, d), 10);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[9], 0);
  EXPECT_EQ(number_digits(4294967295u, d), 10);
  EXPECT_EQ(d[0], 4);
  EXPECT_EQ(number_digits(305, d), 3);
  EXPECT_EQ(d[1], 0);
}

}  // namespace
