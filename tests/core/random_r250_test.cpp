#include "core/random_r250.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<unsigned> draws(unsigned seed, unsigned n, int count) {
  init_random(seed);
  std::vector<unsigned> out;
  for (int i = 0; i < count; ++i) out.push_back(rand_below(n));
  return out;
}

TEST(Random, TheSeedingGeneratorIsTheClassicLcg) {
  lcg_seed(1);
  const std::uint32_t expected[] = {346, 130, 10982, 1090, 11656};
  for (std::uint32_t v : expected) EXPECT_EQ(lcg_next(), v);
}

TEST(Random, SeedingLeavesADiagonalOfSetBits) {
  for (unsigned seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    // The seeding's first pass draws the low 15 bits of every word.
    lcg_seed(seed);
    std::uint32_t drawn[250];
    for (std::uint32_t& d : drawn) d = lcg_next();
    init_random(seed);
    EXPECT_EQ(r250_index, 0);
    for (int j = 0; j < 16; ++j) {
      std::uint32_t word = r250_words[11 * j + 3];
      std::uint32_t bit = 0x8000u >> j;
      EXPECT_NE(word & bit, 0u) << "seed " << seed << " word " << 11 * j + 3;
      EXPECT_EQ(word & ~(bit | (bit - 1)), 0u) << "seed " << seed << " word " << 11 * j + 3;
      // Below its set bit a diagonal word keeps what was drawn for it.
      if (j > 0) {
        EXPECT_EQ(word & (bit - 1), drawn[11 * j + 3] & (bit - 1)) << "seed " << seed << " word " << 11 * j + 3;
      }
    }
    EXPECT_EQ(r250_words[168], 1u);
    for (std::uint32_t w : r250_words) ASSERT_LE(w, 0xFFFFu);
    // Off the diagonal every word keeps its drawn low 15 bits, the words past word 168 too.
    for (int i = 0; i < 250; ++i) {
      if (i >= 3 && i <= 168 && (i - 3) % 11 == 0) continue;
      EXPECT_EQ(r250_words[i] & 0x7FFFu, drawn[i]) << "seed " << seed << " word " << i;
    }
  }
}

// A seed fixes the register and so every draw after it: the words of the seeding (each one's
// top bit drawn in a second pass) and the first draws of two seeds.
TEST(Random, ASeedFixesTheRegisterAndTheDraws) {
  const struct {
    unsigned seed;
    std::vector<std::uint32_t> first_words, last_words;
    std::vector<unsigned> below_100;
  } cases[] = {
      {1,
       {0x015A, 0x0082, 0x2AE6, 0x8442, 0x2D88, 0x1BCD, 0x44BB, 0x190F},
       {0xC57C, 0x361F, 0x9C2C, 0xBAD1, 0x92B7},
       {10, 43, 99, 85, 16, 90, 28, 66, 93, 39}},
      {12345,
       {0x3BC5, 0xE1A4, 0x2AA9, 0xDC19, 0x4B74, 0xA892, 0xD5C7, 0xC064},
       {0x0A45, 0xC72A, 0x7921, 0xD31B, 0xE95F},
       {3, 41, 11, 46, 2, 89, 52, 25, 1, 66}},
      // Word 0's top-bit draw is exactly 0x4000: not above it, so the bit stays clear.
      {3874,
       {0x7893, 0x41CE, 0xFBDF, 0xF0CB, 0x969C, 0x5CF7, 0xFC77, 0x606C},
       {0x4D8E, 0xBD46, 0x0F0B, 0x5562, 0xE037},
       {63, 90, 87, 82, 8, 6, 98, 91, 25, 24}},
      // Word 5's top-bit draw is 0x4001, the least above it: the bit is set.
      {8216,
       {0x6A3D, 0xF801, 0xF5D1, 0x9352, 0x1C92, 0xA274, 0x301B, 0x2542},
       {0x2A40, 0x1DBB, 0x78B8, 0x93C9, 0x35F2},
       {49, 31, 48, 38, 27, 37, 28, 35, 92, 48}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    init_random(c.seed);
    EXPECT_EQ(std::vector<std::uint32_t>(r250_words, r250_words + 8), c.first_words);
    EXPECT_EQ(std::vector<std::uint32_t>(r250_words + 245, r250_words + 250), c.last_words);
    EXPECT_EQ(draws(c.seed, 100, 10), c.below_100);
  }
}

TEST(Random, EachStepXorsTheWordWithItsTap) {
  init_random(99);
  std::uint32_t before[250];
  std::memcpy(before, r250_words, sizeof before);
  EXPECT_EQ(r250_next(), before[0] ^ before[103]);
  for (int i = 1; i < 147; ++i) r250_next();
  // From word 147 on the tap is 147 places back, at a word already stepped.
  EXPECT_EQ(r250_index, 147);
  EXPECT_EQ(r250_next(), before[147] ^ r250_words[0]);
  for (int i = 148; i < 250; ++i) r250_next();
  EXPECT_EQ(r250_index, 0);
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(draws(1234, 37, 500), draws(1234, 37, 500));
  EXPECT_NE(draws(1234, 37, 500), draws(1235, 37, 500));
}

TEST(Random, ResultsStayBelowN) {
  init_random(7);
  for (unsigned n : {1u, 2u, 3u, 7u, 100u, 1000u, 40000u, 65535u}) {
    std::vector<int> seen(n < 8 ? n : 0);
    for (int i = 0; i < 3000; ++i) {
      unsigned r = rand_below(n);
      ASSERT_LT(r, n);
      if (!seen.empty()) seen[r] = 1;
    }
    for (int s : seen) EXPECT_EQ(s, 1) << n;  // small ranges are covered whole
  }
}

TEST(Random, EachTrialTakesTwoSteps) {
  init_random(5);
  int index = r250_index;
  EXPECT_EQ(rand_below(1), 0u);
  int steps = (r250_index - index + 250) % 250;
  EXPECT_EQ(steps % 2, 0);
  EXPECT_GE(steps, 2);
}

// Words at or above the largest multiple of n below 65536 are drawn again, so that every result
// is equally likely: a word equal to that multiple gives no 0.
TEST(Random, AWordAtTheLimitIsDrawnAgain) {
  init_random(3);
  r250_index = 0;
  // The first trial's second word is word 1 ^ word 104; the retry's is word 3 ^ word 106.
  r250_words[1] = 0xFFFF, r250_words[104] = 0;
  r250_words[3] = 1234, r250_words[106] = 0;
  EXPECT_EQ(rand_below(65535), 1234u);
  EXPECT_EQ(r250_index, 4);
}

TEST(Random, ZeroAndTooLargeNNeverHang) {
  init_random(11);
  std::uint32_t before[250];
  std::memcpy(before, r250_words, sizeof before);
  EXPECT_EQ(rand_below(0), 0u);
  EXPECT_EQ(std::memcmp(before, r250_words, sizeof before), 0);  // nothing drawn
  for (unsigned n : {65536u, 70000u, 0x80000000u, 0xFFFFFFFFu})
    for (int i = 0; i < 100; ++i) ASSERT_LT(rand_below(n), 65535u);
}

}  // namespace
