/*
 * Throws a TolmError and catches it as its base Error, checking that the message arrives there
 * word for word.
 */
#include "link/wire/tolm_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TolmError, ShowsItsSentenceUnchanged) {
    const QString sentence = QStringLiteral("The connected computer could not be found in local history.");
    try {
        throw TolmError(sentence);
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), sentence);
    }
}

}  // namespace
}  // namespace brimvale
