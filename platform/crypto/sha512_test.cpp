/*
 * Compares the one-call SHA-512 digest with published values for a short message and for empty
 * input.
 */
#include "platform/crypto/sha512.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// FIPS 180-2 examples.
TEST(Sha512, HashesKnownInputs) {
    EXPECT_EQ(Sha512::hash("abc").toHex(),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
              "454d4423643ce80e2a9ac94fa54ca49f");
    // The default view has a null pointer as well as zero length.
    EXPECT_EQ(Sha512::hash({}).toHex(),
              "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f"
              "63b931bd47417a81a538327af927da3e");
}

}  // namespace
}  // namespace brimvale
