#pragma once
// CardPayUtil signs an order of the bank-card payment kit on the device: from a
// fixed set of the order's fields and the merchant's signing key it computes the
// signature, by MD5 or by HMAC-SHA256 as the order's own "sign_type" says, and
// puts it into the order's "sign" in place of the one the service sent. One is
// made for each order to sign; it holds the key only for that signing.
//
// The signed text: the signed keys in ascending character order, each whose value
// is present and not empty as "key=value", joined by "&" (values as they stand, no
// escaping). "MD5" signs that text followed by "&key=<signing key>"; "HMAC" signs
// the text itself with the signing key as the HMAC key. Digests cover the whole
// text and are lower-case hex (32 digits for MD5, 64 for HMAC). Any other
// "sign_type" (the comparison is exact) signs nothing: the order handed back then
// has no "sign" at all.
//
// A signed field sent as a number is signed as its text, true and false as "1"
// and "0" (as the platform prints them); anything else (null, a list) counts as empty.
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

class CardPayUtil {
public:
    // The keys signed unless signKeyArray says otherwise.
    static const std::vector<std::string>& defaultSignKeys();

    std::string signKey;                                   // of the current signing
    std::optional<std::vector<std::string>> signKeyArray;  // when set, the keys to sign
    unsigned long long signMethod = 0;                     // not read
    std::string rsaPrivateKey;                             // not read

    // A copy of the order with "sign" set to the signature (removed when there is none).
    Value signedOrderDic(const Value& order, const std::string& key);
    // The signature under signKey, or nothing when "sign_type" is neither "MD5" nor "HMAC".
    std::optional<std::string> partnerSignOrder(const Value& order) const;
    // The "key=value&..." text that is signed (before any key suffix).
    std::string signedText(const Value& order) const;

    std::string signString(const std::string& text) const;  // MD5, hex
    static std::string signHmacString(const std::string& text, const std::string& key);  // HMAC-SHA256, hex
    static std::string jsonStringOfObj(const Value& object);  // compact JSON
    // Percent-encodes the UTF-8 bytes of everything but letters, digits and "-._~".
    static std::string cardPayURLEncodedString(const std::string& text);
    static std::string cardPayURLDecodedString(const std::string& text);
};
