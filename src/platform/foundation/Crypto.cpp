/*
 * Produces hex digests, HMAC-SHA256 and random version-4 UUIDs using OpenSSL. Every result is
 * text, and a failing digest or HMAC call yields an empty string.
 */
#include "Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <random>

namespace Crypto {
namespace {

std::string digestHex(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // len is the digest's own size: 16 for MD5, 32 for SHA-256.
    if (EVP_Digest(data.data(), data.size(), out, &len, md, nullptr) != 1) return {};
    return hex(std::string_view(reinterpret_cast<const char*>(out), len));
}

}  // namespace

std::string md5Hex(std::string_view data) { return digestHex(EVP_md5(), data); }

std::string sha256Hex(std::string_view data) { return digestHex(EVP_sha256(), data); }

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // HMAC() wants a non-null key pointer even for an empty key.
    static const unsigned char kEmpty = 0;
    const void* keyPtr = key.empty() ? static_cast<const void*>(&kEmpty) : key.data();
    // The data pointer follows the same rule; with a length of 0, nothing is read from kEmpty.
    const unsigned char* dataPtr = data.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(data.data());
    if (!HMAC(EVP_sha256(), keyPtr, static_cast<int>(key.size()), dataPtr, data.size(), out, &len)) return {};
    return hex(std::string_view(reinterpret_cast<const char*>(out), len));
}

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // High nibble first, lower-case: the byte 0xAB becomes "ab", so the output is twice the input
    // length.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0f];
    }
    return out;
}

std::string randomUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        // Should never happen; an identifier still has to come out.
        std::random_device rd;
        for (auto& c : b) c = static_cast<unsigned char>(rd());
    }
    // These bits fix the third group's first digit: b[6] = 0x3C becomes 0x4C, so that digit reads
    // 4.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 split the 32 digits into 8-4-4-4-12, 36 characters in
        // all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[b[i] >> 4];
        out += digits[b[i] & 0x0f];
    }
    return out;
}

}  // namespace Crypto
