#pragma once
// Value is the app's view of a JSON answer, read the way the phone platform reads
// its parsed objects: reading a key of something that is not an object, an index
// out of range or a missing key gives an absent value, never an exception; the
// coercions turn texts and numbers into each other leniently and read absent and
// null as nil (0, false, empty). Arrays and objects share their storage between
// copies and copy on write, so passing records around is cheap.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Value {
public:
    enum class Type { Absent, Null, Bool, Integer, Real, String, Array, Object };
    using Members = std::vector<std::pair<std::string, Value>>;
    using Elements = std::vector<Value>;

    Value() = default;  // absent
    Value(std::nullptr_t);  // JSON null
    Value(bool b);
    Value(int i);
    Value(long i);
    Value(long long i);
    Value(unsigned i);
    Value(unsigned long i);
    Value(unsigned long long i);
    Value(double d);
    Value(const char* s);  // a null pointer gives absent
    Value(std::string s);
    Value(std::string_view s);

    static Value null() { return Value(nullptr); }
    static Value array(Elements items = {});
    static Value object(Members members = {});
    // object({{"name", "a"}, {"count", 2}})
    static Value object(std::initializer_list<std::pair<std::string, Value>> members);

    Type type() const { return type_; }
    bool isAbsent() const { return type_ == Type::Absent; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNil() const { return type_ == Type::Absent || type_ == Type::Null; }  // nil or NSNull
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Bool || type_ == Type::Integer || type_ == Type::Real; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    explicit operator bool() const { return !isAbsent(); }

    // Lookups: absent when not an object / array or out of range.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    const Value& operator[](size_t index) const;
    const Value& operator[](int index) const;
    bool has(std::string_view key) const;  // present, possibly null
    size_t size() const;                   // elements of an array, members of an object, else 0
    bool empty() const { return size() == 0; }
    const Elements& elements() const;      // empty list unless an array
    const Members& members() const;        // empty list unless an object (in received order)

    // Building. set/append return *this for chaining. set() on anything but an object
    // starts a new object; setting an absent value removes the key (a dictionary holds
    // no nil). append() on anything but an array starts a new array; absent is skipped.
    Value& set(std::string_view key, Value v);  // turns an absent/null value into an object
    Value& append(Value v);                     // turns an absent/null value into an array
    void remove(std::string_view key);

    // Coercions as the phone's objects answer them. Texts read their leading number
    // (" 7" -> 7, "12abc" -> 12, "abc" -> 0, "12.9" -> 12 as integer); absent and null give 0.
    // Reals truncate toward zero; anything out of range clamps (never wraps). boolValue of
    // a text follows the platform: blanks, a sign and zeros skipped, then Y/y/T/t or 1-9
    // ("YES", "true", "1", "007" are true; "no", "0", "0.5" are false).
    int intValue() const;
    long long longLongValue() const;
    long long integerValue() const { return longLongValue(); }
    double doubleValue() const;
    float floatValue() const;
    bool boolValue() const;
    // Text: a string as it is, a number as describe(), absent/null/containers as "".
    std::string stringValue() const;
    // A text as a form or a label takes it: a string, or a number that is not
    // true or false; anything else is no text.
    bool isText() const { return type_ == Type::String || type_ == Type::Integer || type_ == Type::Real; }
    // Its text when it is one (stringValue()), else "".
    std::string textValue() const { return isText() ? stringValue() : std::string(); }
    // What "%@" prints: "(null)" for absent, "<null>" for null, the shortest
    // round-trip text for a number, the text itself for a string, and the platform's
    // description for arrays and objects.
    std::string describe() const;

    // JSON. parse() gives absent when the text is not JSON (ok set to false), including
    // nesting deeper than 512 levels and text that is not UTF-8. Integers stay integers
    // (12) and reals reals (12.0); an integer beyond the signed 64-bit range is a real
    // that keeps its digits: toJson(), describe() and stringValue() give them back
    // unchanged, doubleValue() their nearest double. Members keep the received order; a
    // repeated key takes the later value. toJson() writes reals in their shortest
    // round-trip text (a whole real as "12.0", so it reads back a real), NaN/infinity as null.
    static Value parse(std::string_view text, bool* ok = nullptr);
    // The same for a received body: when its buffer has kReadAhead bytes of room after
    // the text, the reader reads it where it is instead of copying it first.
    static Value parseBody(const std::string& body, bool* ok = nullptr);
    static constexpr size_t kReadAhead = 64;
    std::string toJson(bool pretty = false) const;

    // Numbers compare by value (12 == 12.0, but true != 1), objects as dictionaries
    // (member order does not matter), absent != null.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Raw access for callers that already checked the type (another type reads as 0, false, "").
    bool rawBool() const { return type_ == Type::Bool && n_.i != 0; }
    long long rawInteger() const { return type_ == Type::Integer ? n_.i : 0; }
    double rawReal() const { return type_ == Type::Real ? n_.d : 0; }
    const std::string& rawString() const;

    // A moved-from value is absent.
    Value(const Value& other) : type_(other.type_), store_(other.store_), n_(other.n_), p_(other.p_) {
        if (store_ == Store::Borrowed) own();
    }
    Value& operator=(const Value& other) {
        if (this != &other) {
            // Let go of the old contents last: they may hold `other`.
            std::shared_ptr<void> old = std::move(p_);
            type_ = other.type_;
            store_ = other.store_;
            n_ = other.n_;
            p_ = other.p_;
            if (store_ == Store::Borrowed) own();
        }
        return *this;
    }
    Value(Value&& other) noexcept
        : type_(other.type_), store_(other.store_), n_(other.n_), p_(std::move(other.p_)) {
        other.type_ = Type::Absent;
        other.store_ = Store::Heap;
        other.n_ = Scalar{};
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            // Let go of the old contents last: they may hold `other`.
            std::shared_ptr<void> old = std::move(p_);
            type_ = other.type_;
            store_ = other.store_;
            n_ = other.n_;
            p_ = std::move(other.p_);
            other.type_ = Type::Absent;
            other.store_ = Store::Heap;
            other.n_ = Scalar{};
        }
        return *this;
    }
    ~Value() = default;

private:
    // One word for the scalar (a bool is kept as 0/1) and one shared pointer to the
    // text, the elements or the members: small to copy, move and keep in containers.
    //
    // Where that storage lives (store_):
    // - Heap: p_ owns a node of its own (or is empty). Built values, and a real's digits.
    // - Arena: the node is one of the many of a read answer, all kept in one arena
    //   (JsonArena); p_ shares the arena, so any part copied out keeps the whole answer.
    // - Borrowed: a value inside an arena's containers. p_ points at its node without
    //   owning anything (the arena cannot own itself) and n_ names the arena; a copy
    //   becomes an Arena value. Only a reader builds these, and no one gets one but by
    //   const reference into its parent.
    // Values in an arena are never changed in place: a change copies the container out.
    enum class Store : unsigned char { Heap, Arena, Borrowed };
    union Scalar {
        long long i;
        double d;
        const void* arena;  // Borrowed strings and containers
    };
    Type type_ = Type::Absent;
    Store store_ = Store::Heap;
    Scalar n_{};
    std::shared_ptr<void> p_;
    const std::string& str() const { return *static_cast<const std::string*>(p_.get()); }
    Elements& arr() const { return *static_cast<Elements*>(p_.get()); }
    Members& obj() const { return *static_cast<Members*>(p_.get()); }
    bool hasDigits() const { return type_ == Type::Real && p_ != nullptr; }  // a real read from an integer
    void detach();
    void own();
    friend class JsonReader;
    friend struct ValueAccess;
};

// Leading-number readers shared with the text helpers.
long long leadingInteger(std::string_view text);
double leadingDouble(std::string_view text);
// Shortest text that reads back as the same double ("0.1", "12", "1e+30").
std::string shortestNumberText(double d);
