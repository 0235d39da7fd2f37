/*
 * Checks that an error carries its sentence in both encodings and that a cancellation can be
 * caught as the base type.
 */
#include "core/error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(Error, CarriesTheSentenceForUsersAndForLogs) {
    const Error error(QStringLiteral("Received an invalid packet length – \u00e9."));
    EXPECT_EQ(error.message(), QStringLiteral("Received an invalid packet length – \u00e9."));
    EXPECT_STREQ(error.what(), "Received an invalid packet length – \xc3\xa9.");
}

TEST(Error, CancellationIsAnError) {
    try {
        throw CancellationError();
    } catch (const Error& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

}  // namespace
}  // namespace brimvale
