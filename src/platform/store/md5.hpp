// MD5 digests for the profile's tamper check. MD5 is no protection against a
// determined attacker; it only has to notice a value edited by hand.
#pragma once

#include <string>
#include <string_view>

namespace hm {

// The 32 lowercase hexadecimal digits of the MD5 digest of these bytes.
// Empty when the crypto library offers no MD5 (a FIPS-only build); that is logged once.
std::string Md5Hex(std::string_view bytes);

}  // namespace hm
