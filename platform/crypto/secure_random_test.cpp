/*
 * Judges the generator by its results alone: length and distinctness for raw bytes, range and
 * evenness for bounded numbers. The statistical checks compare counts with limits more than six
 * standard deviations from the mean, so a fair generator practically never trips them.
 */
#include "platform/crypto/secure_random.h"

#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace brimvale {
namespace {

TEST(SecureRandom, GivesTheRequestedNumberOfUnpredictableBytes) {
    EXPECT_TRUE(SecureRandom::bytes(0).isEmpty());
    const QByteArray first = SecureRandom::bytes(32);
    const QByteArray second = SecureRandom::bytes(32);
    EXPECT_EQ(first.size(), 32);
    // Two independent 32-byte draws match with probability 2^-256, so equality means a stuck or
    // constant generator.
    EXPECT_NE(first, second);
    EXPECT_NE(first, QByteArray(32, '\0'));
    EXPECT_EQ(SecureRandom::bytes(100'000).size(), 100'000);
    EXPECT_THROW(SecureRandom::bytes(-1), CryptoError);
}

TEST(SecureRandom, UniformRefusesAnEmptyRange) {
    try {
        SecureRandom::uniform(0);
        ADD_FAILURE() << "a bound of 0 was accepted";
    } catch (const CryptoError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("A random number below 0 was requested; the bound must be at least 1."));
    }
}

TEST(SecureRandom, UniformStaysBelowTheBoundAndReachesEveryValue) {
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(SecureRandom::uniform(1), 0u);
    }
    std::array<int, 6> seen{};
    for (int i = 0; i < 600; ++i) {
        const std::uint64_t value = SecureRandom::uniform(seen.size());
        // Asserts rather than expects because value indexes seen on the next line; a 6 would write
        // past the array.
        ASSERT_LT(value, seen.size());
        ++seen[value];
    }
    for (const int count : seen) {
        EXPECT_GT(count, 40);  // 100 expected; below 40 is more than six standard deviations off
    }
}

TEST(SecureRandom, UniformHasNoModuloBiasForABoundNearTwoToThe64) {
    // With bound 3 * 2^62, a plain "draw % bound" would put half of all results below 2^62
    // instead of a third of them. 6000 draws: 2000 expected, standard deviation about 37.
    const std::uint64_t bound = std::uint64_t{3} << 62;
    const std::uint64_t lowThird = std::uint64_t{1} << 62;
    int low = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::uint64_t value = SecureRandom::uniform(bound);
        ASSERT_LT(value, bound);
        low += value < lowThird ? 1 : 0;
    }
    // Folding with a modulo would average 3000 here, well outside the band, while a fair count
    // centres 250 away from either limit.
    EXPECT_GT(low, 1750);
    EXPECT_LT(low, 2250);
}

}  // namespace
}  // namespace brimvale
