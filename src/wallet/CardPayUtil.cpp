/*
 * Signs bank-card kit orders on the device and encodes their texts. signedOrderDic stores the key,
 * copies the order and sets or drops "sign" through partnerSignOrder, which picks MD5 or HMAC by
 * "sign_type" and signs the text signedText builds from the sorted signed keys.
 */
#include "wallet/CardPayUtil.h"

#include <algorithm>

#include "foundation/Crypto.h"
#include "foundation/Url.h"

namespace {

// A value as the pair text holds it: a text as it stands, a number as its text,
// true and false as the platform prints them ("1" and "0"); anything else is empty.
std::string signedValue(const Value& v) {
    // Order matters: a bool is tested before a number.
    if (v.isString()) return v.stringValue();
    if (v.isBool()) return v.boolValue() ? "1" : "0";
    if (v.isNumber()) return v.stringValue();
    return {};
}

}  // namespace

const std::vector<std::string>& CardPayUtil::defaultSignKeys() {
    static const std::vector<std::string> keys = {"busi_partner", "dt_order",    "info_order", "money_order",
                                                  "name_goods",   "no_order",    "notify_url", "oid_partner",
                                                  "risk_item",    "sign_type",   "valid_order"};
    return keys;
}

Value CardPayUtil::signedOrderDic(const Value& order, const std::string& key) {
    signKey = key;
    // An order that is not an object becomes an empty one, whose missing "sign_type" then leaves
    // no "sign".
    Value copy = order.isObject() ? order : Value::object();
    if (auto sign = partnerSignOrder(copy)) copy.set("sign", *sign);
    else copy.remove("sign");
    return copy;
}

std::string CardPayUtil::signedText(const Value& order) const {
    // A copy, so sorting leaves the shared defaults as they are.
    std::vector<std::string> keys = signKeyArray ? *signKeyArray : defaultSignKeys();
    std::sort(keys.begin(), keys.end());  // byte order: "_" before letters
    std::string text;
    for (const auto& key : keys) {
        const std::string value = signedValue(order[key]);
        // Missing and empty values both drop their key and its "&".
        if (value.empty()) continue;
        text += "&" + key + "=" + value;
    }
    // Drops the leading "&": "&a=1&b=2" becomes "a=1&b=2"; an empty text stays empty.
    if (text.size() >= 2) text.erase(0, 1);
    return text;
}

std::optional<std::string> CardPayUtil::partnerSignOrder(const Value& order) const {
    const Value& type = order["sign_type"];
    const std::string signType = type.isString() ? type.stringValue() : std::string();
    if (signType == "MD5") return signString(signedText(order) + "&key=" + signKey);
    if (signType == "HMAC") return signHmacString(signedText(order), signKey);
    return std::nullopt;
}

std::string CardPayUtil::signString(const std::string& text) const { return Crypto::md5Hex(text); }

std::string CardPayUtil::signHmacString(const std::string& text, const std::string& key) {
    return Crypto::hmacSha256Hex(key, text);
}

std::string CardPayUtil::jsonStringOfObj(const Value& object) { return object.toJson(false); }

std::string CardPayUtil::cardPayURLEncodedString(const std::string& text) {
    // Upper-case hex digits.
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // A space, byte 0x20, becomes "%20"; each UTF-8 byte is encoded by itself.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string CardPayUtil::cardPayURLDecodedString(const std::string& text) { return Url::decode(text, false); }
