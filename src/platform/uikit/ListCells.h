#pragma once
// What a list (TableView, CollectionView) keeps of the views it places: the cells
// showing, by index path; the reuse queues they go back to, by identifier; and the
// views it shows for its sections (headers, footers). One bookkeeping for both
// lists, so that they reuse, release and find their views alike. A helper of the
// two, not part of the kit's interface.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "View.h"

// Kept in each reusable view (a table's cell, a collection's cell or header): its
// identifier, and where the lists that queue it kept it.
struct ReuseMark {
    std::string identifier;
    size_t slot = 0;  // where the last list kept this identifier (a hint: checked)
    int pooled = 0;   // in how many lists' queues the view waits
};

// The loaded cells in index-path order (a handful: a sorted vector).
template <typename Cell>
class VisibleCells {
public:
    using Entry = std::pair<IndexPath, std::shared_ptr<Cell>>;

    std::shared_ptr<Cell> at(IndexPath ip) const {
        auto it = lowerBound(ip);
        return it != list_.end() && !(ip < it->first) ? it->second : nullptr;
    }
    void put(IndexPath ip, std::shared_ptr<Cell> cell) {
        auto it = lowerBound(ip);
        if (it != list_.end() && !(ip < it->first)) it->second = std::move(cell);
        else list_.emplace(it, ip, std::move(cell));
    }
    // A page may hand out one cell for several rows: it shows while any of them does.
    bool shows(const std::shared_ptr<Cell>& cell) const {
        return std::any_of(list_.begin(), list_.end(), [&cell](const Entry& e) { return e.second == cell; });
    }
    // The cells of the rows not in `keep` (sorted; every row's when `all`) leave and
    // go to `enqueue` last row first, so that popping from a queue's back gives each
    // row its own cell again.
    template <typename Enqueue>
    void release(const std::vector<IndexPath>& keep, bool all, Enqueue&& enqueue) {
        for (auto it = list_.begin(); it != list_.end();) {
            if (!all && std::binary_search(keep.begin(), keep.end(), it->first)) {
                ++it;
            } else {
                leaving_.push_back(std::move(it->second));
                it = list_.erase(it);
            }
        }
        for (auto it = leaving_.rbegin(); it != leaving_.rend(); ++it) enqueue(std::move(*it));
        leaving_.clear();
    }
    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> out;
        for (auto& [ip, c] : list_) out.push_back(c);
        return out;
    }
    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> out;
        for (auto& [ip, c] : list_) out.push_back(ip);
        return out;
    }
    std::optional<IndexPath> indexPathOf(const Cell& cell) const {
        for (auto& [ip, c] : list_)
            if (c.get() == &cell) return ip;
        return std::nullopt;
    }

private:
    typename std::vector<Entry>::iterator lowerBound(IndexPath ip) {
        return std::lower_bound(list_.begin(), list_.end(), ip, [](const Entry& e, IndexPath k) { return e.first < k; });
    }
    typename std::vector<Entry>::const_iterator lowerBound(IndexPath ip) const {
        return std::lower_bound(list_.begin(), list_.end(), ip, [](const Entry& e, IndexPath k) { return e.first < k; });
    }
    std::vector<Entry> list_;
    std::vector<std::shared_ptr<Cell>> leaving_;  // a pass's leaving cells, its room kept for the next
};

// The reuse queues of one list: per identifier its registration (none when the
// identifier only came with a view handed back) and the views waiting. A page uses
// a handful, looked up by their literals: a short list, searched in order. `V` has
// a `ReuseMark reuseMark_` this class may reach, and prepareForReuse().
template <typename V>
class ReuseQueues {
public:
    struct Slot {
        std::string id;
        std::function<std::shared_ptr<V>()> factory;
        std::vector<std::shared_ptr<V>> pool;
    };

    ReuseQueues() = default;
    ReuseQueues(const ReuseQueues&) = delete;
    ReuseQueues& operator=(const ReuseQueues&) = delete;
    ReuseQueues(ReuseQueues&&) = default;
    ~ReuseQueues() {
        for (auto& slot : slots_)
            for (auto& v : slot.pool) --v->reuseMark_.pooled;
    }

    const Slot* find(std::string_view id) const {
        for (const auto& slot : slots_)
            if (sameText(slot.id, id)) return &slot;
        return nullptr;
    }
    Slot* find(std::string_view id) { return const_cast<Slot*>(std::as_const(*this).find(id)); }
    void registerFactory(std::string_view id, std::function<std::shared_ptr<V>()> factory) { slotFor(id).factory = std::move(factory); }

    // A waiting view of the slot, prepared for reuse, else a new one of its
    // registration; null without a slot, or with neither.
    std::shared_ptr<V> dequeue(Slot* slot) {
        if (!slot) return nullptr;
        if (!slot->pool.empty()) {
            auto v = std::move(slot->pool.back());
            slot->pool.pop_back();
            --v->reuseMark_.pooled;
            v->prepareForReuse();
            return v;
        }
        if (!slot->factory) return nullptr;
        // A view's making may register identifiers (the slots move): the factory runs from a copy.
        size_t index = (size_t)(slot - slots_.data());
        auto factory = slot->factory;
        auto v = factory();
        if (v) {
            v->reuseMark_.identifier = slots_[index].id;
            v->reuseMark_.slot = index;
        }
        return v;
    }
    // The view waits in the queue of its identifier (made when missing), once.
    void enqueue(std::shared_ptr<V> v) {
        Slot* slot = slotOf(*v);
        if (!slot) {
            slot = &slotFor(v->reuseMark_.identifier);
            v->reuseMark_.slot = (size_t)(slot - slots_.data());
        }
        auto& list = slot->pool;
        if (std::find(list.begin(), list.end(), v) == list.end()) {
            ++v->reuseMark_.pooled;
            list.push_back(std::move(v));
        }
    }
    // A view a data source took back (not through dequeue) waits no longer.
    void takeBack(const std::shared_ptr<V>& v) {
        Slot* slot = v->reuseMark_.pooled > 0 && !v->reuseMark_.identifier.empty() ? slotOf(*v) : nullptr;
        if (!slot) return;
        auto kept = std::remove(slot->pool.begin(), slot->pool.end(), v);
        v->reuseMark_.pooled -= (int)(slot->pool.end() - kept);
        slot->pool.erase(kept, slot->pool.end());
    }
    template <typename F>
    void forEachWaiting(F&& f) const {
        for (auto& slot : slots_)
            for (auto& v : slot.pool) f(v);
    }

private:
    // Reuse identifiers are short: 8 to 16 bytes are compared as two words (the
    // first eight bytes and the last eight, which may overlap), without a call.
    static bool sameText(std::string_view a, std::string_view b) {
        size_t n = a.size();
        if (n != b.size()) return false;
        if (n < 8 || n > 16) return a == b;
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&a1, a.data() + n - 8, 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&b1, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    Slot& slotFor(std::string_view id) {
        if (Slot* slot = find(id)) return *slot;
        slots_.push_back(Slot{std::string(id), {}, {}});
        return slots_.back();
    }
    Slot* slotOf(V& v) {
        const std::string& id = v.reuseMark_.identifier;
        if (v.reuseMark_.slot < slots_.size() && sameText(slots_[v.reuseMark_.slot].id, id)) return &slots_[v.reuseMark_.slot];
        Slot* slot = find(id);
        if (slot) v.reuseMark_.slot = (size_t)(slot - slots_.data());
        return slot;
    }

    std::vector<Slot> slots_;  // in the order first seen
};

// The views a list shows for its sections (headers, footers), by a key whose
// section `sectionOf` tells.
template <typename Key, typename V>
class SectionViews {
public:
    std::shared_ptr<V> at(const Key& key) const {
        auto it = views_.find(key);
        return it == views_.end() ? nullptr : it->second;
    }
    void put(const Key& key, std::shared_ptr<V> view) { views_[key] = std::move(view); }
    // The view of `key` leaves: to `gone`, when there is one.
    template <typename Gone>
    void drop(const Key& key, Gone&& gone) {
        auto it = views_.find(key);
        if (it == views_.end()) return;
        auto view = std::move(it->second);
        views_.erase(it);
        gone(key, view);
    }
    // The views of sections from `sections` on (every one's with 0) leave, to `gone`.
    template <typename Gone>
    void dropFrom(long sections, Gone&& gone) {
        for (auto it = views_.begin(); it != views_.end();) {
            if (sectionOf(it->first) >= sections) {
                gone(it->first, it->second);
                it = views_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static long sectionOf(long section) { return section; }
    template <typename Kind>
    static long sectionOf(const std::pair<Kind, long>& key) {
        return key.second;
    }
    std::map<Key, std::shared_ptr<V>> views_;
};

// A cell's background view and selected background view, at the back of the cell
// in that order, framed to its bounds.
struct CellBackgrounds {
    std::shared_ptr<View> background, selected;

    void setBackground(View& cell, std::shared_ptr<View> v) { put(cell, background, std::move(v), 0); }
    // True when a new view went in: the cell shows or hides it by its state.
    bool setSelected(View& cell, std::shared_ptr<View> v) {
        const size_t at = background && background->superview().get() == &cell ? 1 : 0;
        return put(cell, selected, std::move(v), at);
    }
    void layout(const Rect& b) const {
        if (background) background->setFrame(b);
        if (selected) selected->setFrame(b);
    }

private:
    static bool put(View& cell, std::shared_ptr<View>& slot, std::shared_ptr<View> v, size_t at) {
        if (v == slot) return false;
        if (slot && slot->superview().get() == &cell) slot->removeFromSuperview();
        slot = std::move(v);
        if (!slot) return false;
        slot->setFrame(cell.bounds());
        cell.insertSubview(slot, at);
        return true;
    }
};
