#pragma once
// Digests as lower-case hex over the whole text (embedded NULs included).
#include <string>
#include <string_view>

namespace Crypto {
std::string md5Hex(std::string_view data);
std::string sha256Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
std::string hex(std::string_view bytes);
std::string randomUuid();  // upper-case 8-4-4-4-12
}  // namespace Crypto
