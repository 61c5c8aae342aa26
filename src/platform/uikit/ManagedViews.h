#pragma once
// The views a list places among its own subviews (cells, headers, footers), each
// under a key that orders them: they keep the order of their keys, behind
// whatever a page added to the list itself. A helper of TableView and
// CollectionView, not part of the kit's interface.
//
// The key is kept in the view itself, marked with the list's number (numbers are
// never given twice), so that telling our views from a page's and reading their
// keys while walking the subviews costs no look-up.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "View.h"

template <typename Key>
class ManagedViews {
    static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) <= sizeof(View::ListPlace::key),
                  "a list's order key is kept in the view as bytes");

public:
    ManagedViews() : number_(nextNumber()) {}
    ManagedViews(const ManagedViews&) = delete;
    ManagedViews& operator=(const ManagedViews&) = delete;

    // Puts `view` into `owner` at its key's place, moving it only when it is not
    // there yet. `anchor` (the list's background) counts as ours, with no key.
    void insert(View& owner, const std::shared_ptr<View>& view, Key key, const View* anchor = nullptr) {
        view->place_.list = number_;
        std::memcpy(view->place_.key, &key, sizeof(Key));
        // Positions count the subviews other than `view`.
        std::optional<size_t> target, current;
        size_t position = 0, afterLast = 0;
        Key k;
        for (const auto& s : owner.subviews()) {
            if (s == view) {
                current = position;
                if (target) break;
                continue;
            }
            if (!target) {  // past the target only `view`'s own place is still wanted
                bool ours = keyOf(*s, k);
                if (ours || (anchor && s.get() == anchor)) {
                    if (ours && key < k) target = position;
                    afterLast = position + 1;
                }
            }
            ++position;
        }
        size_t index = target ? *target : afterLast;
        if (current && *current == index) return;
        owner.insertSubview(view, index);
    }

    // Forgets `view` and takes it out of `owner`.
    void remove(View& owner, const std::shared_ptr<View>& view) {
        if (!view) return;
        if (view->place_.list == number_) view->place_.list = 0;
        if (view->superview().get() == &owner) view->removeFromSuperview();
    }

private:
    // Whether `view` is one of ours, and then its key.
    bool keyOf(const View& view, Key& key) const {
        if (view.place_.list != number_) return false;
        std::memcpy(&key, view.place_.key, sizeof(Key));
        return true;
    }

    static std::uint64_t nextNumber() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    const std::uint64_t number_;
};
