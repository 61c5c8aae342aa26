#pragma once
// Reading a record from a dictionary in one pass over its members, instead of one
// lookup (a scan of all the members) per field: a table of the record's keys and
// the fields they go to, kept by key length, made once per record type.
//
//     static const ValueFields<InvestCenter> fields{{"id", &InvestCenter::ID}, {"name", &InvestCenter::name}};
//     fields.read(dictionary, *this);
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "Value.h"

// Keys are short: up to 16 bytes compare as two words that may overlap, without a call.
inline bool sameKeyBytes(const char* a, const char* b, size_t n) {
    const auto word = [](auto w, const char* p) {
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 4 && n <= 16) {
        if (n >= 8)
            return word(uint64_t{}, a) == word(uint64_t{}, b) && word(uint64_t{}, a + n - 8) == word(uint64_t{}, b + n - 8);
        return word(uint32_t{}, a) == word(uint32_t{}, b) && word(uint32_t{}, a + n - 4) == word(uint32_t{}, b + n - 4);
    }
    return std::memcmp(a, b, n) == 0;
}

// Whether a key is the literal, for the hand-made key switches of the hottest
// records: a comparison of a known size, a few word compares rather than a call.
template <size_t N>
bool keyIs(std::string_view key, const char (&literal)[N]) {
    return key.size() == N - 1 && sameKeyBytes(key.data(), literal, N - 1);
}

template <class Record>
class ValueFields {
public:
    using Field = Value Record::*;

    ValueFields(std::initializer_list<std::pair<std::string_view, Field>> fields) {
        for (const auto& [key, field] : fields) byLength_[std::min(key.size(), kLongest)].push_back({key, field});
    }

    // The field a key goes to; null for a key the record has no field for.
    Field find(std::string_view key) const {
        // Keys of one length mostly differ in their first byte: compare that before the rest.
        for (const Entry& e : byLength_[std::min(key.size(), kLongest)])
            if (e.key.size() == key.size() && (key.empty() || e.key[0] == key[0]) && sameBytes(e.key.data(), key.data(), key.size()))
                return e.field;
        return nullptr;
    }

    // Every member with a field goes to it; a JSON null reads as a missing key (the
    // field keeps what it held) and keys without a field are ignored.
    void read(const Value& dictionary, Record& record) const {
        for (const auto& [key, value] : dictionary.members()) {
            if (value.isNil()) continue;
            if (const Field field = find(key)) record.*field = value;
        }
    }

private:
    static bool sameBytes(const char* a, const char* b, size_t n) { return sameKeyBytes(a, b, n); }
    static constexpr size_t kLongest = 24;  // longer keys share the last list
    struct Entry {
        std::string_view key;
        Field field;
    };
    std::vector<Entry> byLength_[kLongest + 1];
};
