#pragma once
// The views a list places among its own subviews (cells, headers, footers), each
// under a key that orders them: they keep the order of their keys, behind
// whatever a page added to the list itself. A helper of TableView and
// CollectionView, not part of the kit's interface.
#include <unordered_map>
#include <memory>
#include <optional>

#include "View.h"

template <typename Key>
class ManagedViews {
public:
    // The key of one of our views; null for any other view, or when the view
    // that had the entry has gone and another took its address.
    const Key* keyOf(const View* view) const {
        auto it = entries_.find(view);
        if (it == entries_.end()) return nullptr;
        auto v = it->second.view.lock();
        return v.get() == view ? &it->second.key : nullptr;
    }

    // The same for a live subview: its entry holds the same owner, so no lock is needed.
    const Key* keyOf(const std::shared_ptr<View>& view) const {
        auto it = entries_.find(view.get());
        if (it == entries_.end()) return nullptr;
        const auto& held = it->second.view;
        return !held.owner_before(view) && !view.owner_before(held) ? &it->second.key : nullptr;
    }

    // Puts `view` into `owner` at its key's place, moving it only when it is not
    // there yet. `anchor` (the list's background) counts as ours, with no key.
    void insert(View& owner, const std::shared_ptr<View>& view, Key key, const View* anchor = nullptr) {
        entries_[view.get()] = Entry{view, key};
        // Positions count the subviews other than `view`.
        std::optional<size_t> target, current;
        size_t position = 0, afterLast = 0;
        for (const auto& s : owner.subviews()) {
            if (s == view) {
                current = position;
                if (target) break;
                continue;
            }
            if (!target) {  // past the target only `view`'s own place is still wanted
                const Key* k = keyOf(s);
                if (k || (anchor && s.get() == anchor)) {
                    if (k && key < *k) target = position;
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
        if (keyOf(view.get())) entries_.erase(view.get());
        if (view->superview().get() == &owner) view->removeFromSuperview();
    }

private:
    struct Entry {
        std::weak_ptr<View> view;
        Key key;
    };
    std::unordered_map<const View*, Entry> entries_;
};
