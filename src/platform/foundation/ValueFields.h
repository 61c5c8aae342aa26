#pragma once
// Reading a record from a dictionary: one table per record type of the keys it
// reads and the fields they go to, and one pass over the dictionary's members
// (instead of one lookup, a scan of all the members, per field). This is the one
// way records are read; to read one more key, add its line to the table.
//
// A record that copies what it reads (most records):
//
//     struct Item { Value money; std::string bankName; long long status = 0; double date = 0; bool hasDate = false; };
//     static const ValueFields<Item> fields{
//         {"money", &Item::money},        // the value as sent
//         {"bankName", &Item::bankName},  // a std::string: its text (stringValue, or a function given beside it)
//         {"status", &Item::status},      // a long long: its number (longLongValue)
//         {"createDate", [](Item& r, const Value& v) { RecordFields::time(v, r.date, r.hasDate); }},  // anything else
//     };
//     fields.read(dictionary, record);
//
// A record that refers to its members where they lie in the dictionary (the rows of
// a list, which are read often and copy nothing) numbers its fields and keeps a
// ValueRefs:
//
//     enum Field { kID, kName, kFieldCount };
//     static const FieldKeys keys{{"id", kID}, {"name", kName}};
//     ValueRefs<kFieldCount> refs(keys, dictionary, ValueRefs<kFieldCount>::NullIsAbsent);
//     refs[kName].stringValue();
//
// Either way a JSON null reads as a missing key unless told otherwise, and keys
// the table does not hold are ignored. Keys are compared exactly, byte for byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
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

// The keys of a record and the numbers of their fields, kept by key length: a key
// is compared only with the keys of its length, and those mostly differ in their
// first byte. The keys' texts must outlive the table (literals do).
class FieldKeys {
public:
    FieldKeys(std::initializer_list<std::pair<std::string_view, int>> keys) { add(keys); }
    explicit FieldKeys(const std::vector<std::pair<std::string_view, int>>& keys) { add(keys); }

    // The number of the key's field; -1 for a key the record has no field for.
    int find(std::string_view key) const {
        for (const Entry& e : byLength_[std::min(key.size(), kLongest)])
            if (e.key.size() == key.size() && (key.empty() || e.key[0] == key[0]) && sameKeyBytes(e.key.data(), key.data(), key.size()))
                return e.field;
        return -1;
    }

private:
    template <class Keys>
    void add(const Keys& keys) {
        for (const auto& [key, field] : keys) byLength_[std::min(key.size(), kLongest)].push_back({key, field});
    }
    static constexpr size_t kLongest = 24;  // longer keys share the last list
    struct Entry {
        std::string_view key;
        int field;
    };
    std::vector<Entry> byLength_[kLongest + 1];
};

// A record's fields found where they lie in its dictionary: each is the member's
// value (absent when the key is missing). The dictionary must outlive the refs.
template <size_t N>
class ValueRefs {
public:
    enum Nulls { NullIsAbsent, NullIsKept };
    ValueRefs() = default;
    ValueRefs(const FieldKeys& keys, const Value& dictionary, Nulls nulls) {
        for (const auto& [key, value] : dictionary.members()) {
            if (nulls == NullIsAbsent && value.isNil()) continue;
            if (const int f = keys.find(key); f >= 0) refs_[static_cast<size_t>(f)] = &value;
        }
    }
    const Value& operator[](size_t field) const { return refs_[field] ? *refs_[field] : absent(); }

private:
    static const Value& absent() {
        static const Value none;
        return none;
    }
    std::array<const Value*, N> refs_{};
};

template <class Record>
class ValueFields {
public:
    // How a member's value goes into its field.
    class Field {
    public:
        using Setter = void (*)(Record&, const Value&);
        using Convert = std::string (*)(const Value&);
        Field(Value Record::*value) : kind_(Kind::AsSent), value_(value) {}
        Field(std::string Record::*text, Convert convert = &stringValueOf) : kind_(Kind::Text), convert_(convert) { text_ = text; }
        Field(long long Record::*number) : kind_(Kind::Integer) { integer_ = number; }
        // Anything else: a function of the record and the value (a captureless lambda).
        template <class F, class = std::enable_if_t<std::is_convertible_v<F, Setter>>>
        Field(F set) : kind_(Kind::Custom) { set_ = static_cast<Setter>(set); }

        void set(Record& record, const Value& value) const {
            switch (kind_) {
                case Kind::AsSent: record.*value_ = value; break;
                case Kind::Text: record.*text_ = convert_(value); break;
                case Kind::Integer: record.*integer_ = value.longLongValue(); break;
                case Kind::Custom: set_(record, value); break;
            }
        }

    private:
        static std::string stringValueOf(const Value& value) { return value.stringValue(); }
        enum class Kind : unsigned char { AsSent, Text, Integer, Custom } kind_;
        union {
            Value Record::*value_;
            std::string Record::*text_;
            long long Record::*integer_;
            Setter set_;
        };
        Convert convert_ = nullptr;
    };

    ValueFields(std::initializer_list<std::pair<std::string_view, Field>> fields) : keys_(numbered(fields)) {
        fields_.reserve(fields.size());
        for (const auto& entry : fields) fields_.push_back(entry.second);
    }

    // Every member with a field goes to it; a JSON null reads as a missing key (the
    // field keeps what it held) and keys without a field are ignored.
    void read(const Value& dictionary, Record& record) const {
        for (const auto& [key, value] : dictionary.members()) set(record, key, value);
    }

    // One member, as read() takes it (setValue:forKey:).
    void set(Record& record, std::string_view key, const Value& value) const {
        if (value.isNil()) return;
        if (const int f = keys_.find(key); f >= 0) fields_[static_cast<size_t>(f)].set(record, value);
    }

private:
    static FieldKeys numbered(std::initializer_list<std::pair<std::string_view, Field>> fields) {
        std::vector<std::pair<std::string_view, int>> keys;
        for (const auto& entry : fields) keys.emplace_back(entry.first, static_cast<int>(keys.size()));
        return FieldKeys(keys);
    }
    FieldKeys keys_;
    std::vector<Field> fields_;
};
