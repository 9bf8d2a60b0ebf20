/*
 * Hashes a run of bytes with OpenSSL's MD5 and returns the digest as lowercase hex. Md5Hex takes
 * the algorithm from a static filled on first use, and returns an empty string when either the
 * fetch or the hashing fails, so a caller must read empty as "no digest".
 */
#include "platform/store/md5.hpp"

#include <openssl/evp.h>

#include <array>

#include "platform/core/log.hpp"

namespace hm {
namespace {

// Fetched once: an implicit fetch on every call would cost more than hashing a short text.
const EVP_MD* Md5Algorithm() {
    // A failed fetch is kept as null too, so it is neither retried nor logged again.
    static const EVP_MD* algorithm = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        if (fetched == nullptr) Log::Error("md5: the crypto library offers no MD5; profile checks will fail");
        return fetched;
    }();
    return algorithm;
}

std::string ToLowerHex(const unsigned char* bytes, unsigned int count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (unsigned int i = 0; i < count; ++i) {
        // High four bits first: the byte 0xA7 becomes "a7".
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    const EVP_MD* algorithm = Md5Algorithm();
    if (algorithm == nullptr) return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, algorithm, nullptr) != 1) {
        return {};
    }
    return ToLowerHex(digest.data(), length);
}

}  // namespace hm
