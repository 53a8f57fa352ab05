/*
 * Checks that the generator is repeatable for a given seed and that its integer and float draws
 * respect their bounds. Every generator here has a fixed seed, so even the statistical checks give
 * the same result on each run. The two kinds of range differ: integers leave out the upper bound,
 * while floats include both. The static helpers RangeFromUnit and UnitInclusive are called
 * directly to reach end values that random draws would rarely hit.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using engine::Random;

TEST(Random, SameSeedSameDraws) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        // The kinds of draw are mixed on purpose: the generators stay in step only if equal calls
        // use up equal amounts of the stream.
        ASSERT_EQ(a.NextU64(), b.NextU64());
        ASSERT_EQ(a.Range(-5, 17), b.Range(-5, 17));
        ASSERT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
        ASSERT_EQ(a.Value(), b.Value());
    }
}

TEST(Random, DifferentSeedsDiffer) {
    Random a(1);
    Random b(2);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.NextU64() == b.NextU64();
    // Allows one chance match among the 100 pairs.
    EXPECT_LT(same, 2);
}

TEST(Random, ReseedRestartsTheStream) {
    Random a(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.Range(0, 1000));
    a.Reseed(7);
    // Reseeding must discard all progress, so the draws after it repeat the first twenty.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(0, 1000), first[i]);
    // A copy continues from the same place.
    Random b = a;
    EXPECT_EQ(a.NextU64(), b.NextU64());
}

TEST(Random, PinnedStream) {
    // xoshiro256** seeded by splitmix64. Changing the generator changes every recorded run: keep these.
    Random r(0);
    EXPECT_EQ(r.NextU64(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(r.NextU64(), 0xbf6e1f784956452aull);
    EXPECT_EQ(r.NextU64(), 0x1a5f849d4933e6e0ull);
    Random ints(12345);
    // Pins the mapping from raw bits to a range as well; changing that mapping alters recorded
    // runs even when the raw stream stays the same.
    for (int expected : {74, 13, 96, 4, 55}) EXPECT_EQ(ints.Range(0, 100), expected);
}

TEST(Random, IntRangeExcludesTheUpperBound) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {
        {0, 10}, {-5, 5}, {3, 4}, {0, 2}, {-100, -90}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random r(99);
    for (const auto& c : cases) {
        // One counter per possible value. Widening before subtracting keeps the difference from
        // overflowing int if a wide range is added to the table.
        std::vector<int> seen(static_cast<size_t>(static_cast<long long>(c.b) - c.a), 0);
        // The widest range here has 10 values, so the chance of missing a given one in 2000 draws
        // is 0.9^2000, practically nil.
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[static_cast<size_t>(static_cast<long long>(v) - c.a)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.a << ".." << c.b; // every value is drawn
    }
}

TEST(Random, IntRangeGivesAWhenBIsNotAboveA) {
    struct Case {
        int a, b;
    };
    // An empty or reversed range returns a. The row from INT_MAX to INT_MIN also covers a
    // difference that does not fit in int.
    const Case cases[] = {{0, 0}, {5, 5}, {5, 3}, {0, -1}, {INT_MAX, INT_MIN}, {-3, -3}};
    Random r(5);
    for (const auto& c : cases)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Range(c.a, c.b), c.a);
    // 4.1 start slot: Range(0, n - 1) with n = 1 is 0.
    EXPECT_EQ(r.Range(0, 0), 0);
}

TEST(Random, IntRangeFullSpanAndUniformity) {
    Random r(3);
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, too large for int, so the width has to be computed in a wider or
        // unsigned type. Only the upper bound needs a check, as no int is below INT_MIN.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
    // Loose chi-square check on 10 buckets (9 degrees of freedom; 40 is far beyond p = 0.0001).
    std::vector<int> counts(10, 0);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(r.Range(0, 10))];
    double chi2 = 0;
    // Each bucket expects 10000 draws; a count of 10100 adds 100 * 100 / 10000 = 1 to the sum.
    for (int c : counts) chi2 += (c - draws / 10.0) * (c - draws / 10.0) / (draws / 10.0);
    EXPECT_LT(chi2, 40.0);
}

TEST(Random, FloatRangeStaysWithinBothBoundsIncluded) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{-2, 2},      {-10, 10}, {0, 10}, {-30, -10}, {-7.5f, 7.5f},
                          {0.5f, 1.5f}, {3, 3},    {5, -5}, {1e-8f, 1}};
    Random r(11);
    for (const auto& c : cases) {
        // Float ranges may be reversed: 5 to -5 draws from the whole interval, where the integer
        // version would return a.
        const float lo = std::fmin(c.a, c.b);
        const float hi = std::fmax(c.a, c.b);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            sum += v;
        }
        // The mean of 5000 even draws strays by about 0.4% of the width, so 3% is generous. The
        // small constant leaves room for rounding when the width is 0.
        EXPECT_NEAR(sum / 5000, 0.5 * (lo + hi), 0.03 * (hi - lo) + 1e-6);
    }
    // Both ends are reachable: the unit draw 0 gives a and 1 gives b exactly.
    EXPECT_EQ(Random::RangeFromUnit(-2.0f, 2.0f, 0.0f), -2.0f);
    EXPECT_EQ(Random::RangeFromUnit(-2.0f, 2.0f, 1.0f), 2.0f);
    EXPECT_EQ(Random::RangeFromUnit(-30.0f, -10.0f, 1.0f), -10.0f);
    EXPECT_EQ(Random::RangeFromUnit(5.0f, -5.0f, 1.0f), -5.0f);
    // The difference of the ends is 6.8e38, beyond the float maximum, so computing a + (b - a) * t
    // in float would give infinity.
    EXPECT_EQ(Random::RangeFromUnit(-3.4e38f, 3.4e38f, 1.0f), 3.4e38f);
    EXPECT_EQ(Random::RangeFromUnit(-3.4e38f, 3.4e38f, 0.5f), 0.0f);
}

TEST(Random, ValueIsInTheClosedUnitInterval) {
    Random r(8);
    // Each starts at the opposite end, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::UnitInclusive(0u), 0.0f);
    EXPECT_EQ(Random::UnitInclusive(0xFFu), 0.0f); // only the top 24 bits count
    EXPECT_EQ(Random::UnitInclusive(0xFFFFFFFFu), 1.0f);
    // The top 24 bits are all ones, 16777215, and must map to exactly 1, so the divisor is 2^24 -
    // 1 rather than 2^24. One step lower, in the next check, must stay below 1.
    EXPECT_EQ(Random::UnitInclusive(0xFFFFFF00u), 1.0f);
    EXPECT_LT(Random::UnitInclusive(0xFFFFFE00u), 1.0f);
    EXPECT_GT(Random::UnitInclusive(0x00000100u), 0.0f);
}
