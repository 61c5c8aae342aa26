#pragma once
// The foundation's own: where the parts of one read answer live. A record list of a
// hundred records would otherwise cost some thousand small allocations to read and as
// many to release; here its texts and containers are kept in a few blocks, released
// together when the last Value sharing the answer goes (a small answer's member lists and
// longer texts then go to the thread's ArenaRecycler, for its next answers). (Not for the
// app's code.)
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Value.h"

// Parts that never move once made: the first InPlace in the list itself (so in the
// arena's own allocation), the rest in blocks of PerBlock allocated as they are needed.
// (A std::deque allocates its map and a first block as soon as it is made: the arena's
// three cost six allocations and six releases for every answer, however small.)
template <class T, size_t InPlace, size_t PerBlock>
class ArenaList {
public:
    ArenaList() = default;
    ArenaList(const ArenaList&) = delete;
    ArenaList& operator=(const ArenaList&) = delete;
    ~ArenaList() {
        destroy(inPlace(), count_ < InPlace ? count_ : InPlace);
        size_t used = count_ > InPlace ? blockUsed_ : 0;  // the newest block is the only one not full
        while (Block* b = blocks_) {
            blocks_ = b->next;
            destroy(b->slots(), used);
            delete b;
            used = count_ > InPlace ? PerBlock : 0;
        }
    }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        T* slot;
        if (count_ < InPlace) {
            slot = inPlace() + count_;
        } else {
            if (!blocks_ || blockUsed_ == PerBlock) {
                Block* b = new Block;
                b->next = blocks_;
                blocks_ = b;
                blockUsed_ = 0;
            }
            slot = blocks_->slots() + blockUsed_;
        }
        T* made = ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
        if (count_ >= InPlace) ++blockUsed_;
        ++count_;
        return *made;
    }

    size_t size() const { return count_; }

    // Empties the list without ending its parts: only for parts that own nothing (their
    // end would do nothing).
    void forget() {
        count_ = 0;
        blockUsed_ = 0;
    }

    // Hands every part to f and ends it there; the list is then empty (its blocks stay).
    template <class F>
    void drain(F&& f) {
        const auto each = [&f](T* first, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                f(first[i]);
                first[i].~T();
            }
        };
        each(inPlace(), count_ < InPlace ? count_ : InPlace);
        size_t used = blockUsed_;
        for (Block* b = blocks_; b; b = b->next) {
            each(b->slots(), used);
            used = PerBlock;
        }
        count_ = 0;
        blockUsed_ = 0;
    }

private:
    struct Block {
        Block* next;
        alignas(T) unsigned char bytes[sizeof(T) * PerBlock];
        T* slots() { return std::launder(reinterpret_cast<T*>(bytes)); }
    };
    alignas(T) unsigned char place_[sizeof(T) * InPlace];
    Block* blocks_ = nullptr;
    size_t count_ = 0;
    size_t blockUsed_ = 0;

    T* inPlace() { return std::launder(reinterpret_cast<T*>(place_)); }
    static void destroy(T* first, size_t n) {
        for (size_t i = 0; i < n; ++i) first[i].~T();
    }
};

// The member lists and the longer texts of the answers a thread released, kept for the
// next answers it reads: a page that reloads reads records of the same shape, which then
// cost no allocation to read and none to release. What is kept is bounded.
class ArenaRecycler {
public:
    // The thread's own; null once it is gone (while the thread ends).
    static ArenaRecycler* current();

    // A list with room for n members. A kept list still holds the members it had (their
    // values own nothing but a big integer's digits): the reader writes the new members
    // over them, keeping each key that is the same as before (a page that reloads reads
    // the keys it read last time, in their order) with its buffer, and ends the rest.
    Value::Members takeMembers(size_t n) {
        Value::Members m;
        if (!members_.empty()) {
            m = std::move(members_.back());
            members_.pop_back();
            keptSlots_ -= m.capacity();
        }
        m.reserve(n);
        return m;
    }
    // Whether t fits in a string itself, without a buffer.
    static bool fitsInline(std::string_view t) { return t.size() <= kInline; }
    // Whether a buffer for t is one the recycler keeps.
    static bool keepsText(std::string_view t) { return t.size() <= kLongestText; }
    // t (longer) as a string, in a kept buffer when there is one.
    std::string longText(std::string_view t) {
        if (texts_.empty()) return std::string(t);
        std::string s = std::move(texts_.back());
        texts_.pop_back();
        s.assign(t.data(), t.size());
        return s;
    }
    // Keeps m's buffer (m is left empty). Its members are written over when it is taken
    // again, unless `now` (some key's buffer is larger than the kept ones: not held on to).
    void give(Value::Members& m, bool now) {
        if (m.capacity() == 0 || m.capacity() > kLongestList || keptSlots_ + m.capacity() > kMostSlots) return;
        if (now) m.clear();
        keptSlots_ += m.capacity();
        members_.push_back(std::move(m));
    }
    // Keeps s's buffer, or lets go of it: s is left empty, in the string itself.
    void give(std::string& s) {
        if (s.capacity() <= kInline) return;
        if (s.capacity() <= kLongestText && texts_.size() < kMostTexts)
            texts_.push_back(std::move(s));
        else
            std::string().swap(s);
    }

private:
    static constexpr size_t kInline = 15;  // what a std::string holds without a buffer
    static constexpr size_t kLongestList = 256, kMostSlots = 4096;
    static constexpr size_t kLongestText = 256, kMostTexts = 1024;
    std::vector<Value::Members> members_;
    std::vector<std::string> texts_;
    size_t keptSlots_ = 0;
};

struct JsonArena : std::enable_shared_from_this<JsonArena> {
    JsonArena() {}  // provided, so that make_shared does not zero the lists' places first
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;
    ~JsonArena();
    // Sized so that the arena of a small answer stays one small allocation (with its
    // shared count, within the 1 KB that glibc's per-thread cache serves fastest).
    ArenaList<std::string, 12, 32> strings;
    ArenaList<Value::Members, 12, 32> objects;
    ArenaList<Value::Elements, 4, 16> arrays;
    // The texts that do not fit in their string: their buffers go back to the recycler.
    // (Keys stay in their member lists, which go back whole.)
    ArenaList<std::string*, 12, 64> longTexts;
    bool recycled = false;                     // its parts go back to the thread's recycler
    bool longKeys = false;                     // some key is longer than the recycler keeps
};
static_assert(sizeof(JsonArena) + 16 <= 1032, "an arena with its shared count outgrows glibc's per-thread cache");

// Later duplicates of a key win, in the place of the first. Whether there were any (the
// members then are in a new list).
bool dedupeMembers(Value::Members& m);
