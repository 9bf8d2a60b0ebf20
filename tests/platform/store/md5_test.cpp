/*
 * Checks Md5Hex against known digests, one parameterised test per input, comparing the lower-case
 * hexadecimal text exactly.
 */
#include "platform/store/md5.hpp"

#include <gtest/gtest.h>

#include <string>

namespace hm {
namespace {

// The longer inputs matter for padding: 62 characters leave no room for the length in the first
// 64-byte block, and 80 digits fill more than one block.
struct DigestCase {
    // A std::string carries its own length, so the input with a NUL in the middle is hashed as
    // three bytes and not cut to one.
    std::string input;
    const char* digest;
};

// The test suite of RFC 1321 (appendix A.5), then bytes a profile text can hold: UTF-8 and NUL.
const DigestCase kDigestCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"\xC3\xA9t\xC3\xA9", "deaf6a1e9612a4d8c221e68ee23d58d2"},
    {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
};

class Md5Test : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Md5Test, MatchesKnownDigest) { EXPECT_EQ(Md5Hex(GetParam().input), GetParam().digest); }

INSTANTIATE_TEST_SUITE_P(Rfc1321AndProfileTexts, Md5Test, ::testing::ValuesIn(kDigestCases));

}  // namespace
}  // namespace hm
