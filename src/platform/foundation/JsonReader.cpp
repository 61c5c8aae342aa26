// Value::parse: the text is read by simdjson (strict RFC 8259, UTF-8 checked) and its
// document turned into Values whose texts and containers live in one arena per answer.
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "JsonArena.h"
#include "Value.h"
#include "ValueFields.h"

static_assert(Value::kReadAhead >= simdjson::SIMDJSON_PADDING, "simdjson reads this far past a text");

namespace {
// Every text of a read document, keys included, lies in the document's string buffer,
// which has SIMDJSON_PADDING bytes of room past the most its texts can take: the 15
// bytes from a text's start are always there to read, whatever its length.
constexpr size_t kShortText = 15;  // what a std::string holds without a buffer
static_assert(simdjson::SIMDJSON_PADDING >= kShortText, "a short text is read as 15 bytes");

// A text of the document of at most kShortText bytes is made as its first 15 bytes (a
// copy of a known length, done in place rather than by a call) and then cut to its length.
inline std::string& cut(std::string& s, std::string_view t) {
    s.resize(t.size());
    return s;
}
}  // namespace

namespace {

// Deeper input is refused: the nesting would make destruction and printing recurse too far.
constexpr size_t kMaxDepth = 512;
// simdjson counts a scalar inside the deepest container as one level more.
constexpr size_t kParserDepth = kMaxDepth + 1;
// Answers up to this size are read by the thread's own parser, which keeps its buffers
// (about 14 bytes per byte of text) for the next one; larger ones by a parser of their own.
constexpr size_t kKeptCapacity = size_t{1} << 20;
// Answers up to this size give their parts back to the thread's recycler when released.
constexpr size_t kRecycledAnswer = size_t{64} << 10;

// simdjson refuses integers beyond 64 bits, which the reader keeps as digits: such a
// number is replaced by 0 for simdjson, and put back by its place among the numbers.
struct BigInteger {
    size_t number;  // how many numbers come before it in the text
    std::string_view digits;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -?(0|[1-9][0-9]*) outside the signed 64-bit range (from 2^63 up simdjson reads it as unsigned)
bool isBigInteger(std::string_view token) {
    const bool negative = !token.empty() && token[0] == '-';
    std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return false;
    for (char c : digits)
        if (!isDigit(c)) return false;
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

// Copies the text with its big integers replaced; false when it has none.
bool replaceBigIntegers(std::string_view text, std::string& out, std::vector<BigInteger>& big) {
    out.clear();
    out.reserve(text.size());
    size_t numbers = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '-' || isDigit(c)) {
            size_t end = i + 1;
            while (end < text.size() && (isDigit(text[end]) || std::strchr("+-.eE", text[end]))) ++end;
            const std::string_view token = text.substr(i, end - i);
            if (isBigInteger(token)) {
                big.push_back({numbers, token});
                out += '0';
            } else {
                out += token;
            }
            ++numbers;
            i = end - 1;
            continue;
        }
        out += c;
    }
    return !big.empty();
}

}  // namespace

class JsonReader {
public:
    JsonReader(JsonArena& arena, ArenaRecycler& recycler, const std::vector<BigInteger>& big)
        : arena_(arena), recycler_(recycler), big_(big) {}

    // Builds v from e; v is a value of the arena (it does not own it). `previous` is the
    // record before e among the elements of an array, and becomes e when e is an object.
    // Scalars are built where they are met; containers by a call of their own.
    inline __attribute__((always_inline)) bool build(simdjson::dom::element e, Value& v,
                                                     const Value::Members** previous = nullptr) {
        using simdjson::dom::element_type;
        switch (e.type()) {
            case element_type::ARRAY: return buildArray(e.get_array().value_unsafe(), v);
            case element_type::OBJECT: return buildObject(e.get_object().value_unsafe(), v, previous);
            case element_type::STRING: {
                const std::string_view t = e.get_string().value_unsafe();
                if (ArenaRecycler::fitsInline(t)) {
                    borrow(v, Value::Type::String, &cut(arena_.strings.emplace_back(t.data(), kShortText), t));
                } else if (!arena_.recycled) {
                    borrow(v, Value::Type::String, &arena_.strings.emplace_back(t));
                } else {
                    std::string& text = arena_.strings.emplace_back(recycler_.longText(t));
                    arena_.longTexts.emplace_back(&text);
                    borrow(v, Value::Type::String, &text);
                }
                return true;
            }
            case element_type::INT64:
                if (nextIsBig()) return readBig(v);
                scalar(v, Value::Type::Integer).i = e.get_int64().value_unsafe();
                return true;
            case element_type::UINT64:
                if (nextIsBig()) return readBig(v);
                v = Value(static_cast<unsigned long long>(e.get_uint64().value_unsafe()));
                return true;
            case element_type::DOUBLE:
                if (nextIsBig()) return readBig(v);
                scalar(v, Value::Type::Real).d = e.get_double().value_unsafe();
                return true;
            case element_type::BOOL: scalar(v, Value::Type::Bool).i = e.get_bool().value_unsafe() ? 1 : 0; return true;
            case element_type::NULL_VALUE: scalar(v, Value::Type::Null); return true;
        }
        return false;
    }

private:
    __attribute__((noinline)) bool buildArray(simdjson::dom::array a, Value& v) {
        const Level level(depth_);
        if (depth_ > kMaxDepth) return false;
        Value::Elements& items = arena_.arrays.emplace_back();
        items.reserve(a.size());
        const Value::Members* previous = nullptr;  // the record before, among these elements
        for (simdjson::dom::element child : a)
            if (!build(child, items.emplace_back(), &previous)) return false;
        borrow(v, Value::Type::Array, &items);
        return true;
    }

    __attribute__((noinline)) bool buildObject(simdjson::dom::object o, Value& v, const Value::Members** previous) {
        const Level level(depth_);
        if (depth_ > kMaxDepth) return false;
        Value::Members& members =
            arena_.recycled ? arena_.objects.emplace_back(recycler_.takeMembers(o.size())) : arena_.objects.emplace_back();
        if (!arena_.recycled) members.reserve(o.size());
        // A kept list's members are written over (see ArenaRecycler::takeMembers). A kept
        // list's keys never repeat (every list given back was checked, or emptied): while
        // the keys are those it had, in its order, no key repeats, and the check for
        // repeated keys is saved. So it is when they are the keys of the record before
        // among the elements of an array (checked afterwards, if the first does not hold).
        const size_t kept = members.size();
        bool keptKeys = o.size() <= kept;
        size_t at = 0;
        for (const simdjson::dom::key_value_pair field : o) {
            const bool isShort = ArenaRecycler::fitsInline(field.key);
            if (!isShort && arena_.recycled && !ArenaRecycler::keepsText(field.key)) arena_.longKeys = true;
            Value* value;
            if (at < kept) {
                auto& member = members[at];
                if (!sameKey(member.first, field.key)) {
                    member.first.assign(field.key.data(), field.key.size());
                    keptKeys = false;
                }
                value = &member.second;
                value->store_ = Value::Store::Heap;
                value->n_ = Value::Scalar{};
                value->p_.reset();
            } else {
                // A key too long for the string itself takes a kept buffer; it stays with
                // the list when the list goes back (or goes now, for a key longer than the
                // recycler keeps).
                auto& member =
                    isShort ? members.emplace_back(std::piecewise_construct, std::forward_as_tuple(field.key.data(), kShortText),
                                                   std::forward_as_tuple())
                    : !arena_.recycled ? members.emplace_back(std::piecewise_construct, std::forward_as_tuple(field.key),
                                                              std::forward_as_tuple())
                                       : members.emplace_back(std::piecewise_construct,
                                                              std::forward_as_tuple(recycler_.longText(field.key)),
                                                              std::forward_as_tuple());
                if (isShort) cut(member.first, field.key);
                value = &member.second;
            }
            ++at;
            if (!build(field.value, *value)) {
                members.clear();  // half written: its keys may repeat
                return false;
            }
        }
        if (at < kept) members.erase(members.begin() + static_cast<std::ptrdiff_t>(at), members.end());
        const Value::Members* before = previous ? *previous : nullptr;
        const bool same = keptKeys || (before && members.size() <= before->size() && [&] {
                              for (size_t i = 0; i < members.size(); ++i)
                                  if (!sameKey((*before)[i].first, members[i].first)) return false;
                              return true;
                          }());
        if (!same) dedupeMembers(members);
        if (previous) *previous = &members;
        borrow(v, Value::Type::Object, &members);
        return true;
    }

    JsonArena& arena_;
    ArenaRecycler& recycler_;
    const std::vector<BigInteger>& big_;
    size_t numbers_ = 0;
    size_t nextBig_ = 0;
    size_t depth_ = 0;

    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(++d) {}
        ~Level() { --depth; }
    };

    static bool sameKey(const std::string& a, std::string_view b) {
        return a.size() == b.size() && sameKeyBytes(a.data(), b.data(), b.size());
    }

    // v is a new (absent) value.
    static Value::Scalar& scalar(Value& v, Value::Type type) {
        v.type_ = type;
        return v.n_;
    }

    void borrow(Value& v, Value::Type type, void* node) {
        v.type_ = type;
        v.store_ = Value::Store::Borrowed;
        v.n_.arena = &arena_;
        v.p_ = std::shared_ptr<void>(std::shared_ptr<void>(), node);
    }

    bool nextIsBig() {
        const size_t number = numbers_++;
        return nextBig_ < big_.size() && big_[nextBig_].number == number;
    }

    // An integer beyond 64 bits: a real with its digits kept; beyond the range of a real, refused.
    bool readBig(Value& v) {
        const std::string_view digits = big_[nextBig_++].digits;
        double d = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        if (r.ec != std::errc() || !std::isfinite(d)) return false;
        v = Value(d);
        v.p_ = std::make_shared<std::string>(digits);
        return true;
    }
};

namespace {
// readAhead: the text may be read where it is, up to kReadAhead bytes past its end.
Value parseText(std::string_view text, bool readAhead, bool* ok) {
    if (ok) *ok = false;
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);  // a byte-order mark

    thread_local simdjson::dom::parser keptParser;
    thread_local bool keptReady = false;
    thread_local std::string keptBuffer;
    std::unique_ptr<simdjson::dom::parser> ownParser;
    std::string ownBuffer;
    const bool kept = text.size() <= kKeptCapacity;
    if (kept && !keptReady) {
        if (keptParser.allocate(4096, kParserDepth) != simdjson::SUCCESS) return Value();
        keptReady = true;
    }
    if (!kept) {
        ownParser = std::make_unique<simdjson::dom::parser>();
        if (ownParser->allocate(text.size(), kParserDepth) != simdjson::SUCCESS) return Value();
    }
    simdjson::dom::parser& parser = kept ? keptParser : *ownParser;
    std::string& buffer = kept ? keptBuffer : ownBuffer;

    // simdjson reads past the end of the text: it needs it padded.
    const auto padded = [&buffer](std::string_view t) {
        buffer.resize(t.size() + simdjson::SIMDJSON_PADDING);
        std::memcpy(buffer.data(), t.data(), t.size());
        std::memset(buffer.data() + t.size(), 0, simdjson::SIMDJSON_PADDING);
    };
    const char* start = text.data();
    if (!readAhead) {
        padded(text);
        start = buffer.data();
    }
    simdjson::dom::element root;
    auto error = parser.parse(start, text.size(), false).get(root);
    std::vector<BigInteger> big;
    std::string replaced;
    if (error == simdjson::NUMBER_ERROR && replaceBigIntegers(text, replaced, big)) {
        padded(replaced);
        error = parser.parse(buffer.data(), replaced.size(), false).get(root);
    }
    if (error != simdjson::SUCCESS) return Value();

    auto arena = std::make_shared<JsonArena>();
    // Only the parts of small answers are recycled: a large one's would come back in an
    // order far from the one it is read in (slower in time, for fewer instructions).
    arena->recycled = text.size() <= kRecycledAnswer;
    ArenaRecycler* recycler = arena->recycled ? ArenaRecycler::current() : nullptr;
    ArenaRecycler none;  // nothing taken from the thread's kept parts
    JsonReader reader(*arena, recycler ? *recycler : none, big);
    Value inArena;
    if (!reader.build(root, inArena)) return Value();
    if (ok) *ok = true;
    Value answer(inArena);  // a copy: shares the arena
    return answer;
}
}  // namespace

Value Value::parse(std::string_view text, bool* ok) { return parseText(text, false, ok); }

Value Value::parseBody(const std::string& body, bool* ok) {
    // The room after a string's text is its own allocation: simdjson may read it (it
    // looks at none of those bytes as text).
    return parseText(body, body.capacity() - body.size() >= kReadAhead, ok);
}

ArenaRecycler* ArenaRecycler::current() {
    struct Kept {
        bool& gone;
        ArenaRecycler recycler;
        ~Kept() { gone = true; }
    };
    thread_local bool gone = false;  // readable until the thread's very end
    if (gone) return nullptr;
    thread_local Kept kept{gone, {}};
    return &kept.recycler;
}

JsonArena::~JsonArena() {
    ArenaRecycler* recycler = recycled ? ArenaRecycler::current() : nullptr;
    if (!recycler) return;
    longTexts.drain([recycler](std::string* text) { recycler->give(*text); });
    objects.drain([this, recycler](Value::Members& m) { recycler->give(m, longKeys); });
    strings.forget();  // every text is now in its string itself: its end would do nothing
}
