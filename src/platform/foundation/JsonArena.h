#pragma once
// The foundation's own: where the parts of one read answer live. A record list of a
// hundred records would otherwise cost some thousand small allocations to read and as
// many to release; here its texts and containers are kept in a few blocks, released
// together when the last Value sharing the answer goes. (Not for the app's code.)
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>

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
        size_t used = blockUsed_;  // the newest block is the only one not full
        while (Block* b = blocks_) {
            blocks_ = b->next;
            destroy(b->slots(), used);
            delete b;
            used = PerBlock;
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

struct JsonArena : std::enable_shared_from_this<JsonArena> {
    // Sized so that the arena of a small answer stays one small allocation.
    ArenaList<std::string, 12, 32> strings;
    ArenaList<Value::Members, 12, 32> objects;
    ArenaList<Value::Elements, 4, 16> arrays;
};

// Later duplicates of a key win, in the place of the first.
void dedupeMembers(Value::Members& m);
